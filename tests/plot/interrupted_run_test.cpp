// A run of ZIV2 that is killed or interrupted at its wait for Enter, while ZIV.PLT is still being
// written: the old ZIV.PLT stays whole and no other file is left behind.
#include "test_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;
using ziv::test_support::file_names;
using ziv::test_support::read_file;
using ziv::test_support::TestDirectory;
using ziv::test_support::write_file;

namespace {

// Starts ZIV2 headless in the directory with standard input held open, so that it stays at its
// wait for Enter; returns once it says so on standard error.
pid_t start_until_the_wait(const fs::path& dir, int& hold) {
    int input[2], errors[2];
    if (pipe(input) != 0 || pipe(errors) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        dup2(input[0], 0);
        dup2(errors[1], 2);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(input[1]);
        close(errors[0]);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        if (chdir(dir.c_str()) == 0)
            execl(ZIV_PROGRAM_DIR "/ZIV2", "ZIV2", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(input[0]);
    close(errors[1]);
    hold = input[1];
    std::string text;
    pollfd p{errors[0], POLLIN, 0};
    while (text.find("press Enter") == std::string::npos && poll(&p, 1, 120000) == 1) {
        char buffer[256];
        const ssize_t n = read(errors[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(errors[0]);
    EXPECT_NE(text.find("press Enter"), std::string::npos) << text;
    return child;
}

TEST(InterruptedRun, OldPlotFileStaysAndNothingIsLeftBehind) {
    for (const int sig : {SIGKILL, SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        TestDirectory dir("ziv_interrupted");
        write_file(dir.path() / "ZIV.PAR", read_file(ZIV_EXAMPLES "/ZIV.PAR"));
        write_file(dir.path() / "ZIV.PLT", "old\r\n");
        int hold = -1;
        const pid_t child = start_until_the_wait(dir.path(), hold);
        ASSERT_GT(child, 0);
        kill(child, sig);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(hold);
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), sig);
        EXPECT_EQ(read_file(dir.path() / "ZIV.PLT"), "old\r\n");
        // ZIV.PNG, the picture of the headless screen, is complete before the wait.
        EXPECT_EQ(file_names(dir.path()), (std::set<std::string>{"ZIV.PAR", "ZIV.PLT", "ZIV.PNG"}));
    }
}

} // namespace
