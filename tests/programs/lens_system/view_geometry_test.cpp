/*
 * Checks the geometry under the lens-system pictures without drawing anything, and the messages
 * for models that cannot be drawn. Where a test needs a model, model_from parses a parameter text,
 * some tests then overwrite single entries, and the geometry functions are called on the result.
 * Plot points carry the model's z as x and its y as y, in single precision. Surfaces count from 1
 * in file order, so in Gullstrand's eye the cornea back is 2 and the retina 7.
 */
#include "programs/lens_system/lens_system.h"
#include "test_models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using namespace ziv;
using namespace ziv::testing;

// The half chord is sqrt(R^2 - d^2), with d the distance of the surface's centre from the iris
// plane z = 3. Cornea back: centre 0.5 + 6.8 = 7.3, d = 4.3, giving 5.2678. Retina: centre 24 -
// 11.5 = 12.5, d = 9.5, giving sqrt(42) = 6.4807, where both segments end.
TEST(IrisSegments, GullstrandEyeMeetsTheRetinaOutline) {
    const Model m = model_from(fresh_start_text(1));
    EXPECT_NEAR(iris_half_chord(m, 2), 5.267826876426369, 1e-14); // cornea back
    EXPECT_NEAR(iris_half_chord(m, 7), 6.48074069840786, 1e-14);  // retina
    const auto segments = iris_segments(m);
    EXPECT_FLOAT_EQ(segments[0].from.x, 3.0f);
    EXPECT_FLOAT_EQ(segments[0].from.y, 1.0f);
    EXPECT_FLOAT_EQ(segments[0].to.x, 3.0f);
    EXPECT_FLOAT_EQ(segments[0].to.y, 6.48074069840786f);
    EXPECT_FLOAT_EQ(segments[1].from.y, -1.0f);
    EXPECT_FLOAT_EQ(segments[1].to.y, -6.48074069840786f);
}

TEST(IrisSegments, SurfaceThatDoesNotReachTheIrisPlaneGivesNoChord) {
    Model m = model_from(fresh_start_text(1));
    // The stored centre stays at 7.3, so 16 - 18.49 is negative. A centre recomputed from the new
    // radius would lie at 4.5, near enough for a chord.
    m.surface_table.radius[2] = 4.0; // |R| below the distance 4.3 of its centre
    EXPECT_EQ(iris_half_chord(m, 2), 0.0);
}

TEST(IrisSegments, PupilWiderThanTheEyeballRunsTowardsTheCentre) {
    Model m = model_from(fresh_start_text(1));
    m.iris_geometry.iris.radius = 8.0;
    const auto segments = iris_segments(m);
    // The ends are neither swapped nor limited: from stays the pupil edge at 8 and to the outline
    // at 6.48.
    EXPECT_FLOAT_EQ(segments[0].from.y, 8.0f);
    EXPECT_FLOAT_EQ(segments[0].to.y, 6.48074069840786f);
    EXPECT_FLOAT_EQ(segments[1].from.y, -8.0f);
    EXPECT_FLOAT_EQ(segments[1].to.y, -6.48074069840786f);
}

TEST(IrisSegments, TurnedIrisLiesInItsPlane) {
    Model m = model_from(fresh_start_text(1));
    m.iris_geometry.iris.angle = std::atan(1.0); // 45 degrees
    const auto segments = iris_segments(m);
    // At 45 degrees sine and cosine are equal, so x and y must lie equally far from the vertex,
    // 0.7071 each for a pupil radius of 1.
    const Vec3 q = m.iris_geometry.iris.rotated_vertex;
    // + side towards +z and +y, - side opposite, both along (sin a, cos a).
    EXPECT_NEAR(segments[0].from.x - q.z, segments[0].from.y - q.y, 1e-6);
    EXPECT_GT(segments[0].from.x, q.z);
    EXPECT_LT(segments[1].from.x, q.z);
}

TEST(EdgeOnPlane, ObjectLineRunsAcrossTheObjectPlane) {
    const Model m = model_from(fresh_start_text(1));
    const LineSegment line = edge_on_plane_line(m.plane_geometry.object_plane);
    EXPECT_FLOAT_EQ(line.from.x, -102.3f);
    EXPECT_FLOAT_EQ(line.from.y, 25.0f);
    EXPECT_FLOAT_EQ(line.to.x, -102.3f);
    EXPECT_FLOAT_EQ(line.to.y, -25.0f);
    // The three object points lie on it, the upper end first.
    EXPECT_DOUBLE_EQ(m.plane_geometry.object_point_y[1], 25.0);
    EXPECT_DOUBLE_EQ(m.plane_geometry.object_point_y[3], -25.0);
}

struct WindowCase {
    const char* name;
    std::string text;
    double z_left, z_right, half_height;
};
void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

class AxisWindowTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(AxisWindowTest, SpansObjectOrFirstSurfaceToRetinaWithMargin) {
    const WindowCase& c = GetParam();
    const AxisWindow w = lens_system_window(model_from(c.text));
    EXPECT_NEAR(w.z_left, c.z_left, 1e-12);
    EXPECT_NEAR(w.z_right, c.z_right, 1e-12);
    EXPECT_NEAR(w.half_height, c.half_height, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Models, AxisWindowTest,
    ::testing::Values(
        WindowCase{"object", fresh_start_text(1), -127.56, 49.26, 64.3815560165975},
        WindowCase{"eye", fresh_start_text(0), -4.8, 28.8, 12.23402489626556},
        WindowCase{"other_value", fresh_start_text(2), -4.8, 28.8, 12.23402489626556},
        WindowCase{"object_two_views", fresh_start_with_interpretation_eye(1), -127.56, 49.26,
                   32.19077800829875},
        WindowCase{"eye_two_views", fresh_start_with_interpretation_eye(0), -4.8, 28.8,
                   6.11701244813278},
        // A spectacle lens at -14: the window begins at its front vertex less the margin.
        WindowCase{"spectacle_lens", example_text("interpretation-eye/ZIV.PAR"), -21.6, 31.6,
                   53.2 * 351.0 / 482.0 / 4.0}),
    [](const auto& info) { return std::string(info.param.name); });

// With display option 0 both must give -4.8, otherwise rays moved to this edge would not start on
// the picture's border.
TEST(LeftEdge, FirstSurfaceEdgeIsTheWindowEdge) {
    const Model m = model_from(fresh_start_text(0));
    EXPECT_DOUBLE_EQ(first_surface_left_edge(m), lens_system_window(m).z_left);
}

TEST(LeftEdge, RayIsMovedAlongItsFirstSegment) {
    PlotPoint p{99.0f, 99.0f};
    ASSERT_TRUE(point_at_left_edge({0, 10, -100}, {0, 0, 0}, -4.8, p));
    EXPECT_FLOAT_EQ(p.x, -4.8f);
    EXPECT_FLOAT_EQ(p.y, 0.48f);
}

TEST(LeftEdge, SegmentParallelToTheYAxisKeepsItsPoint) {
    // The second segment is not quite parallel, but it falls by 10 within 1e-12 of z and would
    // meet the edge near y = 6.8e13, so it is refused too. The unequal start values reveal a
    // swapped or partial write.
    PlotPoint p{99.0f, 98.0f};
    EXPECT_FALSE(point_at_left_edge({0, 10, 2}, {0, 0, 2}, -4.8, p));
    EXPECT_FALSE(point_at_left_edge({0, 10, 2}, {0, 0, 2 + 1e-12}, -4.8, p)); // far beyond
    EXPECT_FLOAT_EQ(p.x, 99.0f);
    EXPECT_FLOAT_EQ(p.y, 98.0f);
}

TEST(DrawablePoint, FarPointsAreLimited) {
    // Both values exceed the range of float, about 3.4e38, and casting such a double is undefined,
    // so the limit has to come before the narrowing.
    const PlotPoint p = drawable_point(1e300, -1e40);
    EXPECT_FLOAT_EQ(p.x, 1e6f);
    EXPECT_FLOAT_EQ(p.y, -1e6f);
    const PlotPoint q = drawable_point(-3.25, 7.5);
    EXPECT_FLOAT_EQ(q.x, -3.25f);
    EXPECT_FLOAT_EQ(q.y, 7.5f);
}

struct ModelErrorCase {
    const char* name;
    std::string text;
    std::string error; // empty: drawable
};
void PrintTo(const ModelErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class ModelCheck : public ::testing::TestWithParam<ModelErrorCase> {};

// The whole message is compared, which also fixes the order of the checks: the empty file lacks
// cornea and iris as well, yet the retina is named.
TEST_P(ModelCheck, UndrawableModelsAreNamed) {
    EXPECT_EQ(lens_system_model_error(model_from(GetParam().text)), GetParam().error);
}

namespace {

// If the search text is absent, find returns npos and replace throws std::out_of_range, so a case
// cannot quietly run on unchanged text.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

const std::string cornea_and_retina = "'options'\n0 0 5\n'cornea'\n0.0 7.7 1.376 13.0 0.0\n"
                                      "0.5 6.8 1.336 13.0 0.0\n'iris'\n3.0 1.0 13.0 0.0\n"
                                      "'retina'\n24.0 -11.5 0.0 13.0 0.0\n";

} // namespace

// A retina at 0.0 coincides with the first surface and leaves no span for the window. Without an
// iris the pupil radius is not above 0, hence the closed pupil's message. Display option 1 starts
// the span at the object plane, here moved to 30, behind the retina at 24.
INSTANTIATE_TEST_SUITE_P(
    Models, ModelCheck,
    ::testing::Values(
        ModelErrorCase{"fresh_start", fresh_start_text(1), ""},
        ModelErrorCase{"interpretation_eye", example_text("interpretation-eye/ZIV.PAR"), ""},
        ModelErrorCase{"cornea_and_retina_only", cornea_and_retina, ""},
        ModelErrorCase{"empty_file", "", "Error: the model has no retina"},
        ModelErrorCase{"no_cornea",
                       "'options'\n0 0 5\n'iris'\n3.0 1.0 13.0 0.0\n"
                       "'retina'\n24.0 -11.5 0.0 13.0 0.0\n",
                       "Error: the model has no cornea"},
        ModelErrorCase{"retina_first",
                       "'options'\n0 0 5\n'retina'\n24.0 -11.5 0.0 13.0 0.0\n'cornea'\n"
                       "0.0 7.7 1.376 13.0 0.0\n0.5 6.8 1.336 13.0 0.0\n'iris'\n3.0 1.0 13.0 0.0\n",
                       "Error: the retina must follow the cornea"},
        ModelErrorCase{"eye_lens_in_front",
                       replaced(fresh_start_text(1), "'cornea'",
                                "'eye lens'\n-9 5 1.4 13 0\n-8 3 1.4 13 0\n-7 -3 1.4 13 0\n"
                                "-6 -5 1 13 0\n'cornea'"),
                       "Error: only elements of two surfaces may lie in front of the cornea"},
        ModelErrorCase{"closed_pupil",
                       replaced(cornea_and_retina, "3.0 1.0 13.0 0.0", "3.0 0.0 13.0 0.0"),
                       "Error: the pupil radius must be greater than 0"},
        ModelErrorCase{"no_iris", replaced(cornea_and_retina, "'iris'\n3.0 1.0 13.0 0.0\n", ""),
                       "Error: the pupil radius must be greater than 0"},
        ModelErrorCase{"zero_span", replaced(cornea_and_retina, "24.0 -11.5", "0.0 -11.5"),
                       "Error: the retina must lie behind the first surface"},
        ModelErrorCase{"object_behind_retina",
                       replaced(fresh_start_text(1), "-102.3000", "30.0000"),
                       "Error: the retina must lie behind the object plane"},
        ModelErrorCase{"interpretation_eye_without_cornea",
                       cornea_and_retina + "'mirror retina'\n24.0 -11.5 0.0 13.0 0.0\n",
                       "Error: the interpretation eye needs a retina and a cornea"}),
    [](const auto& info) { return std::string(info.param.name); });
