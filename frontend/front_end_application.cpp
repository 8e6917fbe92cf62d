/*
 * Runs the menu front end: menu entries and function keys give commands, and handle_event leads
 * each one to a dialog, a preset or a program run. Edits go straight into the one ModelState, but
 * only after the dialog is accepted. The set of enabled commands is state too: it records which
 * lenses are present, is edited through the lens system dialog and goes into the parameter file
 * together with the model. A run writes that file first and then starts the program while the
 * terminal is suspended.
 */
#include "frontend/front_end_application.h"

#include "frontend/dialogs.h"
#include "frontend/launcher.h"

#include "tui/keys.h"

#include <cstring>

namespace ziv::frontend {

using tui::MenuItem;

PlatformServices default_platform_services() {
    // Only the two functions are set here; parameter_file keeps the default given by
    // PlatformServices.
    PlatformServices s;
    s.launch = [](const std::string& name) { return launch(name); };
    s.show_failure = wait_after_failure;
    return s;
}

FrontEndApplication::FrontEndApplication(tui::Terminal& t)
    : FrontEndApplication(t, default_platform_services()) {}

// Taking the services as an argument lets a caller replace the program launch, the failure display
// and the file path without changing anything else in the class.
FrontEndApplication::FrontEndApplication(tui::Terminal& t, PlatformServices services)
    : tui::Application(t), services_(std::move(services)) {
    initialise();
    // No spectacle, contact or artificial lens; the natural eye lens present.
    disable_commands(optional_element_commands());
    enable_commands({cm_eye_lens});
    model_ = initial_model_state();
}

tui::MenuBar FrontEndApplication::init_menu_bar(tui::Rect r) {
    // Only the top row of the area is used; r is a copy, so the caller's rectangle is unchanged.
    r.bottom = r.top + 1;
    auto c = [](const char* text, int command) { return MenuItem::command_item(text, command); };
    // The entries for the optical elements do double duty: a disabled one also means that the
    // element is absent from the model. Lenses 2 to 4 are numbered from cm_lens_1, as handle_event
    // and the lens system dialog expect.
    return tui::MenuBar(
        r, {
               c("~O~bject", cm_object),
               MenuItem::submenu("~L~enses",
                                 {c("Lens ~1~", cm_lens_1), c("Lens ~2~", cm_lens_1 + 1),
                                  c("Lens ~3~", cm_lens_1 + 2), c("Lens ~4~", cm_lens_1 + 3),
                                  c("Lens ~5~", cm_lens_5), c("~C~ontact lens", cm_contact_lens),
                                  MenuItem::separator(),
                                  c("~A~rtificial eye lens", cm_artificial_eye_lens),
                                  MenuItem::separator(), c("Lens ~s~ystem", cm_lens_system)}),
               MenuItem::submenu("~E~ye",
                                 {c("~C~ornea", cm_cornea), c("~I~ris", cm_iris),
                                  c("~E~ye lens", cm_eye_lens), c("~R~etina", cm_retina),
                                  c("~W~eight", cm_weight), MenuItem::separator(),
                                  c("~S~tandard", cm_standard), c("~U~niversal", cm_universal)}),
               MenuItem::submenu("~I~nterpretation_eye",
                                 {c("~C~ornea", cm_interpretation_cornea),
                                  c("~I~ris", cm_interpretation_iris),
                                  c("~E~ye lens", cm_interpretation_eye_lens),
                                  c("~R~etina", cm_interpretation_retina), MenuItem::separator(),
                                  c("~S~tandard", cm_interpretation_standard),
                                  c("~U~niversal", cm_interpretation_universal)}),
               c("O~p~tions", cm_options),
               c("~A~bout", cm_about),
           });
}

tui::StatusLine FrontEndApplication::init_status_line(tui::Rect r) {
    // Only the bottom row of the area is used.
    r.top = r.bottom - 1;
    return tui::StatusLine(r, {{0,
                                0xFFFF,
                                {{"~Alt-X~ Exit", tui::alt_key('x'), tui::cm_quit},
                                 {"~F1~ Lens_system", tui::function_key(1), cm_run_lens_system},
                                 {"~F2~ Ray-tracer", tui::function_key(2), cm_run_ray_tracer},
                                 {"~F3~ Optimizer", tui::function_key(3), cm_run_optimizer},
                                 {"~F10~ Menu", tui::function_key(10), tui::cm_menu}}}});
}

void FrontEndApplication::handle_event(tui::Event& ev) {
    // The base class goes first, and the code below acts on what it leaves in ev. An event that is
    // not a command by then is of no interest here.
    tui::Application::handle_event(ev);
    if (ev.what != tui::Event::Kind::command)
        return;
    ModelState& m = model_;
    const int c = ev.command;
    if (c >= cm_lens_1 && c <= cm_lens_5) {
        // Lenses are numbered from 1 in the array: command cm_lens_1 + 2 edits lens_surfaces[3].
        // The range test above keeps the index between 1 and 5.
        TwoSurfaces& lens = m.lens_surfaces[c - cm_lens_1 + 1];
        // The option only chooses the way of editing. Both dialogs read and change the same two
        // surfaces, so switching it loses nothing.
        if (m.input_lens_power != 0)
            edit_symmetrical_lens(lens);
        else
            edit_two_surfaces(lens_titles, lens);
        ev.clear();
        return;
    }
    switch (c) {
    case cm_object:
        edit_object_parameters();
        break;
    case cm_contact_lens:
        if (m.input_lens_power != 0)
            edit_contact_lens(m.contact_lens_surfaces);
        else
            edit_two_surfaces(contact_lens_titles, m.contact_lens_surfaces);
        break;
    case cm_artificial_eye_lens:
        // Always edited as surfaces; the lens power option does not apply to the artificial eye
        // lens.
        edit_two_surfaces(artificial_eye_lens_titles, m.artificial_eye_lens_surfaces);
        break;
    case cm_lens_system:
        edit_lens_system();
        break;
    case cm_cornea:
        edit_two_surfaces(cornea_titles, m.cornea_surfaces);
        break;
    case cm_iris:
        edit_iris();
        break;
    case cm_eye_lens:
        edit_four_surfaces(eye_lens_titles, m.eye_lens_surfaces);
        break;
    case cm_retina:
        edit_retina(retina_titles, m.retina_surface);
        break;
    case cm_weight:
        edit_weight();
        break;
    case cm_standard:
        // The flag tells the main eye from the interpretation eye. The references that follow
        // select whose values are read and changed, so both eyes share one function.
        apply_standard_eye(false, m.accommodation_index, m.cornea_surfaces, m.eye_lens_surfaces,
                           m.retina_surface);
        break;
    case cm_universal:
        apply_universal_eye(false, m.universal_parameters, m.cornea_surfaces, m.iris_parameters,
                            m.eye_lens_surfaces, m.retina_surface);
        break;
    case cm_interpretation_cornea:
        edit_two_surfaces(interpretation_cornea_titles, m.interpretation_cornea_surfaces);
        break;
    case cm_interpretation_iris:
        edit_interpretation_iris();
        break;
    case cm_interpretation_eye_lens:
        edit_four_surfaces(interpretation_eye_lens_titles, m.interpretation_eye_lens_surfaces);
        break;
    case cm_interpretation_retina:
        edit_retina(interpretation_retina_titles, m.interpretation_retina_surface);
        break;
    case cm_interpretation_standard:
        apply_standard_eye(true, m.interpretation_accommodation_index,
                           m.interpretation_cornea_surfaces, m.interpretation_eye_lens_surfaces,
                           m.interpretation_retina_surface);
        break;
    case cm_interpretation_universal:
        apply_universal_eye(true, m.interpretation_universal_parameters,
                            m.interpretation_cornea_surfaces, m.interpretation_iris_parameters,
                            m.interpretation_eye_lens_surfaces, m.interpretation_retina_surface);
        break;
    case cm_options:
        edit_options();
        break;
    case cm_about:
        show_about();
        break;
    case cm_run_lens_system:
    case cm_run_ray_tracer:
    case cm_run_optimizer:
        // prepare_run is evaluated before the call, so its work on the model is complete when the
        // parameter file is written.
        write_parameter_file_and_run(prepare_run(m, c));
        break;
    default:
        return; // not ours: left untouched
    }
    ev.clear();
}

// Shows the dialog filled from record. On Cancel it returns false and leaves record alone; any
// other way of closing counts as acceptance and puts the dialog's contents into record. The caller
// then stores them.
bool FrontEndApplication::run_dialog(tui::Dialog& d, tui::TransferRecord& record) {
    d.set_data(record);
    if (exec_view(d) == tui::cm_cancel)
        return false;
    record = d.get_data();
    return true;
}

void FrontEndApplication::edit_object_parameters() {
    auto d = make_object_parameters_dialog();
    // The record is a copy of the values as texts, so the model stays untouched until run_dialog
    // reports acceptance. The other edit functions work the same way.
    auto r = object_parameters_transfer(model_);
    if (run_dialog(*d, r))
        store_object_parameters(model_, r);
}

void FrontEndApplication::edit_iris() {
    auto d = make_iris_dialog();
    auto r = iris_transfer(model_);
    if (run_dialog(*d, r))
        store_iris(model_, r);
}

void FrontEndApplication::edit_interpretation_iris() {
    auto d = make_interpretation_iris_dialog();
    auto r = interpretation_iris_transfer(model_);
    if (run_dialog(*d, r))
        store_interpretation_iris(model_, r);
}

void FrontEndApplication::edit_weight() {
    auto d = make_weight_dialog();
    auto r = weight_transfer(model_);
    if (run_dialog(*d, r))
        store_weight(model_, r);
}

void FrontEndApplication::edit_two_surfaces(const TitleRecord& titles, TwoSurfaces& surfaces) {
    auto d = make_surface_dialog(titles, 2);
    // Surface arrays are used from element 1, so the address of that element is passed with the
    // count. The layout, the transfer and the store need the same count.
    auto r = surfaces_transfer(&surfaces[1], 2);
    if (run_dialog(*d, r))
        store_surfaces(&surfaces[1], 2, r);
}

void FrontEndApplication::edit_four_surfaces(const TitleRecord& titles, FourSurfaces& surfaces) {
    auto d = make_surface_dialog(titles, 4);
    // As for two surfaces, but elements 1 to 4 are used, which makes 20 record entries.
    auto r = surfaces_transfer(&surfaces[1], 4);
    if (run_dialog(*d, r))
        store_surfaces(&surfaces[1], 4, r);
}

void FrontEndApplication::edit_retina(const TitleRecord& titles, SurfaceRecord& surface) {
    auto d = make_retina_dialog(titles);
    auto r = retina_transfer(surface);
    if (run_dialog(*d, r))
        store_retina(surface, r);
}

void FrontEndApplication::edit_lens_system() {
    auto d = make_lens_system_dialog();
    // The dialog is filled from the enabled commands and not from the model, because presence is
    // kept there.
    auto r = lens_system_transfer(enabled_commands());
    if (!run_dialog(*d, r))
        return;
    // All presence commands are disabled first, since the set from the record names only the
    // elements that are there. Without this an element whose box was cleared would stay present.
    // The optimizer check comes last because it reads the resulting set.
    disable_commands(presence_commands());
    enable_commands(lens_system_presence(r));
    update_optimizer_availability();
}

void FrontEndApplication::edit_options() {
    auto d = make_options_dialog();
    auto r = options_transfer(model_);
    if (!run_dialog(*d, r))
        return;
    store_options(model_, r);
    // The choice of what to optimize may have changed, and whether the optimizer can run depends
    // on it.
    update_optimizer_availability();
}

void FrontEndApplication::update_optimizer_availability() {
    // Starts from disabled and enables the command only if the present elements suit the chosen
    // target. It has to be called after each change of either, or the F3 command keeps its old
    // state.
    disable_commands({cm_run_optimizer});
    if (optimizer_available(enabled_commands(), model_.optimize_target))
        enable_commands({cm_run_optimizer});
}

void FrontEndApplication::apply_standard_eye(bool is_interpretation_eye,
                                             std::uint16_t& accommodation_index,
                                             TwoSurfaces& cornea, FourSurfaces& eye_lens,
                                             SurfaceRecord& retina) {
    auto d = make_standard_eye_dialog();
    // The dialog has a single radio group, so one word is the whole record. Near is 0 and far is
    // 1.
    tui::TransferRecord r = {accommodation_index};
    if (!run_dialog(*d, r))
        return;
    // accommodation_index refers to the model's own field, so the choice is remembered and shown
    // when the dialog is opened again.
    accommodation_index = word_at(r, 0);
    apply_standard_preset(accommodation_index, cornea, eye_lens, retina);
    // The presence commands describe the main eye only. Its standard preset brings back the
    // natural lens in place of an artificial one, which can change what the optimizer has to work
    // on. For the interpretation eye nothing is enabled or disabled.
    if (!is_interpretation_eye) {
        enable_commands({cm_eye_lens});
        disable_commands({cm_artificial_eye_lens});
        update_optimizer_availability();
    }
}

void FrontEndApplication::apply_universal_eye(bool is_interpretation_eye,
                                              UniversalRecord& universal, TwoSurfaces& cornea,
                                              IrisRecord& iris, FourSurfaces& eye_lens,
                                              SurfaceRecord& retina) {
    auto d = make_universal_dialog();
    auto r = universal_transfer(universal);
    if (!run_dialog(*d, r))
        return;
    // Stored before the preset is applied, because the preset is computed from these values.
    store_universal(universal, r);
    // For the main eye the artificial lens surfaces are handed over as well; the interpretation
    // eye has none, so it passes null. Unlike the standard preset, this leaves the presence
    // commands as they are.
    apply_universal_preset(universal, cornea, iris, eye_lens, retina,
                           is_interpretation_eye ? nullptr : &model_.artificial_eye_lens_surfaces);
}

void FrontEndApplication::show_about() {
    auto d = make_about_dialog();
    // The result is ignored, since there is nothing to store.
    exec_view(*d);
}

void FrontEndApplication::edit_symmetrical_lens(TwoSurfaces& lens) {
    auto d = make_symmetrical_lens_dialog();
    auto r = symmetrical_lens_transfer(lens);
    // The second test runs only after acceptance, so the message appears when accepted values give
    // no lens and not on Cancel.
    if (run_dialog(*d, r) && !store_symmetrical_lens(lens, r))
        message_box(no_lens_message);
}

void FrontEndApplication::edit_contact_lens(TwoSurfaces& lens) {
    auto d = make_contact_lens_dialog();
    auto r = contact_lens_transfer(lens);
    // The first cornea surface of the main eye goes along, because the contact lens is built with
    // it.
    if (run_dialog(*d, r) && !store_contact_lens(lens, model_.cornea_surfaces[1], r))
        message_box(no_lens_message);
}

void FrontEndApplication::write_parameter_file_and_run(const std::string& program_file_name) {
    const std::string& path = services_.parameter_file;
    // The enabled commands are written with the model, since the model alone does not say which
    // elements are present.
    WriteResult w = write_parameter_file(model_, enabled_commands(), path);
    // The message shows only the part of the path after the last slash. Without a slash rfind
    // gives npos, and adding 1 wraps to 0, so the whole name is shown.
    if (!w) {
        // Nothing is started; the model stays, so the user can mend the directory and retry.
        message_box(path.substr(path.rfind('/') + 1) +
                    " cannot be written: " + std::strerror(w.error));
        return;
    }
    launch_program(program_file_name);
}

void FrontEndApplication::launch_program(const std::string& program_file_name) {
    // The terminal is given up before the program starts, so that the program can use it.
    suspend();
    if (services_.launch) {
        ProgramOutcome outcome = services_.launch(program_file_name);
        // A failure is shown while the front end is still suspended, before resume takes the
        // terminal back. An empty launch function starts nothing, and an empty show_failure leaves
        // a failure unreported.
        if (outcome.failed() && services_.show_failure)
            services_.show_failure(failure_text(program_file_name, outcome));
    }
    resume();
}

} // namespace ziv::frontend
