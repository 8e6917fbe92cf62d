// Intersection of a ray with a surface sphere or a tilted plane, and refraction at a surface.
#include "surface_optics.h"
#include "tracing.h"

#include "services/console.h"

#include <cmath>

namespace ziv {
namespace surface_optics {

void stop_at_centre_of_curvature() {
    error_stop("Error: surface point at the centre of curvature");
}
void stop_at_index_ratio() {
    error_stop("Error: refractive index 0");
}
void stop_at_total_reflection() {
    error_stop("Error: total reflection");
}

} // namespace surface_optics

// Turns the yes or no of hit_sphere into the flag: missed is 0 on a hit and 1 otherwise, so test
// it before using hit_point. The reader does not store curvature_centre, so it must have been
// derived beforehand.
void intersect_sphere(const Model& model, int surface_index, const Vec3& ray_point,
                      const Vec3& ray_direction, Vec3& hit_point, int& missed) {
    const SurfaceTable& s = model.surface_table;
    missed = surface_optics::hit_sphere(s.curvature_centre[surface_index], s.radius[surface_index],
                                        ray_point, ray_direction, hit_point)
                 ? 0
                 : 1;
}

// The angle is in radians and is handed on as a slope, 45 degrees as 1. A ray without a crossing
// ends the program, so callers get no flag.
void intersect_tilted_plane(const Vec3& plane_point, double plane_angle, const Vec3& ray_point,
                            const Vec3& ray_direction, Vec3& crossing_point) {
    if (!surface_optics::hit_tilted_plane(plane_point, std::tan(plane_angle), ray_point,
                                          ray_direction, crossing_point))
        error_stop("Error: ray parallel to a tilted plane");
}

// Replaces ray_direction in place, so a caller that still needs the incoming direction must keep a
// copy.
void refract_at_surface(const Model& model, int surface_index, const Vec3& hit_point,
                        Vec3& ray_direction) {
    const SurfaceTable& s = model.surface_table;
    const double eta =
        surface_optics::index_ratio(s, surface_index, model.model_control.retina_index);
    surface_optics::refract(s.curvature_centre[surface_index], s.radius[surface_index], eta,
                            hit_point, ray_direction);
}

} // namespace ziv
