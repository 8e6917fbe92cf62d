// The rays of one object point (chief ray aiming and random walk over the pupil) and the
// weighted spread of their spot.
#include "sampling.h"

#include "services/console.h"

#include <algorithm>
#include <cmath>

namespace ziv {
namespace {

// Shift of the aim point for the forward differences in chief_ray_aiming.
constexpr double aiming_difference = 1.0e-4; // mm
constexpr double aiming_step_factor = 0.1;

double distance_squared(const Vec3& a, const Vec3& b) {
    const Vec3 d = a - b;
    return dot(d, d);
}

Vec3 object_point(const Model& model, int n) {
    const PlaneGeometry& g = model.plane_geometry;
    return {g.object_point_x[n], g.object_point_y[n], g.object_point_z[n]};
}

// At least one row, because the chief ray is stored even when number_of_rays is 0.
int rows_for(const Model& model) {
    return std::max(model.model_control.number_of_rays, 1);
}

// Stores the accepted ray in row i (and its start direction, when kept).
void store_ray(Sampling& s, int n, int i, const Vec3& direction) {
    const RayPath& p = s.ray_path;
    // The clamp keeps the retina index inside path_points; path_count is used as trace_ray left
    // it.
    const int r = std::clamp(p.retina_path_index, 0, max_path_points - 1);
    s.retina_hits[i] = p.path_points[r];
    s.picture_hits[i] = p.path_points[p.path_count];
    if (s.keeps_ray_directions)
        s.ray_directions.at(n, i) = direction;
}

// Lets sample_object_point run without an earlier prepare, and leaves the buffers alone when they
// are large enough.
void ensure_prepared(const Model& model, Sampling& s, int n) {
    const auto rows = static_cast<std::size_t>(rows_for(model)) + 1;
    if (s.retina_hits.size() < rows || s.picture_hits.size() < rows ||
        (s.keeps_ray_directions &&
         (s.ray_directions.object_points() < std::max(n, model.model_control.object_point_count) ||
          s.ray_directions.rays_per_point() < rows_for(model)))) {
        // prepare sizes the directions by object_point_count, which may be below n. With a count
        // of 3 and n = 5 the second resize raises 3 to 5.
        s.prepare(model);
        if (s.keeps_ray_directions && s.ray_directions.object_points() < n)
            s.ray_directions.resize(n, s.ray_directions.rays_per_point());
    }
}

} // namespace

void RayDirections::resize(int object_points, int rays_per_point) {
    object_points = std::max(object_points, 0);
    rays_per_point = std::max(rays_per_point, 0);
    if (object_points == points_ && rays_per_point == rays_)
        return;
    // The row length is part of each cell's index, so the cells are copied one by one: with rows
    // growing from 2 to 3, the first cell of the second row moves from 2 to 3. The old sizes must
    // stay in force until the copy is done.
    std::vector<Vec3> cells(static_cast<std::size_t>(object_points) * rays_per_point);
    for (int n = 0; n < std::min(points_, object_points); ++n)
        for (int i = 0; i < std::min(rays_, rays_per_point); ++i)
            cells[static_cast<std::size_t>(n) * rays_per_point + i] =
                cells_[static_cast<std::size_t>(n) * rays_ + i];
    cells_ = std::move(cells);
    points_ = object_points;
    rays_ = rays_per_point;
}

void Sampling::prepare(const Model& model) {
    // One extra row because rows count from 1. The hit rows only grow, while ray_directions takes
    // exactly the size asked for.
    const auto rows = static_cast<std::size_t>(rows_for(model)) + 1;
    if (retina_hits.size() < rows)
        retina_hits.resize(rows);
    if (picture_hits.size() < rows)
        picture_hits.resize(rows);
    if (keeps_ray_directions)
        ray_directions.resize(std::max(model.model_control.object_point_count, 1), rows_for(model));
}

Vec3 trace_aim(const Model& model, Sampling& sampling, int n, const Vec3& aim_vector,
               int blocked_preset) {
    const double len = length(aim_vector);
    // Stops before unit() would divide by a zero or non-finite length.
    if (!(len > 0.0) || !std::isfinite(len))
        error_stop(len > 0.0 ? "Error: ray aiming diverged"
                             : "Error: object point at the aim point of its ray");
    const Vec3 direction = unit(aim_vector);
    // trace_ray takes point and direction by non-const reference, so it works on copies and the
    // starting direction can be returned unchanged.
    Vec3 point = object_point(model, n);
    Vec3 traced = direction;
    sampling.ray_path.ray_blocked = blocked_preset;
    trace_ray(model, point, traced, sampling.ray_path);
    ++sampling.trace_count;
    return direction;
}

// Goes downhill on the squared pupil offset until a ray passes. Only x and y of the aim change, so
// the aim point stays in the plane of constant z through the pupil centre. If the offset followed
// the aim one to one, an offset of 2 would give a gradient of 4 and a step of 0.4, leaving 1.6.
Vec3 chief_ray_aiming(const Model& model, Sampling& sampling, int n) {
    const Vec3 p = object_point(model, n);
    const Vec3& pupil = model.iris_geometry.iris.rotated_vertex;
    Vec3 d = pupil - p;
    trace_aim(model, sampling, n, d, 0);
    int traces = 1;
    double r2 = sampling.ray_path.pupil_offset_squared;
    const double h = aiming_difference;
    while (sampling.ray_path.ray_blocked == 1) {
        // One first trace and three for each round: the limit of 100000 is met exactly after 33333
        // rounds.
        if (traces >= max_traces_per_ray)
            error_stop("Error: no ray of an object point passes the pupil");
        trace_aim(model, sampling, n, {d.x + h, d.y, d.z}, 1);
        const double gx = (sampling.ray_path.pupil_offset_squared - r2) / h;
        trace_aim(model, sampling, n, {d.x, d.y + h, d.z}, 1);
        const double gy = (sampling.ray_path.pupil_offset_squared - r2) / h;
        d = d - aiming_step_factor * Vec3{gx, gy, 0.0};
        // The new aim is traced last and with preset 0, because the loop test, r2 and the caller's
        // store_ray all read this trace and not those of the shifted aims.
        trace_aim(model, sampling, n, d, 0);
        traces += 3;
        r2 = sampling.ray_path.pupil_offset_squared;
    }
    return d;
}

// Draws trials from a square of side sqrt(pi) r about the last accepted aim, which has the same
// area as a circle of radius r. For r = 2 the side is 3.54, so x and y each move by at most 1.77.
// A blocked trial leaves aim_vector as it was, and the next one is drawn about the same centre.
void random_walk_sampling(const Model& model, Sampling& sampling, int n, Vec3& aim_vector) {
    const double sqrt_pi = model.math_constants.sqrt_pi;
    const double r = model.iris_geometry.iris.radius;
    for (int traces = 0;; ++traces) {
        if (traces >= max_traces_per_ray)
            error_stop("Error: no further ray of an object point passes the pupil");
        // Two draws in separate statements fix their order, x before y, so that a seed gives the
        // same rays again.
        const double u1 = uniform_random(sampling.generator, sampling.random_seed);
        const double t1 = aim_vector.x + (u1 - 0.5) * sqrt_pi * r;
        const double u2 = uniform_random(sampling.generator, sampling.random_seed);
        const double t2 = aim_vector.y + (u2 - 0.5) * sqrt_pi * r;
        const Vec3 trial{t1, t2, aim_vector.z};
        trace_aim(model, sampling, n, trial, 0);
        if (sampling.ray_path.ray_blocked != 1) {
            aim_vector = trial;
            return;
        }
    }
}

void sample_object_point(const Model& model, Sampling& sampling, int n) {
    ensure_prepared(model, sampling, n);
    // d is both the chief ray's aim and the start of the walk. Each ray must be stored before the
    // next trace overwrites ray_path.
    Vec3 d = chief_ray_aiming(model, sampling, n);
    store_ray(sampling, n, 1, unit(d));
    const int rays = model.model_control.number_of_rays;
    for (int i = 2; i <= rays; ++i) {
        random_walk_sampling(model, sampling, n, d);
        store_ray(sampling, n, i, unit(d));
    }
}

// Works on the hit rows as they stand, so object point n must be the one sampled last. The spread
// is a sum over the rays, not a mean: two hits 2 apart give 1 + 1 = 2 about their centroid.
double weighted_spread(const Model& model, Sampling& sampling, int n) {
    const int available =
        static_cast<int>(std::min(sampling.retina_hits.size(), sampling.picture_hits.size())) - 1;
    // Limits the loops to rows that exist; with empty buffers available is -1 and the loops do not
    // run.
    const int rays = std::min(model.model_control.number_of_rays, available);
    Sampling& s = sampling;
    // Without sampled rays the centroid is the chief ray's point (row 1), the spread 0.
    const int centroid_rays = rays >= 1 ? rays : std::min(available, 1);
    Vec3 sum;
    for (int i = 1; i <= centroid_rays; ++i)
        sum = sum + s.retina_hits[i];
    // At least 1, so the division holds even without a stored row.
    const double count = std::max(centroid_rays, 1);
    s.spot_centroid = {sum.x / count, sum.y / count, sum.z / count};

    const double distance = length(s.spot_centroid - model.weight_data.weight_point);
    const double rw = model.weight_data.radius;
    // A weight radius of 0: the limit of the weight, 1 on the weight point and 0 elsewhere.
    s.spot_weight = rw != 0.0 ? std::exp(-distance / rw) : (distance == 0.0 ? 1.0 : 0.0);

    double spread = 0.0;
    // Without an interpretation eye the retina hits are measured about their own centroid, and
    // ideal_image_point keeps its earlier value. With one, the picture hits are measured against
    // the object point scaled about the plane's vertex: sizes 10 and 5 put a point 4 from the
    // vertex at 2.
    if (!model.has_interpretation_eye()) {
        for (int i = 1; i <= rays; ++i)
            spread += distance_squared(s.retina_hits[i], s.spot_centroid);
    } else {
        const PlaneGeometry& g = model.plane_geometry;
        const Vec3& o = g.object_plane.rotated_vertex;
        const Vec3 p = object_point(model, n);
        // An object plane of size 0 holds its points at its vertex: the scale is taken as 1.
        const double scale =
            g.object_plane.size != 0.0 ? g.picture_plane.size / g.object_plane.size : 1.0;
        s.ideal_image_point = o + scale * (p - o);
        for (int i = 1; i <= rays; ++i)
            spread += distance_squared(s.picture_hits[i], s.ideal_image_point);
    }
    s.spot_spread = spread;
    if (rays < 1)
        return 0.0;
    return s.spot_weight * s.spot_spread;
}

} // namespace ziv
