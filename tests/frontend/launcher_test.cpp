/*
 * Small shell scripts stand in for the real programs while the search, the start and the failure
 * messages are tested. find_program turns a program name into a path, run_program takes that path
 * and returns a ProgramOutcome, and failure_text turns the outcome into a sentence. An empty path
 * links the first two: the search returns it for a missing program, and running it gives
 * not_found.
 */
#include "frontend/launcher.h"

#include "test_files.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace ziv::frontend {
namespace {

using test_support::read_file;
using test_support::TestDirectory;
using test_support::WorkingDirectory;
using test_support::write_file;

// The execute permission is needed because the search skips files that lack it, and the first line
// lets the system start the script directly.
void make_script(const std::filesystem::path& path, const std::string& body) {
    write_file(path, "#!/bin/sh\n" + body + "\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// Runs the test inside a fresh current directory.
class LauncherTest : public ::testing::Test {
  protected:
    WorkingDirectory cwd{"zivmenu-cwd"};
    // This second directory plays the front end's own directory, separate from the current one, so
    // that the search order can be seen.
    TestDirectory own{"zivmenu-own"};
};

TEST_F(LauncherTest, CurrentDirectoryFirstThenTheFrontEndsOwn) {
    EXPECT_EQ(find_program("ZIV2.EXE", own.path().string()), "");
    make_script(own.path() / "ZIV2", "exit 0");
    // The file on disk has no .EXE ending; the search drops it from the requested name.
    EXPECT_EQ(find_program("ZIV2.EXE", own.path().string()), (own.path() / "ZIV2").string());
    make_script(cwd.path() / "ZIV2", "exit 0");
    // Both directories now hold the program, and the current one wins.
    EXPECT_EQ(find_program("ZIV2.EXE", own.path().string()), "./ZIV2");
    // Not executable, or a directory: not a program.
    write_file(cwd.path() / "ZIV1", "x");
    // Directories normally carry execute permission too, so testing that permission alone would
    // accept this one.
    std::filesystem::create_directory(own.path() / "ZIV1");
    EXPECT_EQ(find_program("ZIV1.EXE", own.path().string()), "");
    EXPECT_EQ(find_program("../ZIV2.EXE", own.path().string()), "");
}

TEST_F(LauncherTest, RunsWithAnEmptyArgumentListAndReportsHowItEnded) {
    using Kind = ProgramOutcome::Kind;
    // $# counts the arguments after the script's own name. The script writes to a relative path,
    // so the file also shows that the child runs in the current directory.
    make_script(cwd.path() / "ZIV3", "echo \"$#\" > args; exit 7");
    ProgramOutcome o = run_program(find_program("ZIV3.EXE", ""));
    EXPECT_EQ(read_file(cwd.path() / "args"), "0\n");
    EXPECT_EQ(o.what, Kind::exited);
    EXPECT_EQ(o.value, 7);
    EXPECT_TRUE(o.failed());

    // The meaning of value depends on what: an exit code, a signal number or an errno value.
    struct Case {
        const char* name;
        std::string text;
        Kind what;
        int value;
    };
    // The garbage file is executable but has no known format. ENOEXEC must reach the caller, so no
    // shell may be tried as a fallback.
    const Case cases[] = {
        {"ok", "#!/bin/sh\nexit 0\n", Kind::exited, 0},
        {"segv", "#!/bin/sh\nkill -SEGV $$\n", Kind::signalled, SIGSEGV},
        {"garbage", "not a program\n", Kind::not_started, ENOEXEC},
        {"no_interpreter", "#!/no/such/shell\n", Kind::not_started, ENOENT},
    };
    for (const Case& c : cases) {
        write_file(cwd.path() / c.name, c.text);
        std::filesystem::permissions(cwd.path() / c.name, std::filesystem::perms::owner_all);
        o = run_program(std::string("./") + c.name);
        EXPECT_EQ(o.what, c.what) << c.name;
        EXPECT_EQ(o.value, c.value) << c.name;
        // Comparing with 0 works for these cases because the clean exit is the one with value 0;
        // it would not work for not_found, which needs no value.
        EXPECT_EQ(o.failed(), c.value != 0) << c.name;
    }
    EXPECT_EQ(run_program("").what, Kind::not_found);
}

TEST(FailureText, NamesTheProgramAndWhatHappened) {
    using Kind = ProgramOutcome::Kind;
    struct Case {
        ProgramOutcome outcome;
        std::string own_dir, text;
    };
    // A clean exit gives no text. For a missing program, the second directory is named just when
    // it is known and differs from the current one, so the same place is not listed twice.
    const Case cases[] = {
        {{Kind::exited, 0}, "/bin", ""},
        {{Kind::exited, 1}, "/bin", "ZIV2 ended with exit code 1"},
        {{Kind::signalled, SIGSEGV}, "/bin", "ZIV2 ended by signal 11 (Segmentation fault)"},
        {{Kind::not_started, EACCES}, "/bin", "ZIV2 cannot be started: Permission denied"},
        {{Kind::not_found, 0}, "/opt/ziv", "ZIV2 was found neither in /home/u nor in /opt/ziv"},
        {{Kind::not_found, 0}, "/home/u", "ZIV2 was not found in /home/u"},
        {{Kind::not_found, 0}, "", "ZIV2 was not found in /home/u"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(failure_text("ZIV2.EXE", c.outcome, "/home/u", c.own_dir), c.text);
}

TEST(OwnDirectory, IsTheDirectoryOfTheTestProgram) {
    const std::string dir = own_directory();
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir));
}

} // namespace
} // namespace ziv::frontend
