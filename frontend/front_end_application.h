// ZIVMENU's application: menu bar, status line, the command dispatch and the operations
// behind the commands.
#pragma once

#include "frontend/launcher.h"
#include "frontend/model_state.h"
#include "frontend/parameter_writer.h"

#include "tui/application.h"

#include <functional>
#include <string>

namespace ziv::frontend {

// What the application needs from the system; replaced in tests.
struct PlatformServices {
    // Starts the program of a file name ("ZIV2.EXE") and waits for it.
    std::function<ProgramOutcome(const std::string& program_file_name)> launch;
    // Shows the line about a failed run on the child's screen and waits for Enter.
    std::function<void(const std::string& text)> show_failure;
    std::string parameter_file = "ZIV.PAR";
};

PlatformServices default_platform_services();

class FrontEndApplication : public tui::Application {
  public:
    FrontEndApplication(tui::Terminal& t, PlatformServices services);
    explicit FrontEndApplication(tui::Terminal& t);

    void handle_event(tui::Event& ev) override;

    void edit_object_parameters();
    void edit_lens_system();
    void edit_two_surfaces(const TitleRecord& titles, TwoSurfaces& surfaces);
    void edit_iris();
    void edit_interpretation_iris();
    void edit_four_surfaces(const TitleRecord& titles, FourSurfaces& surfaces);
    void edit_retina(const TitleRecord& titles, SurfaceRecord& surface);
    void edit_weight();
    void apply_standard_eye(bool is_interpretation_eye, std::uint16_t& accommodation_index,
                            TwoSurfaces& cornea, FourSurfaces& eye_lens, SurfaceRecord& retina);
    void apply_universal_eye(bool is_interpretation_eye, UniversalRecord& universal,
                             TwoSurfaces& cornea, IrisRecord& iris, FourSurfaces& eye_lens,
                             SurfaceRecord& retina);
    void edit_options();
    void show_about();
    void edit_symmetrical_lens(TwoSurfaces& lens);
    void edit_contact_lens(TwoSurfaces& lens);
    void write_parameter_file_and_run(const std::string& program_file_name);

    void update_optimizer_availability();

    ModelState& model() { return model_; }
    const ModelState& model() const { return model_; }

  protected:
    tui::MenuBar init_menu_bar(tui::Rect r) override;
    tui::StatusLine init_status_line(tui::Rect r) override;

  private:
    // Runs a dialog on a record; true (and the record read back) unless it was cancelled.
    bool run_dialog(tui::Dialog& d, tui::TransferRecord& record);
    void launch_program(const std::string& program_file_name);

    ModelState model_;
    PlatformServices services_;
};

} // namespace ziv::frontend
