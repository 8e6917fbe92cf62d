// Times ZIV2's whole pass on the fresh-start model (185 object points) at 20 and at 9999 rays
// per object point, without a display and without waiting: wall time and peak memory of each
// run. Usage: ziv2_pass_bench [runs]   (exit code 1 when a target is missed)
#include "program_timing.h"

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

std::string fresh_start_model(int rays) {
    return with_options(read_file(std::string(ZIV_EXAMPLES) + "/ZIV.PAR"),
                        "0 0 " + std::to_string(rays));
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const RunDirectory run_directory("ziv2-bench");
    const fs::path& dir = run_directory.path();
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
            const TimedRun s = run_timed(ZIV2_PROGRAM, dir);
            if (s.exit_code != 0) {
                std::fprintf(stderr, "ZIV2 ended with exit code %d\n", s.exit_code);
                return 1;
            }
            times.push_back(s.seconds);
            peak = std::max(peak, s.peak_kib);
        }
        const Timing t = timing_of(times);
        std::printf("%-8d %6d %12.1f %12.1f %12.1f\n", c.rays, runs, t.median * 1e3, t.min * 1e3,
                    peak / 1024.0);
        met = met && t.median < c.target_seconds && (c.rays < 9999 || peak < memory_target_kib);
    }
    std::printf(met ? "targets met\n" : "target missed\n");
    return met ? 0 : 1;
}
