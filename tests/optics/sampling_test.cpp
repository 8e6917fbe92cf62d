/*
 * Checks how rays are sampled for one object point: chief_ray_aiming steers a first ray into the
 * pupil, random_walk_sampling draws random aims for the others, and weighted_spread turns the
 * stored hits into one number. A Sampling carries the generator, its seed, the last ray path, the
 * hit rows and the trace count from call to call, so the tests make new ones and call prepare with
 * the model first. weighted_spread reads the rows that sample_object_point left, so it has to run
 * before the next object point is sampled. Object points and rays count from 1.
 */
#include "optics/sampling.h"
#include "tracing_models.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ziv;
using namespace ziv::tracing_test;

namespace {

Vec3 object_point(const Model& m, int n) {
    const PlaneGeometry& g = m.plane_geometry;
    return {g.object_point_x[n], g.object_point_y[n], g.object_point_z[n]};
}

// The object point of the grid on the axis.
int centre_point(const Model& m) {
    // Points count from 1, so the 0 returned below means that none lies on the axis and must not
    // be used as an index.
    for (int n = 1; n <= m.model_control.object_point_count; ++n)
        if (object_point(m, n).x == 0.0 && object_point(m, n).y == 0.0)
            return n;
    return 0;
}

Model with_rays(Model m, int rays) {
    m.model_control.number_of_rays = rays;
    return m;
}

// Has no tolerance: it serves where two computations must agree to the last bit.
bool same(const Vec3& a, const Vec3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

} // namespace

TEST(UniformRandom, StreamFromSeedZero) {
    UniformRandom g;
    int seed = 0;
    EXPECT_NEAR(uniform_random(g, seed), 0.274272f, 5e-7);
    // The first number came from table entry 24: the index of that draw's states.
    EXPECT_EQ(1 + (97 * g.index_state) / 243000, 24);
    // The first draw replaces the caller's seed 0 by 1, and the later draws leave it there.
    EXPECT_EQ(seed, 1);
    EXPECT_NEAR(uniform_random(g, seed), 0.569061f, 5e-7);
    EXPECT_NEAR(uniform_random(g, seed), 0.325303f, 5e-7);
    EXPECT_EQ(seed, 1);
}

TEST(UniformRandom, SameStartGivesSameStreamAndNegativeSeedRestarts) {
    UniformRandom a, b;
    int seed_a = 0, seed_b = 0;
    for (int i = 0; i < 1000; ++i) {
        const float x = uniform_random(a, seed_a);
        ASSERT_EQ(x, uniform_random(b, seed_b));
        ASSERT_GT(x, 0.0f);
        ASSERT_LT(x, 1.0f);
    }
    UniformRandom fresh;
    int seed_fresh = -5;
    // Generator a is 1000 draws into its stream here. It can match the fresh one only if the
    // negative seed discards that state.
    seed_a = -5;
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(uniform_random(a, seed_a), uniform_random(fresh, seed_fresh));
    // A first seed above 54773 (negative states) still reads inside the table.
    UniformRandom large;
    int seed_large = 2000000000;
    for (int i = 0; i < 1000; ++i)
        uniform_random(large, seed_large);
}

TEST(ChiefRayAiming, RayThatPassesAtOnceCausesNoProbe) {
    const Model m = with_rays(fresh_start_model(), 1);
    const int n = centre_point(m);
    ASSERT_GT(n, 0);
    Sampling s;
    s.keeps_ray_directions = true;
    s.prepare(m);
    sample_object_point(m, s, n);
    EXPECT_EQ(s.trace_count, 1);
    // The aim runs from the object point to the pupil centre. The check divides each component by
    // the length, because multiplying by a reciprocal could differ in the last bit.
    const Vec3 aim = m.iris_geometry.iris.rotated_vertex - object_point(m, n);
    const Vec3 d = s.ray_directions.at(n, 1);
    EXPECT_TRUE(same(d, {aim.x / length(aim), aim.y / length(aim), aim.z / length(aim)}));
    // One ray and the retina last: no number drawn, no spread.
    EXPECT_FALSE(s.generator.generator_started);
    EXPECT_EQ(s.random_seed, 0);
    EXPECT_EQ(weighted_spread(m, s, n), 0.0);
    EXPECT_EQ(s.spot_spread, 0.0);
}

TEST(ChiefRayAiming, GradientStepsSteerABlockedRayIntoThePupil) {
    Model m = fresh_start_model();
    m.iris_geometry.iris.radius = 0.05;
    const int n = 1; // a corner of the grid
    const Vec3 first_aim = m.iris_geometry.iris.rotated_vertex - object_point(m, n);
    Sampling s;
    s.prepare(m);
    // Confirms the premise: with the pupil narrowed to 0.05 the straight aim at its centre is
    // blocked, so the steering has work to do. This trace is counted too, hence the reset before
    // the aiming.
    trace_aim(m, s, n, first_aim, 0);
    ASSERT_EQ(s.ray_path.ray_blocked, 1) << "the corner's first aim should miss the pupil";
    s.trace_count = 0;
    const Vec3 aim = chief_ray_aiming(m, s, n);
    EXPECT_EQ(s.ray_path.ray_blocked, 0);
    EXPECT_LT(s.ray_path.pupil_offset_squared, 0.05 * 0.05);
    // Steering changes only x and y of the aim. With three traces per step the total is 1 + 3k: 4
    // after one step, 7 after two.
    EXPECT_EQ(aim.z, first_aim.z);
    EXPECT_GE(s.trace_count, 4);
    EXPECT_EQ((s.trace_count - 1) % 3, 0); // the first trace, then two probes and a step each
}

TEST(SampleObjectPoint, WithoutCorneaNoRayIsAimedOrRejected) {
    HandModel h;
    h.section(ElementKind::lens).surface(0.0, 50.0, 1.5).surface(2.0, -50.0, 1.0);
    h.iris(3.0, 1.0).section(ElementKind::retina).surface(24.0, -11.5, 1.0);
    Model m = h.build();
    m.model_control.number_of_rays = 5;
    m.model_control.object_point_count = 1;
    m.plane_geometry.object_point_z[1] = -100.0;
    m.plane_geometry.object_point_y[1] = 30.0; // far outside any pupil: nothing tests it
    Sampling s;
    s.prepare(m);
    sample_object_point(m, s, 1);
    // One trace per ray shows that nothing was steered or redrawn. The first ray draws no number
    // and the other four draw two each, hence the 8 replayed draws.
    EXPECT_EQ(s.trace_count, 5);
    UniformRandom replay;
    int seed = 0;
    for (int i = 0; i < 8; ++i)
        uniform_random(replay, seed);
    EXPECT_EQ(replay.coarse_state, s.generator.coarse_state);
    EXPECT_EQ(replay.index_state, s.generator.index_state);
}

// The offset of a trial is (u - 0.5) * sqrt(pi) * r, multiplied from the left: with a pupil
// radius of 1.3 taking sqrt(pi) * r first changes the last bit of both first offsets.
TEST(RandomWalkSampling, TrialOffsetIsMultipliedFromTheLeft) {
    HandModel h;
    h.iris(3.0, 1.3).section(ElementKind::retina).surface(24.0, -11.5, 1.0);
    Model m = h.build();
    m.model_control.number_of_rays = 2;
    m.model_control.object_point_count = 1;
    m.plane_geometry.object_point_z[1] = -100.0;
    const double sqrt_pi = m.math_constants.sqrt_pi;
    const double r = m.iris_geometry.iris.radius;
    UniformRandom replay;
    int seed = 0;
    const double u1 = uniform_random(replay, seed);
    const double u2 = uniform_random(replay, seed);
    // Aim from the object point at z = -100 to the pupil centre at z = 3. The offsets added to it
    // cover a square of side sqrt(pi) * 1.3, about 2.30, which has the same area as the pupil.
    const Vec3 start{0.0, 0.0, 103.0};
    const Vec3 expected{start.x + (u1 - 0.5) * sqrt_pi * r, start.y + (u2 - 0.5) * sqrt_pi * r,
                        start.z};
    ASSERT_NE(expected.x, start.x + (u1 - 0.5) * (sqrt_pi * r)) << "the case shows no rounding";
    ASSERT_NE(expected.y, start.y + (u2 - 0.5) * (sqrt_pi * r)) << "the case shows no rounding";

    Sampling s;
    s.keeps_ray_directions = true;
    s.prepare(m);
    Vec3 aim = start;
    random_walk_sampling(m, s, 1, aim);
    EXPECT_TRUE(same(aim, expected));

    Sampling stored;
    stored.keeps_ray_directions = true;
    stored.prepare(m);
    // Checks the same trial through the whole path: ray 1 is the undisturbed first aim, so ray 2
    // holds the first trial. Without a cornea it cannot be rejected.
    sample_object_point(m, stored, 1);
    EXPECT_TRUE(same(stored.ray_directions.at(1, 2), unit(expected)));
}

// Every trial, rejected or not, draws two numbers: the stream after one object point is the
// fresh stream advanced by twice the number of trial traces.
TEST(SampleObjectPoint, RejectedTrialsConsumeTwoNumbersEach) {
    const Model m = with_rays(fresh_start_model(), 30);
    // The aiming is run alone first because its traces draw no numbers and must be taken off the
    // total. 30 rays need at least 29 trials, so a higher count means rejections; 40 trials would
    // mean 80 draws.
    Sampling chief_only;
    chief_only.prepare(m);
    chief_ray_aiming(m, chief_only, 1);
    Sampling s;
    s.prepare(m);
    sample_object_point(m, s, 1);
    const long long trials = s.trace_count - chief_only.trace_count;
    EXPECT_GT(trials, 29) << "some trials should have been rejected";
    UniformRandom replay;
    int seed = 0;
    for (long long i = 0; i < 2 * trials; ++i)
        uniform_random(replay, seed);
    EXPECT_EQ(replay.coarse_state, s.generator.coarse_state);
    EXPECT_EQ(replay.fine_state, s.generator.fine_state);
    EXPECT_EQ(replay.index_state, s.generator.index_state);
    EXPECT_EQ(replay.shuffle_table, s.generator.shuffle_table);
}

// Two runs on the same model give the same rays, spots and chi-square, and every stored
// direction re-traces to the ray that was stored.
TEST(SampleObjectPoint, RunsRepeatAndStoredDirectionsRetrace) {
    for (const Model& m :
         {with_rays(fresh_start_model(), 12), with_rays(interpretation_eye_model(), 12)}) {
        Sampling a, b;
        a.keeps_ray_directions = b.keeps_ray_directions = true;
        a.prepare(m);
        b.prepare(m);
        double chi_a = 0.0, chi_b = 0.0;
        for (int n = 1; n <= m.model_control.object_point_count; n += 7) {
            sample_object_point(m, a, n);
            sample_object_point(m, b, n);
            // The rows have to be compared here, as the next object point overwrites them. Both
            // generators run on from point to point, so a and b must take the same points in the
            // same order.
            for (int i = 1; i <= 12; ++i) {
                ASSERT_TRUE(same(a.retina_hits[i], b.retina_hits[i]));
                ASSERT_TRUE(same(a.picture_hits[i], b.picture_hits[i]));
                RayPath path;
                Vec3 point = object_point(m, n), direction = a.ray_directions.at(n, i);
                EXPECT_NEAR(length(direction), 1.0, 1e-15);
                trace_ray(m, point, direction, path);
                ASSERT_EQ(path.ray_blocked, 0);
                // The retina hit has its own path index because the path may go on beyond it; the
                // picture hit is the last point.
                EXPECT_TRUE(same(path.path_points[path.retina_path_index], a.retina_hits[i]));
                EXPECT_TRUE(same(path.path_points[path.path_count], a.picture_hits[i]));
            }
            chi_a += weighted_spread(m, a, n);
            chi_b += weighted_spread(m, b, n);
        }
        EXPECT_EQ(chi_a, chi_b);
        EXPECT_TRUE(std::isfinite(chi_a));
        // Rules out that the two sums agree merely because no spread was measured.
        EXPECT_GT(chi_a, 0.0);
    }
}

TEST(SampleObjectPoint, ZeroRaysStillStoresTheChiefRay) {
    const Model m = with_rays(fresh_start_model(), 0);
    Sampling s;
    s.keeps_ray_directions = true;
    s.prepare(m);
    const int n = centre_point(m);
    sample_object_point(m, s, n);
    EXPECT_EQ(s.trace_count, 1);
    expect_near(s.retina_hits[1], {0.0, 0.0, 24.0}, 1e-12);
    EXPECT_NEAR(s.ray_directions.at(n, 1).z, 1.0, 1e-15);
    EXPECT_EQ(weighted_spread(m, s, n), 0.0);
    // A mean over 0 rays would be 0 / 0, so the finite values show that the ray count is not used
    // as a divisor unguarded.
    EXPECT_TRUE(std::isfinite(s.spot_centroid.z) && std::isfinite(s.spot_weight));
}

TEST(SampleObjectPoint, HoldsTheRaysTheFrontEndAllowsPerObjectPoint) {
    const Model m = with_rays(fresh_start_model(), 9999);
    Sampling s;
    s.prepare(m);
    // Rows start at 1, so 9999 rays need 10000 elements.
    ASSERT_GE(s.retina_hits.size(), 10000u);
    sample_object_point(m, s, centre_point(m));
    EXPECT_NEAR(s.retina_hits[9999].z, 24.0, 0.1);
    const double w = weighted_spread(m, s, centre_point(m));
    EXPECT_TRUE(std::isfinite(w));
    EXPECT_GT(w, 0.0);
}

TEST(SamplingDeathTest, NoRayThroughThePupilStopsTheAiming) {
    Model m = with_rays(fresh_start_model(), 3);
    // No ray gets inside a pupil of radius 0, so the aiming has to give up instead of stepping on
    // without end.
    m.iris_geometry.iris.radius = 0.0;
    Sampling s;
    s.prepare(m);
    ZIV_STOPS_WITH(sample_object_point(m, s, 1),
                   "^Error: no ray of an object point passes the pupil\n$");
}

TEST(SamplingDeathTest, NoFurtherRayThroughThePupilStopsTheRedrawing) {
    Model m = with_rays(fresh_start_model(), 2);
    // The chief ray still passes, so it is the redrawing that has to give up: a drawn 0.6 already
    // shifts the aim by 0.1 * 1.0e4 = 1000 pupil radii.
    m.math_constants.sqrt_pi = 1.0e4; // every trial lands far outside the pupil
    Sampling s;
    s.prepare(m);
    ZIV_STOPS_WITH(sample_object_point(m, s, centre_point(m)),
                   "^Error: no further ray of an object point passes the pupil\n$");
}

TEST(SamplingDeathTest, ObjectPointOnThePupilCentreStops) {
    Model m = with_rays(fresh_start_model(), 1);
    // Puts the object point on the pupil centre (0, 0, 3). The aim then has length 0, and dividing
    // by it would give NaN instead of a direction.
    m.plane_geometry.object_point_z[1] = 3.0;
    m.plane_geometry.object_point_x[1] = m.plane_geometry.object_point_y[1] = 0.0;
    Sampling s;
    s.prepare(m);
    ZIV_STOPS_WITH(sample_object_point(m, s, 1),
                   "^Error: object point at the aim point of its ray\n$");
}

// Spot rows set by hand: the spread about the centroid on the retina, weighted by
// exp(-distance / weight radius).
TEST(WeightedSpread, WeightFallsToOneOverEAtTheWeightRadius) {
    struct Case {
        double weight_radius, centroid_offset, weight;
    };
    const Case cases[] = {
        {2.0, 0.0, 1.0}, {2.0, 2.0, std::exp(-1.0)}, {0.5, 1.0, std::exp(-2.0)}, {0.0, 0.0, 1.0},
        {0.0, 0.3, 0.0}, // weight radius 0: the limit, never NaN
    };
    for (const Case& c : cases) {
        Model m = with_rays(fresh_start_model(), 2);
        m.weight_data.radius = c.weight_radius;
        Sampling s;
        s.prepare(m);
        // The hits lie 1 to either side of their centroid, so the spread, a sum of squares and not
        // a mean, is 1 + 1 = 2. The distance for the weight runs from the centroid to the weight
        // point (0, 0, 24): offset 1 with radius 0.5 gives exp(-2).
        s.retina_hits[1] = {1.0, c.centroid_offset, 24.0};
        s.retina_hits[2] = {-1.0, c.centroid_offset, 24.0};
        const double w = weighted_spread(m, s, 1);
        SCOPED_TRACE(::testing::Message() << "radius " << c.weight_radius);
        expect_near(s.spot_centroid, {0.0, c.centroid_offset, 24.0}, 0.0);
        EXPECT_NEAR(s.spot_weight, c.weight, 1e-15);
        EXPECT_EQ(s.spot_spread, 2.0);
        EXPECT_NEAR(w, 2.0 * c.weight, 1e-15);
    }
}

// With the interpretation eye the spread is measured on the picture plane about the ideal
// image of the object point, scaled by picture size / object size from the object plane's
// vertex; the weight still comes from the retina points.
TEST(WeightedSpread, InterpretationEyeMeasuresAboutTheIdealImagePoint) {
    // Against an object size of 50 these give scales 1 and 0.5; scale 1 must return the object
    // point exactly.
    for (const double picture_size : {50.0, 25.0}) {
        Model m = with_rays(interpretation_eye_model(), 2);
        m.plane_geometry.picture_plane.size = picture_size;
        const int n = 1;
        const Vec3 p = object_point(m, n);
        const Vec3 o = m.plane_geometry.object_plane.rotated_vertex;
        const double scale = picture_size / 50.0;
        const Vec3 ideal{o.x + (p.x - o.x) * scale, o.y + (p.y - o.y) * scale,
                         o.z + (p.z - o.z) * scale};
        Sampling s;
        s.prepare(m);
        // Both retina hits on the weight point make the weight 1 and the retina spread 0, so the
        // result comes from the picture hits alone: 0.25 + 1 = 1.25. Measured about their own
        // centroid they would give 0.625.
        s.retina_hits[1] = s.retina_hits[2] = m.weight_data.weight_point;
        s.picture_hits[1] = {ideal.x + 0.5, ideal.y, ideal.z};
        s.picture_hits[2] = {ideal.x, ideal.y - 1.0, ideal.z};
        const double w = weighted_spread(m, s, n);
        if (picture_size == 50.0)
            expect_near(s.ideal_image_point, p, 0.0);
        expect_near(s.ideal_image_point, ideal, 1e-12);
        EXPECT_EQ(s.spot_weight, 1.0);
        EXPECT_NEAR(w, 1.25, 1e-12);
    }
}
