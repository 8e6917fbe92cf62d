/*
 * Builds object figures on a plane and checks how many points they have, their order and their
 * coordinates. Each case starts from a new model with only pi and the object plane filled in, lets
 * one function add the points, and reads them back from the model's arrays, which count from 1.
 */
#include "optics/object_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

using namespace ziv;

namespace {

Model plane_model(double angle_degrees) {
    Model m;
    m.math_constants.pi = std::acos(-1.0);
    // Pi must be set before this line, which turns degrees into radians, and the rotated vertex is
    // derived afterwards from the finished plane.
    m.plane_geometry.object_plane = {-102.3, {}, 50, 13, angle_degrees * m.math_constants.pi / 180};
    derive_rotated_vertex(m.plane_geometry.object_plane);
    return m;
}

} // namespace

TEST(ObjectFigures, PointCountsOfEveryFigure) {
    struct Case {
        const char* name;
        void (*make)(Model&);
        // 57 is three rows of 9 points and six rows of 5; in the same way 185 is 3 * 25 + 22 * 5.
        int count;
    } cases[] = {
        {"grid 8", [](Model& m) { make_object_points(m, 8); }, 57},
        {"grid 24", [](Model& m) { make_object_points(m, 24); }, 185},
        {"object line", make_object_line_points, 3},
        {"ring", make_ring_points, 257},
        {"E", make_e_points, 400},
        {"E with equal arms", make_equal_arm_e_points, 425},
    };
    for (const Case& c : cases) {
        Model m = plane_model(0);
        c.make(m);
        EXPECT_EQ(m.model_control.object_point_count, c.count) << c.name;
    }
}

TEST(ObjectFigures, GridPointsInOrderWithoutDuplicates) {
    Model m = plane_model(0);
    make_object_points(m, 8);
    const auto& pg = m.plane_geometry;
    EXPECT_DOUBLE_EQ(pg.object_point_u[1], -25);
    EXPECT_DOUBLE_EQ(pg.object_point_v[1], 25);
    EXPECT_DOUBLE_EQ(pg.object_point_x[1], -25);
    EXPECT_DOUBLE_EQ(pg.object_point_y[1], 25);
    EXPECT_DOUBLE_EQ(pg.object_point_z[1], -102.3);
    // The step is 50 / 8 = 6.25, but i = 1 lies at -18.75
    EXPECT_DOUBLE_EQ(pg.object_point_u[2], -18.75);
    EXPECT_DOUBLE_EQ(pg.object_point_u[57], 25);
    EXPECT_DOUBLE_EQ(pg.object_point_v[57], -25);
    // Row 7 (second row) takes i = 0, 1, 4, 7, 8.
    const double row7[] = {-25, -18.75, 0, 18.75, 25};
    // The first row has 9 points, so this one starts at index 10. With a step of 6.25, i = 7 gives
    // -25 + 43.75 = 18.75.
    for (int k = 0; k < 5; ++k) {
        EXPECT_DOUBLE_EQ(pg.object_point_u[10 + k], row7[k]);
        EXPECT_DOUBLE_EQ(pg.object_point_v[10 + k], 18.75);
    }
    std::set<std::pair<double, double>> seen;
    int centre_row = 0, centre_column = 0;
    for (int k = 1; k <= 57; ++k) {
        // Multiples of 6.25 are exact in binary, so comparing the pairs exactly finds every
        // duplicate.
        EXPECT_TRUE(seen.insert({pg.object_point_u[k], pg.object_point_v[k]}).second);
        centre_row += pg.object_point_v[k] == 0;
        centre_column += pg.object_point_u[k] == 0;
    }
    EXPECT_EQ(centre_row, 9);
    EXPECT_EQ(centre_column, 9);
}

TEST(ObjectFigures, ObjectLineOnTheTurnedPlane) {
    struct Case {
        double angle;
        // The plane turns about z = 13, at a distance of 115.3. For 10 degrees the middle point
        // has y = 115.3 * sin 10 = 20.0216 and z = 13 - 115.3 * cos 10 = -100.5483; the ends lie
        // 25 away along the turned plane.
        double y[3], z[3];
    } cases[] = {
        {0, {25, 0, -25}, {-102.3, -102.3, -102.3}},
        {10, {44.6418, 20.0216, -4.5986}, {-96.2071, -100.5483, -104.8895}},
    };
    for (const Case& c : cases) {
        Model m = plane_model(c.angle);
        make_object_line_points(m);
        for (int k = 1; k <= 3; ++k) {
            EXPECT_NEAR(m.plane_geometry.object_point_x[k], 0, 1e-12);
            EXPECT_NEAR(m.plane_geometry.object_point_y[k], c.y[k - 1], 5e-5);
            EXPECT_NEAR(m.plane_geometry.object_point_z[k], c.z[k - 1], 5e-5);
        }
    }
}
