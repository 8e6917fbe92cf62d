/*
 * Tests the decisions behind the panels without drawing anything: the step of the angular scale
 * bar, the half sizes of the panels and the reasons for which a model is refused. The scale bar
 * tests pass plain numbers, while the others parse example parameter files, some with one entry
 * changed.
 */
#include "analysis/analysis.h"
#include "example_files.h"
#include "optics/parameter_reader.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ziv;

namespace {

using test_support::example_text;
using test_support::with_options;

Model parse(const std::string& text) {
    Model m;
    m.element_names.file_stem = "ziv" + std::string(17, ' ');
    parse_parameter_text(m, "ZIV.PAR", text, ObjectFigure::grid(24));
    return m;
}

const double pi = std::acos(-1.0);

// The limit is 50 / 4 = 12.5. Ten degrees would need 102.3 * tan(10 deg) = 18.04, so the next row,
// one degree with 1.7857, is taken.
TEST(AngularScaleBar, DefaultPlanesGiveTheOneDegreeBar) {
    const ScaleBarStep step = choose_scale_bar_step(50.0, 102.3);
    EXPECT_EQ(step.label, "1 deg");
    EXPECT_NEAR(step.length, 1.7857, 5e-5);
    EXPECT_EQ(step.length, static_cast<float>(102.3 * std::tan(pi / 180.0)));
}

TEST(AngularScaleBar, ObjectPlaneAtZeroGivesTenDegreesOfLengthZero) {
    const ScaleBarStep step = choose_scale_bar_step(50.0, 0.0);
    EXPECT_EQ(step.label, "10 deg");
    EXPECT_EQ(step.length, 0.0f);
}

TEST(AngularScaleBar, TakesTheFirstRowThatFitsAQuarterOfTheObjectSize) {
    const struct {
        // The bar's angle is pi / divisor: 18 gives 10 degrees and 64800 gives 10 seconds.
        double divisor;
        const char* label;
    } rows[] = {{18, "10 deg"},   {180, "1 deg"},    {1080, "10 min"},
                {10800, "1 min"}, {64800, "10 sec"}, {648000, "1 sec"}};
    const double d = 100.0;
    for (const auto& row : rows) {
        // A bar exactly as long as the limit still fits.
        const double s = 4.0 * d * std::tan(pi / row.divisor);
        EXPECT_EQ(choose_scale_bar_step(s, d).label, row.label);
        EXPECT_EQ(choose_scale_bar_step(s, d).length, static_cast<float>(s / 4.0));
        // Slightly shorter limits move on to the next row.
        EXPECT_NE(choose_scale_bar_step(s * (1.0 - 1e-9), d).label, row.label);
    }
}

TEST(AngularScaleBar, NothingFittingGivesTheTenthOfASecondUntested) {
    // Even a tenth of a second is about 485 long here, well over the limit of 12.5, and is
    // returned all the same.
    const ScaleBarStep step = choose_scale_bar_step(50.0, 1.0e9);
    EXPECT_EQ(step.label, ".1 sec");
    EXPECT_NEAR(step.length, 1.0e9 * std::tan(pi / 6480000.0), 1e-2);
}

TEST(PanelWindows, ImagePanelIsSizedByTheRetinaOnlyWhenItIsTheLastSurface) {
    const Model fresh = parse(example_text("ZIV.PAR"));
    EXPECT_EQ(image_panel_half_width(fresh), 11.5);
    const Model eye = parse(example_text("interpretation-eye/ZIV.PAR"));
    EXPECT_EQ(image_panel_half_width(eye), 50.0);
    EXPECT_DOUBLE_EQ(overlay_half_height(eye), 50.0 * 0.7282157676348547);
    EXPECT_EQ(panel_fraction, static_cast<float>(241.0 / 351.0));
}

TEST(DrawableModel, ExamplesCanBeDrawn) {
    EXPECT_EQ(drawable_fault(parse(example_text("ZIV.PAR"))), "");
    EXPECT_EQ(drawable_fault(parse(example_text("interpretation-eye/ZIV.PAR"))), "");
}

TEST(DrawableModel, ModelsWithAnEmptyWorldWindowAreRefused) {
    const std::string fresh = example_text("ZIV.PAR");
    std::string no_size = fresh;
    // Each replacement alters the first match only. If the text were not found, replace would
    // throw, so a changed example file cannot leave the case untested.
    no_size.replace(no_size.find("50.0000"), 7, "0.00000");
    std::string flat_retina = fresh;
    flat_retina.replace(flat_retina.find("-11.5000"), 8, "  0.0000");
    std::string no_retina = fresh;
    no_retina.replace(no_retina.find("'retina'"), 8, "'mirror retina'");
    std::string huge_size = fresh;
    // 1.0E300 is a valid double, so it passes the parser and has to be refused by drawable_fault.
    huge_size.replace(huge_size.find("50.0000"), 7, "1.0E300");

    const struct {
        std::string text;
        const char* fault;
    } cases[] = {
        {"", "has no retina"},          {no_retina, "has no retina"},
        {no_size, "object plane size"}, {huge_size, "object plane size"},
        {flat_retina, "retina radius"},
    };
    for (const auto& c : cases) {
        const std::string fault = drawable_fault(parse(c.text));
        EXPECT_EQ(fault.rfind("Error: ", 0), 0u) << fault;
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
        EXPECT_NE(fault.find("ZIV.PAR"), std::string::npos) << fault;
    }
}

TEST(DrawableModel, CheckStopsWithItsErrorLine) {
    // The empty pattern matches any error output, so only the exit code 1 is tested.
    EXPECT_EXIT(check_drawable(parse("")), ::testing::ExitedWithCode(1), "");
}

} // namespace
