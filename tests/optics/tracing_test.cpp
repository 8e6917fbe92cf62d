#include "optics/tracing.h"
#include "tracing_models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace ziv;
using namespace ziv::tracing_test;

namespace {

struct Trace {
    RayPath path;
    Vec3 point, direction;
};

// Traces from start along direction (made unit), with the three caller-set fields preset to
// sentinels so that the ones no element writes show.
Trace trace(const Model& m, const Vec3& start, const Vec3& direction) {
    Trace t;
    t.point = start;
    t.direction = unit(direction);
    t.path.retina_path_index = -7;
    t.path.pupil_offset_squared = -8.0;
    t.path.ray_blocked = -9;
    trace_ray(m, t.point, t.direction, t.path);
    return t;
}

bool on_sphere(const Model& m, int k, const Vec3& x) {
    const double r = length(x - m.surface_table.curvature_centre[k]);
    return std::fabs(r - std::fabs(m.surface_table.radius[k])) < 1e-9;
}

const Vec3 axial_object{0.0, 0.0, -102.3};
const Vec3 along_axis{0.0, 0.0, 1.0};

// A lens whose spheres (radii 5 and -5, vertices 0 and 2) meet at the rim y = 3, a weak lens
// behind it on surfaces 3 and 4, and the retina.
Model two_lenses() {
    HandModel h;
    h.section(ElementKind::lens).surface(0.0, 5.0, 1.5).surface(2.0, -5.0, 1.0);
    h.section(ElementKind::lens).surface(10.0, 50.0, 1.5).surface(12.0, -50.0, 1.0);
    return h.section(ElementKind::retina).surface(24.0, -30.0, 1.0).build();
}

} // namespace

TEST(TraceRay, FreshStartModelAxialRayMeetsEverySurface) {
    const Model m = fresh_start_model();
    const Trace t = trace(m, axial_object, m.iris_geometry.iris.rotated_vertex - axial_object);
    // start, 2 cornea, 4 eye lens, retina, picture plane
    ASSERT_EQ(t.path.path_count, 8);
    EXPECT_EQ(t.path.retina_path_index, 7);
    EXPECT_EQ(t.path.ray_blocked, 0);
    EXPECT_NEAR(t.path.pupil_offset_squared, 0.0, 1e-24);
    const double vertex_z[] = {0.0, 0.5, 3.2, 3.8725, 6.5725, 7.2, 24.0, 24.0};
    for (int i = 1; i <= 8; ++i)
        expect_near(t.path.path_points[i], {0.0, 0.0, vertex_z[i - 1]}, 1e-12);
    expect_near(t.point, t.path.path_points[8], 0.0);
    expect_near(t.direction, along_axis, 0.0);
}

TEST(TraceRay, OffAxisRayPointsLieOnTheirSurfaces) {
    const Model m = fresh_start_model();
    const Vec3 start{0.0, 10.0, -102.3};
    const Trace t = trace(m, start, Vec3{0.0, 0.3, 3.0} - start);
    ASSERT_EQ(t.path.ray_blocked, 0);
    ASSERT_EQ(t.path.path_count, 8);
    for (int k = 1; k <= 7; ++k)
        EXPECT_TRUE(on_sphere(m, k, t.path.path_points[k])) << "surface " << k;
    EXPECT_LT(t.path.pupil_offset_squared, 1.0);
    EXPECT_NEAR(
        t.path.pupil_offset_squared,
        std::pow(t.path.path_points[2].y + (3.0 - t.path.path_points[2].z) *
                                               (t.path.path_points[3].y - t.path.path_points[2].y) /
                                               (t.path.path_points[3].z - t.path.path_points[2].z),
                 2),
        1e-12);
}

TEST(TraceRay, DirectionAfterRetinaIsThePictureNormal) {
    for (const double angle : {0.0, 10 * degree, -25 * degree}) {
        const Model m = HandModel()
                            .section(ElementKind::retina)
                            .surface(24.0, -11.5, 1.0)
                            .picture(24.0, angle)
                            .build();
        for (const Vec3& d : {Vec3{0.0, 0.1, 1.0}, Vec3{0.2, -0.3, 1.0}}) {
            const Trace t = trace(m, {0.0, 0.5, 0.0}, d);
            ASSERT_EQ(t.path.path_count, 2);
            EXPECT_EQ(t.path.retina_path_index, 1);
            const Vec3 normal{0.0, -std::sin(angle), std::cos(angle)};
            expect_near(t.direction, normal, 0.0);
            const Vec3 leg = t.path.path_points[2] - t.path.path_points[1];
            EXPECT_NEAR(length(cross(leg, normal)), 0.0, 1e-12);
            EXPECT_NEAR(
                dot(t.path.path_points[2] - m.plane_geometry.picture_plane.rotated_vertex, normal),
                0.0, 1e-12);
        }
    }
}

TEST(TraceRay, NoElementIsTracedWhenLastElementIsBelowOne) {
    for (const int last : {0, -1}) {
        // Element 0 is never looked at, even when it would be an optical element.
        Model m = fresh_start_model();
        m.element_names.element_kind[0] = ElementKind::cornea;
        m.model_control.last_element = last;
        const Vec3 start{0.0, 1.0, -10.0};
        const Trace t = trace(m, start, {0.0, 0.1, 1.0});
        ASSERT_EQ(t.path.path_count, 1);
        expect_near(t.path.path_points[0], start, 0.0);
        expect_near(t.path.path_points[1], {0.0, 1.0 + 3.4, 24.0}, 1e-12);
        EXPECT_EQ(t.path.retina_path_index, -7);
        EXPECT_EQ(t.path.pupil_offset_squared, -8.0);
        EXPECT_EQ(t.path.ray_blocked, -9);
    }
}

// A lens passed over (missed or outside its rim) leaves no point and still consumes its two
// surfaces: the next lens meets surfaces 3 and 4.
TEST(TraceRay, LensPassedOverStillConsumesItsSurfaces) {
    struct Case {
        double y;
        int points; // path_count
    };
    const Model m = two_lenses();
    for (const Case c : {Case{2.0, 6}, Case{4.0, 4}, Case{6.0, 4}}) {
        const Trace t = trace(m, {0.0, c.y, -5.0}, along_axis);
        SCOPED_TRACE(::testing::Message() << "y " << c.y);
        ASSERT_EQ(t.path.path_count, c.points);
        const int first = c.points == 6 ? 1 : 3;
        for (int i = 1; i < c.points; ++i)
            EXPECT_TRUE(on_sphere(m, first + i - 1, t.path.path_points[i])) << i;
        if (c.points == 4) {
            EXPECT_EQ(t.path.path_points[1].y, c.y); // unchanged ray up to the second lens
        }
        EXPECT_EQ(t.path.ray_blocked, -9);
        EXPECT_EQ(t.path.pupil_offset_squared, -8.0);
        EXPECT_EQ(t.path.retina_path_index, c.points - 1);
    }
}

// Without a retina every surface lies beyond it: the rim test is reversed, so the lens is
// passed over inside its rim and traced (backwards) outside it.
TEST(TraceRay, WithoutRetinaTheRimTestIsReversed) {
    HandModel h;
    h.section(ElementKind::lens).surface(0.0, 5.0, 1.1).surface(2.0, -5.0, 1.0);
    const Model m = h.build();
    EXPECT_EQ(trace(m, {0.0, 2.0, -5.0}, along_axis).path.path_count, 1);
    const Trace outside = trace(m, {0.0, 4.0, -5.0}, along_axis);
    ASSERT_EQ(outside.path.path_count, 3);
    EXPECT_TRUE(on_sphere(m, 1, outside.path.path_points[1]));
    EXPECT_TRUE(on_sphere(m, 2, outside.path.path_points[2]));
    EXPECT_EQ(outside.path.retina_path_index, -7);
}

TEST(TraceRay, SectionsWithoutOpticsConsumeNoSurface) {
    const Model plain = two_lenses();
    HandModel h;
    h.section(ElementKind::other).section(ElementKind::object_plane);
    h.section(ElementKind::lens).surface(0.0, 5.0, 1.5).surface(2.0, -5.0, 1.0);
    h.iris(-20.0, 0.1).section(ElementKind::weight).section(ElementKind::other);
    h.mirror_iris(5.0).section(ElementKind::picture_plane).section(ElementKind::options);
    h.section(ElementKind::lens).surface(10.0, 50.0, 1.5).surface(12.0, -50.0, 1.0);
    h.section(ElementKind::other).section(ElementKind::retina).surface(24.0, -30.0, 1.0);
    const Model mixed = h.build();
    const Trace a = trace(plain, {0.0, 2.0, -5.0}, along_axis);
    const Trace b = trace(mixed, {0.0, 2.0, -5.0}, along_axis);
    ASSERT_EQ(a.path.path_count, 6);
    ASSERT_EQ(b.path.path_count, 6);
    for (int i = 0; i <= 6; ++i)
        expect_near(a.path.path_points[i], b.path.path_points[i], 0.0);
}

// A blocked ray keeps the points before the cornea and the cornea points it reached; it ends
// there, without the picture-plane point, with pupil_offset_squared from the last iris crossing.
TEST(TraceRay, BlockedRayEndsAtTheCornea) {
    struct Case {
        std::string what;
        std::function<Model()> model;
        Vec3 start, direction;
        int points;
        double offset_squared; // < 0: only checked to lie outside the pupil
    };
    const auto fresh = [] { return fresh_start_model(); };
    const auto small_back = [] {
        HandModel h;
        h.section(ElementKind::cornea).surface(0.0, 7.7, 1.376).surface(0.5, 1.0, 1.336);
        h.iris(3.0, 1.0).section(ElementKind::retina).surface(24.0, -11.5, 1.0);
        return h.build();
    };
    const auto iris_in_front = [] {
        HandModel h;
        h.section(ElementKind::cornea).surface(0.0, 7.7, 1.376).surface(0.5, 6.8, 1.336);
        h.iris(-1.0, 1.0).section(ElementKind::retina).surface(24.0, -11.5, 1.0);
        return h.build();
    };
    const Case cases[] = {
        {"outside the pupil", fresh, axial_object, Vec3{0.0, 1.5, 3.0} - axial_object, 2, -1},
        {"front surface missed", fresh, {0.0, 9.0, -102.3}, along_axis, 0, 81.0},
        {"back surface missed", small_back, {0.0, 3.0, -10.0}, along_axis, 1, -1},
        {"cornea behind the iris plane", iris_in_front, {0.0, 0.0, -10.0}, along_axis, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Model m = c.model();
        const Trace t = trace(m, c.start, c.direction);
        EXPECT_EQ(t.path.ray_blocked, 1);
        ASSERT_EQ(t.path.path_count, c.points);
        expect_near(t.point, t.path.path_points[c.points], 0.0);
        expect_near(t.path.path_points[0], c.start, 0.0);
        for (int i = 1; i <= c.points; ++i)
            EXPECT_TRUE(on_sphere(m, i, t.path.path_points[i]));
        EXPECT_EQ(t.path.retina_path_index, -7);
        if (c.offset_squared >= 0)
            EXPECT_NEAR(t.path.pupil_offset_squared, c.offset_squared, 1e-12);
        else
            EXPECT_GT(t.path.pupil_offset_squared, 1.0);
    }
}

TEST(TraceRay, PupilPassesOnlyStrictlyInsideItsRadius) {
    Model m = fresh_start_model();
    const Vec3 start{0.0, 0.0, -102.3};
    const Vec3 d = unit(Vec3{0.0, 0.4, 3.0} - start);
    Trace t = trace(m, start, d);
    ASSERT_EQ(t.path.ray_blocked, 0);
    m.iris_geometry.iris.radius = std::sqrt(t.path.pupil_offset_squared);
    while (m.iris_geometry.iris.radius * m.iris_geometry.iris.radius > t.path.pupil_offset_squared)
        m.iris_geometry.iris.radius = std::nextafter(m.iris_geometry.iris.radius, 0.0);
    EXPECT_EQ(trace(m, start, d).path.ray_blocked, 1);
    m.iris_geometry.iris.radius = std::nextafter(m.iris_geometry.iris.radius, 1.0);
    EXPECT_EQ(trace(m, start, d).path.ray_blocked, 0);
}

TEST(TraceRay, SmallEyeLensOutsideItsRimIsPassedOver) {
    struct Case {
        double y;
        int element_points;
    };
    HandModel h;
    h.section(ElementKind::eye_lens)
        .surface(3.2, 5.33, 1.385)
        .surface(3.8725, 2.655, 1.406)
        .surface(6.5725, -2.655, 1.385)
        .surface(7.2, -5.33, 1.336);
    h.section(ElementKind::retina).surface(24.0, -11.5, 1.0);
    const Model m = h.build();
    for (const Case c : {Case{0.5, 4}, Case{2.8, 2}, Case{4.8, 0}}) {
        SCOPED_TRACE(::testing::Message() << "y " << c.y);
        const Trace t = trace(m, {0.0, c.y, 0.0}, along_axis);
        ASSERT_EQ(t.path.path_count, c.element_points + 2);
        EXPECT_EQ(t.path.retina_path_index, c.element_points + 1);
        const std::vector<int> surfaces =
            c.element_points == 4
                ? std::vector<int>{1, 2, 3, 4}
                : (c.element_points == 2 ? std::vector<int>{1, 4} : std::vector<int>{});
        for (std::size_t i = 0; i < surfaces.size(); ++i)
            EXPECT_TRUE(on_sphere(m, surfaces[i], t.path.path_points[i + 1]));
        EXPECT_TRUE(on_sphere(m, 5, t.path.path_points[c.element_points + 1]));
    }
}

// The interpretation eye: from the retina parallel to the axis onto the mirror retina, then
// through the mirror iris's centre and backwards through the mirrored eye onto the picture
// plane at the object plane; every crossing of the backward pass lies behind the point before.
TEST(TraceRay, InterpretationEyeIsPassedBackwards) {
    const Model m = interpretation_eye_model();
    ASSERT_EQ(m.model_control.surface_count, 16);
    for (const double y : {0.0, 0.3}) {
        const Vec3 aim{0.0, y, 3.0};
        const Trace t = trace(m, axial_object, aim - axial_object);
        SCOPED_TRACE(::testing::Message() << "aim y " << y);
        ASSERT_EQ(t.path.ray_blocked, 0);
        ASSERT_EQ(t.path.path_count, 17);
        EXPECT_EQ(t.path.retina_path_index, 9);
        for (int k = 1; k <= 16; ++k)
            EXPECT_TRUE(on_sphere(m, k, t.path.path_points[k])) << "surface " << k;
        const Vec3 retina = t.path.path_points[9], mirror = t.path.path_points[10];
        EXPECT_EQ(retina.x, mirror.x);
        EXPECT_EQ(retina.y, mirror.y);
        for (int i = 11; i <= 17; ++i)
            EXPECT_LT(t.path.path_points[i].z, t.path.path_points[i - 1].z) << i;
        EXPECT_NEAR(t.path.path_points[17].z, -102.3, 1e-9);
        EXPECT_GT(t.direction.z, 0.0);
        EXPECT_NEAR(length(t.direction), 1.0, 1e-13);
        if (y == 0.0)
            expect_near(t.path.path_points[17], axial_object, 1e-9);
    }
}

// The error stops of the elements, each with its own message line.
TEST(TraceRayDeathTest, ElementErrorsStopWithTheirMessage) {
    struct Case {
        std::function<Model()> model;
        Vec3 start, direction;
        const char* message;
    };
    const Case cases[] = {
        {[] {
             HandModel h;
             h.section(ElementKind::lens).surface(0.0, -2.0, 1.5).surface(3.0, 1.0, 1.0);
             return h.section(ElementKind::retina).surface(24.0, -11.5, 1.0).build();
         },
         {0.0, 0.9, -5.0},
         along_axis,
         "^Error: second part of lens not hit\n$"},
        {[] {
             HandModel h;
             h.section(ElementKind::eye_lens)
                 .surface(0.0, 20.0, 1.4)
                 .surface(1.0, -2.0, 2.0)
                 .surface(4.0, 1.0, 1.4)
                 .surface(6.0, -20.0, 1.0);
             return h.section(ElementKind::retina).surface(24.0, -11.5, 1.0).build();
         },
         {0.0, 0.9, -5.0},
         along_axis,
         "^Error: no intersection with second part of small eye lens\n$"},
        {[] {
             HandModel h;
             h.section(ElementKind::eye_lens)
                 .surface(0.0, 20.0, 1.4)
                 .surface(1.0, -2.0, 2.0)
                 .surface(4.0, 10.0, 1.4)
                 .surface(6.0, -1.0, 1.0);
             return h.section(ElementKind::retina).surface(24.0, -11.5, 1.0).build();
         },
         {0.0, 0.9, -5.0},
         along_axis,
         "^Error: no intersection with second part of big eye lens\n$"},
        {[] {
             HandModel h;
             h.section(ElementKind::mirror_cornea).surface(0.0, 1.0, 1.3).surface(0.5, 7.0, 1.0);
             return h.build();
         },
         {0.0, 3.0, -5.0},
         along_axis,
         "^Error: first part of cornea not hit\n$"},
        {[] {
             HandModel h;
             h.section(ElementKind::mirror_cornea).surface(0.0, 7.7, 1.3).surface(0.5, 1.0, 1.0);
             return h.build();
         },
         {0.0, 3.0, -5.0},
         along_axis,
         "^Error: second part of cornea not hit\n$"},
        {[] { return HandModel().section(ElementKind::retina).surface(24.0, -1.0, 1.0).build(); },
         {0.0, 3.0, 0.0},
         along_axis,
         "^Error: no intersection with retina\n$"},
        {[] {
             HandModel h;
             h.section(ElementKind::lens).surface(0.0, 5.0, 0.5).surface(2.0, -5.0, 1.0);
             return h.section(ElementKind::retina).surface(24.0, -11.5, 1.0).build();
         },
         {0.0, 2.8, -5.0},
         along_axis,
         "^Error: total reflection\n$"},
        {[] { return HandModel().build(); },
         {0.0, 0.0, 0.0},
         {0.0, 1.0, 0.0},
         "^Error: ray parallel to the picture plane\n$"},
        {[] {
             HandModel h;
             h.section(ElementKind::cornea).surface(0.0, 7.7, 1.376).surface(0.5, 6.8, 1.336);
             return h.iris(3.0, 1.0).build();
         },
         {0.0, 0.0, 0.0},
         {1.0, 0.0, 0.0},
         "^Error: ray parallel to the iris plane\n$"},
        {[] {
             HandModel h;
             h.section(ElementKind::mirror_retina).surface(3.0, -5.0, 1.0);
             return h.mirror_iris(3.0).build();
         },
         {0.0, 0.0, -5.0},
         along_axis,
         "^Error: retina point at the pupil centre of the interpretation eye\n$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Model m = c.model();
        ZIV_STOPS_WITH(trace(m, c.start, c.direction), c.message);
    }
}
