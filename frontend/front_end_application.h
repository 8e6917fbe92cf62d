// ZIVMENU's application: menu bar, status line, the command dispatch and the operations
// behind the commands.
#pragma once

#include "launcher.h"
#include "model.h"
#include "parameter_file.h"

#include "application.h"

#include <functional>
#include <string>

namespace ziv::frontend {

// What the application needs from the system; replaced in tests.
struct platform_services {
    // Starts the program of a file name ("ZIV2.EXE") and waits for it.
    std::function<program_outcome(const std::string& program_file_name)> launch;
    // Shows the line about a failed run on the child's screen and waits for Enter.
    std::function<void(const std::string& text)> show_failure;
    std::string parameter_file = "ZIV.PAR";
};

platform_services default_platform_services();

class front_end_application : public tui::application {
  public:
    front_end_application(tui::terminal& t, platform_services services);
    explicit front_end_application(tui::terminal& t);

    void handle_event(tui::event& ev) override;

    void edit_object_parameters();
    void edit_lens_system();
    void edit_two_surfaces(const title_record& titles, two_surfaces& surfaces);
    void edit_iris();
    void edit_interpretation_iris();
    void edit_four_surfaces(const title_record& titles, four_surfaces& surfaces);
    void edit_retina(const title_record& titles, surface_record& surface);
    void edit_weight();
    void apply_standard_eye(bool is_interpretation_eye, std::uint16_t& accommodation_index,
                            two_surfaces& cornea, four_surfaces& eye_lens, surface_record& retina);
    void apply_universal_eye(bool is_interpretation_eye, universal_record& universal,
                             two_surfaces& cornea, iris_record& iris, four_surfaces& eye_lens,
                             surface_record& retina);
    void edit_options();
    void show_about();
    void edit_symmetrical_lens(two_surfaces& lens);
    void edit_contact_lens(two_surfaces& lens);
    void write_parameter_file_and_run(const std::string& program_file_name);

    void update_optimizer_availability();

    model_state& model() { return model_; }
    const model_state& model() const { return model_; }

  protected:
    tui::menu_bar init_menu_bar(tui::rect r) override;
    tui::status_line init_status_line(tui::rect r) override;

  private:
    // Runs a dialog on a record; true (and the record read back) unless it was cancelled.
    bool run_dialog(tui::dialog& d, tui::transfer_record& record);
    void launch_program(const std::string& program_file_name);

    model_state model_;
    platform_services services_;
};

} // namespace ziv::frontend
