/*
 * Supplies the starting model, the dialog titles and the eye presets, and ties menu commands to
 * the model. The Gullstrand tables feed both initial_model_state and the preset functions, which
 * write them over an existing eye, directly or as a blend of two states. Whether an optional
 * element is present is kept as the enabled state of its command in a CommandSet, and
 * optimizer_available reads it there. prepare_run may change the model before it names the
 * program, so it has to come before the model is written out for that run.
 */
#include "frontend/model_state.h"

namespace ziv::frontend {

// Entry 0 is an empty filler, so that surfaces count from 1 as in the loops below. Each row holds
// position, radius, refractive index, centre and angle.
const TwoSurfaces gullstrand_cornea = {{{}, {0, 7.7, 1.376, 13, 0}, {0.5, 6.8, 1.336, 13, 0}}};

// Index 0 is the accommodated eye with the steeper lens (front radius 5.33), index 1 the relaxed
// one (10.0). The refractive indices agree surface by surface, which apply_universal_preset relies
// on.
const std::array<FourSurfaces, 2> gullstrand_eye_lens = {{
    {{{},
      {3.2, 5.33, 1.385, 13, 0},
      {3.8725, 2.655, 1.406, 13, 0},
      {6.5725, -2.655, 1.385, 13, 0},
      {7.2, -5.33, 1.336, 13, 0}}},
    {{{},
      {3.6, 10.0, 1.385, 13, 0},
      {4.146, 7.911, 1.406, 13, 0},
      {6.565, -5.76, 1.385, 13, 0},
      {7.2, -6.0, 1.336, 13, 0}}},
}};

const SurfaceRecord gullstrand_retina = {24.0, -11.5, 0.0, 13, 0};

const TitleRecord lens_titles = {"Lens parameters", {"First part of lens", "Second part of lens"}};
const TitleRecord contact_lens_titles = {
    "Contact lens parameters", {"First part of contact lens", "Second part of contact lens"}};
const TitleRecord artificial_eye_lens_titles = {
    "Artificial eye lens parameters",
    {"First part of artificial eye lens", "Second part of artificial eye lens"}};
const TitleRecord cornea_titles = {"Cornea parameters",
                                   {"First part of cornea", "Second part of cornea"}};
const TitleRecord eye_lens_titles = {"Eye lens parameters",
                                     {"First part of big eye lens", "First part of small eye lens",
                                      "Second part of small eye lens",
                                      "Second part of big eye lens"}};
const TitleRecord retina_titles = {"Retina parameters", {"Retina"}};
const TitleRecord interpretation_cornea_titles = {
    "Cornea parameters in interpretation eye",
    {"First part of cornea in interpretation eye", "Second part of cornea in interpretation eye"}};
const TitleRecord interpretation_eye_lens_titles = {
    "Eye lens parameters in interpretation eye",
    {"First part of big eye lens in interpretation eye",
     "First part of small eye lens in interpretation eye",
     "Second part of small eye lens in interpretation eye",
     "Second part of big eye lens in interpretation eye"}};
const TitleRecord interpretation_retina_titles = {"Retina parameters in interpretation eye",
                                                  {"Retina in interpretation eye"}};

ModelState initial_model_state() {
    ModelState m;
    // A lens of +1 dpt: with n = 1.5 and d = 2, back_vertex_power gives 500 (1 / 999.6667 + 1 /
    // 1000.3334) = 1.000.
    const TwoSurfaces plus_lens = {
        {{}, {-14, 1000.3334, 1.5, 13, 0}, {-12, -1000.3334, 1.0, 13, 0}}};
    // The counterpart of -1 dpt, with d = 1.
    const TwoSurfaces minus_lens = {
        {{}, {-13, -999.8334, 1.5, 13, 0}, {-12, 999.8334, 1.0, 13, 0}}};
    // Lenses 1, 3 and 5 start as plus lenses, 2 and 4 as minus lenses.
    for (int n = 1; n <= 5; ++n)
        m.lens_surfaces[n] = n % 2 == 1 ? plus_lens : minus_lens;
    // The back radius is concentric with the cornea's front, as build_contact_lens makes it: (0 +
    // 7.7) - (-0.01) = 7.71. The power is about -1 dpt.
    m.contact_lens_surfaces = {{{}, {-0.11, 7.8641, 1.5, 13, 0}, {-0.01, 7.71, 1.336, 13, 0}}};
    m.artificial_eye_lens_surfaces = {{{}, {4.2, 15.0, 1.5, 13, 0}, {6.2, -15.0, 1.336, 13, 0}}};
    m.object_plane = {-102.3, 50, 13, 0};
    m.picture_plane = {-102.3, 50, 13, 0};
    m.iris_parameters = {3.0, 1.0, 13, 0};
    m.interpretation_iris_parameters = {3.0, 0.0, 13, 0};
    m.weight_parameters = {1.0, 0.0};
    m.universal_parameters = {0.0, 13, 0};
    m.interpretation_universal_parameters = {0.0, 13, 0};

    m.accommodation_index = 0;
    m.cornea_surfaces = gullstrand_cornea;
    // Chosen through the index just set, so that the stored state and the surfaces agree; a change
    // to the index alone would leave them apart.
    m.eye_lens_surfaces = gullstrand_eye_lens[m.accommodation_index];
    m.retina_surface = gullstrand_retina;
    m.interpretation_accommodation_index = 0;
    m.interpretation_cornea_surfaces = gullstrand_cornea;
    m.interpretation_eye_lens_surfaces = gullstrand_eye_lens[m.interpretation_accommodation_index];
    m.interpretation_retina_surface = gullstrand_retina;
    return m;
}

// The lenses between the first and the fifth are reached by counting from cm_lens_1, so their
// command numbers must stay consecutive.
tui::CommandSet optional_element_commands() {
    return {cm_lens_1, cm_lens_1 + 1,   cm_lens_1 + 2,         cm_lens_1 + 3,
            cm_lens_5, cm_contact_lens, cm_artificial_eye_lens};
}

tui::CommandSet presence_commands() {
    tui::CommandSet s = optional_element_commands();
    s.enable(cm_eye_lens);
    return s;
}

// Touches just the presence commands; the state of other commands in the set is kept.
void set_initial_presence(tui::CommandSet& enabled) {
    enabled.disable(optional_element_commands());
    enabled.enable(cm_eye_lens);
}

bool optimizer_available(const tui::CommandSet& presence, std::uint16_t optimize_target) {
    switch (optimize_target) {
    case target_lens:
        return presence.has(cm_lens_1);
    case target_two_lenses:
        return presence.has(cm_lens_1) && presence.has(cm_lens_1 + 1);
    case target_contact_lens:
        return presence.has(cm_contact_lens);
    case target_lens_and_contact_lens:
        return presence.has(cm_lens_1) && presence.has(cm_contact_lens);
    case target_artificial_eye_lens:
        return presence.has(cm_artificial_eye_lens);
    // The retina has no presence command, so nothing can be lacking for this target.
    case target_retina_position:
        return true;
    default:
        return presence.has(cm_eye_lens);
    }
}

// An unknown command leaves the model alone and gives an empty name.
std::string prepare_run(ModelState& m, int command) {
    switch (command) {
    case cm_run_lens_system:
        // The cap is stored in the model and outlasts the run: 150 rays become 100 here and for
        // the optimizer, and a later ray tracer run, which has no cap of its own, also gets 100.
        if (m.number_of_rays > 100)
            m.number_of_rays = 100;
        return "ZIV1.EXE";
    case cm_run_ray_tracer:
        return "ZIV2.EXE";
    case cm_run_optimizer:
        // Set anew for each optimizer run, so an earlier choice is overwritten: the targets with
        // two elements switch the interpretation eye on, all others switch it off.
        m.use_interpretation_eye = m.optimize_target == target_two_lenses ||
                                           m.optimize_target == target_lens_and_contact_lens
                                       ? 1
                                       : 0;
        if (m.number_of_rays > 100)
            m.number_of_rays = 100;
        return "ZIV3.EXE";
    default:
        return {};
    }
}

void apply_standard_preset(std::uint16_t state, TwoSurfaces& cornea, FourSurfaces& eye_lens,
                           SurfaceRecord& retina) {
    // Centre and angle are left out, so a preset keeps the alignment the user has given the eye.
    auto copy_shape = [](SurfaceRecord& to, const SurfaceRecord& from) {
        to.position = from.position;
        to.radius = from.radius;
        to.refractive_index = from.refractive_index;
    };
    // Any state other than 0 selects the second table, so the index stays within the array.
    const FourSurfaces& lens = gullstrand_eye_lens[state == 0 ? 0 : 1];
    for (int s = 1; s <= 2; ++s)
        copy_shape(cornea[s], gullstrand_cornea[s]);
    for (int s = 1; s <= 4; ++s)
        copy_shape(eye_lens[s], lens[s]);
    copy_shape(retina, gullstrand_retina);
}

void apply_universal_preset(const UniversalRecord& u, TwoSurfaces& cornea, IrisRecord& iris,
                            FourSurfaces& eye_lens, SurfaceRecord& retina,
                            TwoSurfaces* artificial) {
    const double t = u.accommodation_parameter, c = u.centre, a = u.angle;
    // Generic because the iris is a different record type from the surfaces; both have a centre
    // and an angle.
    auto turn = [&](auto& r) {
        r.centre = c;
        r.angle = a;
    };
    // The cornea, iris and retina are only turned; their positions and sizes stay.
    for (int s = 1; s <= 2; ++s)
        turn(cornea[s]);
    turn(iris);
    for (int s = 1; s <= 4; ++s) {
        const SurfaceRecord &n = gullstrand_eye_lens[0][s], &f = gullstrand_eye_lens[1][s];
        // Linear blend, t = 0 giving the accommodated lens and t = 1 the relaxed one. For t = 0.5
        // the first surface gets position 3.4 and radius 7.665. t is not clamped, so values
        // outside 0 to 1 extrapolate. The refractive index is not written and keeps its former
        // value.
        eye_lens[s].position = (f.position - n.position) * t + n.position;
        eye_lens[s].radius = (f.radius - n.radius) * t + n.radius;
        turn(eye_lens[s]);
    }
    turn(retina);
    // A null pointer means that there is no artificial lens to turn with the eye.
    if (artificial != nullptr)
        for (int s = 1; s <= 2; ++s)
            turn((*artificial)[s]);
}

} // namespace ziv::frontend
