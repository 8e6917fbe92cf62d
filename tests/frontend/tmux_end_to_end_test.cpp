// ZIVMENU in a detached tmux session: a dialog, F2 with a stub ZIV2 that waits for Enter,
// the menu back, Alt-X. Skipped when tmux is missing.
#include "test_support.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace ziv::frontend {
namespace {

using testing::example_file;
using testing::read_whole_file;
using testing::temp_directory;
using testing::write_whole_file;

std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string output_of(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

class tmux_session {
  public:
    tmux_session() : socket_("zivmenu-test-" + std::to_string(getpid())) {}
    ~tmux_session() { std::system((tmux() + " kill-server >/dev/null 2>&1").c_str()); }
    tmux_session(const tmux_session&) = delete;
    tmux_session& operator=(const tmux_session&) = delete;

    bool start(const std::string& dir, const std::string& command) {
        return std::system((tmux() + " new-session -d -x 80 -y 25 -s e2e -c " + quoted(dir) + " " +
                            quoted(command) + " >/dev/null 2>&1")
                               .c_str()) == 0;
    }
    void keys(const std::string& keys) {
        std::system((tmux() + " send-keys -t e2e " + keys + " >/dev/null 2>&1").c_str());
    }
    std::string screen() { return output_of(tmux() + " capture-pane -p -t e2e 2>/dev/null"); }
    bool alive() {
        return std::system((tmux() + " has-session -t e2e >/dev/null 2>&1").c_str()) == 0;
    }
    // Polls until the condition holds on the screen; false after the timeout.
    bool wait_for(const std::function<bool(const std::string&)>& condition,
                  std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
        auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            last_ = screen();
            if (condition(last_))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    bool wait_for_text(const std::string& text) {
        return wait_for([&](const std::string& s) { return s.find(text) != std::string::npos; });
    }
    bool wait_for_absence(const std::string& text) {
        return wait_for([&](const std::string& s) {
            return s.find(text) == std::string::npos && s.find("Alt-X Exit") != std::string::npos;
        });
    }
    const std::string& last_screen() const { return last_; }

  private:
    std::string tmux() const { return "tmux -f /dev/null -L " + socket_; }
    std::string socket_;
    std::string last_;
};

TEST(TmuxEndToEnd, DialogThenF2WithAStubProgramThenAltX) {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "tmux is not installed";
    temp_directory dir;
    const std::string stub = dir.file("ZIV2");
    write_whole_file(stub, "#!/bin/sh\necho 'stub ZIV2 waiting for Enter'\nread line\n"
                           "echo ran > stub_ran\n");
    std::filesystem::permissions(stub, std::filesystem::perms::owner_all);

    tmux_session tmux;
    ASSERT_TRUE(tmux.start(dir.path().string(),
                           std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + ZIVMENU_PATH));
    ASSERT_TRUE(tmux.wait_for_text(" About ")) << tmux.last_screen();
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.wait_for_absence(" About ")) << tmux.last_screen();

    tmux.keys("M-o");
    ASSERT_TRUE(tmux.wait_for_text(" Object parameters ")) << tmux.last_screen();
    EXPECT_NE(tmux.last_screen().find("-102.3000"), std::string::npos);
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.wait_for_absence(" Object parameters ")) << tmux.last_screen();

    tmux.keys("F2");
    ASSERT_TRUE(tmux.wait_for_text("stub ZIV2 waiting for Enter")) << tmux.last_screen();
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.wait_for([](const std::string& s) {
        return s.find("stub ZIV2") == std::string::npos && s.find(" Object  Lenses") == 0 &&
               s.find("F2 Ray-tracer") != std::string::npos;
    })) << tmux.last_screen();
    EXPECT_EQ(read_whole_file(dir.file("ZIV.PAR")), example_file("ZIV.PAR"));
    EXPECT_EQ(read_whole_file(dir.file("stub_ran")), "ran\n");

    tmux.keys("M-x");
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (tmux.alive() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(tmux.alive()) << tmux.screen();
}

} // namespace
} // namespace ziv::frontend
