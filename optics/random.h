// The programs' one random stream. It starts from the same state in every run, so that the same
// ZIV.PAR gives the same rays.
#pragma once

#include <array>

namespace ziv {

// ran1 of Numerical Recipes (first edition): three congruential generators and a shuffle table.
struct UniformRandom {
    bool generator_started = false;
    int coarse_state = 0, fine_state = 0, index_state = 0;
    std::array<float, 98> shuffle_table{}; // entries 1..97
};
// The next number of the stream; the first call (or a negative seed) starts the generator and
// sets random_seed to 1.
float uniform_random(UniformRandom& state, int& random_seed);

} // namespace ziv
