// The choice of the rays of one object point, and the weighted spread.
#pragma once

#include "model.h"
#include "random.h"
#include "tracing.h"

#include <array>
#include <vector>

namespace ziv {

// Traces after which the aiming of one chief ray, or the redrawing of one further ray, gives up
// with an error stop: a model that lets any ray through the pupil needs far fewer.
constexpr int max_traces_per_ray = 100000;

// Start directions of the sampled rays, element (n, i) = unit direction of ray i of object
// point n (both from 1). Sized from the model; cells never written stay zero.
class RayDirections {
  public:
    void resize(int object_points, int rays_per_point);
    Vec3& at(int n, int i) { return cells_[static_cast<std::size_t>(n - 1) * rays_ + (i - 1)]; }
    const Vec3& at(int n, int i) const {
        return cells_[static_cast<std::size_t>(n - 1) * rays_ + (i - 1)];
    }
    int object_points() const { return points_; }
    int rays_per_point() const { return rays_; }

  private:
    int points_ = 0, rays_ = 0;
    std::vector<Vec3> cells_;
};

// The sampling data of one program, alive for the whole run.
struct Sampling {
    int random_seed = 0;
    UniformRandom generator;
    bool keeps_ray_directions = false; // ZIV1 and ZIV3
    RayDirections ray_directions;
    std::vector<Vec3> retina_hits;  // rows 1..number_of_rays of the current object point
    std::vector<Vec3> picture_hits; // the same for the picture-plane points
    RayPath ray_path;
    Vec3 spot_centroid, ideal_image_point;
    double spot_weight = 0.0, spot_spread = 0.0;
    long long trace_count = 0; // every trace_ray of the aiming and the sampling so far

    // Sizes the hit rows 1..max(number_of_rays, 1) (and ray_directions for object points
    // 1..object_point_count, when kept) from the model; cells kept when the sizes stay.
    void prepare(const Model& model);
};

// Traces the unnormalised aim vector from object point n: ray_point is the object point, the
// start direction aim / |aim|, ray_blocked preset as given. Returns the start direction traced.
// A zero or non-finite aim vector ends with an error stop.
Vec3 trace_aim(const Model& model, Sampling& sampling, int n, const Vec3& aim_vector,
               int blocked_preset);

// Aim vector (aim point minus object point) of a chief ray of object point n that passes the
// pupil, found by gradient steps from the pupil centre; its trace is left in sampling.ray_path.
Vec3 chief_ray_aiming(const Model& model, Sampling& sampling, int n);
// Replaces aim_vector by a random trial about it that passes; its trace is left in ray_path.
void random_walk_sampling(const Model& model, Sampling& sampling, int n, Vec3& aim_vector);
// Rows 1..number_of_rays of retina_hits and picture_hits (and ray_directions, when kept).
void sample_object_point(const Model& model, Sampling& sampling, int n);
// Spread of the spot of object point n about its ideal image, weighted by the distance of its
// centroid from the weight point; 0 for fewer than one ray.
double weighted_spread(const Model& model, Sampling& sampling, int n);

} // namespace ziv
