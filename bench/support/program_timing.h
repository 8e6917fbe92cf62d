// Timed runs of a program as the front end starts it: in a directory of its own, without a
// display, standard input at its end.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace ziv::bench_support {

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The parameter text with the values of its options (the line after the first) replaced; the
// line keeps its end.
inline std::string with_options(std::string text, const std::string& options) {
    const std::size_t start = text.find('\n') + 1;
    std::size_t end = text.find('\n', start);
    if (end > start && text[end - 1] == '\r')
        --end;
    text.replace(start, end - start, options);
    return text;
}

struct TimedRun {
    double seconds = 0.0; // wall time
    long peak_kib = 0;    // largest resident set
    int exit_code = -1;
};

// One run of program in dir: output to dir/stdout.txt, error output discarded.
inline TimedRun run_timed(const std::string& program, const std::filesystem::path& dir) {
    std::vector<std::string> env_text;
    for (char** e = environ; *e; ++e) {
        const std::string v(*e);
        if (v.rfind("DISPLAY=", 0) != 0 && v.rfind("WAYLAND_DISPLAY=", 0) != 0)
            env_text.push_back(v);
    }
    std::vector<char*> env;
    for (std::string& v : env_text)
        env.push_back(v.data());
    env.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (dir / "stdout.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    std::string name = program;
    char* argv[] = {name.data(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    TimedRun run;
    if (posix_spawn(&pid, name.c_str(), &actions, nullptr, argv, env.data()) == 0) {
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        run.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.peak_kib = usage.ru_maxrss;
        run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::filesystem::current_path(old);
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

struct Timing {
    double median = 0.0, min = 0.0; // s
};

inline Timing timing_of(std::vector<double> seconds) {
    if (seconds.empty())
        return {};
    std::sort(seconds.begin(), seconds.end());
    return {seconds[seconds.size() / 2], seconds.front()};
}

// A fresh directory for the runs, <temp>/<prefix>-<process id>, removed at the end.
class RunDirectory {
  public:
    explicit RunDirectory(const std::string& prefix)
        : path_(std::filesystem::temp_directory_path() /
                (prefix + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~RunDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    RunDirectory(const RunDirectory&) = delete;
    RunDirectory& operator=(const RunDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

} // namespace ziv::bench_support
