// Drawing costs of the plot layer: dots, polylines and labels on a 1024 x 768 framebuffer
// while the plot file is written, and the picture written as PNG.
#include "plot/plot_layer.h"
#include "plot/screen.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

using namespace ziv;

// Runs in a directory of its own with the layer open and plotting.
class OpenLayer {
  public:
    // The order matters: the directory is changed before the layer opens, so that files with
    // relative names land in it, and the test screen is chosen before graphics_open.
    OpenLayer() {
        old_ = std::filesystem::current_path();
        // The process id keeps benchmarks running at the same time out of each other's directory.
        dir_ = std::filesystem::temp_directory_path() /
               ("ziv_plot_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
        screen::use_test_screen({1024, 768, false, false});
        screen::set_program_directory(ZIV_PROGRAM_DIR);
        reset_plot_layer();
        std::FILE* saved = stdout;
        // Swapping the C stream, which glibc permits, silences graphics_open alone; it is put back
        // right after so that the benchmark report still appears.
        stdout = std::fopen("/dev/null", "w"); // the announcement lines
        graphics_open(1, "ziv", 6);
        std::fclose(stdout);
        stdout = saved;
        // The same view area as the image panel of the analysis picture, and pen 10 below is the
        // colour of its dots.
        set_view_area(0.5f, 0.0f, 1.0f, 0.6866097f);
        set_pen_color(15);
        set_world_window(-1.0f, -1.0f, 1.0f, 1.0f);
        set_pen_color(10);
    }
    ~OpenLayer() {
        // Closes the layer while its directory still exists, then leaves the directory before
        // deleting it.
        graphics_close();
        reset_plot_layer();
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }

  private:
    std::filesystem::path old_, dir_;
};

void BM_DrawPoint(benchmark::State& state) {
    OpenLayer layer;
    int i = 0;
    for (auto _ : state) {
        // Distinct positions, so that every dot is written.
        const float x = -0.99f + 0.001f * static_cast<float>(i % 1900);
        // 1900 dots fill a row from -0.99 to 0.909, then y moves up by 0.1. With 19 rows the
        // pattern starts over after 36100 dots.
        const float y = -0.99f + 0.1f * static_cast<float>((i / 1900) % 19);
        draw_point(x, y);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawPoint);

void BM_DrawPolyline(benchmark::State& state) {
    OpenLayer layer;
    std::vector<PlotPoint> points(static_cast<std::size_t>(state.range(0)));
    for (std::size_t k = 0; k < points.size(); ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(points.size());
        // A zigzag that grows to the right, odd points above and even ones below the axis. Two
        // points give (-0.9, 0) and (0, 0.4). It is built before the timed loop, so its cost is
        // not measured.
        points[k] = {-0.9f + 1.8f * t, 0.8f * static_cast<float>((k % 2) ? 1 : -1) * t};
    }
    for (auto _ : state)
        draw_polyline(points, static_cast<int>(points.size()), "----");
    // Counts points rather than polylines, which makes the rates for 2 and 100 points comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawPolyline)->Arg(2)->Arg(100);

void BM_DrawLabel(benchmark::State& state) {
    OpenLayer layer;
    // The text has exactly the 24 characters passed as its length.
    for (auto _ : state)
        draw_label("Chi^2 =  1.2345   10 deg", 24, -0.8f, 0.5f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawLabel);

void BM_WritePng(benchmark::State& state) {
    OpenLayer layer;
    // Nothing is drawn beforehand, so this times the picture as the constructor leaves it; each
    // round writes to the same file name.
    for (auto _ : state)
        benchmark::DoNotOptimize(screen::write_png("bench.png"));
}
BENCHMARK(BM_WritePng)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
