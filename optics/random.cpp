// The programs' one random stream: ran1 of Numerical Recipes (first edition), three linear
// congruential generators and a shuffle table of 97 single-precision entries.
#include "random.h"

#include <algorithm>

namespace ziv {
namespace {

constexpr int m1 = 259200, a1 = 7141, c1 = 54773;
constexpr int m2 = 134456, a2 = 8121, c2 = 28411;
constexpr int m3 = 243000, a3 = 4561, c3 = 51349;
// The single-precision numbers nearest to 1/m1 and 1/m2.
constexpr double rc = static_cast<float>(1.0 / m1);
constexpr double rf = static_cast<float>(1.0 / m2);

// (a x + c) mod m with the remainder of truncating division; no product reaches 2^31.
constexpr int step(int x, int a, int c, int m) {
    return (a * x + c) % m;
}

float table_value(int coarse, int fine) {
    return static_cast<float>((static_cast<double>(coarse) + fine * rf) * rc);
}

} // namespace

float uniform_random(UniformRandom& g, int& random_seed) {
    if (!g.generator_started || random_seed < 0) {
        g.generator_started = true;
        g.coarse_state = static_cast<int>((c1 - static_cast<long long>(random_seed)) % m1);
        g.coarse_state = step(g.coarse_state, a1, c1, m1);
        g.fine_state = g.coarse_state % m2;
        g.coarse_state = step(g.coarse_state, a1, c1, m1);
        g.index_state = g.coarse_state % m3;
        for (int j = 1; j <= 97; ++j) {
            g.coarse_state = step(g.coarse_state, a1, c1, m1);
            g.fine_state = step(g.fine_state, a2, c2, m2);
            g.shuffle_table[j] = table_value(g.coarse_state, g.fine_state);
        }
        random_seed = 1;
    }
    g.coarse_state = step(g.coarse_state, a1, c1, m1);
    g.fine_state = step(g.fine_state, a2, c2, m2);
    g.index_state = step(g.index_state, a3, c3, m3);
    // 1..97 for every stream started from a seed up to 54773; the clamp keeps a larger first
    // seed (negative states) inside the table.
    const int j = std::clamp(1 + (97 * g.index_state) / m3, 1, 97);
    const float result = g.shuffle_table[j];
    g.shuffle_table[j] = table_value(g.coarse_state, g.fine_state);
    return result;
}

} // namespace ziv
