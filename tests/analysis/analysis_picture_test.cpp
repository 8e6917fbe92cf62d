// The panels drawn into a test screen and a plot file in a directory of their own.
#include "analysis/analysis.h"
#include "example_files.h"
#include "optics/parameter_reader.h"
#include "plot/plot_layer.h"
#include "plot/screen.h"
#include "plot_records.h"
#include "screen_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace ziv;
using namespace ziv::test_support;

namespace {

// The options text is "0 0 " followed by the number of rays. The file stem is padded to 20
// characters, 3 letters and 17 blanks. A grid of 2 divisions gives 9 object points, which
// OneRayPerObjectPointGivesOneDotEach asserts.
Model parse_example(const std::string& relative, int rays, int grid_divisions) {
    const std::string text = with_options(example_text(relative), "0 0 " + std::to_string(rays));
    Model m;
    m.element_names.file_stem = "ziv" + std::string(17, ' ');
    parse_parameter_text(m, "ZIV.PAR", text, ObjectFigure::grid(grid_divisions));
    return m;
}

// Each test calls open_view, one drawing function and then close_and_read, and compares the plot
// file's records with those it expects. The screen and plot functions take no handle, so their
// state outlives a test; the plot layer is therefore reset both before and after each one.
class AnalysisPicture : public ::testing::Test {
  protected:
    void SetUp() override {
        screen::use_test_screen({640, 480, false, false});
        screen::set_program_directory(ZIV_PROGRAM_DIR);
        reset_plot_layer();
        model_.element_names.file_stem = "ziv" + std::string(17, ' ');
    }
    void TearDown() override { reset_plot_layer(); }

    // Opens the picture and sets a view area with its window framed in colour 15.
    void open_view(float left, float top, float right, float bottom, float x0, float y0, float x1,
                   float y1) {
        graphics_open(1, model_.element_names.file_stem, 6);
        set_view_area(left, top, right, bottom);
        set_pen_color(15);
        set_world_window(x0, y0, x1, y1);
    }

    // Closes the picture and returns the records of ZIV.PLT.
    std::vector<std::string> close_and_read() {
        // The picture must be closed before the plot file is read, since the records are checked
        // as a finished file.
        graphics_close();
        return split_records(read_file(directory_.path() / "ZIV.PLT"));
    }

    // Members are built before SetUp and destroyed after TearDown, so the directory exists for as
    // long as the picture can be open.
    WorkingDirectory directory_{"ziv-panels"};
    Model model_;
};

// Surfaces 1 to 17 belong to the first table, which has room for 14 rows in the plot file;
// surfaces 18 to 20 lie behind the retina and go to the second.
TEST_F(AnalysisPicture, TableRowsBeyondTheFourteenthStayOutOfThePlotFile) {
    ModelControl& mc = model_.model_control;
    mc.surface_count = 20;
    mc.retina_index = 17;
    for (int n = 1; n <= 20; ++n) {
        // Position n and radius -n make every row different, so a row found in the file can come
        // from one surface only.
        model_.surface_table.position[n] = n;
        model_.surface_table.radius[n] = -n;
        model_.surface_table.refractive_index[n] = 1.5;
    }
    open_view(0.0f, panel_fraction, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f);
    draw_data_table(model_);
    const auto records = close_and_read();
    for (int n = 1; n <= 14; ++n) {
        char row[40];
        // printf can build the expected text because no value here is below 1 in size: the
        // program's own format drops a zero before the point, printf would keep it. Row 3 reads "
        // 3     3.0000   -3.0000 1.5000".
        std::snprintf(row, sizeof row, "%2d%11.4f%10.4f%7.4f", n, double(n), -double(n), 1.5);
        EXPECT_TRUE(has_record(records, label_record(row))) << row;
    }
    // Only the start of each record is compared, so a row with one of these numbers is caught
    // whatever values follow it.
    for (const char* beyond : {"LB15 ", "LB16 ", "LB17 "}) {
        EXPECT_FALSE(std::any_of(records.begin(), records.end(), [&](const std::string& r) {
            return r.rfind(beyond, 0) == 0;
        })) << beyond;
    }
    // The second table, from surface 20 down to 18, beside the first.
    EXPECT_TRUE(has_record(records, label_record("20    20.0000  -20.0000 1.5000")));
    EXPECT_TRUE(has_record(records, label_record("18    18.0000  -18.0000 1.5000")));
    // Row 14 is on the screen in the data colour, at the bottom of the panel.
    EXPECT_GT(count_pixels(11, 128, 440, 330, 479), 0);
}

// With retina index 0 the first table has its header but no row, not even one for surface 0, and
// the second lists surfaces 3 down to 1. Both headers are the same text, hence the count of 2.
TEST_F(AnalysisPicture, TableWithoutRetinaShowsAllSurfacesInTheSecondTable) {
    model_.model_control.surface_count = 3;
    model_.model_control.retina_index = 0;
    open_view(0.0f, panel_fraction, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f);
    draw_data_table(model_);
    const auto records = close_and_read();
    const auto header = label_record(" i    S_i[mm]   R_i[mm]    n_i");
    EXPECT_EQ(std::count(records.begin(), records.end(), header), 2);
    EXPECT_FALSE(has_record(records, label_record(" 0      .0000     .0000 1.0000")));
    const auto third =
        std::find(records.begin(), records.end(), label_record(" 3      .0000     .0000  .0000"));
    const auto first =
        std::find(records.begin(), records.end(), label_record(" 1      .0000     .0000  .0000"));
    // The order shows that the second table runs downwards. If the row of surface 1 were missing,
    // its iterator would be the end and this comparison would still hold, so the next check is
    // needed as well.
    EXPECT_LT(third, first);
    EXPECT_NE(first, records.end());
}

TEST_F(AnalysisPicture, ObjectPatternWithoutPointsDrawsOnlyTheFrame) {
    model_.plane_geometry.object_plane.size = 50.0;
    open_view(0.0f, 0.0f, 0.5f, panel_fraction, -50.0f, -50.0f, 50.0f, 50.0f);
    draw_object_pattern(model_);
    const auto records = close_and_read();
    // The records are indexed from the end, which needs at least three of them.
    ASSERT_GE(records.size(), 3u);
    // Only the closing record follows the pen change, so nothing was drawn with pen 2; the "LT;PU"
    // before it ends the frame.
    EXPECT_EQ(records[records.size() - 2], "SP2");
    EXPECT_EQ(records[records.size() - 3], "LT;PU");
}

// With size 50 each arm is 50 / 200 = 0.25 long.
TEST_F(AnalysisPicture, ObjectCrossesReachOneTwoHundredthOfTheSizeToEachSide) {
    model_.plane_geometry.object_plane.size = 50.0;
    model_.model_control.object_point_count = 1;
    // Object points are numbered from 1, so the single point is entry 1.
    model_.plane_geometry.object_point_u[1] = 10.0;
    model_.plane_geometry.object_point_v[1] = -5.0;
    open_view(0.0f, 0.0f, 1.0f, 1.0f, -50.0f, -50.0f, 50.0f, 50.0f);
    draw_object_pattern(model_);
    const auto records = close_and_read();
    // (10.25, -5) to (9.75, -5), then (10, -4.75) to (10, -5.25) over 10603 x 7721 units.
    const auto px = [](double x) { return static_cast<int>((x + 50.0) / 100.0 * 10603.0); };
    const auto py = [](double y) { return static_cast<int>((y + 50.0) / 100.0 * 7721.0); };
    const std::string expected[4] = {
        position_record(px(10.25), py(-5.0)) + ";PD", position_record(px(9.75), py(-5.0)),
        position_record(px(10.0), py(-4.75)) + ";PD", position_record(px(10.0), py(-5.25))};
    const auto pen = std::find(records.begin(), records.end(), "SP2");
    // If "SP2" is missing the distance is 0 and the test stops here, before pen[1] to pen[5] are
    // read.
    ASSERT_GE(records.end() - pen, 7);
    EXPECT_EQ(pen[1], expected[0]);
    EXPECT_EQ(pen[2], expected[1]);
    EXPECT_EQ(pen[3], "LT;PU");
    EXPECT_EQ(pen[4], expected[2]);
    EXPECT_EQ(pen[5], expected[3]);
}

// A distance of 0 makes every bar 0 long, so the first choice, 10 degrees, already fits and both
// ticks fall on the same place.
TEST_F(AnalysisPicture, ScaleBarAtObjectPositionZeroHasLengthZero) {
    model_.plane_geometry.object_plane.size = 50.0;
    model_.plane_geometry.object_plane.position = 0.0;
    open_view(0.0f, 0.0f, 1.0f, 1.0f, -50.0f, -50.0f, 50.0f, 50.0f);
    draw_angular_scale_bar(model_);
    const auto records = close_and_read();
    const auto bar_label = std::find(records.begin(), records.end(), label_record("10 deg"));
    ASSERT_GE(records.end() - bar_label, 10);
    // Left tick, then the bar from (35, 25) to itself, then the right tick on the left one.
    const std::string start = bar_label[4].substr(0, bar_label[4].size() - 3);
    EXPECT_EQ(bar_label[4], start + ";PD");
    EXPECT_EQ(bar_label[5], start);
    EXPECT_EQ(bar_label[1], bar_label[7]);
    EXPECT_EQ(bar_label[2], bar_label[8]);
}

TEST_F(AnalysisPicture, OneRayPerObjectPointGivesOneDotEach) {
    Model m = parse_example("ZIV.PAR", 1, 2);
    ASSERT_EQ(m.model_control.object_point_count, 9);
    Sampling sampling;
    open_view(0.5f, 0.0f, 1.0f, panel_fraction, -11.5f, -11.5f, 11.5f, 11.5f);
    sample_and_trace_rays(m, sampling);
    const auto records = close_and_read();
    EXPECT_EQ(count_dots(records), 9u);
    EXPECT_EQ(m.weight_data.chi_square, 0.0); // one ray spreads nowhere
}

TEST_F(AnalysisPicture, TracesAllOfNineThousandNineHundredNinetyNineRays) {
    Model m = parse_example("ZIV.PAR", 9999, 2);
    Sampling sampling;
    sampling.prepare(m);
    open_view(0.5f, 0.0f, 1.0f, panel_fraction, -11.5f, -11.5f, 11.5f, 11.5f);
    sample_and_trace_rays(m, sampling);
    close_and_read();
    // Hits are numbered from 1, so ray 9999 needs a size of at least 10000.
    ASSERT_GE(sampling.picture_hits.size(), 10000u);
    // The last ray of the last object point reached the picture plane at z = 24.
    EXPECT_NEAR(sampling.picture_hits[9999].z, 24.0, 1e-9);
    // Infinity would pass the comparison with 0 below, so finiteness is tested on its own.
    EXPECT_TRUE(std::isfinite(m.weight_data.chi_square));
    EXPECT_GT(m.weight_data.chi_square, 0.0);
}

TEST_F(AnalysisPicture, ChiSquareIsTheSumOfThisPassOnly) {
    Model m = parse_example("ZIV.PAR", 5, 2);
    Sampling sampling;
    open_view(0.5f, 0.0f, 1.0f, panel_fraction, -11.5f, -11.5f, 11.5f, 11.5f);
    // If the pass added to the old sum, the result would be at least 1.0e6, far above the limit of
    // 1.0e3 checked below.
    m.weight_data.chi_square = 1.0e6; // left from an earlier pass
    sample_and_trace_rays(m, sampling);
    close_and_read();
    EXPECT_GT(m.weight_data.chi_square, 0.0);
    EXPECT_LT(m.weight_data.chi_square, 1.0e3);
}

} // namespace
