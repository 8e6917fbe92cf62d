// ZIV3 as a program: started in a directory of its own, without a display.
#include "fit_models.h"
#include "program_run.h"
#include "programs/optimizer/parameter_fit.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using namespace ziv;
using namespace ziv::fit_test;
namespace fs = std::filesystem;

namespace {

using test_support::ProgramRun;
using test_support::read_file;
using test_support::write_file;

// Splits at newlines and drops one carriage return at the end of a line, so text with either line
// ending compares the same.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The numbers of a console line after its label.
std::vector<double> values_after(const std::string& line, const std::string& label) {
    // The label must occur in the line, as the result of find is used unchecked. Exponents such as
    // 5.000000000000000E-001 are read by stod as they stand.
    std::istringstream in(line.substr(line.find(label) + label.size()));
    std::vector<double> values;
    for (std::string word; in >> word;)
        values.push_back(std::stod(word));
    return values;
}

// The rows of the surface table in a plot file: surface number -> position, radius, index.
struct TableRow {
    // NaN marks a row that was not found, and a number compared with it by EXPECT_NEAR fails, so a
    // missing row cannot pass for a matching one.
    double position = NAN, radius = NAN, index = NAN;
};
std::vector<TableRow> surface_rows(const std::string& plot) {
    // A row's label: surface number (2 columns), position (11), radius (10), index (7).
    std::vector<TableRow> rows(41);
    std::string text = plot;
    // Instructions end with a semicolon or a line end; turning both into newlines puts each
    // instruction on a line of its own.
    for (char& c : text)
        if (c == '\r' || c == ';')
            c = '\n';
    // Asterisks fill a field whose number did not fit. They must be caught first, since stod
    // throws on them.
    auto number = [](const std::string& field) {
        return field.find('*') == std::string::npos ? std::stod(field) : NAN;
    };
    for (std::string line : lines_of(text)) {
        if (!line.empty() && line.back() == '\x03') // the label terminator
            line.pop_back();
        // A table row is "LB" plus 2 + 11 + 10 + 7 columns, 32 characters in all. A label with "i
        // " at offset 3 has a letter where the surface number ends, so it is no data row.
        if (line.rfind("LB", 0) != 0 || line.size() != 32 || line.find("i ") == 3)
            continue;
        // atoi gives 0 for text that is not a number, so other labels of the same length fall out
        // at the range check before their fields are converted.
        const int k = std::atoi(line.substr(2, 2).c_str());
        if (k >= 1 && k <= 40)
            rows[k] = {number(line.substr(4, 11)), number(line.substr(15, 10)),
                       number(line.substr(25, 7))};
    }
    return rows;
}

// A table field of four decimals in width columns (asterisks, read as NaN, when too wide).
void expect_field(double shown, double value, int width) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", value);
    std::string digits = text;
    // The dropped zero counts for the width: 0.5 is shown as ".5000" and -0.25 as "-.2500", one
    // column shorter than snprintf writes them.
    if (digits.rfind("0.", 0) == 0 || digits.rfind("-0.", 0) == 0)
        digits.erase(digits.find('0'), 1); // no zero before the point
    // For a width of 10, -1000 gives "-1000.0000", which just fits, while -10000 needs 11 columns
    // and must appear as asterisks. The tolerance below is half a unit of the fourth decimal with
    // a little slack.
    if (static_cast<int>(digits.size()) > width)
        EXPECT_TRUE(std::isnan(shown)) << value;
    else
        EXPECT_NEAR(shown, value, 5.001e-5);
}

class Ziv3Program : public testing::Test {
  protected:
    void SetUp() override {
        // No display, also for the programs started with pipes (they inherit it).
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
    }

    // Each run within a test needs a name of its own: an existing directory is reused as it is,
    // and a plot left there by another run would mislead the checks.
    fs::path directory(const std::string& name, const std::string& parameters) {
        const fs::path dir = base_ / name;
        fs::create_directories(dir);
        write_file(dir / "ZIV.PAR", parameters);
        return dir;
    }

    // ZIV3 in dir with standard input from /dev/null: every wait for Enter returns at once.
    static ProgramRun run_closed_input(const fs::path& dir) {
        return test_support::run_program(ZIV3_PROGRAM, dir);
    }

    test_support::TestDirectory directory_{"ziv3"};
    // Refers into directory_, which therefore has to be declared first.
    const fs::path& base_ = directory_.path();
};

// A started ZIV3 whose standard input and output are pipes of the test.
class PipedZiv3 {
  public:
    // Forks and starts the program in dir. The test keeps the write end of the input pipe and the
    // read end of the output pipe, so it decides when each Enter arrives.
    explicit PipedZiv3(const fs::path& dir) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            std::abort();
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            // Error output is discarded, so the tests see standard output only.
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            close(in[1]);
            close(out[0]);
            // The program reads ZIV.PAR from its working directory and writes its plot there. A
            // relative ZIV3_PROGRAM would be looked up from dir, because the change comes before
            // execl.
            if (chdir(dir.c_str()) != 0)
                _exit(127);
            execl(ZIV3_PROGRAM, ZIV3_PROGRAM, static_cast<char*>(nullptr));
            // Reached only when execl failed. _exit leaves without flushing the buffers or running
            // the exit handlers that the child copied from the test process.
            _exit(127);
        }
        // The parent has to give up the child's ends: as long as it held out[1] open, read would
        // never report the end of the output.
        close(in[0]);
        close(out[1]);
        to_child_ = in[1];
        from_child_ = out[0];
    }
    ~PipedZiv3() {
        if (to_child_ >= 0)
            close(to_child_);
        close(from_child_);
        // Ends a program that is still waiting when a failed ASSERT leaves the test early. Once
        // the process has been reaped its number may belong to another one, so no signal is sent
        // then.
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // Reads output for up to timeout; true when the text holds needle (from offset on).
    bool output_reaches(const std::string& needle, std::chrono::milliseconds timeout) {
        // The end time is fixed once, so output arriving in pieces does not extend the wait.
        const auto end = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            // Searches everything read since the start. Text that an earlier call has already read
            // is found at once, without waiting.
            if (output.find(needle) != std::string::npos)
                return true;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd p{from_child_, POLLIN, 0};
            // A timeout or an interrupted poll goes back to the top, where the time left decides
            // whether to go on.
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
                continue;
            char buffer[4096];
            const ssize_t n = read(from_child_, buffer, sizeof buffer);
            if (n <= 0) {
                if (output.find(needle) != std::string::npos)
                    return true;
                return false; // end of output
            }
            output.append(buffer, static_cast<std::size_t>(n));
        }
    }
    // Output that arrives within the time, without waiting for anything in particular.
    void collect(std::chrono::milliseconds time) { output_reaches(std::string(1, '\0'), time); }

    bool running() {
        int status = 0;
        // With WNOHANG the result is 0 while the program runs and its process number once it has
        // ended. That call also reaps the process, so the status is kept for wait_exit, which
        // could not fetch it again.
        const pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            reaped_ = true;
            exit_status_ = status;
        }
        return r == 0;
    }
    void press_enter() {
        if (write(to_child_, "\n", 1) != 1)
            std::abort();
    }
    // Blocks without a time limit, so call it only when the program has no further Enter to wait
    // for. Gives -1 when a signal ended the program.
    int wait_exit() {
        if (!reaped_) {
            waitpid(pid_, &exit_status_, 0);
            reaped_ = true;
        }
        return WIFEXITED(exit_status_) ? WEXITSTATUS(exit_status_) : -1;
    }

    std::string output;

  private:
    pid_t pid_ = -1;
    int to_child_ = -1, from_child_ = -1;
    bool reaped_ = false;
    // The raw status from waitpid, not the exit code; it means something only once reaped_ is
    // true.
    int exit_status_ = 0;
};

// An upper limit for slow machines; a wait ends as soon as the expected text arrives.
constexpr std::chrono::milliseconds patience{20000};
// Spent in full while the program stays silent, to show that it prints nothing more before the
// next Enter.
constexpr std::chrono::milliseconds quiet_time{300};

} // namespace

// Needs the pipes: with input from /dev/null each wait returns at once and could not be observed.
// The three Enters answer the waits after the first picture, the fit and the second picture.
TEST_F(Ziv3Program, WaitsForEnterAfterEachPictureAndAfterTheFit) {
    const fs::path dir = directory("run", fresh_start(0, 20));
    PipedZiv3 ziv3(dir);
    const std::string announcement = "Writing HPGL-output on file: ";

    // First picture: the program waits before the fit prints anything.
    ASSERT_TRUE(ziv3.output_reaches(announcement, patience));
    // Gives a program that failed to wait the time to print its first report, which the next check
    // would then find.
    ziv3.collect(quiet_time);
    EXPECT_EQ(ziv3.output.find("Parameter:"), std::string::npos);
    EXPECT_TRUE(ziv3.running());

    // The fit, then a wait before the second picture is announced.
    ziv3.press_enter();
    ASSERT_TRUE(ziv3.output_reaches(" INFO: ", patience));
    ziv3.collect(quiet_time);
    const std::size_t first = ziv3.output.find(announcement);
    // A second announcement at this point would mean that the second picture did not wait for
    // Enter.
    EXPECT_EQ(ziv3.output.find(announcement, first + 1), std::string::npos);
    EXPECT_TRUE(ziv3.running());

    // The second picture, then the last wait.
    ziv3.press_enter();
    ASSERT_TRUE(ziv3.output_reaches(announcement + "ziv   .plt\n\n", patience) ||
                ziv3.output.rfind(announcement) > first);
    ziv3.collect(quiet_time);
    EXPECT_TRUE(ziv3.running());

    ziv3.press_enter();
    EXPECT_EQ(ziv3.wait_exit(), 0);
}

TEST_F(Ziv3Program, ConsoleShowsAnnouncementsProgressAndInfoInOrder) {
    const fs::path dir = directory("run", fresh_start(0, 20));
    const ProgramRun run = run_closed_input(dir);
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    const std::vector<std::string> lines = lines_of(run.out);
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1].rfind(" Writing HPGL-output on file: ", 0), 0u);
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], " Parameter:    5.000000000000000E-001");
    // i stands on the blank line that opens a report, and each report moves it on by three. With
    // two reports it stops at 2 + 6 = 8, on the blank line before INFO.
    std::size_t i = 2;
    int progress = 0;
    while (i + 2 < lines.size() && lines[i + 1].rfind(" Parameter: ", 0) == 0) {
        EXPECT_EQ(lines[i], "");
        EXPECT_EQ(lines[i + 2].rfind("       ChiSquare: ", 0), 0u);
        i += 3;
        ++progress;
    }
    EXPECT_GE(progress, 2);
    // Four lines remain after the reports: blank, INFO, blank and the second announcement. With
    // two reports that makes the 12 lines required above.
    ASSERT_EQ(lines.size(), i + 4);
    EXPECT_EQ(lines[i], "");
    EXPECT_EQ(lines[i + 1].rfind(" INFO: ", 0), 0u);
    EXPECT_EQ(lines[i + 2], "");
    // Both pictures are announced under the same file name, so the plot on disk after the run is
    // the second one.
    EXPECT_EQ(lines[i + 3], lines[1]);
    EXPECT_TRUE(fs::exists(dir / "ZIV.PLT"));
}

// Applies the parameters printed by the program to a freshly parsed model and compares the result
// with the surface table in the plot. This ties together the console, the fit and the drawing.
TEST_F(Ziv3Program, SecondPicturesSurfaceTableShowsTheFittedValues) {
    // A near object: the spectacle lenses have work to do.
    const std::string two_lenses = options_section(2, 20) +
                                   "'object plane'\n -60.0 20.0 13.0 0.0\n" + first_lens +
                                   second_lens + cornea + eye_after_cornea();
    const std::string example = read_interpretation_eye();
    struct Case {
        int target;
        std::string text;
    };
    const Case cases[] = {
        {0, fresh_start(0, 20)},
        {2, two_lenses},
        {3, with_options(example, 0, 3, 20)},
        {4, with_options(example, 0, 4, 20)},
        {5, with_options(example, 0, 5, 20)},
        {6, fresh_start(6, 20)},
        {7, fresh_start(7, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("target " + std::to_string(c.target));
        const fs::path dir = directory("target" + std::to_string(c.target), c.text);
        const ProgramRun run = run_closed_input(dir);
        ASSERT_EQ(run.exit_code, 0) << run.out;
        // Later reports overwrite earlier ones; the last report is made at the fitted point.
        std::string last;
        for (const std::string& line : lines_of(run.out))
            if (line.rfind(" Parameter: ", 0) == 0)
                last = line;
        const std::vector<double> x = values_after(last, "Parameter: ");
        // Targets 2 and 4 fit two radii, the others one value. The size must be right before
        // apply_fit_parameters and the switch below read x.
        ASSERT_EQ(x.size(), c.target == 2 || c.target == 4 ? 2u : 1u);

        // The expected model: the file with the fitted values applied.
        Model fitted = parse_model(c.text);
        apply_fit_parameters(fitted, x.data());
        const std::vector<TableRow> rows = surface_rows(read_file(dir / "ZIV.PLT"));
        const SurfaceTable& s = fitted.surface_table;
        for (int k = 1; k <= fitted.model_control.surface_count; ++k) {
            SCOPED_TRACE("surface " + std::to_string(k));
            expect_field(rows[k].position, s.position[k], 11);
            expect_field(rows[k].radius, s.radius[k], 10);
            expect_field(rows[k].index, s.refractive_index[k], 7);
        }
        // And the values did change where the target says.
        const Model read = parse_model(c.text);
        const SurfaceTable& r = read.surface_table;
        // Surface numbers follow the order of the elements in each text, so they hold for these
        // models only. Target 0 is compared with the value as read; the other cases check that
        // each parameter reached its surface with the right sign.
        switch (c.target) {
        case 0:
            EXPECT_NE(s.position[3], r.position[3]);
            break;
        case 2:
            EXPECT_EQ(s.radius[4], -x[1]);
            break;
        case 3:
            EXPECT_EQ(s.radius[3], x[0]);
            break;
        case 4:
            EXPECT_EQ(s.radius[2], -x[0]);
            EXPECT_EQ(s.radius[3], x[1]);
            break;
        case 5:
            EXPECT_EQ(s.radius[8], -x[0]);
            break;
        case 6:
            EXPECT_EQ(s.refractive_index[4], x[0]);
            break;
        case 7:
            EXPECT_EQ(s.position[7], x[0]);
            break;
        }
    }
}

TEST_F(Ziv3Program, RunsWithMoreThanOneHundredRaysPerObjectPoint) {
    const fs::path dir = directory("run", fresh_start(0, 150));
    const ProgramRun run = run_closed_input(dir);
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(" INFO: "), std::string::npos);
}

// The runs are separate processes in different directories, so lines, plot and image may depend
// neither on the time nor on the path.
TEST_F(Ziv3Program, TwoRunsOnTheSameFileGiveTheSameLinesAndPictures) {
    const std::string text = fresh_start(7, 30);
    const fs::path a = directory("a", text), b = directory("b", text);
    const ProgramRun first = run_closed_input(a), second = run_closed_input(b);
    ASSERT_EQ(first.exit_code, 0);
    ASSERT_EQ(second.exit_code, 0);
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(read_file(a / "ZIV.PLT"), read_file(b / "ZIV.PLT"));
    EXPECT_EQ(read_file(a / "ZIV.PNG"), read_file(b / "ZIV.PNG"));
    // Two empty plots would be equal as well, so one is checked for content.
    EXPECT_FALSE(read_file(a / "ZIV.PLT").empty());
}

TEST_F(Ziv3Program, DrawsTheNormalLayoutAlsoWithDisplayObjectAndInterpretationEye) {
    const std::string example = read_interpretation_eye();
    // The two files differ only in the display option, 1 here and 0 below; plot and console output
    // must not depend on it.
    const fs::path shown = directory("shown", with_options(example, 1, 5, 20));
    const fs::path plain = directory("plain", with_options(example, 0, 5, 20));
    const ProgramRun a = run_closed_input(shown), b = run_closed_input(plain);
    ASSERT_EQ(a.exit_code, 0) << a.out;
    ASSERT_EQ(b.exit_code, 0) << b.out;
    const std::string plot = read_file(shown / "ZIV.PLT");
    EXPECT_NE(plot.find("Chi^2"), std::string::npos); // the data table is there
    EXPECT_EQ(plot, read_file(plain / "ZIV.PLT"));
    EXPECT_EQ(a.out, b.out);
}

TEST_F(Ziv3Program, AbsentTargetElementStopsBeforeTheFirstPicture) {
    struct Case {
        std::string text;
        const char* message;
    };
    // The eye of fresh_start lacks the element that targets 3, 1 and 5 each need. The last text
    // has an artificial lens in place of the eye lens, which target 0 does not accept.
    const Case cases[] = {
        {fresh_start(3, 20), "Error: the fit needs a contact lens"},
        {fresh_start(1, 20), "Error: the fit needs a lens in front of the cornea"},
        {fresh_start(5, 20), "Error: the fit needs a lens right after the iris"},
        {options_section(0, 20) + object_plane + cornea + iris + artificial_lens + retina + weight +
             picture_plane,
         "Error: the fit needs an eye lens"},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const fs::path dir = directory("case" + std::to_string(i++), c.text);
        const ProgramRun run = run_closed_input(dir);
        EXPECT_EQ(run.exit_code, 1);
        // The message is the entire standard output, so no picture was announced before the stop.
        EXPECT_EQ(run.out, std::string(c.message) + "\n");
        EXPECT_FALSE(fs::exists(dir / "ZIV.PLT"));
    }
}

// Uses the pipes to see the order of events: progress output, a wait for Enter, then the error
// line and exit code 1.
TEST_F(Ziv3Program, TracerStopDuringTheFitWaitsInTextModeAndKeepsTheFirstPlot) {
    // A strongly curved spectacle lens with a flat back: the first picture passes, but the
    // symmetric lens of the fit's first trial reflects totally at its back surface.
    const std::string steep_lens = "'lens'\n -14.0 2.5 1.5 13.0 0.0\n -12.0 -1000.0 1.0 13.0 0.0\n";
    const fs::path dir = directory("run", options_section(1, 20) + object_plane + steep_lens +
                                              cornea + eye_after_cornea());
    PipedZiv3 ziv3(dir);
    ASSERT_TRUE(ziv3.output_reaches("Writing HPGL-output on file: ", patience));
    ziv3.press_enter();
    // Shows that the fit has begun reporting, so the stop that follows belongs to the fit and not
    // to the first picture.
    ASSERT_TRUE(ziv3.output_reaches("ChiSquare: ", patience)) << ziv3.output;
    // The stop waits for Enter before its message line.
    ziv3.collect(quiet_time);
    EXPECT_EQ(ziv3.output.find("Error:"), std::string::npos) << ziv3.output;
    EXPECT_TRUE(ziv3.running());
    ziv3.press_enter();
    ASSERT_TRUE(ziv3.output_reaches("Error: total reflection\n", patience)) << ziv3.output;
    EXPECT_EQ(ziv3.wait_exit(), 1);
    // The INFO line belongs to a fit that has returned, and this one was cut short.
    EXPECT_EQ(ziv3.output.find(" INFO: "), std::string::npos);

    // ZIV.PLT is the first picture's complete plot, with the lens as read.
    const std::string plot = read_file(dir / "ZIV.PLT");
    // Guards the subtraction below, which would wrap around for a shorter plot.
    ASSERT_GE(plot.size(), 10u);
    // The closing instructions move to the origin and put the pen away, so finding them at the
    // very end shows that the plot was written to its end.
    EXPECT_EQ(plot.substr(plot.size() - 10), "PA0,0;SP\r\n");
    const std::vector<TableRow> rows = surface_rows(plot);
    // The radii are those of the file, 2.5 and -1000, and not the equal and opposite pair of a
    // trial lens. The value -1000.0000 just fills its 10 columns.
    EXPECT_NEAR(rows[1].radius, 2.5, 5e-5);
    EXPECT_NEAR(rows[2].radius, -1000.0, 5e-5);
}
