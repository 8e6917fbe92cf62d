// The front end's dialogs: how each is laid out, and how its transfer record is filled from
// the model and stored back. None of this needs a terminal.
#pragma once

#include "lens_power.h"
#include "model.h"

#include "views.h"

#include <memory>

namespace ziv::frontend {

using dialog_ptr = std::unique_ptr<tui::dialog>;
using tui::transfer_record;

// Entry i of a record as a text or a word; "" or 0 when the entry has the other kind.
std::string field_at(const transfer_record& r, std::size_t i);
std::uint16_t word_at(const transfer_record& r, std::size_t i);

dialog_ptr make_object_parameters_dialog();
transfer_record object_parameters_transfer(const model_state& m);
void store_object_parameters(model_state& m, const transfer_record& r);

dialog_ptr make_iris_dialog();
transfer_record iris_transfer(const model_state& m);
void store_iris(model_state& m, const transfer_record& r);

dialog_ptr make_interpretation_iris_dialog();
transfer_record interpretation_iris_transfer(const model_state& m);
void store_interpretation_iris(model_state& m, const transfer_record& r);

dialog_ptr make_weight_dialog();
transfer_record weight_transfer(const model_state& m);
void store_weight(model_state& m, const transfer_record& r);

// Two or four surfaces: `surfaces` points at surface 1 of `count` consecutive records.
dialog_ptr make_surface_dialog(const title_record& titles, int count);
transfer_record surfaces_transfer(const surface_record* surfaces, int count);
void store_surfaces(surface_record* surfaces, int count, const transfer_record& r);

dialog_ptr make_retina_dialog(const title_record& titles);
transfer_record retina_transfer(const surface_record& retina);
void store_retina(surface_record& retina, const transfer_record& r);

dialog_ptr make_lens_system_dialog();
transfer_record lens_system_transfer(const tui::command_set& presence);
// The presence commands (of presence_commands()) that the record makes enabled.
tui::command_set lens_system_presence(const transfer_record& r);

dialog_ptr make_options_dialog();
transfer_record options_transfer(const model_state& m);
void store_options(model_state& m, const transfer_record& r);

dialog_ptr make_standard_eye_dialog();
dialog_ptr make_universal_dialog();
transfer_record universal_transfer(const universal_record& u);
void store_universal(universal_record& u, const transfer_record& r);

dialog_ptr make_symmetrical_lens_dialog();
transfer_record symmetrical_lens_transfer(const two_surfaces& lens);
// False when the values build no lens (the surfaces are then kept).
bool store_symmetrical_lens(two_surfaces& lens, const transfer_record& r);

dialog_ptr make_contact_lens_dialog();
transfer_record contact_lens_transfer(const two_surfaces& lens);
bool store_contact_lens(two_surfaces& lens, const surface_record& cornea_front,
                        const transfer_record& r);

dialog_ptr make_about_dialog();

// Shown when a power dialog's values build no lens.
inline constexpr const char* no_lens_message =
    "These values give no lens:\n the surfaces are kept as they were.";

} // namespace ziv::frontend
