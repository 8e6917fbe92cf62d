// The fit parameters of each target: start values, how they are written into the model, and
// whether the model has the element they change.
#include "parameter_fit.h"

#include "services/console.h"

namespace ziv {
namespace {

// Surfaces count from 1, so an index of 0 or below reads as "absent". The second upper bound holds
// even when surface_count is larger than max_surfaces.
bool is_surface(const Model& model, int k) {
    return k >= 1 && k <= model.model_control.surface_count && k <= max_surfaces;
}

// Gullstrand's eye lens: near (accommodated) values and their change towards far (relaxed),
// far 3.6, 4.146, 6.565, 7.2 and 10.0, 7.911, -5.76, -6.0.
constexpr double near_position[4] = {3.2, 3.8725, 6.5725, 7.2};
constexpr double position_change[4] = {0.4, 0.2735, -0.0075, 0.0};
constexpr double near_radius[4] = {5.33, 2.655, -2.655, -5.33};
constexpr double radius_change[4] = {4.67, 5.256, -3.105, -0.67};

// Radius k := value and its curvature centre again; nothing for a surface the model lacks.
void set_radius(Model& model, int k, double value) {
    if (!is_surface(model, k))
        return;
    model.surface_table.radius[k] = value;
    derive_curvature_centre(model, k);
}

// The section whose first surface is k, -1 when no section starts there.
int section_starting_at(const Model& model, int k) {
    // Sections are indexed from 0 but surfaces from 1, so the walk keeps the first surface number
    // of section s in `first`. With two surfaces in section 0, section 1 starts at surface 3.
    int first = 1;
    const int last = model.model_control.last_element;
    for (int s = 0; s <= last && s < max_sections; ++s) {
        const int count = surfaces_of(model.element_names.element_kind[s]);
        // A section without surfaces has the same `first` as the section after it. The count test
        // passes over it, so that the section which really owns surface k is returned.
        if (count > 0 && first == k)
            return s;
        first += count;
    }
    return -1;
}

// The test for -1 comes first, since s is then used as an array index.
bool lens_starts_at(const Model& model, int k) {
    const int s = section_starting_at(model, k);
    return s >= 0 && model.element_names.element_kind[s] == ElementKind::lens;
}

// Declared ahead because apply_fit_parameters needs it; the body stands in the second unnamed
// namespace below, which is the same namespace within this source file.
const char* target_fault(const Model& model);

} // namespace

int fit_target_of(int optimize_target) {
    return optimize_target >= 1 && optimize_target <= 7 ? optimize_target : fit_eye_lens;
}

int fit_parameter_count(int optimize_target) {
    const int target = fit_target_of(optimize_target);
    // This number must agree with the length of the vector from fit_start_values and with the
    // elements of x that apply_fit_parameters reads.
    return target == fit_two_lenses || target == fit_lens_and_contact_lens ? 2 : 1;
}

std::vector<double> fit_start_values(const Model& model) {
    const ModelControl& mc = model.model_control;
    const SurfaceTable& s = model.surface_table;
    // A missing surface gives 0.0 instead of a shorter vector, so the number of start values still
    // matches fit_parameter_count.
    auto radius = [&](int k) { return is_surface(model, k) ? s.radius[k] : 0.0; };
    switch (fit_target_of(mc.optimize_target)) {
    case fit_lens:
        return {radius(1)};
    case fit_two_lenses:
        // Only the front radius of each lens is a start value. The first call of
        // apply_fit_parameters sets the back radius to its negative, so a lens read with unequal
        // radii becomes symmetric even before the fit moves x.
        return {radius(1), radius(3)};
    case fit_contact_lens:
        return {radius(mc.contact_lens_index)};
    case fit_lens_and_contact_lens:
        return {radius(1), radius(mc.contact_lens_index)};
    case fit_artificial_eye_lens:
        return {radius(mc.cornea_index + 2)};
    case fit_inner_refractive_index: {
        const int k = mc.eye_lens_index + 1;
        return {is_surface(model, k) ? s.refractive_index[k] : 0.0};
    }
    case fit_retina_position:
        return {is_surface(model, mc.retina_index) ? s.position[mc.retina_index] : 0.0};
    default:
        // Halfway between near and far. The eye lens in the model is not consulted, and its four
        // surfaces are overwritten at the first evaluation.
        return {0.5};
    }
}

EyeLensShape accommodated_eye_lens(double accommodation) {
    EyeLensShape shape{};
    for (int j = 0; j < 4; ++j) {
        // Linear and without clamping. Accommodation 0.5 puts the front vertex at 3.2 + 0.2 = 3.4
        // with radius 5.33 + 2.335 = 7.665.
        shape.position[j] = near_position[j] + position_change[j] * accommodation;
        shape.radius[j] = near_radius[j] + radius_change[j] * accommodation;
    }
    return shape;
}

void apply_fit_parameters(Model& model, const double* x) {
    // Checked again on every call, before the first write: a model without the target element
    // stays wholly unchanged, rather than having one of two lenses altered.
    if (target_fault(model))
        return;
    const ModelControl& mc = model.model_control;
    SurfaceTable& s = model.surface_table;
    switch (fit_target_of(mc.optimize_target)) {
    case fit_lens:
        set_radius(model, 1, x[0]);
        // One parameter drives both faces: x[0] = 50 gives radii 50 and -50.
        set_radius(model, 2, -x[0]);
        break;
    case fit_two_lenses:
        set_radius(model, 1, x[0]);
        set_radius(model, 2, -x[0]);
        set_radius(model, 3, x[1]);
        set_radius(model, 4, -x[1]);
        break;
    case fit_contact_lens:
        // The contact-lens surface turns with the cornea (derive_curvature_centre knows it).
        set_radius(model, mc.contact_lens_index, x[0]);
        break;
    case fit_lens_and_contact_lens:
        set_radius(model, 1, x[0]);
        set_radius(model, 2, -x[0]);
        set_radius(model, mc.contact_lens_index, x[1]);
        break;
    case fit_artificial_eye_lens:
        set_radius(model, mc.cornea_index + 2, x[0]);
        set_radius(model, mc.cornea_index + 3, -x[0]);
        break;
    case fit_inner_refractive_index:
        // No surface moves or bends here, so unlike the other targets there is no geometry to
        // derive again.
        if (is_surface(model, mc.eye_lens_index + 1))
            s.refractive_index[mc.eye_lens_index + 1] = x[0];
        break;
    case fit_retina_position: {
        const int r = mc.retina_index;
        if (!is_surface(model, r))
            break;
        // The picture plane follows the retina; the weight point lies on it.
        s.position[r] = x[0];
        model.plane_geometry.picture_plane.position = x[0];
        // These calls get no x and work from what the model holds, so both positions must be
        // stored before them.
        derive_curvature_centre(model, r);
        derive_weight_point(model);
        derive_rotated_vertex(model.plane_geometry.picture_plane);
        break;
    }
    default: {
        const int e = mc.eye_lens_index;
        // The two end surfaces suffice: valid indices form one unbroken range, so e + 1 and e + 2
        // are valid too.
        if (!is_surface(model, e) || !is_surface(model, e + 3))
            break;
        const EyeLensShape shape = accommodated_eye_lens(x[0]);
        for (int j = 0; j < 4; ++j) {
            // Position and radius of a surface are both stored before its curvature centre is
            // derived, so that the centre never mixes old and new values.
            s.position[e + j] = shape.position[j];
            s.radius[e + j] = shape.radius[j];
            derive_curvature_centre(model, e + j);
        }
        break;
    }
    }
}

namespace {

// The "Error: ..." line of an absent target element, nullptr when the model has it.
const char* target_fault(const Model& model) {
    // Returns the first fault found. The cornea is required for every target, even the retina
    // position, because run_optimizer takes the pupil radius from its back surface.
    const ModelControl& mc = model.model_control;
    const int c = mc.cornea_index;
    // The fit widens the pupil to the radius of the cornea's back surface.
    if (!is_surface(model, c) || !is_surface(model, c + 1))
        return "Error: the fit needs a cornea";
    const int target = fit_target_of(mc.optimize_target);
    // The lens takes surfaces 1 and 2, so the cornea can start at 3 at the earliest; two lenses
    // push that to 5.
    if ((target == fit_lens || target == fit_lens_and_contact_lens) &&
        !(lens_starts_at(model, 1) && c > 2))
        return "Error: the fit needs a lens in front of the cornea";
    if (target == fit_two_lenses &&
        !(lens_starts_at(model, 1) && lens_starts_at(model, 3) && c > 4))
        return "Error: the fit needs two lenses in front of the cornea";
    if ((target == fit_contact_lens || target == fit_lens_and_contact_lens) &&
        !(is_surface(model, mc.contact_lens_index) && is_surface(model, mc.contact_lens_index + 1)))
        return "Error: the fit needs a contact lens";
    if (target == fit_artificial_eye_lens) {
        const int s = section_starting_at(model, c + 2);
        // Section 0 has no predecessor to compare with the iris, so s < 1 rejects it together with
        // the -1 of an unsuccessful search.
        if (s < 1 || model.element_names.element_kind[s] != ElementKind::lens ||
            model.element_names.element_kind[s - 1] != ElementKind::iris)
            return "Error: the fit needs a lens right after the iris";
    }
    // The inner index changes one surface only, yet the whole four-surface eye lens must be there.
    if ((target == fit_eye_lens || target == fit_inner_refractive_index) &&
        !(is_surface(model, mc.eye_lens_index) && is_surface(model, mc.eye_lens_index + 3)))
        return "Error: the fit needs an eye lens";
    if (target == fit_retina_position && !is_surface(model, mc.retina_index))
        return "Error: the fit needs a retina";
    return nullptr;
}

} // namespace

std::string fit_target_fault(const Model& model) {
    const char* fault = target_fault(model);
    return fault ? fault : "";
}

// Returns only when the model can be fitted, as stop_with_message ends the program. It therefore
// belongs before the first picture.
void check_fit_target(const Model& model) {
    const std::string fault = fit_target_fault(model);
    if (!fault.empty())
        stop_with_message(fault);
}

} // namespace ziv
