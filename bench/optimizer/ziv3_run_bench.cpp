// Times the whole ZIV3 (first picture, fit, second picture; no display, no waiting) on the
// fresh-start model for the accommodation and the retina position at 20 and at 100 rays per
// object point, and counts the fit's residual evaluations and progress calls.
// Usage: ziv3_run_bench [runs]   (exit code 1 when the 100-ray target of 0.5 s is missed)
#include "optics/parameter_reader.h"
#include "plot/screen.h"
#include "program_timing.h"
#include "programs/optimizer/parameter_fit.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace ziv::bench_support;

namespace {

std::string fresh_start_model(int target, int rays) {
    return with_options(read_file(std::string(ZIV_EXAMPLES) + "/ZIV.PAR"),
                        "0 " + std::to_string(target) + " " + std::to_string(rays));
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
    const RunDirectory run_directory("ziv3-bench");
    const fs::path& dir = run_directory.path();
    bool met = true;
    std::printf("%-8s %5s %5s %12s %10s %12s %10s %5s\n", "target", "rays", "runs", "median [ms]",
                "min [ms]", "residuals", "progress", "info");
    for (const int target : {0, 7}) {
        for (const int rays : {20, 100}) {
            std::ofstream(dir / "ZIV.PAR", std::ios::binary) << fresh_start_model(target, rays);
            std::vector<double> times;
            for (int k = 0; k < runs; ++k) {
                const TimedRun run = run_timed(ZIV3_PROGRAM, dir);
                if (run.exit_code != 0) {
                    std::fprintf(stderr, "ZIV3 ended with exit code %d\n", run.exit_code);
                    return 1;
                }
                times.push_back(run.seconds);
            }
            const Timing t = timing_of(times);
            const ziv::FitSummary fit = run_in_process(dir);
            std::printf("%-8d %5d %5d %12.1f %10.1f %12d %10d %5d\n", target, rays, runs,
                        t.median * 1e3, t.min * 1e3, fit.residual_evaluations, fit.progress_reports,
                        fit.fit_info);
            if (rays == 100 && t.median >= 0.5)
                met = false;
        }
    }
    std::printf(met ? "targets met\n" : "target missed\n");
    return met ? 0 : 1;
}
