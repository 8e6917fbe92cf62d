/*
 * Resolves a program file name to an executable path, runs it as a child process on the same
 * terminal, and words the result for the user. launch chains search and run: an empty path from
 * the search comes back from run_program as not_found, so the caller handles one outcome type.
 * failure_text turns that outcome into a line, and wait_after_failure shows such a line and
 * blocks. The run and the wait each hold a guard that changes the signal handling of the whole
 * process until the scope ends.
 */
#include "frontend/launcher.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace ziv::frontend {

namespace {

// The regular-file test keeps out directories, for which X_OK means search permission and would
// succeed.
bool executable_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

std::string program_stem(const std::string& name) {
    const std::string ext = ".EXE";
    // The strict size test leaves a bare ".EXE" whole instead of giving an empty stem. Case
    // counts: "ZIV2.EXE" becomes "ZIV2", "ziv2.exe" stays.
    if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
        return name.substr(0, name.size() - ext.size());
    return name;
}

std::string current_directory() {
    std::vector<char> buf(4096);
    return ::getcwd(buf.data(), buf.size()) ? std::string(buf.data()) : std::string(".");
}

// While the child has the terminal, and while the front end waits for Enter after it, the
// interrupt and quit keys do not end the front end.
class InterruptsIgnored {
  public:
    InterruptsIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGINT, &ignore, &old_int_);
        ::sigaction(SIGQUIT, &ignore, &old_quit_);
    }
    ~InterruptsIgnored() { restore(); }
    InterruptsIgnored(const InterruptsIgnored&) = delete;
    InterruptsIgnored& operator=(const InterruptsIgnored&) = delete;
    // Also in the child before exec: a caught signal turns to its default there.
    void restore() const {
        ::sigaction(SIGINT, &old_int_, nullptr);
        ::sigaction(SIGQUIT, &old_quit_, nullptr);
    }

  private:
    // The handling found at construction, so that restore() brings back what was set before rather
    // than the system default.
    struct sigaction old_int_ {
    }, old_quit_{};
};

} // namespace

std::string own_directory() {
    std::vector<char> buf(4096);
    // readlink writes no terminating zero, so the string is built from the returned length.
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0)
        return {};
    std::string path(buf.data(), static_cast<std::size_t>(n));
    std::string::size_type slash = path.rfind('/');
    // A slash at index 0 is kept: "/ZIVMENU" gives "/", "/opt/ziv/ZIVMENU" gives "/opt/ziv".
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

std::string find_program(const std::string& program_file_name, const std::string& own_dir) {
    const std::string stem = program_stem(program_file_name);
    // Refusing a slash keeps the search inside the two directories.
    if (stem.empty() || stem.find('/') != std::string::npos)
        return {};
    if (executable_file("./" + stem))
        return "./" + stem;
    if (!own_dir.empty()) {
        std::string there = own_dir + (own_dir.back() == '/' ? "" : "/") + stem;
        if (executable_file(there))
            return there;
    }
    return {};
}

std::string find_program(const std::string& program_file_name) {
    return find_program(program_file_name, own_directory());
}

ProgramOutcome run_program(const std::string& path) {
    using Kind = ProgramOutcome::Kind;
    if (path.empty())
        return {Kind::not_found, 0};
    // A failed exec sends its error number through the pipe; a successful one closes it.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return {Kind::not_started, errno};
    // Set before the fork, so that an interrupt key cannot end the front end once the child
    // exists.
    InterruptsIgnored guard;
    pid_t pid = ::fork();
    if (pid == 0) {
        // Ignored signals stay ignored across exec; without this the program could not be
        // interrupted from the keyboard.
        guard.restore();
        ::close(report[0]);
        std::string name = path.substr(path.rfind('/') + 1);
        char* const argv[] = {name.data(), nullptr};
        ::execv(path.c_str(), argv);
        // Saved at once, since later calls may change errno. The child then leaves by _exit, which
        // neither flushes the stdio buffers copied from the parent nor runs its exit handlers.
        int e = errno;
        [[maybe_unused]] ssize_t n = ::write(report[1], &e, sizeof e);
        ::_exit(127);
    }
    // Saved before close can overwrite it. The parent must close its own write end, or the read
    // below would never see the end of the pipe.
    const int fork_error = errno;
    ::close(report[1]);
    if (pid < 0) {
        ::close(report[0]);
        return {Kind::not_started, fork_error};
    }
    int exec_error = 0;
    ssize_t n;
    // Blocks until the exec is decided: 0 bytes mean it succeeded, a whole int means it failed.
    while ((n = ::read(report[0], &exec_error, sizeof exec_error)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    int status = 0;
    // Also runs after a failed exec, so that the child does not remain as a zombie.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Tested before the status, because a child whose exec failed exits with 127 and would pass
    // for a program that returned 127.
    if (n == static_cast<ssize_t>(sizeof exec_error))
        return {Kind::not_started, exec_error};
    if (WIFSIGNALED(status))
        return {Kind::signalled, WTERMSIG(status)};
    return {Kind::exited, WIFEXITED(status) ? WEXITSTATUS(status) : 0};
}

ProgramOutcome launch(const std::string& program_file_name) {
    return run_program(find_program(program_file_name));
}

std::string failure_text(const std::string& program_file_name, const ProgramOutcome& outcome,
                         const std::string& cwd, const std::string& own_dir) {
    using Kind = ProgramOutcome::Kind;
    const std::string name = program_stem(program_file_name);
    switch (outcome.what) {
    case Kind::not_found:
        if (own_dir.empty() || own_dir == cwd)
            return name + " was not found in " + cwd;
        return name + " was found neither in " + cwd + " nor in " + own_dir;
    case Kind::not_started:
        return name + " cannot be started: " + std::strerror(outcome.value);
    case Kind::signalled: {
        const char* what = ::strsignal(outcome.value);
        return name + " ended by signal " + std::to_string(outcome.value) +
               (what ? std::string(" (") + what + ")" : std::string());
    }
    case Kind::exited:
        break;
    }
    return outcome.value == 0 ? std::string()
                              : name + " ended with exit code " + std::to_string(outcome.value);
}

std::string failure_text(const std::string& program_file_name, const ProgramOutcome& outcome) {
    return failure_text(program_file_name, outcome, current_directory(), own_directory());
}

void wait_after_failure(const std::string& text) {
    InterruptsIgnored guard;
    // The prompt ends without a newline, so it needs the flush to appear before the read.
    std::fputs((text + "\nPress Enter to return to the menu").c_str(), stdout);
    std::fflush(stdout);
    char c = 0;
    for (;;) {
        ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        // End of input or a read error also ends the wait; otherwise the loop would spin forever.
        if (n <= 0 || c == '\n' || c == '\r')
            break;
    }
}

} // namespace ziv::frontend
