// The front end's model: records, the model state with its defaults, the Gullstrand presets,
// the dialog titles, the command numbers and which optional elements are present.
#pragma once

#include "tui/command_set.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ziv::frontend {

struct SurfaceRecord {
    double position = 0.0;         // vertex on the optical axis [mm]
    double radius = 0.0;           // signed radius of curvature [mm]
    double refractive_index = 0.0; // of the medium behind the surface
    double centre = 0.0;           // centre of rotation on the axis [mm]
    double angle = 0.0;            // rotation about the centre [deg]
    bool operator==(const SurfaceRecord&) const = default;
};

struct PlaneRecord {
    double position = 0.0, size = 0.0, centre = 0.0, angle = 0.0;
    bool operator==(const PlaneRecord&) const = default;
};

struct IrisRecord {
    double position = 0.0, radius = 0.0, centre = 0.0, angle = 0.0; // radius: pupil radius
    bool operator==(const IrisRecord&) const = default;
};

struct WeightRecord {
    double radius = 0.0, angle = 0.0;
    bool operator==(const WeightRecord&) const = default;
};

struct UniversalRecord {
    double accommodation_parameter = 0.0; // 0 near, 1 far
    double centre = 0.0, angle = 0.0;
    bool operator==(const UniversalRecord&) const = default;
};

// A dialog title and one caption per surface.
struct TitleRecord {
    std::string title;
    std::vector<std::string> captions;
};

// Surfaces in the order light meets them, indexed from 1 (entry 0 unused).
using TwoSurfaces = std::array<SurfaceRecord, 3>;
using FourSurfaces = std::array<SurfaceRecord, 5>;

struct ModelState {
    std::array<TwoSurfaces, 6> lens_surfaces; // spectacle lenses 1 to 5
    TwoSurfaces contact_lens_surfaces;
    TwoSurfaces artificial_eye_lens_surfaces;
    TwoSurfaces cornea_surfaces;
    FourSurfaces eye_lens_surfaces; // big front, small front, small back, big back
    SurfaceRecord retina_surface;
    TwoSurfaces interpretation_cornea_surfaces;
    FourSurfaces interpretation_eye_lens_surfaces;
    SurfaceRecord interpretation_retina_surface;
    PlaneRecord object_plane;
    PlaneRecord picture_plane;
    IrisRecord iris_parameters;
    IrisRecord interpretation_iris_parameters; // its radius is never shown or written
    WeightRecord weight_parameters;
    UniversalRecord universal_parameters;
    UniversalRecord interpretation_universal_parameters;
    std::uint16_t accommodation_index = 0;
    std::uint16_t interpretation_accommodation_index = 0;
    std::uint16_t input_lens_power = 1;
    std::uint16_t display_object = 0;
    std::uint16_t optimize_target = 0;
    std::uint16_t use_interpretation_eye = 0;
    std::uint16_t number_of_rays = 20;
};

// Application commands.
constexpr int cm_object = 201;
constexpr int cm_lens_1 = 211; // cm_lens_1 + n - 1 for lens n = 1 to 5
constexpr int cm_lens_5 = 215;
constexpr int cm_contact_lens = 216;
constexpr int cm_artificial_eye_lens = 219;
constexpr int cm_lens_system = 220;
constexpr int cm_cornea = 231;
constexpr int cm_iris = 232;
constexpr int cm_eye_lens = 233;
constexpr int cm_retina = 234;
constexpr int cm_weight = 235;
constexpr int cm_standard = 237;
constexpr int cm_universal = 238;
constexpr int cm_interpretation_cornea = 241;
constexpr int cm_interpretation_iris = 242;
constexpr int cm_interpretation_eye_lens = 243;
constexpr int cm_interpretation_retina = 244;
constexpr int cm_interpretation_standard = 247;
constexpr int cm_interpretation_universal = 248;
constexpr int cm_options = 250;
constexpr int cm_run_lens_system = 251;
constexpr int cm_run_ray_tracer = 252;
constexpr int cm_run_optimizer = 253;
constexpr int cm_about = 254;

// Optimisation targets (optimize_target).
enum OptimizeTargetCode : std::uint16_t {
    target_eye_lens = 0,
    target_lens = 1,
    target_two_lenses = 2,
    target_contact_lens = 3,
    target_lens_and_contact_lens = 4,
    target_artificial_eye_lens = 5,
    target_inner_refractive_index = 6,
    target_retina_position = 7,
};

// Gullstrand's schematic eye.
extern const TwoSurfaces gullstrand_cornea;
extern const std::array<FourSurfaces, 2> gullstrand_eye_lens; // [0] near, [1] far
extern const SurfaceRecord gullstrand_retina;

extern const TitleRecord lens_titles;
extern const TitleRecord contact_lens_titles;
extern const TitleRecord artificial_eye_lens_titles;
extern const TitleRecord cornea_titles;
extern const TitleRecord eye_lens_titles;
extern const TitleRecord retina_titles;
extern const TitleRecord interpretation_cornea_titles;
extern const TitleRecord interpretation_eye_lens_titles;
extern const TitleRecord interpretation_retina_titles;

// The model at program start: every default, both eyes loaded with the Gullstrand eye for
// near vision.
ModelState initial_model_state();

// element_presence is the enabled state of these commands: lenses 1 to 5, the contact lens,
// the artificial and the natural eye lens.
tui::CommandSet optional_element_commands(); // 211 to 215, 216, 219
tui::CommandSet presence_commands();         // the same and 233
// The presence at start, applied to a set of enabled commands: the optional elements
// absent, the natural eye lens present.
void set_initial_presence(tui::CommandSet& enabled);

// Whether F3 may run for the current target and presence.
bool optimizer_available(const tui::CommandSet& presence, std::uint16_t optimize_target);

// What a run command does to the model before writing ZIV.PAR: the ray-count cap of 100 for
// ZIV1 and ZIV3, and the interpretation-eye switch of ZIV3. The program file name, or an
// empty text for other commands.
std::string prepare_run(ModelState& m, int command);

// The presets of an eye: Standard copies the Gullstrand positions, radii and indices of
// the chosen state (0 near, 1 far), keeping centres and angles; Universal interpolates the
// eye lens and turns every element about one centre by one angle. `artificial` is the
// artificial eye lens, turned with the eye (nullptr for the interpretation eye).
void apply_standard_preset(std::uint16_t state, TwoSurfaces& cornea, FourSurfaces& eye_lens,
                           SurfaceRecord& retina);
void apply_universal_preset(const UniversalRecord& u, TwoSurfaces& cornea, IrisRecord& iris,
                            FourSurfaces& eye_lens, SurfaceRecord& retina, TwoSurfaces* artificial);

} // namespace ziv::frontend
