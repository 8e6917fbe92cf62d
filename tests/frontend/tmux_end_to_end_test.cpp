// ZIVMENU in a detached tmux session, with stub programs beside it: dialogs, runs that end
// well, fail or are missing, a directory that cannot be written, Alt-X. Skipped when tmux
// is missing.
#include "example_files.h"
#include "test_files.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace ziv::frontend {
namespace {

using test_support::example_text;
using test_support::file_names;
using test_support::read_file;
using test_support::TestDirectory;
using test_support::write_file;
namespace fs = std::filesystem;

// Makes one shell word of any text. Nothing is special between single quotes except the quote
// itself, which closes the word, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shell_quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Returns the standard output only; the exit status is dropped, and a command that cannot be
// started gives an empty string.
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

// The search goes on one character after each match, so overlapping matches count: "aa" is found
// twice in "aaa".
std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto p = text.find(part); p != std::string::npos; p = text.find(part, p + 1))
        ++n;
    return n;
}

// Drives a tmux server of its own. Each call runs a separate tmux client that finds the server by
// the socket name, so the object holds no connection, only that name and the last captured screen.
class TmuxSession {
  public:
    // The process id in the name keeps test programs that run at the same time on different
    // servers.
    TmuxSession() : socket_("zivmenu-test-" + std::to_string(getpid())) {}
    ~TmuxSession() { std::system((tmux() + " kill-server >/dev/null 2>&1").c_str()); }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // The session has no attached terminal, so its size is given here. True means that tmux made
    // the session, not that the command in it succeeded; callers wait for text on the screen to
    // learn that.
    bool start(const std::string& dir, const std::string& command) {
        return std::system((tmux() + " new-session -d -x 80 -y 25 -s e2e -c " + shell_quoted(dir) +
                            " " + shell_quoted(command) + " >/dev/null 2>&1")
                               .c_str()) == 0;
    }
    // The string is split by the shell and read by tmux, so "Tab -1000 Enter" is a key, typed text
    // and a key. Text with blanks needs shell_quoted.
    void keys(const std::string& keys) { command("send-keys -t e2e " + keys); }
    void command(const std::string& c) {
        std::system((tmux() + " " + c + " >/dev/null 2>&1").c_str());
    }
    std::string screen() { return output_of(tmux() + " capture-pane -p -t e2e 2>/dev/null"); }
    bool alive() {
        return std::system((tmux() + " has-session -t e2e >/dev/null 2>&1").c_str()) == 0;
    }
    // Polls until the condition holds on the screen; false after the timeout.
    bool wait_for(const std::function<bool(const std::string&)>& condition,
                  std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
        // The steady clock keeps the timeout right when the system time is changed.
        auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            // The screen is kept whether or not the condition holds, so that a failure message can
            // show what was there at the end.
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
    // A blank or half-drawn screen lacks the text as well, so the menu's own "Alt-X Exit" must be
    // back too.
    bool wait_for_absence(const std::string& text) {
        return wait_for([&](const std::string& s) {
            return s.find(text) == std::string::npos && s.find("Alt-X Exit") != std::string::npos;
        });
    }
    const std::string& last_screen() const { return last_; }

  private:
    // The empty configuration keeps the user's key bindings and options out of the test.
    std::string tmux() const { return "tmux -f /dev/null -L " + socket_; }
    std::string socket_;
    std::string last_;
};

constexpr auto everyone = fs::perms::all;
// This is 0755: everyone may read and run, only the owner may write.
constexpr auto read_and_run = fs::perms::all & ~(fs::perms::group_write | fs::perms::others_write);

// ZIVMENU copied into menu/ of a fresh directory, so that the only programs it finds are the
// stubs that a test puts into the directory itself.
class TmuxEndToEnd : public ::testing::Test {
  protected:
    // A skip here also keeps the test body from running. The default ZIV2 stub is written for
    // every test; others are added by the tests that need them.
    void SetUp() override {
        if (std::system("command -v tmux >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "tmux is not installed";
        // The unprivileged start runs under another user id, which must be able to create ZIV.PAR
        // in this directory.
        fs::permissions(dir.path(), everyone);
        fs::create_directory(menu_dir());
        fs::copy_file(ZIVMENU_PATH, menu_dir() + "/ZIVMENU");
        fs::permissions(menu_dir(), read_and_run);
        // The stub appends to stub_ran only after it has read a line, so that file has one line
        // for each run that was finished by Enter.
        stub("ZIV2", "echo 'stub ZIV2 waiting for Enter'\nread line\necho ran >> stub_ran");
    }
    std::string menu_dir() const { return (dir.path() / "menu").string(); }
    void stub(const std::string& name, const std::string& body) {
        write_file(dir.path() / name, "#!/bin/sh\n" + body + "\n");
        fs::permissions(dir.path() / name, read_and_run);
    }
    // How ZIVMENU is started: from the pane itself; as an unprivileged user when the test
    // runs as root, so that file permissions bind; or from an interactive shell, whose job
    // control can stop and continue it.
    enum class StartMode { direct, unprivileged, shell };
    // Starts ZIVMENU and closes the about dialog.
    void start(StartMode mode = StartMode::direct) {
        // Kept for quit, which has to end the shell as well in shell mode.
        mode_ = mode;
        std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY ";
        // Changing the ids needs root rights, so under any other user this mode starts the program
        // as direct does.
        if (mode == StartMode::unprivileged && ::geteuid() == 0)
            command += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        command += menu_dir() + "/ZIVMENU";
        if (mode == StartMode::shell) {
            // Without the user's startup files nothing replaces PS1, and the prompt can be used as
            // a sign that the shell is ready.
            ASSERT_TRUE(tmux.start(dir.path().string(),
                                   "env PS1='" + prompt + " ' bash --norc --noprofile -i"));
            ASSERT_TRUE(tmux.wait_for_text(prompt)) << tmux.last_screen();
            // With -l tmux types the command letter by letter instead of looking for key names.
            // Enter has to be sent on its own, or it would be typed as a word.
            tmux.keys("-l " + shell_quoted(command));
            tmux.keys("Enter");
        } else {
            ASSERT_TRUE(tmux.start(dir.path().string(), command));
        }
        ASSERT_TRUE(tmux.wait_for_text(" About ")) << tmux.last_screen();
        tmux.keys("Enter");
        ASSERT_TRUE(tmux.wait_for_absence(" About ")) << tmux.last_screen();
    }
    // The menu bar must stand at the very start of the screen and the stub's line must be gone, so
    // a menu drawn over old output does not count.
    bool menu_back() {
        return tmux.wait_for([](const std::string& s) {
            return s.find("stub ZIV2") == std::string::npos && s.find(" Object  Lenses") == 0 &&
                   s.find("F2 Ray-tracer") != std::string::npos;
        });
    }
    // F2 with the stub: its line shown once, on a cleared screen; Enter ends it.
    void run_stub() {
        tmux.keys("F2");
        ASSERT_TRUE(tmux.wait_for_text("stub ZIV2 waiting for Enter")) << tmux.last_screen();
        EXPECT_EQ(count_of(tmux.last_screen(), "stub ZIV2"), 1u) << tmux.last_screen();
        tmux.keys("Enter");
        ASSERT_TRUE(menu_back()) << tmux.last_screen();
    }
    void quit() {
        // When ZIVMENU was started directly, its end closes the pane and so the session. In shell
        // mode the prompt comes back first, and the shell must be left too.
        tmux.keys("M-x");
        if (mode_ == StartMode::shell) {
            ASSERT_TRUE(tmux.wait_for_text(prompt)) << tmux.last_screen();
            tmux.keys("exit Enter");
        }
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (tmux.alive() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(tmux.alive()) << tmux.screen();
    }
    // The screen a little later still shows the text and no menu.
    void still_shows(const std::string& text) {
        // A wait would succeed on its first look. The pause gives an unwanted redraw time to
        // happen before the single look at the screen.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const std::string s = tmux.screen();
        EXPECT_NE(s.find(text), std::string::npos) << s;
        EXPECT_EQ(s.find("Alt-X Exit"), std::string::npos) << s;
    }

    // Declared before tmux and so destroyed after it: the server is killed before the directory
    // under its programs is removed.
    TestDirectory dir{"zivmenu"};
    TmuxSession tmux;
    StartMode mode_ = StartMode::direct;
    const std::string prompt = "zivtest>"; // followed by a blank
};

TEST_F(TmuxEndToEnd, DialogThenTwoRunsInARowThenAltX) {
    // An assertion inside a helper returns only from the helper; this wrapper makes the test stop
    // as well.
    ASSERT_NO_FATAL_FAILURE(start(StartMode::shell));
    tmux.keys("M-o");
    ASSERT_TRUE(tmux.wait_for_text(" Object parameters ")) << tmux.last_screen();
    EXPECT_NE(tmux.last_screen().find("-102.3000"), std::string::npos);
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.wait_for_absence(" Object parameters ")) << tmux.last_screen();

    ASSERT_NO_FATAL_FAILURE(run_stub());
    // The dialog was accepted without a change, so the file must still equal the first example.
    EXPECT_EQ(read_file(dir.path() / "ZIV.PAR"), example_text("ZIV.PAR"));
    // The second run starts on a cleared screen. Ctrl+Z stops it with the front end; after
    // fg and a resize the child still has the terminal, in its own modes.
    tmux.keys("F2");
    ASSERT_TRUE(tmux.wait_for_text("stub ZIV2 waiting for Enter")) << tmux.last_screen();
    EXPECT_EQ(count_of(tmux.last_screen(), "stub ZIV2"), 1u) << tmux.last_screen();
    tmux.keys("C-z");
    ASSERT_TRUE(tmux.wait_for_text("Stopped")) << tmux.last_screen();
    tmux.keys("fg Enter");
    tmux.command("resize-window -t e2e -x 90 -y 30");
    still_shows("stub ZIV2 waiting for Enter");
    // The stub reads a whole line, so it finishes only if Enter still reaches it after the stop,
    // the fg and the resize.
    tmux.keys("Enter");
    ASSERT_TRUE(menu_back()) << tmux.last_screen();
    EXPECT_EQ(read_file(dir.path() / "stub_ran"), "ran\nran\n");
    quit();
}

TEST_F(TmuxEndToEnd, FailedAndMissingProgramsAreShownUntilEnter) {
    stub("ZIV1", "echo 'Error: no intersection with retina'\nexit 1");
    ASSERT_NO_FATAL_FAILURE(start());
    tmux.keys("F1");
    ASSERT_TRUE(tmux.wait_for_text("Press Enter to return to the menu")) << tmux.last_screen();
    // The line ends in the searched text show that the three lines follow each other directly.
    EXPECT_NE(tmux.last_screen().find("Error: no intersection with retina\n"
                                      "ZIV1 ended with exit code 1\n"
                                      "Press Enter to return to the menu"),
              std::string::npos)
        << tmux.last_screen();
    still_shows("ZIV1 ended with exit code 1");
    tmux.keys("Enter");
    ASSERT_TRUE(menu_back()) << tmux.last_screen();

    tmux.keys("F3");
    ASSERT_TRUE(tmux.wait_for_text("Press Enter to return to the menu")) << tmux.last_screen();
    // A process sees its working directory with symbolic links resolved, so the expected path is
    // resolved in the same way.
    const std::string cwd = fs::canonical(dir.path()).string();
    std::string joined = tmux.last_screen(); // the line may wrap
    std::erase(joined, '\n');
    EXPECT_NE(joined.find("ZIV3 was found neither in " + cwd + " nor in " + cwd + "/menu"),
              std::string::npos)
        << tmux.last_screen();
    tmux.keys("Enter");
    ASSERT_TRUE(menu_back()) << tmux.last_screen();
    quit();
}

TEST_F(TmuxEndToEnd, UnwritableDirectoryKeepsTheOldFileAndTheModel) {
    ASSERT_NO_FATAL_FAILURE(start(StartMode::unprivileged));
    // This run creates the old ZIV.PAR and stub_ran while the directory still allows it.
    ASSERT_NO_FATAL_FAILURE(run_stub());
    fs::permissions(dir.path(), read_and_run);
    // Object plane centre -1000: its field of 10 cells shows it whole, sign included.
    tmux.keys("M-o");
    ASSERT_TRUE(tmux.wait_for_text(" Object parameters ")) << tmux.last_screen();
    // Two Tabs lead from the first field to the third, which is also the third number of the line
    // checked at the end.
    tmux.keys("Tab Tab -1000 Enter");
    ASSERT_TRUE(tmux.wait_for_absence(" Object parameters ")) << tmux.last_screen();

    tmux.keys("F2");
    ASSERT_TRUE(tmux.wait_for_text("ZIV.PAR cannot be written: Permission denied"))
        << tmux.last_screen();
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.wait_for_absence("cannot be written")) << tmux.last_screen();
    EXPECT_EQ(read_file(dir.path() / "ZIV.PAR"), example_text("ZIV.PAR"));
    // The full list of names shows that the failed write left no temporary file.
    EXPECT_EQ(file_names(dir.path()),
              (std::set<std::string>{"ZIV.PAR", "ZIV2", "menu", "stub_ran"}));

    tmux.keys("M-o");
    ASSERT_TRUE(tmux.wait_for_text(" Object parameters ")) << tmux.last_screen();
    // The blanks on both sides show that neither the sign nor a digit is cut off.
    EXPECT_NE(tmux.last_screen().find(" -1000.0000 "), std::string::npos) << tmux.last_screen();
    tmux.keys("Escape");
    ASSERT_TRUE(tmux.wait_for_absence(" Object parameters ")) << tmux.last_screen();

    fs::permissions(dir.path(), everyone);
    ASSERT_NO_FATAL_FAILURE(run_stub());
    // The value is not entered again after the failure, so -1000 in the file can only come from
    // the model. The text is four fields of 15 columns.
    EXPECT_NE(read_file(dir.path() / "ZIV.PAR")
                  .find("      -102.3000        50.0000     "
                        "-1000.0000         0.0000\r\n"),
              std::string::npos);
    quit();
}

} // namespace
} // namespace ziv::frontend
