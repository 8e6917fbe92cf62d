// The two side views of ZIV1: the eye with its ray fans up to the retina, and the same rays
// continued through the interpretation eye to the picture plane.
#include "lens_system.h"

#include "optics/tracing.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ziv {

namespace {

// Passed to set_pen_color before each group of lines; the drawing helpers below set no colour
// themselves, so they draw in whichever was set last.
constexpr int color_picture_plane = 10;
constexpr int color_iris = 11;
constexpr int color_object = 12;
constexpr int color_rays = 14;
constexpr int color_outlines = 15;

void draw_segment(const LineSegment& segment) {
    const PlotPoint points[2] = {segment.from, segment.to};
    draw_polyline(points, 2, "----");
}

void draw_points(const std::vector<PlotPoint>& points) {
    if (!points.empty())
        draw_polyline(points, static_cast<int>(points.size()), "----");
}

// n counts from 1, as in both drawing loops.
Vec3 object_point(const Model& model, int n) {
    const PlaneGeometry& pg = model.plane_geometry;
    return {pg.object_point_x[n], pg.object_point_y[n], pg.object_point_z[n]};
}

// Room for every object point and ray that the views store.
void prepare_ray_directions(const Model& model, Sampling& sampling) {
    // Grows only: each dimension is the larger of what is needed and what is there, so storage of
    // 3 by 10 for a model of 5 by 4 becomes 5 by 10. At least one ray per point is kept because
    // the chief ray is stored at index 1 even when number_of_rays is 0.
    const int points = model.model_control.object_point_count;
    const int rays = std::max(1, model.model_control.number_of_rays);
    RayDirections& rd = sampling.ray_directions;
    if (rd.object_points() < points || rd.rays_per_point() < rays)
        rd.resize(std::max(points, rd.object_points()), std::max(rays, rd.rays_per_point()));
}

// The accepted ray of sampling.ray_path from its start up to the retina; with display_object
// 0 it starts where its first segment reaches the left edge of the window.
void draw_ray_to_retina(const Model& model, const RayPath& path) {
    // The limit keeps the loop within the recorded points; below 1 there is no segment to draw.
    const int last = std::min(path.retina_path_index, path.path_count);
    if (last < 1)
        return;
    std::vector<PlotPoint> points;
    points.reserve(max_path_points);
    for (int k = 0; k <= last; ++k)
        points.push_back(drawable_point(path.path_points[k].z, path.path_points[k].y));
    // Only the first point is replaced, by extending the first segment to the edge. When
    // point_at_left_edge returns false, the ray's own start stays.
    if (model.model_control.display_object == 0)
        point_at_left_edge(path.path_points[0], path.path_points[1], first_surface_left_edge(model),
                           points.front());
    draw_points(points);
}

} // namespace

void draw_lens_outline(const Model& model, int first_surface, int second_surface) {
    for (const OutlineArc& arc : lens_outline(model, first_surface, second_surface))
        draw_polyline(arc.points, static_cast<int>(arc.points.size()), "----");
}

// Ray 1 of each point is the chief ray, and the others follow from random_walk_sampling with the
// same aim variable. Each direction is stored right after its call, beside the path being drawn,
// so both views show the same rays.
void draw_eye_section(const Model& model, Sampling& sampling) {
    const ModelControl& mc = model.model_control;
    const int c = mc.cornea_index, r = mc.retina_index;

    set_pen_color(color_object);
    if (mc.display_object == 1)
        draw_segment(edge_on_plane_line(model.plane_geometry.object_plane));

    set_pen_color(color_iris);
    for (const LineSegment& segment : iris_segments(model))
        draw_segment(segment);

    set_pen_color(color_outlines);
    // With c = 5 the pairs are (1, 2) and (3, 4); with c = 1 there are none. The pairing relies on
    // lens_system_model_error, which admits only elements of two surfaces here.
    for (int i = 1; i <= c - 1; i += 2)
        draw_lens_outline(model, i, i + 1); // spectacle lenses and the contact lens
    // lens_outline returns a single arc when its first surface is the cornea index, so the retina
    // arc comes from the next call alone.
    draw_lens_outline(model, c, r);         // cornea front, bounded by the retina sphere
    draw_lens_outline(model, c + 1, r);     // cornea back and retina: the eyeball
    // At r = c + 4 the pair is (c + 2, c + 3); with one surface fewer both arguments would name
    // the same surface. The nucleus test follows the same rule, one surface further in.
    if (r - c >= 4)
        draw_lens_outline(model, c + 2, r - 1); // eye lens
    if (r - c >= 6)
        draw_lens_outline(model, c + 3, r - 2); // nucleus

    set_pen_color(color_rays);
    prepare_ray_directions(model, sampling);
    const int point_count = mc.object_point_count;
    const int ray_count = mc.number_of_rays;
    for (int n = 1; n <= point_count; ++n) {
        Vec3 aim = chief_ray_aiming(model, sampling, n);
        sampling.ray_directions.at(n, 1) = unit(aim);
        draw_ray_to_retina(model, sampling.ray_path);
        for (int i = 2; i <= ray_count; ++i) {
            random_walk_sampling(model, sampling, n, aim);
            sampling.ray_directions.at(n, i) = unit(aim);
            draw_ray_to_retina(model, sampling.ray_path);
        }
    }
}

// Must run after draw_eye_section on the same sampling, since it retraces the directions stored
// there.
void draw_interpretation_eye_section(const Model& model, Sampling& sampling) {
    const ModelControl& mc = model.model_control;
    const int r = mc.retina_index, s = mc.surface_count;

    set_pen_color(color_picture_plane);
    if (mc.display_object == 1)
        draw_segment(edge_on_plane_line(model.plane_geometry.picture_plane));

    set_pen_color(color_outlines);
    draw_lens_outline(model, s, r + 1);     // outermost cornea surface alone
    draw_lens_outline(model, s - 1, r + 1); // other cornea surface and retina
    // The surfaces of this eye are r + 1 to s, its retina first. At s = r + 5 the pair is (r + 3,
    // r + 2); at s = r + 4 both would be r + 2.
    if (s - r >= 5)
        draw_lens_outline(model, s - 2, r + 2); // eye lens
    if (s - r >= 7)
        draw_lens_outline(model, s - 3, r + 3); // nucleus

    set_pen_color(color_rays);
    const RayDirections& directions = sampling.ray_directions;
    const int point_count = std::min(mc.object_point_count, directions.object_points());
    const int ray_count = std::min(mc.number_of_rays, directions.rays_per_point());
    const double edge_z = first_surface_left_edge(model);
    RayPath path;
    std::vector<PlotPoint> points;
    points.reserve(max_path_points);
    for (int n = 1; n <= point_count; ++n) {
        for (int i = 1; i <= ray_count; ++i) {
            Vec3 point = object_point(model, n);
            Vec3 direction = directions.at(n, i);
            // path is reused for all rays, so the flag of the previous ray is cleared before
            // tracing.
            path.ray_blocked = 0;
            trace_ray(model, point, direction, path);
            // The first point beyond the eye's retina. With the retina at index 7 and 12 as
            // path_count, points 8 to 12 are drawn; a path that ends at the retina gives first = 8
            // > 7 and is skipped.
            const int first = path.retina_path_index + 1;
            if (first < 1 || first > path.path_count)
                continue;
            points.clear();
            for (int k = first; k <= path.path_count; ++k)
                points.push_back(drawable_point(path.path_points[k].z, path.path_points[k].y));
            // Here the last point moves to the edge, along the line of the final segment. The
            // index path_count - 1 is valid because first is at least 1 and at most path_count.
            if (mc.display_object == 0)
                point_at_left_edge(path.path_points[path.path_count],
                                   path.path_points[path.path_count - 1], edge_z, points.back());
            draw_points(points);
        }
    }
}

} // namespace ziv
