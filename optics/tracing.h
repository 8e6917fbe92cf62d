// Surface intersection, refraction and the ray tracer.
#pragma once

#include "model.h"

#include <array>

namespace ziv {

constexpr int max_path_points = max_surfaces + 2;

// What trace_ray returns for one ray; the caller owns it.
struct RayPath {
    std::array<Vec3, max_path_points> path_points{}; // 0 = start point
    int path_count = 0;                              // index of the last point written
    int retina_path_index = 0;
    double pupil_offset_squared = 0.0;
    int ray_blocked = 0;
};

// Where the line of the ray meets the sphere of surface surface_index: the crossing on the half
// that carries the vertex (chosen by the sign of the radius), also behind ray_point. A tangent
// line is a hit. missed = 1 leaves hit_point as it was.
void intersect_sphere(const Model& model, int surface_index, const Vec3& ray_point,
                      const Vec3& ray_direction, Vec3& hit_point, int& missed);
// Crossing of the line with the plane through plane_point, turned by plane_angle about x; also
// behind ray_point. A line parallel to the plane ends with an error stop.
void intersect_tilted_plane(const Vec3& plane_point, double plane_angle, const Vec3& ray_point,
                            const Vec3& ray_direction, Vec3& crossing_point);
// Snell's law at hit_point of surface surface_index; surfaces after retina_index are refracted
// backwards (reciprocal ratio). Does not return on total reflection (error stop).
void refract_at_surface(const Model& model, int surface_index, const Vec3& hit_point,
                        Vec3& ray_direction);

// Traces one ray through the elements in file order onto the picture plane.
void trace_ray(const Model& model, Vec3& ray_point, Vec3& ray_direction, RayPath& path);

// The element routines of trace_ray. surface_index is the last surface already traced; each
// advances it over the surfaces of its element and appends the points it reaches to path.
void trace_lens(const Model& model, int& surface_index, Vec3& ray_point, Vec3& ray_direction,
                RayPath& path);
// Also writes path.pupil_offset_squared and path.ray_blocked.
void trace_cornea(const Model& model, int& surface_index, Vec3& ray_point, Vec3& ray_direction,
                  RayPath& path);
void trace_mirror_cornea(const Model& model, int& surface_index, Vec3& ray_point,
                         Vec3& ray_direction, RayPath& path);
void trace_eye_lens(const Model& model, int& surface_index, Vec3& ray_point, Vec3& ray_direction,
                    RayPath& path);
void trace_retina(const Model& model, int& surface_index, Vec3& ray_point, Vec3& ray_direction,
                  RayPath& path);

} // namespace ziv
