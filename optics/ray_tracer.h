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

void intersect_sphere(const Model& model, int surface_index, const Vec3& ray_point,
                      const Vec3& ray_direction, Vec3& hit_point, int& missed);
void intersect_tilted_plane(const Vec3& plane_point, double plane_angle, const Vec3& ray_point,
                            const Vec3& ray_direction, Vec3& crossing_point);
// Does not return on total reflection (error stop).
void refract_at_surface(const Model& model, int surface_index, const Vec3& hit_point,
                        Vec3& ray_direction);

// Traces one ray through the elements in file order onto the picture plane.
void trace_ray(const Model& model, Vec3& ray_point, Vec3& ray_direction, RayPath& path);

} // namespace ziv
