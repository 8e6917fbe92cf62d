// The front end's dialogs: how each is laid out, and how its transfer record is filled from
// the model and stored back. None of this needs a terminal.
#pragma once

#include "frontend/lens_power.h"
#include "frontend/model_state.h"

#include "tui/views.h"

#include <memory>

namespace ziv::frontend {

using DialogPtr = std::unique_ptr<tui::Dialog>;
using tui::TransferRecord;

// Entry i of a record as a text or a word; "" or 0 when the entry has the other kind.
std::string field_at(const TransferRecord& r, std::size_t i);
std::uint16_t word_at(const TransferRecord& r, std::size_t i);

DialogPtr make_object_parameters_dialog();
TransferRecord object_parameters_transfer(const ModelState& m);
void store_object_parameters(ModelState& m, const TransferRecord& r);

DialogPtr make_iris_dialog();
TransferRecord iris_transfer(const ModelState& m);
void store_iris(ModelState& m, const TransferRecord& r);

DialogPtr make_interpretation_iris_dialog();
TransferRecord interpretation_iris_transfer(const ModelState& m);
void store_interpretation_iris(ModelState& m, const TransferRecord& r);

DialogPtr make_weight_dialog();
TransferRecord weight_transfer(const ModelState& m);
void store_weight(ModelState& m, const TransferRecord& r);

// Two or four surfaces: `surfaces` points at surface 1 of `count` consecutive records.
DialogPtr make_surface_dialog(const TitleRecord& titles, int count);
TransferRecord surfaces_transfer(const SurfaceRecord* surfaces, int count);
void store_surfaces(SurfaceRecord* surfaces, int count, const TransferRecord& r);

DialogPtr make_retina_dialog(const TitleRecord& titles);
TransferRecord retina_transfer(const SurfaceRecord& retina);
void store_retina(SurfaceRecord& retina, const TransferRecord& r);

DialogPtr make_lens_system_dialog();
TransferRecord lens_system_transfer(const tui::CommandSet& presence);
// The presence commands (of presence_commands()) that the record makes enabled.
tui::CommandSet lens_system_presence(const TransferRecord& r);

DialogPtr make_options_dialog();
TransferRecord options_transfer(const ModelState& m);
void store_options(ModelState& m, const TransferRecord& r);

DialogPtr make_standard_eye_dialog();
DialogPtr make_universal_dialog();
TransferRecord universal_transfer(const UniversalRecord& u);
void store_universal(UniversalRecord& u, const TransferRecord& r);

DialogPtr make_symmetrical_lens_dialog();
TransferRecord symmetrical_lens_transfer(const TwoSurfaces& lens);
// False when the values build no lens (the surfaces are then kept).
bool store_symmetrical_lens(TwoSurfaces& lens, const TransferRecord& r);

DialogPtr make_contact_lens_dialog();
TransferRecord contact_lens_transfer(const TwoSurfaces& lens);
bool store_contact_lens(TwoSurfaces& lens, const SurfaceRecord& cornea_front,
                        const TransferRecord& r);

DialogPtr make_about_dialog();

// Shown when a power dialog's values build no lens.
inline constexpr const char* no_lens_message =
    "These values give no lens:\n the surfaces are kept as they were.";

} // namespace ziv::frontend
