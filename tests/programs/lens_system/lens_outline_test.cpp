#include "programs/lens_system/lens_system.h"
#include "test_models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>

using namespace ziv;
using ziv::testing::model_from;

namespace {

constexpr double pi = std::numbers::pi;

// A symmetric biconvex lens of radii +10 and -10, 2 mm thick, followed by a retina so that
// neither lens surface is the last surface. The lens can be turned about z = 13.
std::string biconvex_lens_text(double angle_degrees = 0.0) {
    const std::string a = std::to_string(angle_degrees);
    return "'options'\n1 0 1\n'lens'\n0.0 10.0 1.5 13.0 " + a + "\n2.0 -10.0 1.0 13.0 " + a +
           "\n'retina'\n24.0 -11.5 0.0 13.0 0.0\n";
}

double end_angle(const OutlineArc& arc) {
    return arc.start_angle + outline_segments * arc.angle_step;
}

void expect_point(const PlotPoint& p, double z, double y, double tolerance = 2e-6) {
    EXPECT_NEAR(p.x, z, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
}

} // namespace

TEST(LensOutline, BiconvexLensArcsMeetAtTheRim) {
    const Model m = model_from(biconvex_lens_text());
    const auto arcs = lens_outline(m, 1, 2);
    ASSERT_EQ(arcs.size(), 2u);

    const OutlineArc& front = arcs[0];
    EXPECT_EQ(front.surface, 1);
    EXPECT_DOUBLE_EQ(front.centre_z, 10.0);
    EXPECT_NEAR(front.start_angle, 2.6905658417935308, 1e-15);
    EXPECT_NEAR(end_angle(front), 3.5926194653860555, 1e-14);
    ASSERT_EQ(front.points.size(), 401u);
    expect_point(front.points[0], 1.0, 4.358898943540674);
    expect_point(front.points[200], 0.0, 0.0); // front vertex
    expect_point(front.points[400], 1.0, -4.358898943540674);

    const OutlineArc& back = arcs[1];
    EXPECT_EQ(back.surface, 2);
    EXPECT_DOUBLE_EQ(back.centre_z, -8.0);
    EXPECT_NEAR(back.start_angle, -0.45102681179626236, 1e-15);
    EXPECT_NEAR(end_angle(back), 0.45102681179626236, 1e-15);
    ASSERT_EQ(back.points.size(), 401u);
    expect_point(back.points[0], 1.0, -4.358898943540674);
    expect_point(back.points[200], 2.0, 0.0); // back vertex
    expect_point(back.points[400], 1.0, 4.358898943540674);
}

TEST(LensOutline, SwappedSurfacesDrawTheSameArcsInTheOtherOrder) {
    const Model m = model_from(biconvex_lens_text());
    const auto forward = lens_outline(m, 1, 2);
    const auto swapped = lens_outline(m, 2, 1);
    ASSERT_EQ(swapped.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        const OutlineArc& a = forward[k];
        const OutlineArc& b = swapped[1 - k];
        EXPECT_EQ(a.surface, b.surface);
        EXPECT_NEAR(a.start_angle, b.start_angle, 1e-14);
        EXPECT_NEAR(a.angle_step, b.angle_step, 1e-16);
        for (std::size_t i = 0; i < a.points.size(); ++i)
            expect_point(b.points[i], a.points[i].x, a.points[i].y, 1e-6);
    }
}

TEST(LensOutline, TurnedLensOutlineTurnsRigidlyAboutItsCentreOfRotation) {
    const double a = 10.0 * pi / 180.0;
    const Model straight = model_from(biconvex_lens_text());
    const Model turned = model_from(biconvex_lens_text(10.0));
    const auto s = lens_outline(straight, 1, 2);
    const auto t = lens_outline(turned, 1, 2);
    ASSERT_EQ(t.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        for (std::size_t i = 0; i < s[k].points.size(); i += 25) {
            // A positive turn moves points in front of the centre towards +y.
            const double dz = s[k].points[i].x - 13.0, dy = s[k].points[i].y;
            expect_point(t[k].points[i], 13.0 + dz * std::cos(a) + dy * std::sin(a),
                         -dz * std::sin(a) + dy * std::cos(a), 1e-5);
        }
    }
}

TEST(LensOutline, SpheresThatDoNotCrossTakeTheFallbackHalfAngle) {
    // The front end's default lens of -1 dioptre: the centres lie further apart than the sum
    // of the radii (by the thickness, 1 mm).
    const Model m = model_from("'options'\n1 0 1\n'lens'\n-13.0 -999.8334 1.5 13.0 0.0\n"
                               "-12.0 999.8334 1.0 13.0 0.0\n'retina'\n24.0 -11.5 0.0 13.0 0.0\n");
    const auto arcs = lens_outline(m, 1, 2);
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_DOUBLE_EQ(fallback_half_angle, 0.75 * pi);
    // Negative radius: three quarters of the circle, centred on its vertex at -13.
    EXPECT_NEAR(arcs[0].start_angle, -0.75 * pi, 1e-15);
    EXPECT_NEAR(end_angle(arcs[0]), 0.75 * pi, 1e-13);
    expect_point(arcs[0].points[200], -13.0, 0.0, 1e-4);
    // Positive radius: a quarter, centred on its vertex at -12.
    EXPECT_NEAR(arcs[1].start_angle, 0.75 * pi, 1e-15);
    EXPECT_NEAR(end_angle(arcs[1]), 1.25 * pi, 1e-13);
    expect_point(arcs[1].points[200], -12.0, 0.0, 1e-4);
}

TEST(LensOutline, OnlyTouchingSpheresAlsoTakeTheFallback) {
    // Centres 10 and 25, radii 10 and 5: the circles touch at z = 20.
    const Model m = model_from("'options'\n1 0 1\n'lens'\n0.0 10.0 1.5 13.0 0.0\n"
                               "20.0 5.0 1.0 13.0 0.0\n'retina'\n24.0 -11.5 0.0 13.0 0.0\n");
    const auto arcs = lens_outline(m, 1, 2);
    EXPECT_NEAR(arcs[0].start_angle, 0.75 * pi, 1e-15);
    EXPECT_NEAR(arcs[1].start_angle, 0.75 * pi, 1e-15);
}

// Degenerate pairs that the formulas of the crossing cannot handle: every point stays finite.
struct DegenerateCase {
    const char* name;
    Vec3 centre_a, centre_b;
    double radius_a, radius_b;
    double expected_start_a; // start angle of the first arc
};
void PrintTo(const DegenerateCase& c, std::ostream* os) {
    *os << c.name;
}

class DegenerateOutline : public ::testing::TestWithParam<DegenerateCase> {};

TEST_P(DegenerateOutline, DrawsFiniteFallbackArcs) {
    const DegenerateCase& c = GetParam();
    Model m;
    m.model_control.surface_count = 3;
    m.surface_table.curvature_centre[1] = c.centre_a;
    m.surface_table.curvature_centre[2] = c.centre_b;
    m.surface_table.radius[1] = c.radius_a;
    m.surface_table.radius[2] = c.radius_b;
    const auto arcs = lens_outline(m, 1, 2);
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_NEAR(arcs[0].start_angle, c.expected_start_a, 1e-15);
    for (const OutlineArc& arc : arcs)
        for (const PlotPoint& p : arc.points)
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, DegenerateOutline,
    ::testing::Values(
        // Concentric surfaces: the fallback about the element's axis (+z when unturned).
        DegenerateCase{"concentric", {0, 0, 5}, {0, 0, 5}, 4.0, -6.0, 0.75 * pi},
        DegenerateCase{"identical", {0, 0, 5}, {0, 0, 5}, 4.0, 4.0, 0.75 * pi},
        // Centres at the same z: the line of centres points along +y or -y.
        DegenerateCase{"above", {0, 3, 5}, {0, 0, 5}, -4.0, 4.0, pi / 2 - std::acos(-0.375)},
        DegenerateCase{"below", {0, -3, 5}, {0, 0, 5}, 10.0, 10.0, -pi / 2 + std::acos(-0.15)},
        // A radius of zero crosses nothing: the fallback, the point sphere drawn as its centre.
        DegenerateCase{"zero radius", {0, 0, 5}, {0, 0, 8}, 0.0, -4.0, -0.75 * pi},
        DegenerateCase{"zero partner", {0, 0, 5}, {0, 0, 8}, 4.0, 0.0, 0.75 * pi}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

TEST(LensOutline, CentresAtTheSameZCrossLikeTheTurnedPair) {
    // Two circles of radius 10 whose centres lie 12 apart, one above the other: they cross on
    // the bisector y = -1.5, 8 mm to either side.
    Model m;
    m.model_control.surface_count = 3;
    m.surface_table.curvature_centre[1] = {0, 4.5, 5};
    m.surface_table.curvature_centre[2] = {0, -7.5, 5};
    m.surface_table.radius[1] = 10.0;
    m.surface_table.radius[2] = -10.0;
    const auto arcs = lens_outline(m, 1, 2);
    ASSERT_EQ(arcs.size(), 2u);
    for (const PlotPoint& end : {arcs[0].points.front(), arcs[0].points.back()}) {
        EXPECT_NEAR(end.y, -1.5, 1e-5);
        EXPECT_NEAR(std::fabs(end.x - 5.0), 8.0, 1e-5);
    }
    // Each end of one arc is an end of the other.
    expect_point(arcs[1].points.front(), arcs[0].points.back().x, arcs[0].points.back().y, 1e-5);
    expect_point(arcs[1].points.back(), arcs[0].points.front().x, arcs[0].points.front().y, 1e-5);
}

TEST(LensOutline, ZeroRadiusArcCollapsesOntoItsCentre) {
    Model m;
    m.model_control.surface_count = 3;
    m.surface_table.curvature_centre[1] = {0, 0, 5};
    m.surface_table.curvature_centre[2] = {0, 0, 8};
    m.surface_table.radius[2] = -4.0;
    const auto arcs = lens_outline(m, 1, 2);
    for (const PlotPoint& p : arcs[0].points)
        expect_point(p, 5.0, 0.0, 0.0);
}

struct OneArcCase {
    int first, second;
    std::size_t arcs;
};
void PrintTo(const OneArcCase& c, std::ostream* os) {
    *os << c.first << "," << c.second;
}

class OneArcRule : public ::testing::TestWithParam<OneArcCase> {};

TEST_P(OneArcRule, CorneaFrontAndLastSurfaceAreDrawnAlone) {
    // Interpretation-eye example: cornea 5 and 6, retina 9, 16 surfaces.
    const Model m = model_from(ziv::testing::example_text("interpretation-eye/ZIV.PAR"));
    ASSERT_EQ(m.model_control.cornea_index, 5);
    ASSERT_EQ(m.model_control.surface_count, 16);
    const auto arcs = lens_outline(m, GetParam().first, GetParam().second);
    ASSERT_EQ(arcs.size(), GetParam().arcs);
    EXPECT_EQ(arcs[0].surface, GetParam().first);
    for (const OutlineArc& arc : arcs)
        EXPECT_EQ(arc.points.size(), 401u);
}

INSTANTIATE_TEST_SUITE_P(Pairs, OneArcRule,
                         ::testing::Values(OneArcCase{5, 9, 1},   // cornea front alone
                                           OneArcCase{16, 10, 1}, // last surface alone
                                           OneArcCase{6, 9, 2},   // eyeball
                                           OneArcCase{15, 10, 2}, // interpretation eyeball
                                           OneArcCase{1, 2, 2}, OneArcCase{9, 5, 2},
                                           OneArcCase{10, 16, 2}));
