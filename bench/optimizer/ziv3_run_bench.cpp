// Times the whole ZIV3 (first picture, fit, second picture; no display, no waiting) on the
// fresh-start model for the accommodation and the retina position at 20 and at 100 rays per
// object point, and counts the fit's residual evaluations and progress calls.
// Usage: ziv3_run_bench [runs]   (exit code 1 when the 100-ray target of 0.5 s is missed)
#include "parameter_file.h"
#include "parameter_fit.h"
#include "screen.h"

#include <fcntl.h>
#include <spawn.h>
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

// One run of the program in dir, standard input closed, without a display: wall time in s.
double run_program(const fs::path& dir, int& exit_code) {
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
    char program[] = ZIV3_PROGRAM;
    char* argv[] = {program, nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    double seconds = 0.0;
    exit_code = -1;
    if (posix_spawn(&pid, program, &actions, nullptr, argv, env.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::current_path(old);
    posix_spawn_file_actions_destroy(&actions);
    return seconds;
}

std::string fresh_start_model(int target, int rays) {
    std::ifstream in(std::string(ZIV_EXAMPLES) + "/ZIV.PAR", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    const std::size_t start = text.find('\n') + 1;
    std::size_t end = text.find('\n', start);
    if (end > start && text[end - 1] == '\r')
        --end;
    text.replace(start, end - start, "0 " + std::to_string(target) + " " + std::to_string(rays));
    return text;
}

// The same flow in this process, for the fit's counts; its console output is discarded.
ziv::FitSummary run_in_process(const fs::path& dir) {
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    std::fflush(stdout);
    const int saved_out = dup(1), saved_in = dup(0);
    const int null_out = open("/dev/null", O_WRONLY), null_in = open("/dev/null", O_RDONLY);
    dup2(null_out, 1);
    dup2(null_in, 0);
    ziv::screen::use_test_screen({});
    ziv::screen::set_program_directory(ZIV_PROGRAM_DIR);
    ziv::Model model;
    model.element_names.file_stem = "ziv" + std::string(17, ' ');
    ziv::read_parameter_file(model, ziv::ObjectFigure::grid(8));
    ziv::Sampling sampling;
    const ziv::FitSummary summary = ziv::run_optimizer_passes(model, sampling);
    std::fflush(stdout);
    dup2(saved_out, 1);
    dup2(saved_in, 0);
    close(saved_out);
    close(saved_in);
    close(null_out);
    close(null_in);
    fs::current_path(old);
    return summary;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const fs::path dir = fs::temp_directory_path() / ("ziv3-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    bool met = true;
    std::printf("%-8s %5s %5s %12s %10s %12s %10s %5s\n", "target", "rays", "runs", "median [ms]",
                "min [ms]", "residuals", "progress", "info");
    for (const int target : {0, 7}) {
        for (const int rays : {20, 100}) {
            std::ofstream(dir / "ZIV.PAR", std::ios::binary) << fresh_start_model(target, rays);
            std::vector<double> times;
            for (int k = 0; k < runs; ++k) {
                int exit_code = 0;
                times.push_back(run_program(dir, exit_code));
                if (exit_code != 0) {
                    std::fprintf(stderr, "ZIV3 ended with exit code %d\n", exit_code);
                    return 1;
                }
            }
            std::sort(times.begin(), times.end());
            const double median = times[times.size() / 2];
            const ziv::FitSummary fit = run_in_process(dir);
            std::printf("%-8d %5d %5d %12.1f %10.1f %12d %10d %5d\n", target, rays, runs,
                        median * 1e3, times.front() * 1e3, fit.residual_evaluations,
                        fit.progress_reports, fit.fit_info);
            if (rays == 100 && median >= 0.5)
                met = false;
        }
    }
    fs::remove_all(dir);
    std::printf(met ? "targets met\n" : "target missed\n");
    return met ? 0 : 1;
}
