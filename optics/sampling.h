// The random stream, the choice of the rays of one object point, and the weighted spread.
#pragma once

#include "model.h"
#include "ray_tracer.h"

#include <array>
#include <vector>

namespace ziv {

// ran1 of Numerical Recipes (first edition): three congruential generators and a shuffle table.
struct UniformRandom {
    bool generator_started = false;
    int coarse_state = 0, fine_state = 0, index_state = 0;
    std::array<float, 98> shuffle_table{}; // entries 1..97
};
float uniform_random(UniformRandom& state, int& random_seed);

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

    // Sizes the hit rows (and ray_directions, when kept) from the model.
    void prepare(const Model& model);
};

Vec3 chief_ray_aiming(const Model& model, Sampling& sampling, int n);
void random_walk_sampling(const Model& model, Sampling& sampling, int n, Vec3& aim_vector);
void sample_object_point(const Model& model, Sampling& sampling, int n);
double weighted_spread(const Model& model, Sampling& sampling, int n);

} // namespace ziv
