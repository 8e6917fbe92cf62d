// A file that replaces its target whole: the unnamed file and the named one that stands in for
// it, on commit, on discard and when a signal ends the program.
#include "services/replacing_file.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;
using namespace ziv;
using ziv::test_support::file_names;
using ziv::test_support::read_file;
using ziv::test_support::TestDirectory;
using ziv::test_support::write_file;

namespace {

class ReplacingFileTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        if (GetParam()) {
            // Support for unnamed files depends on the file system, so the probe opens one in the
            // test's own directory. On failure only the unnamed variant is skipped.
            const int probe = ::open(dir_.path().c_str(), O_TMPFILE | O_WRONLY, 0600);
            if (probe < 0)
                GTEST_SKIP() << "this file system has no unnamed files";
            ::close(probe);
        }
        use_unnamed_files(GetParam());
    }
    // The switch is not tied to one ReplacingFile, so it is set back for the tests that follow.
    void TearDown() override { use_unnamed_files(true); }
    TestDirectory dir_{"ziv_replacing"};
    const std::string target_ = (dir_.path() / "ZIV.PLT").string();
};

TEST_P(ReplacingFileTest, CommitReplacesTheTargetWithTheUsualMode) {
    write_file(target_, "old\r\n");
    // The mask holds only while the file is opened and is restored before the commit. The final
    // mode 0640 is 0666 without the bits of 027, so the mask at opening decides.
    const mode_t previous = umask(027);
    ReplacingFile file;
    ASSERT_TRUE(file.open(target_));
    umask(previous);
    std::fputs("new\r\n", file.stream());
    EXPECT_EQ(file_names(dir_.path()).size(), GetParam() ? 1u : 2u)
        << "a name only for the stand-in";
    EXPECT_EQ(read_file(target_), "old\r\n");
    ASSERT_TRUE(file.commit());
    EXPECT_FALSE(file.is_open());
    EXPECT_EQ(read_file(target_), "new\r\n");
    EXPECT_EQ(file_names(dir_.path()), std::set<std::string>{"ZIV.PLT"});
    struct stat st {};
    ASSERT_EQ(stat(target_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_P(ReplacingFileTest, DiscardedOrReopenedFileLeavesTheTargetAsItWas) {
    write_file(target_, "old\r\n");
    {
        ReplacingFile file;
        ASSERT_TRUE(file.open(target_));
        std::fputs("first", file.stream());
        ASSERT_TRUE(file.open(target_)); // the first one is dropped
        std::fputs("second", file.stream());
    }
    EXPECT_EQ(read_file(target_), "old\r\n");
    EXPECT_EQ(file_names(dir_.path()), std::set<std::string>{"ZIV.PLT"});

    ReplacingFile missing_dir;
    EXPECT_FALSE(missing_dir.open((dir_.path() / "none" / "ZIV.PLT").string()));
    // A failed open has to leave errno as the system call set it; the folder "none" does not
    // exist.
    EXPECT_EQ(errno, ENOENT);
}

INSTANTIATE_TEST_SUITE_P(UnnamedAndNamed, ReplacingFileTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Unnamed" : "Named"; });

// The named stand-in is removed when the signal comes while the program waits, and the program
// still ends by that signal.
TEST(ReplacingFileSignals, NamedFileRemovedAndTheSignalEndsTheProgram) {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        TestDirectory dir("ziv_replacing_signal");
        const std::string target = (dir.path() / "ZIV.PLT").string();
        write_file(target, "old\r\n");
        // Through ready the child reports that its file is open. Nothing is ever written to hold,
        // so the child stays blocked in its read until the signal comes.
        int ready[2], hold[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(hold), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child leaves by _exit, which runs no destructors; otherwise its copy of dir
            // would delete the directory the parent still checks. The codes 2, 3 and 4 show where
            // it stopped.
            use_unnamed_files(false);
            ReplacingFile file;
            if (!file.open(target))
                _exit(2);
            std::fputs("half a plot", file.stream());
            std::fflush(file.stream());
            char c = 'r';
            if (write(ready[1], &c, 1) != 1)
                _exit(3);
            // A read broken off by a handled signal returns -1 and is repeated. The child keeps
            // its own write end of hold open, so the pipe cannot reach its end.
            while (read(hold[0], &c, 1) < 0) { // the wait for Enter
            }
            _exit(4);
        }
        // With the parent's write end closed, a child that dies early makes the read below return
        // 0 instead of blocking forever.
        close(ready[1]);
        close(hold[0]);
        char c;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        EXPECT_EQ(file_names(dir.path()).size(), 2u) << "the stand-in has a name";
        kill(child, sig);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(ready[0]);
        close(hold[1]);
        // Removing the file and then exiting normally would not do: the parent must see a death by
        // that very signal.
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), sig);
        EXPECT_EQ(file_names(dir.path()), std::set<std::string>{"ZIV.PLT"});
        EXPECT_EQ(read_file(target), "old\r\n");
    }
}

} // namespace
