// The HP-GL records that the plot layer writes into ZIV.PLT.
#include "plot_fixture.h"

#include "services/console.h"

#include <cmath>
#include <limits>

namespace ziv::testing {
namespace {

using PlotFile = PlotTest;

// The name is passed with a length of 6, so the console shows "ziv" filled up with three blanks,
// while the file on disk is ZIV.PLT. The file is compared byte by byte, CR LF ends included,
// because these are the seven records that drawn_records() later cuts off without looking at them.
TEST_F(PlotFile, RunWithoutDrawingHoldsTheSevenOpeningRecordsAndTheEnd) {
    const std::string console = open_plot();
    // An empty console line, then the announcement with the blanks inside the built name.
    EXPECT_EQ(console, "\n Writing HPGL-output on file: ziv   .plt\n") << console;
    // The comma operator closes the layer before the file is read. The order matters: the end
    // record and the file itself only appear with the close.
    const std::string bytes = (graphics_close(), read_file("ZIV.PLT"));
    std::string expected;
    for (const std::string& r : opening_records())
        expected += r + "\r\n";
    expected += "PA0,0;SP\r\n";
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes[0], '\x1b');
    EXPECT_EQ(opening_records()[0].size(), 23u);
    EXPECT_FALSE(std::filesystem::exists("ziv   .plt"));
}

// View areas count y downwards from the top of the paper, but plotter units count upwards. The
// area from 0 to 0.6866097 therefore spans 7721 down to 7721 * (1 - 0.6866097) = 2419.7, cut to
// 2419. In x, 0.5 * 10603 = 5301.5 is cut to 5301.
TEST_F(PlotFile, ViewAreasMapOntoThePaperAndFrameTheirViewport) {
    open_plot();
    set_view_area(0.0f, 0.0f, 0.5f, 0.6866097f);
    set_pen_color(15);
    set_world_window(0.0f, 0.0f, 1.0f, 1.0f);
    set_view_area(0.5f, 0.0f, 1.0f, 0.6866097f);
    set_pen_color(11);
    set_world_window(-5.0f, -2.0f, 5.0f, 2.0f);
    set_view_area(0.0f, 0.0f, 1.0f, 1.0f);
    set_pen_color(12);
    set_world_window(0.0f, 0.0f, 1.0f, 1.0f);
    // Seven records for each view: the pen, then the six of the frame that set_world_window()
    // draws around the viewport, whatever the world limits are. set_view_area() adds no record of
    // its own. The frame starts and ends at the lower left corner.
    const Records expected = {"SP1",
                              "PA    0,2419;PD",
                              "PA 5301,2419",
                              "PA 5301,7721",
                              "PA    0,7721",
                              "PA    0,2419",
                              "LT;PU",
                              "SP7",
                              "PA 5301,2419;PD",
                              "PA10603,2419",
                              "PA10603,7721",
                              "PA 5301,7721",
                              "PA 5301,2419",
                              "LT;PU",
                              "SP2",
                              "PA    0,   0;PD",
                              "PA10603,   0",
                              "PA10603,7721",
                              "PA    0,7721",
                              "PA    0,   0",
                              "LT;PU"};
    EXPECT_EQ(drawn_records(), expected);
}

TEST_F(PlotFile, PenSelectionFollowsThePenTableAtEveryCall) {
    open_plot();
    // Colour 12 comes twice in a row because a repeated pen must still be written. The values
    // outside 0 to 15 must select a pen too: 16 gets the pen of 0, and -4 the pen that 4 and 12
    // share.
    const int colours[] = {16, 12, 12, 10, 11, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -4};
    for (int c : colours)
        set_pen_color(c);
    const Records expected = {"SP1", "SP2", "SP2", "SP3", "SP7", "SP5", "SP6", "SP1", "SP1", "SP4",
                              "SP3", "SP7", "SP2", "SP5", "SP8", "SP1", "SP1", "SP4", "SP2"};
    EXPECT_EQ(drawn_records(), expected);
}

struct StyleCase {
    const char* style;
    const char* line_type_record; // nullptr: solid
};

// A line type stays in force on the plotter until it is changed, so the record must come after the
// pen is down at the start and before the first stroke, and the closing LT returns to solid.
// Patterns without an entry in the table, such as "-- -" or four blanks, are drawn solid without
// any record.
TEST_F(PlotFile, LineStylesWriteTheirLineTypeAfterTheStart) {
    const StyleCase cases[] = {{"- - ", "LT2,2.0"}, {"-.-.", "LT4,2.0"}, {"....", "LT1,0.5"},
                               {"----", nullptr},   {"-- -", nullptr},   {"    ", nullptr}};
    open_plot();
    for (const StyleCase& c : cases) {
        const PlotPoint line[3] = {{0.5f, 0.25f}, {0.75f, 0.25f}, {0.75f, 0.5f}};
        draw_polyline(line, 3, c.style);
    }
    // All six polylines are read back as one list and i walks through it. A dashed one takes five
    // records and a solid one four, 27 together.
    const Records r = drawn_records();
    std::size_t i = 0;
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.style);
        ASSERT_LT(i + 3, r.size());
        EXPECT_EQ(r[i++], "PA 5301,1930;PD");
        if (c.line_type_record) {
            EXPECT_EQ(r[i++], c.line_type_record);
        }
        EXPECT_EQ(r[i++], "PA 7952,1930");
        EXPECT_EQ(r[i++], "PA 7952,3860");
        EXPECT_EQ(r[i++], "LT;PU");
    }
    // Ends the walk exactly at the last record, so a surplus record after the last polyline is
    // noticed as well.
    EXPECT_EQ(i, r.size());
}

// There is no second position to move to; lowering the pen at the start already marks the paper.
// The line type is written all the same. On the screen the same call shows nothing.
TEST_F(PlotFile, OnePointPolylineIsADotOnPaper) {
    open_plot();
    const PlotPoint point[1] = {{0.5f, 0.5f}};
    draw_polyline(point, 1, "- - ");
    EXPECT_EQ(drawn_records(), (Records{"PA 5301,3860;PD", "LT2,2.0", "LT;PU"}));
}

TEST_F(PlotFile, PolylineOutsideTheWindowRunsAlongTheViewportEdge) {
    open_plot();
    set_view_area(0.5f, 0.0f, 1.0f, 0.6866097f);
    set_world_window(0.0f, 0.0f, 1.0f, 1.0f);
    // Each coordinate is held to the window by itself, and the point is not dropped. With the
    // viewport at 5301 to 10603 and 2419 to 7721, (-1, 0.5) becomes the left edge at 5070, and
    // (0.5, -1e30) the bottom edge at 7952.
    const PlotPoint line[4] = {{-1.0f, 0.5f}, {2.0f, 0.5f}, {0.5f, 3.0f}, {0.5f, -1e30f}};
    draw_polyline(line, 4, "----");
    const Records r = drawn_records();
    // No pen was chosen, so set_world_window() contributes just the six records of its frame ahead
    // of the five of the polyline.
    ASSERT_EQ(r.size(), 6u + 5u);
    EXPECT_EQ(Records(r.begin() + 6, r.end()), (Records{"PA 5301,5070;PD", "PA10603,5070",
                                                        "PA 7952,7721", "PA 7952,2419", "LT;PU"}));
}

// Unlike polylines, dots and labels are not moved to the edge: their point must lie strictly
// inside the window in both x and y, or nothing is written.
TEST_F(PlotFile, DotsAndLabelsOnOrOutsideTheWindowEdgeWriteNothing) {
    open_plot();
    set_world_window(-1.0f, -1.0f, 1.0f, 1.0f);
    const PlotPoint edge_points[] = {{-1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {0.0f, 1.0f},
                                     {1.0f, 1.0f},  {2.0f, 0.0f}, {0.0f, -3.0f}, {-1.0f, -1.0f}};
    for (const PlotPoint& p : edge_points) {
        draw_point(p.x, p.y);
        draw_label("edge", 4, p.x, p.y);
    }
    draw_point(0.5f, 0.5f);
    draw_label("in", 2, -0.5f, -0.5f);
    const Records r = drawn_records();
    // Past the frame, a dot is a single record and a label two: the move with the pen up, then the
    // text, ended by the character 3. For 0.5 in a window from -1 to 1 the share is 0.75, hence
    // 7952 and 5790.
    ASSERT_EQ(r.size(), 6u + 3u);
    EXPECT_EQ(Records(r.begin() + 6, r.end()),
              (Records{"PA 7952,5790;PD;PU", "PA 2650,1930", "LBin\x03;PU"}));
}

// The length argument decides how much text is written, not the terminating null: "abc" with 2
// gives "ab", and "ignored" with 0 still gives a move and an empty label.
TEST_F(PlotFile, LabelTextKeepsItsBlanksAndMayBeEmpty) {
    open_plot();
    draw_label("10 deg", 6, 0.02f, 0.3f);
    draw_label("1 mm  ", 6, 0.5f, 0.5f);
    draw_label("ignored", 0, 0.25f, 0.25f);
    draw_label("abc", 2, 0.75f, 0.75f);
    EXPECT_EQ(drawn_records(),
              (Records{"PA  212,2316", "LB10 deg\x03;PU", "PA 5301,3860", "LB1 mm  \x03;PU",
                       "PA 2650,1930", "LB\x03;PU", "PA 7952,5790", "LBab\x03;PU"}));
}

TEST_F(PlotFile, DotCacheSuppressesTheLastFourPositions) {
    open_plot();
    // Plotter position (0, 0) starts in the cache four times over.
    set_world_window(-1.0f, -1.0f, 1.0f, 1.0f);
    // Changes neither the world limits nor the record count: the dots below still map with -1 to
    // 1, and six frame records precede them.
    set_view_area(0.0f, 0.0f, 1.0f, 1.0f);
    draw_point(-0.99999f, -0.99999f); // truncates to (0, 0)
    draw_point(0.0f, 0.0f);
    draw_point(0.0f, 0.0f);
    draw_point(0.00001f, 0.00001f); // the same plotter position
    draw_point(0.1f, 0.0f);
    draw_point(0.2f, 0.0f);
    // Suppressed, and its place in the cache is not renewed. The order stays (0, 0), 5301, 5831,
    // 6361, so the next two new dots push out first (0, 0) and then 5301. Were a hit moved to the
    // back, the last dot of this test would be suppressed.
    draw_point(0.0f, 0.0f); // still among the last four
    draw_point(0.3f, 0.0f);
    draw_point(-0.99999f, -0.99999f); // (0, 0) has left the cache
    draw_point(0.0f, 0.0f);           // four others since: written again
    const Records r = drawn_records();
    ASSERT_GE(r.size(), 6u);
    EXPECT_EQ(Records(r.begin() + 6, r.end()),
              (Records{"PA 5301,3860;PD;PU", "PA 5831,3860;PD;PU", "PA 6361,3860;PD;PU",
                       "PA 6891,3860;PD;PU", "PA    0,   0;PD;PU", "PA 5301,3860;PD;PU"}));
}

// The dots of the first pass fill all four places. Opening again does not empty them, so the same
// four dots leave no record in the second file. Then 0.6 is new and pushes out 0.1, which is
// therefore written again.
TEST_F(PlotFile, DotCacheIsKeptAcrossTwoPasses) {
    const float xs[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    open_plot();
    for (float x : xs)
        draw_point(x, 0.5f);
    // Also ends the first pass, since drawn_records() closes the layer before it reads the file.
    EXPECT_EQ(drawn_records().size(), 4u);
    open_plot();
    for (float x : xs)
        draw_point(x, 0.5f);
    draw_point(0.6f, 0.5f);
    draw_point(0.1f, 0.5f);
    EXPECT_EQ(drawn_records(), (Records{"PA 6361,3860;PD;PU", "PA 1060,3860;PD;PU"}));
}

TEST_F(PlotFile, SecondPassReplacesTheFirstPassesPlot) {
    open_plot();
    set_pen_color(12);
    // Called for its close; the records of the first pass are not needed.
    drawn_records();
    open_plot();
    set_pen_color(13);
    EXPECT_EQ(drawn_records(), Records{"SP5"});
}

TEST_F(PlotFile, CloseOfAClosedLayerOnlyWaitsAndWritesNothing) {
    open_plot();
    set_pen_color(14);
    graphics_close();
    const std::string before = read_file("ZIV.PLT");
    int waits = 0;
    // Set after the first close, so the count covers the second one alone.
    set_enter_waiter([&] { ++waits; });
    graphics_close();
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(read_file("ZIV.PLT"), before);
    EXPECT_FALSE(screen::in_graphics_mode());
    // The waiter holds a reference to the local waits and must be removed before that goes out of
    // scope.
    set_enter_waiter({});
}

TEST_F(PlotFile, PlotFileIsReplacedOnlyWhenThePlotEnds) {
    { std::ofstream("ZIV.PLT", std::ios::binary) << "previous plot\r\n"; }
    open_plot();
    set_pen_color(10);
    EXPECT_EQ(read_file("ZIV.PLT"), "previous plot\r\n");
    const Records r = close_and_read();
    // Seven opening records, the pen and the end record.
    EXPECT_EQ(r.size(), 9u);
    // The fixture runs each test in a directory of its own, so whatever lies there besides ZIV.PLT
    // came from the plot layer.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        files += entry.path().filename() != "ZIV.PLT";
    EXPECT_EQ(files, 0) << "a temporary file was left behind";
}

TEST_F(PlotFile, WithoutPlottingNothingIsAnnouncedOrWritten) {
    EXPECT_EQ(open_plot(0), "");
    set_view_area(0.0f, 0.0f, 1.0f, 1.0f);
    set_pen_color(12);
    set_world_window(0.0f, 0.0f, 2.0f, 2.0f);
    draw_point(1.0f, 1.0f);
    draw_label("x", 1, 1.0f, 1.0f);
    graphics_close();
    EXPECT_FALSE(std::filesystem::exists("ZIV.PLT"));
    // The screen still shows the frame.
    EXPECT_EQ(screen::pixel(0, 0), 12);
}

TEST_F(PlotFile, NonFiniteAndHugeCoordinatesStayInsideTheViewport) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    open_plot();
    // A point with a NaN in either coordinate is left out, while infinite values are held to the
    // window's edge. The first and third points vanish, so the pen goes down at the second,
    // (10603, 0), and the last point becomes (0, 7721).
    const PlotPoint line[4] = {{nan, 0.5f}, {inf, -inf}, {0.5f, nan}, {-3e38f, 3e38f}};
    draw_polyline(line, 4, "----");
    const PlotPoint only_nan[2] = {{nan, nan}, {0.5f, nan}};
    draw_polyline(only_nan, 2, "- - ");
    draw_point(nan, 0.5f);
    draw_point(inf, 0.5f);
    draw_label("n", 1, nan, nan);
    // With no width to divide by, x must still give a position: both points of on_line land on the
    // left edge at 0, while y keeps its normal mapping from 0 to 7721.
    set_world_window(0.0f, 0.0f, 0.0f, 1.0f); // no width
    draw_point(0.0f, 0.5f);
    const PlotPoint on_line[2] = {{0.0f, 0.0f}, {5.0f, 1.0f}};
    draw_polyline(on_line, 2, "----");
    const Records r = drawn_records();
    const Records head = {"PA10603,   0;PD", "PA    0,7721", "LT;PU"};
    ASSERT_GE(r.size(), 3u);
    EXPECT_EQ(Records(r.begin(), r.begin() + 3), head);
    EXPECT_EQ(Records(r.end() - 3, r.end()), (Records{"PA    0,   0;PD", "PA    0,7721", "LT;PU"}));
}

TEST_F(PlotFile, TicksReachTheFarEdgeAndStopForSpacingsThatNeverGetThere) {
    open_plot();
    set_world_window(0.0f, 0.0f, 10.0f, 10.0f);
    const std::size_t frame = 6;
    // The arguments are start and spacing in x, then start and spacing in y. Positions on the far
    // edge at 10 get no tick.
    draw_ticks(0.0f, 2.0f, 1.0f, 3.0f);
    // x: 0, 2, 4, 6, 8; y: 1, 4, 7; each a pair of two-point polylines of 3 records.
    const Records r = drawn_records();
    ASSERT_EQ(r.size(), frame + (5 + 3) * 2 * 3);
    EXPECT_EQ(r[frame], "PA    0,   0;PD");
    EXPECT_EQ(r[frame + 3], "PA    0,7721;PD");
    // Six records make a pair, so the fifth x tick starts 4 * 6 after the frame, and its upper
    // half three records later. x = 8 gives 0.8 * 10603 = 8482.
    const std::string last_tick_start = r[frame + 4 * 6 + 3];
    EXPECT_EQ(last_tick_start, "PA 8482,7721;PD");
    open_plot();
    set_world_window(0.0f, 0.0f, 10.0f, 10.0f);
    draw_ticks(0.0f, 0.0f, 0.0f, -1.0f);
    draw_ticks(std::nanf(""), 1.0f, 0.0f, std::nanf(""));
    // One pair each for the spacings that do not advance; the NaN ticks have no position.
    EXPECT_EQ(drawn_records().size(), frame + 4 * 3 + 2 * 3);
}

TEST_F(PlotFile, LogTicksMarkTwoToNineOfEveryDecade) {
    open_plot();
    set_world_window(0.0f, 0.0f, 1.0f, 2.0f); // 1 to 100
    draw_log_ticks();
    const Records r = drawn_records();
    // Eight ticks in each of two decades, each a left and a right polyline of three records, after
    // the frame.
    ASSERT_EQ(r.size(), 6u + 2 * 8 * 2 * 3);
    // log10(2) of the window's height 2 above the bottom, 60 units long.
    EXPECT_EQ(r[6], "PA    0,1162;PD");
    // The tick's end goes through world coordinates and back before it is truncated, so rounding
    // may leave it one unit short.
    EXPECT_TRUE(r[7] == "PA   60,1162" || r[7] == "PA   59,1162") << r[7];
    EXPECT_EQ(r[9], "PA10603,1162;PD");
    EXPECT_TRUE(r[10] == "PA10543,1162" || r[10] == "PA10542,1162") << r[10];
    open_plot();
    set_world_window(0.0f, -60.0f, 1.0f, 100.0f); // decades underflow and overflow
    draw_log_ticks();
    set_world_window(0.0f, 0.0f, 1.0f, std::nanf(""));
    draw_log_ticks();
    // For these windows the point is that the loops over the decades end; which ticks are written
    // is not fixed here.
    EXPECT_FALSE(drawn_records().empty());
}

// The statement runs in a child process, which works in the same directory, so the parent can read
// the plot that the child left. Standard output is turned to standard error because the exit check
// matches only the latter; the flush before it keeps earlier text out.
TEST_F(PlotFile, ErrorStopEndsThePlotThroughTheCloseHook) {
    EXPECT_EXIT(
        {
            open_plot();
            set_pen_color(10);
            draw_point(0.5f, 0.5f);
            std::fflush(stdout);
            ::dup2(2, 1);
            error_stop("Error: ray misses surface 3");
        },
        ::testing::ExitedWithCode(1), "Error: ray misses surface 3");
    const Records r = records_of(read_file("ZIV.PLT"));
    ASSERT_EQ(r.size(), 10u);
    EXPECT_EQ(r[7], "SP3");
    EXPECT_EQ(r[8], "PA 5301,3860;PD;PU");
    EXPECT_EQ(r[9], "PA0,0;SP");
}

} // namespace
} // namespace ziv::testing
