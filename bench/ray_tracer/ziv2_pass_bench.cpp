// Times ZIV2's whole pass on the fresh-start model (185 object points) at 20 and at 9999 rays
// per object point, without a display and without waiting: wall time and peak memory of each
// run. Usage: ziv2_pass_bench [runs]   (exit code 1 when a target is missed)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;
namespace fs = std::filesystem;

namespace {

struct Sample {
    double seconds = 0.0;
    long peak_kib = 0;
    int exit_code = -1;
};

Sample run_once(const fs::path& dir) {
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
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    char program[] = ZIV2_PROGRAM;
    char* argv[] = {program, nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    Sample s;
    if (posix_spawn(&pid, program, &actions, nullptr, argv, env.data()) == 0) {
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        s.peak_kib = usage.ru_maxrss;
        s.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::current_path(old);
    posix_spawn_file_actions_destroy(&actions);
    return s;
}

std::string fresh_start_model(int rays) {
    std::ifstream in(std::string(ZIV_EXAMPLES) + "/ZIV.PAR", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    const std::size_t start = text.find('\n') + 1;
    text.replace(start, text.find('\n', start) - start, "0 0 " + std::to_string(rays));
    return text;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const fs::path dir = fs::temp_directory_path() / ("ziv2-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    bool met = true;
    const struct {
        int rays;
        double target_seconds;
    } cases[] = {{20, 0.050}, {9999, 1.5}};
    constexpr long memory_target_kib = 64 * 1024;
    std::printf("%-8s %6s %12s %12s %12s\n", "rays", "runs", "median [ms]", "min [ms]",
                "peak [MiB]");
    for (const auto& c : cases) {
        std::ofstream(dir / "ZIV.PAR", std::ios::binary) << fresh_start_model(c.rays);
        std::vector<double> times;
        long peak = 0;
        for (int k = 0; k < runs; ++k) {
            const Sample s = run_once(dir);
            if (s.exit_code != 0) {
                std::fprintf(stderr, "ZIV2 ended with exit code %d\n", s.exit_code);
                return 1;
            }
            times.push_back(s.seconds);
            peak = std::max(peak, s.peak_kib);
        }
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        std::printf("%-8d %6d %12.1f %12.1f %12.1f\n", c.rays, runs, median * 1e3,
                    times.front() * 1e3, peak / 1024.0);
        met = met && median < c.target_seconds && (c.rays < 9999 || peak < memory_target_kib);
    }
    fs::remove_all(dir);
    std::printf(met ? "targets met\n" : "target missed\n");
    return met ? 0 : 1;
}
