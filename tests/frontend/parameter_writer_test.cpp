/*
 * Checks the text of the parameter file and two ways of putting it on disk. The formatting tests
 * change a fresh model state and its presence set, format both into one string and look at the
 * lines after a section header. The writing tests first replace a file through each writer in
 * turn. Others fork a child that writes a large file, end it by a signal while the write is under
 * way, and then look at what the directory holds. The last test makes single steps of the write
 * fail and reads the reported step and error.
 */
#include "frontend/parameter_writer.h"

#include "example_files.h"
#include "test_files.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace ziv::frontend {
namespace {

using test_support::example_text;
using test_support::file_names;
using test_support::read_file;
using test_support::TestDirectory;
using test_support::write_file;

class ParameterWriterTest : public ::testing::Test {
  protected:
    ModelState m = initial_model_state();
    // set_initial_presence changes a set that already exists, so it is given the full set first.
    tui::CommandSet presence = [] {
        tui::CommandSet s = tui::CommandSet::all();
        set_initial_presence(s);
        return s;
    }();
    // Formats the state as it is at the call: a test changes m and presence first, and a string
    // taken earlier does not follow later changes.
    std::string text() const { return format_parameter_file(m, presence); }
    // The lines that follow a header, up to the next header.
    static std::string section_after(const std::string& file, const std::string& header,
                                     std::size_t from = 0) {
        // Both quotes and the line end belong to the search, so 'lens' does not match inside 'eye
        // lens'.
        auto p = file.find("'" + header + "'\r\n", from);
        if (p == std::string::npos)
            return "<missing>";
        // Steps over the header's own line end to the first character of the next line.
        p = file.find('\n', p) + 1;
        // A line end followed by a quote marks the next header. The + 2 below keeps the last
        // line's own CR and LF: one line of 60 characters comes back as 62.
        auto q = file.find("\r\n'", p);
        return file.substr(p, q == std::string::npos ? std::string::npos : q + 2 - p);
    }
};

TEST_F(ParameterWriterTest, FreshStartGivesTheFirstExampleByteForByte) {
    EXPECT_EQ(text(), example_text("ZIV.PAR"));
}

TEST_F(ParameterWriterTest, LensContactArtificialAndInterpretationEyeGiveTheSecondExample) {
    presence.enable(tui::CommandSet{cm_lens_1, cm_contact_lens, cm_artificial_eye_lens});
    presence.disable(tui::CommandSet{cm_eye_lens});
    m.use_interpretation_eye = 1;
    EXPECT_EQ(text(), example_text("interpretation-eye/ZIV.PAR"));
}

TEST_F(ParameterWriterTest, SpectacleLensesInAscendingOrder) {
    // The command cm_lens_1 + 3 belongs to lens_surfaces[4], because the lenses count from 1. Lens
    // 2 keeps its initial position, which is the -13 expected below.
    presence.enable(tui::CommandSet{cm_lens_1 + 1, cm_lens_1 + 3});
    m.lens_surfaces[4][1].position = -20;
    m.lens_surfaces[4][2].position = -19;
    const std::string t = text();
    auto first = t.find("'lens'\r\n");
    // If no section was found, first + 1 wraps round to 0, the search fails again, and the
    // assertion below reports that case too.
    auto second = t.find("'lens'\r\n", first + 1);
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(t.find("'lens'\r\n", second + 1), std::string::npos);
    EXPECT_EQ(section_after(t, "lens", first).substr(0, 15), "       -13.0000");
    EXPECT_EQ(section_after(t, "lens", second).substr(0, 15), "       -20.0000");
    EXPECT_LT(second, t.find("'cornea'"));
}

TEST_F(ParameterWriterTest, ArtificialEyeLensStandsBetweenIrisAndRetina) {
    presence.disable(tui::CommandSet{cm_eye_lens});
    presence.enable(tui::CommandSet{cm_artificial_eye_lens});
    const std::string t = text();
    auto iris = t.find("'iris'"), lens = t.find("'lens'"), retina = t.find("'retina'");
    EXPECT_LT(iris, lens);
    EXPECT_LT(lens, retina);
    EXPECT_EQ(t.find("'eye lens'"), std::string::npos);
    EXPECT_EQ(section_after(t, "picture plane"),
              "        24.0000        23.0000        13.0000         0.0000\r\n");
}

TEST_F(ParameterWriterTest, NoEyeLensLeavesNothingBetweenIrisAndRetina) {
    presence.disable(tui::CommandSet{cm_eye_lens});
    const std::string t = text();
    // Header, values and the next header are searched as one piece, so anything written between
    // the two sections would break the match.
    EXPECT_NE(t.find("'iris'\r\n         3.0000         1.0000        13.0000         0.0000\r\n"
                     "'retina'\r\n"),
              std::string::npos);
    // Only the closing quote is given, so this rules out 'lens', 'eye lens' and any other header
    // that ends in the word.
    EXPECT_EQ(t.find("lens'"), std::string::npos);
}

TEST_F(ParameterWriterTest, InterpretationEyeCarriesThePicturePlaneAndReversedSurfaces) {
    m.use_interpretation_eye = 1;
    m.picture_plane = {-102.3, 30, 12, 2};
    m.interpretation_iris_parameters.radius = 9; // never written
    // Surface 2 must come out in the first line of the mirror section, whose second field is the
    // radius; that shows the reversed order.
    m.interpretation_cornea_surfaces[2].radius = 6.5;
    const std::string t = text();
    EXPECT_EQ(section_after(t, "picture plane"),
              "      -102.3000        30.0000        12.0000         2.0000\r\n");
    // Three fields where 'iris' has four: the radius of 9 set above has no place here.
    EXPECT_EQ(section_after(t, "mirror iris"), "         3.0000        13.0000         0.0000\r\n");
    EXPECT_EQ(section_after(t, "mirror cornea").substr(0, 30), "         0.5000         6.5000");
    // Without the interpretation eye none of the mirror sections appears.
    m.use_interpretation_eye = 0;
    EXPECT_EQ(text().find("mirror"), std::string::npos);
}

TEST_F(ParameterWriterTest, OptionsAreIntegersInTenColumns) {
    m.display_object = 1;
    m.optimize_target = 7;
    m.number_of_rays = 65535;
    EXPECT_EQ(section_after(text(), "options"), "         1         7     65535\r\n");
}

TEST_F(ParameterWriterTest, WideAndNegativeZeroValuesKeepTheirFields) {
    // With four decimals the first two values round to zero and would keep a minus sign in plain
    // printf output. In fixed notation 1.5e9 is 1500000000.0000, 15 characters that fill the field
    // and leave no blank, so the exponent form is expected.
    m.object_plane = {-0.0, -0.00001, 1.5e9, -2.5e12};
    const std::string line = section_after(text(), "object plane");
    // Four fields of 15 and the line end make 62. It is asserted because substr throws when it
    // starts beyond the end.
    ASSERT_EQ(line.size(), 4 * 15 + 2u);
    EXPECT_EQ(line.substr(0, 15), "         0.0000");
    EXPECT_EQ(line.substr(15, 15), "         0.0000");
    EXPECT_EQ(line.substr(30, 15), "   1.500000E+09");
    EXPECT_EQ(line.substr(45, 15), "  -2.500000E+12");
    // Character 29 ends the second field and character 30 begins the third.
    EXPECT_EQ(line.substr(29, 2), "0 "); // a blank always separates the fields
}

using Writer = WriteResult (*)(const std::string&, const std::string&);

// Both ways of writing: through an unnamed file, and through the named temporary file.
struct NamedWriter {
    const char* name;
    Writer write;
};
// The test's name ends in this, not in an address that changes from run to run.
void PrintTo(const NamedWriter& w, std::ostream* out) {
    *out << w.name;
}
class FileWriters : public ::testing::TestWithParam<NamedWriter> {};

INSTANTIATE_TEST_SUITE_P(UnnamedAndNamed, FileWriters,
                         ::testing::Values(NamedWriter{"unnamed", &write_file_atomically},
                                           NamedWriter{"named",
                                                       &write_file_through_named_temporary}));

TEST_P(FileWriters, ReplaceTheFileWithTheUsualPermissionsAndLeaveNoTemporary) {
    TestDirectory dir("zivmenu");
    const std::string path = (dir.path() / "ZIV.PAR").string();
    // A fixed mask makes the result independent of the caller's: 0666 without 027 is 0640.
    const mode_t old_mask = ::umask(027);
    ASSERT_TRUE(GetParam().write(path, std::string(5000, 'x')));
    // The file is now 0400. The second write must still replace it, and the 0640 expected below
    // shows that the old permissions are not taken over. The second text is also much shorter, so
    // leftover bytes of the first would show.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    ASSERT_TRUE(GetParam().write(path, "short\r\n"));
    ::umask(old_mask);
    EXPECT_EQ(read_file(path), "short\r\n");
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(file_names(dir.path()), std::set<std::string>{"ZIV.PAR"});
}

// A child that writes a large ZIV.PAR over an old one and is ended by `sig` when the
// condition on its process id says the write is under way.
struct EndedWrite {
    // The raw status from waitpid, to be read with WIFSIGNALED and WTERMSIG.
    int status = 0;
    bool caught_under_way = false;
};

// Forks a child that runs the writer, polls under_way with its process id, then sends the signal
// and collects the status. If the pipe cannot be made, the result says "not caught", which the
// callers assert against.
EndedWrite end_a_write(Writer write, const TestDirectory& dir, int sig,
                       const std::function<bool(pid_t)>& under_way) {
    const std::string path = (dir.path() / "ZIV.PAR").string();
    int ready[2];
    if (::pipe(ready) != 0)
        return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        // The 64 MiB are filled before the pipe is closed, so the parent's polling time is not
        // spent on them. The child leaves by _exit, so it does not run the test program's exit
        // handlers.
        const std::string text(64 << 20, 'x');
        ::close(ready[0]);
        ::close(ready[1]);
        ::_exit(write(path, text) ? 0 : 1);
    }
    ::close(ready[1]);
    // The read returns at the end of the pipe, which comes only when all write ends are closed;
    // the parent therefore closes its own first, or it would wait for ever.
    char c;
    [[maybe_unused]] ssize_t n = ::read(ready[0], &c, 1); // the end: the child has its text
    ::close(ready[0]);
    EndedWrite e;
    // Up to 20000 pauses of 500 microseconds, at least 10 seconds in all. The signal is sent even
    // when the condition was not met, and until waitpid the process id cannot pass to another
    // process.
    for (int i = 0; i < 20000 && !e.caught_under_way; ++i) {
        e.caught_under_way = under_way(pid);
        if (!e.caught_under_way)
            ::usleep(500);
    }
    ::kill(pid, sig);
    ::waitpid(pid, &e.status, 0);
    return e;
}

TEST(WriteFileAtomically, KilledWhileWritingLeavesTheOldFileAndNothingElse) {
    TestDirectory dir("zivmenu");
    // The condition below looks for an unnamed file, which cannot appear where O_TMPFILE is
    // refused. The probe itself leaves no name behind.
    int probe = ::open(dir.path().c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (probe < 0)
        GTEST_SKIP() << "this file system has no unnamed files";
    ::close(probe);
    write_file(dir.path() / "ZIV.PAR", "old\r\n");
    // Under way: the child holds an unnamed file of the directory open.
    auto holds_unnamed_file = [&](pid_t pid) {
        // With an error code, a process directory that is gone gives an empty loop, and a
        // descriptor closed in the meantime gives an empty path.
        std::error_code ec;
        const auto fds = std::filesystem::path("/proc") / std::to_string(pid) / "fd";
        for (const auto& e : std::filesystem::directory_iterator(fds, ec)) {
            const std::string target = std::filesystem::read_symlink(e.path(), ec).string();
            // Linux shows the link of an unnamed file as a path in its directory with "(deleted)"
            // after it. The slash keeps out a neighbouring directory whose name merely begins the
            // same.
            if (target.rfind(dir.path().string() + "/", 0) == 0 &&
                target.find("(deleted)") != std::string::npos)
                return true;
        }
        return false;
    };
    // SIGKILL cannot be caught, so no handler can tidy up: the unnamed file has to vanish with the
    // process.
    EndedWrite e = end_a_write(&write_file_atomically, dir, SIGKILL, holds_unnamed_file);
    ASSERT_TRUE(e.caught_under_way);
    EXPECT_TRUE(WIFSIGNALED(e.status));
    EXPECT_EQ(file_names(dir.path()), std::set<std::string>{"ZIV.PAR"});
    EXPECT_EQ(read_file(dir.path() / "ZIV.PAR"), "old\r\n");
}

TEST(WriteFileThroughNamedTemporary, EndingSignalsRemoveTheTemporaryAndEndAsUsual) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        TestDirectory dir("zivmenu");
        write_file(dir.path() / "ZIV.PAR", "old\r\n");
        // The old ZIV.PAR is one name, so a second name means that the temporary has been created.
        auto temporary_exists = [&](pid_t) { return file_names(dir.path()).size() > 1; };
        EndedWrite e = end_a_write(&write_file_through_named_temporary, dir, sig, temporary_exists);
        ASSERT_TRUE(e.caught_under_way) << sig;
        // The child must die of the signal itself and not turn it into an ordinary exit, so that
        // its parent sees the real cause.
        EXPECT_TRUE(WIFSIGNALED(e.status) && WTERMSIG(e.status) == sig) << sig;
        EXPECT_EQ(file_names(dir.path()), std::set<std::string>{"ZIV.PAR"}) << sig;
        EXPECT_EQ(read_file(dir.path() / "ZIV.PAR"), "old\r\n") << sig;
    }
}

TEST(WriteFileAtomically, ReportsTheSystemErrorOfAFailedStep) {
    TestDirectory dir("zivmenu");
    WriteResult r = write_file_atomically((dir.path() / "missing/ZIV.PAR").string(), "x");
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error, ENOENT);
    EXPECT_STREQ(r.step, "create");
    // A directory in the way of the rename: the old directory stays, no temporary is left.
    std::filesystem::create_directory(dir.path() / "ZIV.PAR");
    std::filesystem::create_directory(dir.path() / "ZIV.PAR/keep");
    r = write_file_atomically((dir.path() / "ZIV.PAR").string(), "x");
    EXPECT_FALSE(r);
    // The rename comes after the temporary has its name, so the check below shows that it is
    // removed again on this path.
    EXPECT_STREQ(r.step, "rename");
    EXPECT_EQ(file_names(dir.path()), std::set<std::string>{"ZIV.PAR"});
}

} // namespace
} // namespace ziv::frontend
