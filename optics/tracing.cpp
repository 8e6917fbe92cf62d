// The ray tracer: one ray through the elements of the model, in file order, onto the picture
// plane, with one routine per kind of element.
#include "tracing.h"

#include "services/console.h"
#include "surface_optics.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace ziv {
namespace {

using surface_optics::hit_sphere;

// The trigonometry of a plane's angle; the untilted planes of most models skip the library.
inline double tan_of(double a) {
    return a == 0.0 ? 0.0 : std::tan(a);
}
inline double sin_of(double a) {
    return a == 0.0 ? 0.0 : std::sin(a);
}
inline double cos_of(double a) {
    return a == 0.0 ? 1.0 : std::cos(a);
}

// The count is raised before the write, so slot 0 keeps the start point. Since check_surfaces
// limits the surfaces consumed, the path needs at most the start, one point per surface and the
// picture plane, which is what max_path_points allows.
inline void append(RayPath& path, Vec3& ray_point, const Vec3& x) {
    path.path_points[++path.path_count] = x;
    ray_point = x;
}

// On a miss x keeps its old value, so callers must look at the result first. The crossing may lie
// behind ray_point; the order of surfaces along z is checked by the callers.
inline bool hit(const Model& model, int k, const Vec3& ray_point, const Vec3& ray_direction,
                Vec3& x) {
    const SurfaceTable& s = model.surface_table;
    return hit_sphere(s.curvature_centre[k], s.radius[k], ray_point, ray_direction, x);
}

// Refraction at the point x of surface k, which becomes the ray's point and the next point of
// its path.
inline void refract_at(const Model& model, int k, const Vec3& x, Vec3& ray_point,
                       Vec3& ray_direction, RayPath& path) {
    const SurfaceTable& s = model.surface_table;
    const double eta = surface_optics::index_ratio(s, k, model.model_control.retina_index);
    // This replaces ray_direction, so any crossing of a later surface found before this call no
    // longer holds and has to be computed again.
    surface_optics::refract(s.curvature_centre[k], s.radius[k], eta, x, ray_direction);
    append(path, ray_point, x);
}

// A surface that the ray must meet: its crossing, refracted and appended; a miss ends with
// miss_message.
inline void pass_surface(const Model& model, int k, std::string_view miss_message, Vec3& ray_point,
                         Vec3& ray_direction, RayPath& path) {
    Vec3 x;
    if (!hit(model, k, ray_point, ray_direction, x))
        error_stop(miss_message);
    refract_at(model, k, x, ray_point, ray_direction, path);
}

// The surfaces of the element beginning after surface_index must lie inside the table.
inline void check_surfaces(int surface_index, int count) {
    // The element uses surfaces surface_index + 1 to surface_index + count: with surface_index 3
    // and count 4 these are 4 to 7, so 7 must not exceed max_surfaces.
    if (surface_index < 0 || surface_index + count > max_surfaces)
        error_stop("Error: more surfaces than the model holds");
}

inline Vec3 iris_crossing(const Vec3& iris_vertex, double tan_angle, const Vec3& ray_point,
                          const Vec3& ray_direction) {
    Vec3 q;
    if (!surface_optics::hit_tilted_plane(iris_vertex, tan_angle, ray_point, ray_direction, q))
        error_stop("Error: ray parallel to the iris plane");
    return q;
}

} // namespace

// Both surfaces are tried with the incoming, unrefracted ray before anything is changed, so a ray
// that passes outside leaves point, direction and path as they were.
void trace_lens(const Model& model, int& surface_index, Vec3& ray_point, Vec3& ray_direction,
                RayPath& path) {
    check_surfaces(surface_index, 2);
    const int k = surface_index + 1;
    // Advanced before the early return, so that a lens passed over still uses up its two surfaces
    // and the next element starts at the right one.
    surface_index = k + 1;
    Vec3 x1, x2;
    // Up to the retina the first crossing must have the smaller z, beyond it must not. With k = 1
    // before the retina, crossings at z = 2 and z = 1 give false != true, and the lens is skipped.
    if (!hit(model, k, ray_point, ray_direction, x1) ||
        !hit(model, k + 1, ray_point, ray_direction, x2) ||
        (x1.z < x2.z) != (k <= model.model_control.retina_index))
        return; // outside the rim: the ray passes as if the lens were not there
    refract_at(model, k, x1, ray_point, ray_direction, path);
    // x2 belongs to the unrefracted ray and served only the test above; the second surface is met
    // afresh by the refracted ray, and a miss here is an error stop.
    pass_surface(model, k + 1, "Error: second part of lens not hit", ray_point, ray_direction,
                 path);
}

// The iris plane is crossed anew after each refraction, so q belongs to the ray's current
// direction. A surface counts only if its crossing lies before the iris plane in z; otherwise the
// ray is blocked and refraction stops there.
void trace_cornea(const Model& model, int& surface_index, Vec3& ray_point, Vec3& ray_direction,
                  RayPath& path) {
    check_surfaces(surface_index, 2);
    const Iris& iris = model.iris_geometry.iris;
    const double tan_iris = tan_of(iris.angle);
    const int k = surface_index + 1;
    // Moves on to k + 1 only once the first surface has refracted the ray, so after a blocked ray
    // surface_index may stand in the middle of the cornea.
    surface_index = k;
    Vec3 x1;
    path.ray_blocked = hit(model, k, ray_point, ray_direction, x1) ? 0 : 1;
    Vec3 q = iris_crossing(iris.rotated_vertex, tan_iris, ray_point, ray_direction);
    if (path.ray_blocked == 0) {
        // Written as a negated comparison so that equal z values and NaN block the ray as well.
        if (!(x1.z < q.z)) {
            path.ray_blocked = 1;
        } else {
            refract_at(model, k, x1, ray_point, ray_direction, path);
            surface_index = k + 1;
            Vec3 x2;
            path.ray_blocked = hit(model, k + 1, ray_point, ray_direction, x2) ? 0 : 1;
            q = iris_crossing(iris.rotated_vertex, tan_iris, ray_point, ray_direction);
            if (path.ray_blocked == 0) {
                if (!(x2.z < q.z)) {
                    path.ray_blocked = 1;
                } else {
                    refract_at(model, k + 1, x2, ray_point, ray_direction, path);
                    q = iris_crossing(iris.rotated_vertex, tan_iris, ray_point, ray_direction);
                }
            }
        }
    }
    // Reached by blocked rays too: the offset then comes from the last iris crossing computed.
    // Both points lie in the tilted plane, so this is the distance within the plane itself.
    const Vec3 offset = q - iris.rotated_vertex;
    path.pupil_offset_squared = dot(offset, offset);
    // The rim itself blocks: with radius 2, an offset of (0, 2, 0) gives 4 > 4, which is false,
    // while (0, 1.5, 0) gives 2.25 and passes.
    if (!(iris.radius * iris.radius > path.pupil_offset_squared))
        path.ray_blocked = 1;
}

// Unlike trace_cornea this tests no iris and never sets ray_blocked; a missed surface is an error
// stop.
void trace_mirror_cornea(const Model& model, int& surface_index, Vec3& ray_point,
                         Vec3& ray_direction, RayPath& path) {
    check_surfaces(surface_index, 2);
    const int k = surface_index + 1;
    surface_index = k + 1;
    pass_surface(model, k, "Error: first part of cornea not hit", ray_point, ray_direction, path);
    pass_surface(model, k + 1, "Error: second part of cornea not hit", ray_point, ray_direction,
                 path);
}

// Surfaces k and k + 3 form the outer lens, k + 1 and k + 2 the nucleus inside it. The outer pair
// is tested with the incoming ray, the nucleus with the ray already refracted at k.
void trace_eye_lens(const Model& model, int& surface_index, Vec3& ray_point, Vec3& ray_direction,
                    RayPath& path) {
    check_surfaces(surface_index, 4);
    const int retina_index = model.model_control.retina_index;
    const int k = surface_index + 1;
    // All four surfaces are consumed up front, whether the lens or only its nucleus is passed
    // over.
    surface_index = k + 3;
    Vec3 x1, x4;
    if (!hit(model, k, ray_point, ray_direction, x1) ||
        !hit(model, k + 3, ray_point, ray_direction, x4) || (x1.z < x4.z) != (k <= retina_index))
        return; // the whole eye lens is passed over
    refract_at(model, k, x1, ray_point, ray_direction, path);
    // The nucleus only where the ray meets both of its surfaces in their order.
    Vec3 y1, y2;
    if (hit(model, k + 1, ray_point, ray_direction, y1) &&
        hit(model, k + 2, ray_point, ray_direction, y2) &&
        (y1.z < y2.z) == (k + 1 <= retina_index)) {
        refract_at(model, k + 1, y1, ray_point, ray_direction, path);
        pass_surface(model, k + 2, "Error: no intersection with second part of small eye lens",
                     ray_point, ray_direction, path);
    }
    pass_surface(model, k + 3, "Error: no intersection with second part of big eye lens", ray_point,
                 ray_direction, path);
}

void trace_retina(const Model& model, int& surface_index, Vec3& ray_point, Vec3& ray_direction,
                  RayPath& path) {
    check_surfaces(surface_index, 1);
    const int k = surface_index + 1;
    surface_index = k;
    Vec3 x;
    if (!hit(model, k, ray_point, ray_direction, x))
        error_stop("Error: no intersection with retina");
    // The point is recorded without refraction and ray_direction is left alone; trace_ray decides
    // how the ray goes on.
    append(path, ray_point, x);
}

// ray_point and ray_direction are working state, overwritten as the ray advances. Only the path's
// count and start point are reset here; ray_blocked keeps the caller's value unless the model has
// a cornea.
void trace_ray(const Model& model, Vec3& ray_point, Vec3& ray_direction, RayPath& path) {
    int surface_index = 0;
    path.path_count = 0;
    path.path_points[0] = ray_point;
    const Plane& picture = model.plane_geometry.picture_plane;
    // Sections are numbered from 1; the limit keeps i at or below max_sections - 1, and a
    // last_element below 1 leads straight to the picture plane.
    const int last = std::min(model.model_control.last_element, max_sections - 1);
    for (int i = 1; i <= last; ++i) {
        switch (model.element_names.element_kind[i]) {
        case ElementKind::lens:
        case ElementKind::contact_lens:
            trace_lens(model, surface_index, ray_point, ray_direction, path);
            break;
        case ElementKind::cornea:
            trace_cornea(model, surface_index, ray_point, ray_direction, path);
            // A blocked ray gets no picture point: path_count stays at the last point reached.
            if (path.ray_blocked == 1)
                return;
            break;
        case ElementKind::mirror_cornea:
            trace_mirror_cornea(model, surface_index, ray_point, ray_direction, path);
            break;
        case ElementKind::eye_lens:
        case ElementKind::mirror_eye_lens:
            trace_eye_lens(model, surface_index, ray_point, ray_direction, path);
            break;
        case ElementKind::retina:
            trace_retina(model, surface_index, ray_point, ray_direction, path);
            // Must follow trace_retina, whose appended point is the one indexed here.
            path.retina_path_index = path.path_count;
            // Carried on along the normal of the picture plane.
            ray_direction = {0.0, -sin_of(picture.angle), cos_of(picture.angle)};
            break;
        case ElementKind::mirror_retina: {
            // Set before the crossing, so the retina is met on a line parallel to z and the point
            // keeps its x and y.
            ray_direction = {0.0, 0.0, 1.0};
            trace_retina(model, surface_index, ray_point, ray_direction, path);
            // From here on the ray runs through the interpretation eye's pupil centre.
            const Vec3 towards = ray_point - model.iris_geometry.mirror_iris.rotated_vertex;
            const double len = length(towards);
            // Checked before unit, which would turn a zero length into non-finite components.
            if (!(len > 0.0) || !std::isfinite(len))
                error_stop("Error: retina point at the pupil centre of the interpretation eye");
            // The direction runs from the pupil centre to the retina point, and its sign matters:
            // hit_sphere chooses its root relative to the direction, so reversing it would select
            // the other half of each later sphere.
            ray_direction = unit(towards);
            break;
        }
        default: // sections that are no optical element consume no surface
            break;
        }
    }
    Vec3 x;
    if (!surface_optics::hit_tilted_plane(picture.rotated_vertex, tan_of(picture.angle), ray_point,
                                          ray_direction, x))
        error_stop("Error: ray parallel to the picture plane");
    // ray_point thus ends on the picture plane, as the last entry of the path.
    append(path, ray_point, x);
}

} // namespace ziv
