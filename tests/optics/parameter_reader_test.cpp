/*
 * Checks how a parameter text with quoted section headers becomes a Model, and how positions,
 * angles and turning centres become derived geometry. Parsing tests hand over the text with a name
 * for its error messages and an object figure; read_parameter_file is tested apart because it
 * looks for a file and ends the process on a reading error. The derivation tests mainly fill the
 * input columns by hand and call a derive function directly. Sections count from 0 and surfaces
 * from 1, so a last_element of 7 means eight sections.
 */
#include "example_files.h"
#include "optics/parameter_reader.h"
#include "services/text_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace ziv;

namespace {

using test_support::example_text;

Model parse(const std::string& text, ObjectFigure figure = ObjectFigure::grid(24)) {
    Model m;
    parse_parameter_text(m, "ZIV.PAR", text, figure);
    return m;
}

constexpr double deg = 3.14159265358979323846 / 180.0;

// The default tolerance suits expected values written with four decimals, whose rounding error is
// at most 5e-5.
void expect_vec(const Vec3& v, double x, double y, double z, double tol = 5e-5) {
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

} // namespace

TEST(FreshStartModel, ReadsSectionsSurfacesAndDerivedGeometry) {
    const Model m = parse(example_text("ZIV.PAR"));
    const ModelControl& mc = m.model_control;
    EXPECT_EQ(mc.last_element, 7);
    EXPECT_EQ(mc.surface_count, 7);
    EXPECT_EQ(mc.contact_lens_index, -1);
    EXPECT_EQ(mc.cornea_index, 1);
    EXPECT_EQ(mc.eye_lens_index, 3);
    EXPECT_EQ(mc.retina_index, 7);
    EXPECT_EQ(mc.number_of_rays, 20);
    EXPECT_FALSE(m.has_interpretation_eye());
    // Row 8 follows the last of the 7 surfaces. The interpretation-eye model gets 1.0 in the row
    // after its last surface instead.
    EXPECT_EQ(m.surface_table.refractive_index[8], 0.0); // nothing appended
    EXPECT_EQ(m.surface_table.refractive_index[0], 1.0);
    EXPECT_EQ(m.element_names.element_name[7], "picture plane");
    EXPECT_EQ(m.element_names.element_kind[4], ElementKind::eye_lens);
    expect_vec(m.plane_geometry.object_plane.rotated_vertex, 0, 0, -102.3);
    expect_vec(m.iris_geometry.iris.rotated_vertex, 0, 0, 3);
    expect_vec(m.plane_geometry.picture_plane.rotated_vertex, 0, 0, 24);
    expect_vec(m.weight_data.weight_point, 0, 0, 24);
    const double centres[] = {7.7, 7.3, 8.53, 6.5275, 3.9175, 1.87, 12.5};
    for (int n = 1; n <= 7; ++n) {
        EXPECT_DOUBLE_EQ(m.surface_table.angle[n], 0.0);
        expect_vec(m.surface_table.curvature_centre[n], 0, 0, centres[n - 1], 1e-12);
    }
    EXPECT_EQ(mc.object_point_count, 185);
}

TEST(InterpretationEyeModel, ReadsIndicesAndAppendsObjectSpaceIndex) {
    const Model m = parse(example_text("interpretation-eye/ZIV.PAR"));
    const ModelControl& mc = m.model_control;
    EXPECT_EQ(mc.last_element, 13);
    EXPECT_EQ(mc.surface_count, 16);
    EXPECT_EQ(mc.contact_lens_index, 3);
    EXPECT_EQ(mc.cornea_index, 5);
    EXPECT_EQ(mc.eye_lens_index, 0);
    EXPECT_EQ(mc.retina_index, 9);
    EXPECT_TRUE(m.has_interpretation_eye());
    EXPECT_EQ(m.element_names.element_kind[6], ElementKind::lens); // artificial eye lens
    EXPECT_DOUBLE_EQ(m.surface_table.position[7], 4.2);
    EXPECT_DOUBLE_EQ(m.surface_table.position[8], 6.2);
    EXPECT_DOUBLE_EQ(m.surface_table.radius[16], 7.7);
    EXPECT_DOUBLE_EQ(m.surface_table.refractive_index[16], 1.376);
    // A surface passed backwards refracts from its own index into the next row's, so surface 16
    // needs row 17.
    EXPECT_DOUBLE_EQ(m.surface_table.refractive_index[17], 1.0);
    expect_vec(m.iris_geometry.mirror_iris.rotated_vertex, 0, 0, 3);
    expect_vec(m.plane_geometry.picture_plane.rotated_vertex, 0, 0, -102.3);
    // Concentric contact-lens back surface: the cornea front's centre.
    expect_vec(m.surface_table.curvature_centre[4], 0, 0, 7.7, 1e-12);
    expect_vec(m.surface_table.curvature_centre[3], 0, 0, 7.7541, 1e-12);
}

TEST(DerivationRules, RotationExamples) {
    Model m;
    // The fields are position, rotated vertex, size, turning centre and angle. The vertex swings
    // about z = 13 on an arm of 13 + 102.3 = 115.3: y = 115.3 sin 10 = 20.0216 and z = 13 - 115.3
    // cos 10 = -100.5483.
    m.plane_geometry.object_plane = {-102.3, {}, 50, 13, 10 * deg};
    derive_rotated_vertex(m.plane_geometry.object_plane);
    expect_vec(m.plane_geometry.object_plane.rotated_vertex, 0, 20.0216, -100.5483);

    m.iris_geometry.iris = {3, {}, 1, 13, 90 * deg};
    derive_rotated_vertex(m.iris_geometry.iris);
    expect_vec(m.iris_geometry.iris.rotated_vertex, 0, 10, 13);
}

// d = centre - position - radius, subtracted from the left: for the eye lens front of the
// fresh-start model (3.2, 5.33, centre 13) centre - (position + radius) is one bit off.
TEST(DerivationRules, CurvatureCentreExactToTheLastBit) {
    const Model m = parse(example_text("ZIV.PAR"));
    const auto& s = m.surface_table;
    for (int n = 1; n <= m.model_control.surface_count; ++n) {
        const double d = s.centre[n] - s.position[n] - s.radius[n];
        EXPECT_EQ(s.curvature_centre[n].z, s.centre[n] - d) << "surface " << n;
        EXPECT_EQ(s.curvature_centre[n].y, 0.0) << "surface " << n;
    }
    // Proves that the grouping matters for these inputs. Without it, the exact comparisons could
    // pass for either order of subtraction and would guard nothing.
    ASSERT_NE(s.centre[3] - s.position[3] - s.radius[3],
              s.centre[3] - (s.position[3] + s.radius[3]))
        << "the case shows no rounding";
    EXPECT_EQ(s.curvature_centre[3].z, 13.0 - ((13.0 - 3.2) - 5.33));

    // Turning a copy leaves m at angle 0. The centre of curvature swings about z = 13 on an arm d
    // of about 4.47.
    Model turned = m;
    turned.surface_table.angle[3] = 7.0 * deg;
    derive_curvature_centre(turned, 3);
    const double d = 13.0 - 3.2 - 5.33;
    EXPECT_EQ(turned.surface_table.curvature_centre[3].y, d * std::sin(7.0 * deg));
    EXPECT_EQ(turned.surface_table.curvature_centre[3].z, 13.0 - d * std::cos(7.0 * deg));
}

TEST(DerivationRules, WeightPointOnTheTurnedRetina) {
    struct Case {
        double retina_angle, weight_angle, y, z;
    } cases[] = {{0, 10, -1.9970, 23.8253}, {5, 0, -0.9587, 23.9581}};
    // The curvature centre is left unset, so derive_weight_point has to work from the input
    // columns. A weight angle of 10 moves the point along the retina's sphere about 24 - 11.5 =
    // 12.5: y = -11.5 sin 10 = -1.9970. A retina angle of 5 swings the vertex about 13 on an arm
    // of 11: y = -11 sin 5 = -0.9587.
    for (const Case& c : cases) {
        Model m;
        auto& s = m.surface_table;
        m.model_control.retina_index = 1;
        m.model_control.surface_count = 1;
        s.position[1] = 24;
        s.radius[1] = -11.5;
        s.centre[1] = 13;
        s.angle[1] = c.retina_angle * deg;
        m.weight_data.angle = c.weight_angle * deg;
        derive_weight_point(m);
        expect_vec(m.weight_data.weight_point, 0, c.y, c.z);
    }
}

TEST(DerivationRules, ContactLensTurnsWithTheCornea) {
    Model m;
    auto& s = m.surface_table;
    auto& mc = m.model_control;
    mc.contact_lens_index = 1;
    mc.cornea_index = 3;
    mc.surface_count = 3;
    // Position, radius and angle in degrees of lens front, lens back and cornea. Back and cornea
    // share the centre 7.7, since -0.01 + 7.71 = 0 + 7.7.
    const double lines[3][3] = {{-0.11, 7.8641, 0}, {-0.01, 7.71, 0}, {0, 7.7, 5}};
    for (int n = 1; n <= 3; ++n) {
        s.position[n] = lines[n - 1][0];
        s.radius[n] = lines[n - 1][1];
        s.centre[n] = 13;
        s.angle[n] = lines[n - 1][2] * deg;
    }
    derive_curvature_centres(m);
    // The cornea's centre lies 13 - 7.7 = 5.3 from the turning point, so y = 5.3 sin 5 = 0.4619.
    // The lens surfaces have angle 0 of their own and still turn by the cornea's 5 degrees; the
    // front's arm is 13 + 0.11 - 7.8641 = 5.2459, which gives 0.4572.
    expect_vec(s.curvature_centre[3], 0, 0.4619, 7.7202);
    expect_vec(s.curvature_centre[2], 0, 0.4619, 7.7202);
    expect_vec(s.curvature_centre[1], 0, 0.4572, 7.7741);

    // An own angle moves the front surface's centre, not the concentric back surface's.
    const Vec3 back = s.curvature_centre[2];
    s.angle[1] = 3 * deg;
    s.angle[2] = 3 * deg;
    // The second call has to start again from the input columns. If it turned the stored centres
    // further, the back surface's centre would leave its place.
    derive_curvature_centres(m);
    EXPECT_GT(std::fabs(s.curvature_centre[1].y - 0.4572), 1e-4);
    expect_vec(s.curvature_centre[2], back.x, back.y, back.z, 1e-12);
}

// Reading rules: each text is read as a whole file; `check` inspects the model.
struct ReadingCase {
    // Becomes part of the test name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* text;
    // Index of the last section, hence -1 when the text has none. Both expected numbers are
    // ignored if the case names an error.
    int last_element;
    int surface_count;
    const char* error; // a fragment of the error message, or nullptr
};

class ReadingRules : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(ReadingRules, ReadOrRefused) {
    const ReadingCase& c = GetParam();
    Model m;
    if (c.error) {
        try {
            parse_parameter_text(m, "ZIV.PAR", c.text, ObjectFigure::line());
            FAIL() << "no error for " << c.name;
        } catch (const ReadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
        return;
    }
    parse_parameter_text(m, "ZIV.PAR", c.text, ObjectFigure::line());
    EXPECT_EQ(m.model_control.last_element, c.last_element);
    EXPECT_EQ(m.model_control.surface_count, c.surface_count);
}

const char* const surface = "1 2 3 4 5\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingRules,
    ::testing::Values(
        ReadingCase{"empty_file", "", -1, 0, nullptr},
        ReadingCase{"blank_lines_only", "\n  \n\t\n", -1, 0, nullptr},
        ReadingCase{"text_after_closing_quote", "'options' more text\n1 2 3\n", 0, 0, nullptr},
        ReadingCase{"blanks_after_keyword", "'options'\n1 2 3\n'retina   '\n1 2 3 4 5\n", 1, 1,
                    nullptr},
        ReadingCase{"record_over_two_lines", "'options'\n1 2 3\n'retina'\n1 2\n3 4 5\n", 1, 1,
                    nullptr},
        ReadingCase{"surplus_values_ignored", "'options'\n1 2 3 4\n'retina'\n1 2 3 4 5 6\n", 1, 1,
                    nullptr},
        ReadingCase{"commas_tabs_and_crlf",
                    "'options'\r\n1,2,\t3\r\n\r\n'retina'\r\n1.5,-2e1,3.,.4,+5D0\r\n", 1, 1,
                    nullptr},
        ReadingCase{"empty_lines_between_records", "'cornea'\n\n1 2 3 4 5\n\n1 2 3 4 5\n\n", 0, 2,
                    nullptr},
        ReadingCase{"unknown_keyword_is_a_section",
                    "'options'\n1 2 3\n'notes'\n'retina'\n1 2 3 4 5\n", 2, 1, nullptr},
        ReadingCase{"doubled_quote_in_keyword", "'it''s'\n'retina'\n1 2 3 4 5\n", 1, 1, nullptr},
        ReadingCase{"two_cornea_sections",
                    "'cornea'\n1 2 3 4 5\n1 2 3 4 5\n'cornea'\n1 2 3 4 5\n1 2 3 4 5\n", 1, 4,
                    nullptr},
        ReadingCase{"keyword_in_other_case", "'Options'\n1 2 3\n", 0, 0, "header in quotes"},
        ReadingCase{"blank_before_keyword", "' options'\n1 2 3\n", 0, 0, "ZIV.PAR:2:"},
        ReadingCase{"end_of_file_inside_section", "'retina'\n1 2 3\n", 0, 0, "end of the file"},
        ReadingCase{"text_where_number_due", "'retina'\n1 abc 3 4 5\n", 0, 0,
                    "ZIV.PAR:2: a number was expected, found 'abc'"},
        ReadingCase{"quoted_text_where_number_due", "'retina'\n1 'x' 3 4 5\n", 0, 0, "quoted text"},
        ReadingCase{"real_where_integer_due", "'options'\n1 2.5 3\n", 0, 0,
                    "an integer was expected, found '2.5'"},
        ReadingCase{"surplus_record_line", "'retina'\n1 2 3 4 5\n6 7 8 9 10\n", 0, 0,
                    "ZIV.PAR:3: a section header"},
        ReadingCase{"values_run_together", "'retina'\n1 2 3 4 1234567890.1234-5.0000\n", 0, 0,
                    "two values run together"},
        ReadingCase{"missing_closing_quote", "'retina\n1 2 3 4 5\n", 0, 0, "closing quote"},
        ReadingCase{"negative_number_of_rays", "'options'\n0 0 -5\n", 0, 0,
                    "ZIV.PAR:2: the number of rays must not be negative"},
        ReadingCase{"most_rays", "'options'\n0 0 100000\n", 0, 0, nullptr},
        ReadingCase{"too_many_rays", "'options'\n0 0 100001\n", 0, 0,
                    "ZIV.PAR:2: more than 100000 rays per object point, found 100001"},
        ReadingCase{"integer_out_of_range", "'options'\n0 0 99999999999\n", 0, 0, "out of range"}),
    [](const auto& info) { return std::string(info.param.name); });

// The words 'picture plane' and the 7 blanks after them make 20 characters, so the cut removes
// 'and more' and the keyword still matches.
TEST(ReadingRules, OnlyTwentyCharactersOfAHeaderCount) {
    Model m = parse("'picture plane       and more'\n1 2 3 4\n", ObjectFigure::line());
    EXPECT_EQ(m.element_names.element_kind[0], ElementKind::picture_plane);
    m = parse("'it''s'\n", ObjectFigure::line());
    EXPECT_EQ(m.element_names.element_name[0], "it's");
}

// Repeated sections are neither merged nor refused: later options values replace the earlier ones
// and retina_index moves to the second retina. Both retina surfaces stay in the table, hence a
// count of 2.
TEST(ReadingRules, LastOccurrenceOfASingleSectionCounts) {
    const Model m =
        parse("'options'\n1 2 3\n'options'\n0 5 7\n'retina'\n1 2 3 4 5\n'retina'\n6 7 8 9 0\n",
              ObjectFigure::line());
    EXPECT_EQ(m.model_control.optimize_target, 5);
    EXPECT_EQ(m.model_control.number_of_rays, 7);
    EXPECT_EQ(m.model_control.retina_index, 2);
    EXPECT_EQ(m.model_control.surface_count, 2);
}

TEST(ReadingLimits, TooManySectionsOrSurfacesAreRefused) {
    const auto message_of = [](const std::string& text) {
        try {
            parse(text);
        } catch (const ReadError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    std::string sections;
    for (int i = 0; i < 32; ++i)
        sections += "'x'\n";
    EXPECT_EQ(message_of(sections), "ZIV.PAR:32: more than 31 sections");
    // Ten eye lenses hold 40 surfaces; the first surface of the eleventh is one too many.
    std::string surfaces;
    for (int i = 0; i < 11; ++i)
        surfaces += "'eye lens'\n1 2 3 4 5\n1 2 3 4 5\n1 2 3 4 5\n1 2 3 4 5\n";
    EXPECT_EQ(message_of(surfaces), "ZIV.PAR:52: more than 40 surfaces");
    std::string forty = "'options'\n0 0 1\n";
    for (int i = 0; i < 20; ++i)
        forty += "'lens'\n1 2 3 4 5\n1 2 3 4 5\n";
    // Twenty lenses of two surfaces reach the limit exactly, and with options they make only 21
    // sections, so the section limit does not interfere.
    EXPECT_EQ(parse(forty).model_control.surface_count, 40);
}

TEST(ReadParameterFile, MissingFileIsCreatedEmpty) {
    const test_support::WorkingDirectory dir("ziv-missing-par");
    Model m;
    m.element_names.file_stem = "ziv                 ";
    read_parameter_file(m, ObjectFigure::line());
    EXPECT_TRUE(std::filesystem::exists("ZIV.PAR"));
    EXPECT_EQ(std::filesystem::file_size("ZIV.PAR"), 0u);
    EXPECT_EQ(m.model_control.last_element, -1);
    EXPECT_EQ(m.model_control.surface_count, 0);
    EXPECT_EQ(m.model_control.contact_lens_index, -1);
}

TEST(ReadParameterFile, ReadingErrorEndsWithOneLineAndExitCode1) {
    const test_support::WorkingDirectory dir("ziv-bad-par");
    std::ofstream("ZIV.PAR") << "'options'\n0 0 20\n'retina'\n24 x 0 13 0\n";
    Model m;
    m.element_names.file_stem = "ziv                 ";
    // EXPECT_EXIT runs the call in a child process, so its exit does not end the test run. The
    // anchors allow no other text on stderr around the one line.
    EXPECT_EXIT(read_parameter_file(m, ObjectFigure::line()), ::testing::ExitedWithCode(1),
                "^ZIV.PAR:4: a number was expected, found 'x'\n$");
}

TEST(ParameterFileName, BuiltFromTheStemInCapitals) {
    // The stem comes padded with blanks, which must not get into the file name.
    EXPECT_EQ(parameter_file_name("ziv                 "), "ZIV.PAR");
}
