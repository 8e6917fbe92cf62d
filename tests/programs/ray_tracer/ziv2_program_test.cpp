// Runs of the program ZIV2 in a directory of its own, as the front end starts it: no display,
// standard input at its end.
#include "example_files.h"
#include "program_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace ziv::test_support;

namespace {

// Changes the first occurrence only. A text without it fails the test but comes back unchanged, so
// a changed example file cannot silently turn an edited case into an unedited one.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The records that select a pen, in order.
std::string pen_selections(const Records& plot) {
    // The size test keeps to records of exactly three characters such as "SP1". The SP1 at the end
    // of the first opening record is not counted, because that record begins with an escape
    // character.
    std::string pens;
    for (const std::string& r : plot)
        if (r.rfind("SP", 0) == 0 && r.size() == 3)
            pens += r.substr(2);
    return pens;
}

// The record before the label record with this text.
std::string label_position(const Records& plot, const std::string& text) {
    // Starts at 1 because the result is the record before the match. The first match wins, and
    // without one the empty result differs from every position record.
    for (std::size_t k = 1; k < plot.size(); ++k)
        if (plot[k] == label_record(text))
            return plot[k - 1];
    return {};
}

class Ziv2Run : public ::testing::Test {
  protected:
    void write(const std::string& name, const std::string& text) { write_file(dir_ / name, text); }

    // Runs ZIV2 on the parameter text (none: no ZIV.PAR in the directory).
    ProgramRun run(const std::optional<std::string>& parameters) {
        // Without parameters nothing is written, but a ZIV.PAR from an earlier run in the same
        // test stays, so the caller has to remove it.
        if (parameters)
            write("ZIV.PAR", *parameters);
        ProgramRun r = run_program(ZIV2_PROGRAM, dir_);
        if (r.has_plot) {
            EXPECT_TRUE(r.plot_text.empty() || r.plot_text.ends_with("\r\n"))
                << "ZIV.PLT ends inside a record";
        }
        return r;
    }

    TestDirectory directory_{"ziv2"};
    // A reference into directory_, which must therefore be declared first; members are initialised
    // in the order of declaration.
    const fs::path& dir_ = directory_.path();
};

const std::string announcement = "\n Writing HPGL-output on file: ziv   .plt\n";

// The ASSERT macros return from the function they stand in, so this helper must return void. The
// extra 1 in the size check leaves room for the closing record after the seven opening ones.
void expect_complete_plot(const ProgramRun& r) {
    ASSERT_TRUE(r.has_plot);
    const Records& paper_frame = opening_records();
    ASSERT_GE(r.plot.size(), paper_frame.size() + 1);
    for (std::size_t k = 0; k < paper_frame.size(); ++k)
        EXPECT_EQ(r.plot[k], paper_frame[k]) << "record " << k + 1;
    EXPECT_EQ(r.plot.back(), "PA0,0;SP");
}

// The object panel's frame: a closed path from (0, 2419) to (5301, 7721) and back. Its pens 1 and
// 2 are the "12" at the start of the pen strings for the normal layout.
const std::vector<std::string> object_panel_frame = {
    "SP1",          "PA    0,2419;PD", "PA 5301,2419", "PA 5301,7721",
    "PA    0,7721", "PA    0,2419",    "LT;PU",        "SP2"};

TEST_F(Ziv2Run, FreshStartModelDrawsObjectSpotsInTheRetinaTableAndCaption) {
    const ProgramRun r = run(example_text("ZIV.PAR"));
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(r.out, announcement);
    EXPECT_NE(r.err.find("ZIV.PNG"), std::string::npos) << r.err; // where the picture went
    expect_complete_plot(r);
    // The opening records take indices 0 to 6, so the panel frame starts at 7; the message counts
    // records from 1 and thus says 8.
    for (std::size_t k = 0; k < object_panel_frame.size(); ++k)
        EXPECT_EQ(r.plot[7 + k], object_panel_frame[k]) << "record " << 8 + k;
    EXPECT_TRUE(fs::exists(dir_ / "ZIV.PNG"));

    // Object panel, image panel (outline in 15, dots in 10), data table, caption.
    EXPECT_EQ(pen_selections(r.plot), "12"
                                      "113"
                                      "17"
                                      "15");
    // The retina outline: a polyline of 201 points right after the image panel's pen 1.
    const auto outline = std::find(r.plot.begin(), r.plot.end(), "PA 5301,2419;PD");
    ASSERT_NE(outline, r.plot.end());
    EXPECT_GT(count_dots(r.plot), 185u);

    EXPECT_EQ(label_position(r.plot, "Object Pos"), position_record(212, 2177));
    for (const char* text : {"Object Pos", "   -102.3 mm", "Object Size", "    50.00 mm", "D_Iris",
                             "    2.000 mm", "R_Weight", "    1.000 mm", "Chi^2",
                             " i    S_i[mm]   R_i[mm]    n_i", " 1      .0000    7.7000 1.3760",
                             " 2      .5000    6.8000 1.3360", " 7    24.0000  -11.5000  .0000",
                             "Eye ray tracing", "optics model   ", "05.03.94 ZIV   "})
        EXPECT_TRUE(has_record(r.plot, label_record(text))) << text;
    // The table must stop after row 7 and not go on with a row of zeros.
    EXPECT_FALSE(has_record(r.plot, label_record(" 8      .0000     .0000  .0000")));
    // The distance box and the scale bar appear in the runs with the interpretation eye; neither
    // may show up here.
    EXPECT_EQ(r.plot_text.find("LBDist"), std::string::npos);
    EXPECT_EQ(r.plot_text.find("deg"), std::string::npos);
    // Chi^2 in the exponent layout, under its label.
    const std::size_t chi = r.plot_text.find(label_record("Chi^2"));
    ASSERT_NE(chi, std::string::npos);
    // chi is at the LB of "LBChi^2", so searching from five characters further on skips that LB
    // and finds the label drawn next, which holds the value.
    const std::size_t value = r.plot_text.find("LB", chi + 5);
    ASSERT_NE(value, std::string::npos);
    const std::string shown = r.plot_text.substr(value + 2, 12);
    // A value in this layout looks like "  1.2345E+01": the point at index 3, four decimals, the E
    // at index 8 and three characters of exponent, twelve in all.
    EXPECT_EQ(shown[3], '.') << shown;
    EXPECT_EQ(shown[8], 'E') << shown;
}

TEST_F(Ziv2Run, InterpretationEyeDrawsScaleBarBothTablesAndTheDistanceBox) {
    const ProgramRun r = run(example_text("interpretation-eye/ZIV.PAR"));
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(r.out, announcement);
    expect_complete_plot(r);
    for (std::size_t k = 0; k < object_panel_frame.size(); ++k)
        EXPECT_EQ(r.plot[7 + k], object_panel_frame[k]) << "record " << 8 + k;
    // No outline after pen 1 of the image panel; scale bar in 7; distance box.
    EXPECT_EQ(pen_selections(r.plot), "12"
                                      "1137"
                                      "17"
                                      "17"
                                      "15");

    // Bar of one degree from (35, 25) to (36.7857, 25) in the window -50..50 of the image
    // panel (plotter 5301..10603 across, 2419..7721 up).
    EXPECT_EQ(label_position(r.plot, "1 deg "), position_record(9807, 6448));
    // The panel is 5302 units wide and high. The bar's left end is 5301 + 0.85 * 5302 = 9807.7
    // across and 2419 + 0.75 * 5302 = 6395.5 up, both cut to whole units; its right end is at
    // 9902.4. The label is one window unit higher, at 6448.5.
    EXPECT_TRUE(has_record(r.plot, position_record(9807, 6395) + ";PD"));
    EXPECT_TRUE(has_record(r.plot, position_record(9902, 6395)));

    for (const char* text :
         {"   -102.3 mm", " 9    24.0000  -11.5000  .0000", "16      .0000    7.7000 1.3760",
          "10    24.0000  -11.5000  .0000", "Dist   102.3 mm", "Size   50.00 mm", "Chi^2"})
        EXPECT_TRUE(has_record(r.plot, label_record(text))) << text;
    // The second table lists the interpretation eye from its cornea (16) down to 10.
    const std::size_t first = r.plot_text.find("LB16 ");
    const std::size_t last = r.plot_text.find("LB10 ");
    ASSERT_NE(first, std::string::npos);
    // A missing LB10 would give npos and count as later, but the loop above already requires that
    // row.
    EXPECT_LT(first, last);
    // The height is 0.828 * 2419 = 2002.9, cut to 2002.
    EXPECT_EQ(label_position(r.plot, "16      .0000    7.7000 1.3760"),
              position_record(6361, static_cast<int>(0.828f * 2419)));
}

TEST_F(Ziv2Run, OverlayLayoutSharesOneViewAndDrawsNoDataTable) {
    const ProgramRun r = run(with_options(example_text("interpretation-eye/ZIV.PAR"), "1 0 20"));
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(r.out, announcement);
    expect_complete_plot(r);
    // The full-paper view comes right after the paper frame, then the object crosses.
    EXPECT_EQ(r.plot[7], "SP1");
    // The start corner tells the layouts apart: the overlay view begins at height 0, the object
    // panel of the normal layout at 2419.
    EXPECT_EQ(r.plot[8], "PA    0,   0;PD");
    EXPECT_EQ(pen_selections(r.plot), "121"
                                      "37"
                                      "17"
                                      "15");
    EXPECT_EQ(r.plot_text.find("Object Pos"), std::string::npos);
    EXPECT_EQ(r.plot_text.find("Chi^2"), std::string::npos);
    EXPECT_TRUE(has_record(r.plot, label_record("Dist   102.3 mm")));
    EXPECT_TRUE(has_record(r.plot, label_record("1 deg ")));
    // Label at (35, 26) of the window -50..50 by -36.41..36.41 over the whole paper.
    const double h = 50.0 * 351.0 / 482.0;
    // The window's height keeps the paper's proportions, 351/482 being about 7721/10603. Its
    // bounds are rounded to float before the division, and the result is cut to a whole unit:
    // 62.41 / 72.82 * 7721 gives 6617.
    const int y = static_cast<int>((26.0 - static_cast<float>(-h)) /
                                   (static_cast<float>(h) - static_cast<float>(-h)) * 7721.0);
    EXPECT_EQ(label_position(r.plot, "1 deg "), position_record(9012, y));
}

TEST_F(Ziv2Run, ObjectDisplayWithoutInterpretationEyeKeepsTheNormalLayout) {
    const ProgramRun r = run(with_options(example_text("ZIV.PAR"), "1 0 5"));
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    expect_complete_plot(r);
    EXPECT_EQ(r.plot[8], "PA    0,2419;PD");
    EXPECT_TRUE(has_record(r.plot, label_record("Object Pos")));
}

TEST_F(Ziv2Run, TracesTheSameRaysInEveryRun) {
    const std::string parameters = with_options(example_text("ZIV.PAR"), "0 0 7");
    const ProgramRun first = run(parameters);
    // The first result already holds its own copy of the plot text, so this run may replace
    // ZIV.PLT before the two are compared.
    const ProgramRun second = run(parameters);
    EXPECT_EQ(first.exit_code, 0);
    EXPECT_EQ(first.plot_text, second.plot_text);
}

TEST_F(Ziv2Run, ModelsWithoutAPictureStopBeforeDrawing) {
    const std::string fresh = example_text("ZIV.PAR");
    // An absent value means no ZIV.PAR at all, while an empty string writes a file of zero bytes.
    // The last three cases each make one replacement in an example that otherwise draws.
    const struct {
        const char* name;
        std::optional<std::string> parameters;
    } cases[] = {
        {"missing file", std::nullopt},
        {"empty file", std::string()},
        {"no retina", replaced(fresh, "'retina'", "'mirror retina'")},
        {"object size 0", replaced(fresh, "50.0000", "0.0000")},
        {"retina radius 0", replaced(fresh, "-11.5000", "0.0000")},
    };
    for (const auto& c : cases) {
        // The cases share one directory, so the file of the case before has to go, or a case
        // without parameters would read it. Removing a file that does not exist is no error.
        fs::remove(dir_ / "ZIV.PAR");
        const ProgramRun r = run(c.parameters);
        EXPECT_EQ(r.exit_code, 1) << c.name;
        EXPECT_EQ(r.out.rfind("Error: ", 0), 0u) << c.name << ": " << r.out;
        // Exactly one line end means the message is the whole output; the announcement, which has
        // line ends of its own, was not printed.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << c.name << ": " << r.out;
        EXPECT_FALSE(r.has_plot) << c.name;
        EXPECT_FALSE(fs::exists(dir_ / "ZIV.PNG")) << c.name;
    }
}

TEST_F(Ziv2Run, ReadingErrorLeavesTheOldPlotFile) {
    write("ZIV.PLT", "old picture\r\n");
    // The x stands where a number is expected. This error is reported on standard error and leaves
    // standard output empty, unlike the refused models above, whose message goes to standard
    // output.
    const ProgramRun r = run("'options'\n 0 0 x\n");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("ZIV.PAR"), std::string::npos) << r.err;
    EXPECT_EQ(r.plot_text, "old picture\r\n");
}

TEST_F(Ziv2Run, TracerErrorStopClosesThePictureFirst) {
    // A retina far too small for the image of the outer object points.
    const ProgramRun r =
        run(with_options(replaced(example_text("ZIV.PAR"), "-11.5000", "-0.5000"), "0 0 3"));
    EXPECT_EQ(r.exit_code, 1);
    // Here the plot has already begun when the error comes, so the announcement stands first and
    // the message starts a later line. The plot must still end with its closing record.
    EXPECT_EQ(r.out.rfind(announcement, 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\nError: "), std::string::npos) << r.out;
    expect_complete_plot(r);
}

} // namespace
