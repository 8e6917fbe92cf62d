#include "optics/tracing.h"
#include "tracing_models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ziv;
using namespace ziv::tracing_test;

namespace {

// Surface 1: vertex at z = 0, signed radius r; refractive_index 0, 1, 2 as given. With
// retina_index 1 the surface is passed forwards (n0 -> n1), with 0 backwards (n1 -> n2).
Model one_surface(double r, double n0, double n1, double n2, int retina_index) {
    Model m;
    m.model_control.surface_count = 1;
    m.model_control.retina_index = retina_index;
    m.surface_table.radius[1] = r;
    m.surface_table.curvature_centre[1] = {0.0, 0.0, r};
    m.surface_table.refractive_index = {};
    m.surface_table.refractive_index[0] = n0;
    m.surface_table.refractive_index[1] = n1;
    m.surface_table.refractive_index[2] = n2;
    return m;
}

// The point of surface 1's sphere on its vertex half, at angle theta from the axis (y-z plane).
Vec3 surface_point(double r, double theta) {
    return {0.0, std::fabs(r) * std::sin(theta), r - r * std::cos(theta)};
}

Vec3 outward_normal(const Model& m, const Vec3& x) {
    return unit(x - m.surface_table.curvature_centre[1]);
}

struct SurfaceCase {
    double radius;
    double theta; // hit point on the sphere
    Vec3 direction;
};

const std::vector<SurfaceCase> oblique_cases = {
    {7.7, 0.0, unit({0.0, 0.2, 1.0})},
    {7.7, 20 * degree, {0.0, 0.0, 1.0}},
    {7.7, -30 * degree, unit({0.1, 0.3, 1.0})},
    {-5.33, 15 * degree, unit({0.0, -0.1, 1.0})},
    {-11.5, -40 * degree, unit({0.2, 0.0, 1.0})},
    {1000.3334, 0.3 * degree, unit({0, 0.05, 1})},
};

} // namespace

TEST(RefractAtSurface, RayAlongTheNormalKeepsItsDirection) {
    const double indices[][2] = {{1.0, 1.376}, {1.376, 1.0}, {1.5, 1.0}, {1.0, 1.0}};
    for (const double r : {7.7, -5.33, 0.5})
        for (const double theta : {0.0, 20 * degree, -35 * degree})
            for (const auto& n : indices) {
                const Model m = one_surface(r, n[0], n[1], 1.0, 1);
                const Vec3 x = surface_point(r, theta);
                const Vec3 nrm = outward_normal(m, x);
                const double s = r >= 0 ? -1.0 : 1.0;
                const Vec3 along{s * nrm.x, s * nrm.y, s * nrm.z};
                Vec3 d = along;
                refract_at_surface(m, 1, x, d);
                SCOPED_TRACE(::testing::Message() << "r " << r << " theta " << theta);
                expect_near(d, along, 1e-15);
            }
}

TEST(RefractAtSurface, EqualIndicesKeepTheDirection) {
    for (const SurfaceCase& c : oblique_cases) {
        const Model m = one_surface(c.radius, 1.336, 1.336, 1.0, 1);
        const Vec3 x = surface_point(c.radius, c.theta);
        Vec3 d = c.direction;
        refract_at_surface(m, 1, x, d);
        expect_near(d, c.direction, 1e-15);
    }
}

// Forwards from n0 into n1: unit length, in the plane of incidence, n0 sin i = n1 sin t, and
// the ray stays on the side it travels to.
TEST(RefractAtSurface, ForwardRefractionObeysSnellsLaw) {
    for (const SurfaceCase& c : oblique_cases)
        for (const double n1 : {1.376, 1.0 / 1.2, 1.5}) {
            const Model m = one_surface(c.radius, 1.0, n1, 1.0, 1);
            const Vec3 x = surface_point(c.radius, c.theta);
            const Vec3 nrm = outward_normal(m, x);
            Vec3 d = c.direction;
            refract_at_surface(m, 1, x, d);
            SCOPED_TRACE(::testing::Message() << "r " << c.radius << " n1 " << n1);
            EXPECT_NEAR(length(d), 1.0, 1e-14);
            EXPECT_NEAR(length(cross(c.direction, nrm)), n1 * length(cross(d, nrm)), 1e-14);
            EXPECT_NEAR(dot(cross(c.direction, nrm), d), 0.0, 1e-14);
            EXPECT_GT(dot(d, c.direction), 0.0);
        }
}

// Backwards beyond the retina (ratio n1/n2), then forwards with the reciprocal ratio (n0/n1
// with n0 = n2): the first direction comes back.
TEST(RefractAtSurface, BackwardThenForwardReturnsTheFirstDirection) {
    for (const SurfaceCase& c : oblique_cases)
        for (const double n1 : {1.376, 1.0 / 1.3}) {
            Model m = one_surface(c.radius, 1.0, n1, 1.0, 0);
            const Vec3 x = surface_point(c.radius, c.theta);
            Vec3 d = c.direction;
            refract_at_surface(m, 1, x, d);
            m.model_control.retina_index = 1;
            refract_at_surface(m, 1, x, d);
            expect_near(d, c.direction, 2e-15);
        }
}

// A ray that grazes the sphere (c = 0) with equal indices gives |s| exactly 1: no total
// reflection, the direction is kept.
TEST(RefractAtSurface, GrazingRayWithEqualIndicesIsNoTotalReflection) {
    const Model m = one_surface(4.0, 1.2, 1.2, 1.0, 1);
    Vec3 d{0.0, 0.0, 1.0};
    refract_at_surface(m, 1, {0.0, 4.0, 4.0}, d);
    expect_near(d, {0.0, 0.0, 1.0}, 0.0);
}

// c is not folded to a positive value: a ray that meets the surface from its far side (D.N > 0
// for a positive radius) keeps the formula, which with equal indices mirrors it at the tangent
// plane; a folded c would have left it unchanged.
TEST(RefractAtSurface, NegativeCosineIsAppliedUnchanged) {
    const Model m = one_surface(4.0, 1.0, 1.0, 1.0, 1);
    const Vec3 x = surface_point(4.0, 60 * degree);
    const Vec3 nrm = outward_normal(m, x);
    const Vec3 before = unit({0.0, 1.0, 0.3});
    ASSERT_GT(dot(before, nrm), 0.0);
    Vec3 d = before;
    refract_at_surface(m, 1, x, d);
    const double dn = dot(before, nrm);
    expect_near(d,
                {before.x - 2 * dn * nrm.x, before.y - 2 * dn * nrm.y, before.z - 2 * dn * nrm.z},
                1e-12);
}

TEST(RefractAtSurfaceDeathTest, TotalReflectionStops) {
    // From glass into air at 60 degrees: sin t = 1.5 sin 60 > 1.
    const Model m = one_surface(5.0, 1.5, 1.0, 1.0, 1);
    const Vec3 x = surface_point(5.0, 60 * degree);
    Vec3 d{0.0, 0.0, 1.0};
    ZIV_STOPS_WITH(refract_at_surface(m, 1, x, d), "^Error: total reflection\n$");
}

TEST(RefractAtSurfaceDeathTest, BackwardPassWithoutForwardRayStops) {
    // Beyond the retina the ratio is n1/n2 = 1.5: a steep direction has no forward ray.
    const Model m = one_surface(5.0, 1.0, 1.5, 1.0, 0);
    const Vec3 x = surface_point(5.0, 60 * degree);
    Vec3 d{0.0, 0.0, 1.0};
    ZIV_STOPS_WITH(refract_at_surface(m, 1, x, d), "^Error: total reflection\n$");
}

TEST(RefractAtSurfaceDeathTest, DegenerateSurfacesStopInsteadOfGivingNaN) {
    Model zero_radius = one_surface(0.0, 1.0, 1.5, 1.0, 1);
    Vec3 d{0.0, 0.0, 1.0};
    ZIV_STOPS_WITH(refract_at_surface(zero_radius, 1, {0.0, 0.0, 0.0}, d),
                   "^Error: surface point at the centre of curvature\n$");
    Model zero_index = one_surface(5.0, 1.0, 0.0, 1.0, 1);
    ZIV_STOPS_WITH(refract_at_surface(zero_index, 1, {0.0, 0.0, 0.0}, d),
                   "^Error: refractive index 0\n$");
}

// The root is chosen by the sign of the radius alone, wherever the ray point lies on the line.
TEST(IntersectSphere, CrossingOnTheVertexHalfWhereverThePointLies) {
    struct Case {
        double radius, y, start_z;
    };
    const Case cases[] = {
        {7.7, 0.0, -50.0},  {7.7, 3.0, -1.0},  {7.7, 3.0, 5.0},    {7.7, -2.0, 30.0},
        {-5.33, 0.0, -9.0}, {-5.33, 1.5, 0.0}, {-5.33, 4.0, 20.0}, {-11.5, 2.0, -3.0},
    };
    for (const Case& c : cases) {
        const Model m = one_surface(c.radius, 1.0, 1.0, 1.0, 1);
        Vec3 hit{9.0, 9.0, 9.0};
        int missed = -1;
        intersect_sphere(m, 1, {0.0, c.y, c.start_z}, {0.0, 0.0, 1.0}, hit, missed);
        const double half = std::sqrt(c.radius * c.radius - c.y * c.y);
        const double vertex_side = c.radius >= 0 ? c.radius - half : c.radius + half;
        SCOPED_TRACE(::testing::Message() << "r " << c.radius << " from z " << c.start_z);
        EXPECT_EQ(missed, 0);
        expect_near(hit, {0.0, c.y, vertex_side}, 1e-13);
    }
}

TEST(IntersectSphere, CrossingBehindThePointIsReturned) {
    const Model m = one_surface(6.8, 1.0, 1.0, 1.0, 1);
    Vec3 hit;
    int missed = -1;
    const Vec3 start{0.0, 1.0, 40.0};
    intersect_sphere(m, 1, start, {0.0, 0.0, 1.0}, hit, missed);
    EXPECT_EQ(missed, 0);
    EXPECT_LT(hit.z, start.z);
    EXPECT_NEAR(hit.z, 6.8 - std::sqrt(6.8 * 6.8 - 1.0), 1e-13);
}

TEST(IntersectSphere, TangentLineIsAHit) {
    const Model m = one_surface(4.0, 1.0, 1.0, 1.0, 1);
    Vec3 hit;
    int missed = -1;
    intersect_sphere(m, 1, {0.0, 4.0, -1.0}, {0.0, 0.0, 1.0}, hit, missed);
    EXPECT_EQ(missed, 0);
    expect_near(hit, {0.0, 4.0, 4.0}, 0.0);
}

TEST(IntersectSphere, MissLeavesTheHitPointAlone) {
    const Model m = one_surface(-4.0, 1.0, 1.0, 1.0, 1);
    Vec3 hit{1.25, -2.5, 3.75};
    int missed = 0;
    intersect_sphere(m, 1, {0.0, 4.0000001, -1.0}, {0.0, 0.0, 1.0}, hit, missed);
    EXPECT_EQ(missed, 1);
    expect_near(hit, {1.25, -2.5, 3.75}, 0.0);
}

TEST(IntersectTiltedPlane, CrossingLiesOnThePlaneAndTheLine) {
    struct Case {
        Vec3 plane_point;
        double angle;
        Vec3 start, direction;
    };
    const Case cases[] = {
        {{0.0, 0.0, 24.0}, 0.0, {0.0, 0.5, 20.0}, unit({0.0, 0.1, 1.0})},
        {{0.0, 2.0, 3.0}, 10 * degree, {0.0, -1.0, -100.0}, unit({0.0, 0.02, 1.0})},
        // behind the point
        {{0.0, 10.0, 13.0}, -25 * degree, {0.3, 1.0, 40.0}, unit({0.1, -0.2, 1.0})},
        {{0.0, 0.0, -102.3}, 5 * degree, {0.0, 0.0, 10.0}, {0.0, 0.0, 1.0}},
    };
    for (const Case& c : cases) {
        Vec3 x;
        intersect_tilted_plane(c.plane_point, c.angle, c.start, c.direction, x);
        const Vec3 normal{0.0, -std::sin(c.angle), std::cos(c.angle)};
        EXPECT_NEAR(dot(x - c.plane_point, normal), 0.0, 1e-12);
        const Vec3 along = x - c.start;
        EXPECT_NEAR(length(cross(along, c.direction)), 0.0, 1e-12);
    }
    // The x component of the plane point does not enter.
    Vec3 a, b;
    intersect_tilted_plane({0.0, 1.0, 5.0}, 0.2, {0.0, 0.0, 0.0}, unit({0.1, 0.1, 1}), a);
    intersect_tilted_plane({7.0, 1.0, 5.0}, 0.2, {0.0, 0.0, 0.0}, unit({0.1, 0.1, 1}), b);
    expect_near(a, b, 0.0);
}

TEST(IntersectTiltedPlaneDeathTest, LineParallelToThePlaneStops) {
    Vec3 x;
    ZIV_STOPS_WITH(
        intersect_tilted_plane({0.0, 0.0, 5.0}, 0.0, {0.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, x),
        "^Error: ray parallel to a tilted plane\n$");
}
