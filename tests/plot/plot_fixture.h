// A plot layer on a 640 x 480 test screen, run in a directory of its own.
#pragma once

#include "plot/plot_layer.h"
#include "plot/screen.h"
#include "plot_records.h"
#include "screen_pixels.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ziv::testing {

using test_support::count_pixels;
using test_support::opening_records;
using test_support::read_file;
using test_support::records_of;
using Records = test_support::Records;

class PlotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        screen::use_test_screen({640, 480, false, false});
        screen::set_program_directory(ZIV_PROGRAM_DIR);
        reset_plot_layer();
    }
    void TearDown() override {
        reset_plot_layer();
        screen::use_real_screen();
    }

    // Opens the layer as the programs do; the console lines are returned.
    std::string open_plot(int plot_mode = 1) {
        ::testing::internal::CaptureStdout();
        graphics_open(plot_mode, "ziv", 6);
        return ::testing::internal::GetCapturedStdout();
    }
    std::vector<std::string> close_and_read() {
        graphics_close();
        return records_of(read_file("ZIV.PLT"));
    }
    // The records after the seven that begin every plot, without the end record.
    std::vector<std::string> drawn_records() {
        std::vector<std::string> r = close_and_read();
        EXPECT_GE(r.size(), 8u);
        if (r.size() < 8)
            return {};
        EXPECT_EQ(r.back(), "PA0,0;SP");
        return {r.begin() + 7, r.end() - 1};
    }
    test_support::WorkingDirectory directory_{"ziv_plot"};
    const std::filesystem::path& dir_ = directory_.path();
};

// Frames, a cross, dots, dashed lines and labels in three view areas.
inline void draw_small_picture() {
    set_view_area(0.0f, 0.0f, 0.5f, 0.6866097f);
    set_pen_color(15);
    set_world_window(-1.0f, -1.0f, 1.0f, 1.0f);
    set_pen_color(12);
    const PlotPoint cross[5] = {
        {-0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.5f}, {0.0f, -0.5f}};
    draw_polyline(cross, 5, "----");
    set_view_area(0.5f, 0.0f, 1.0f, 0.6866097f);
    set_pen_color(15);
    set_world_window(0.0f, 0.0f, 10.0f, 10.0f);
    set_pen_color(10);
    for (int i = 1; i < 10; ++i)
        draw_point(i * 1.0f, 5.0f + 0.4f * i - 2.0f);
    set_pen_color(14);
    const PlotPoint dashed[2] = {{1.0f, 1.0f}, {9.0f, 9.0f}};
    draw_polyline(dashed, 2, "- - ");
    set_view_area(0.0f, 0.6866097f, 1.0f, 1.0f);
    set_pen_color(13);
    set_world_window(0.0f, 0.0f, 1.0f, 1.0f);
    draw_label("Chi^2 = 1.25 10 deg", 19, 0.05f, 0.5f);
    set_pen_color(11);
    draw_label("1 mm  ", 6, 0.05f, 0.2f);
}

} // namespace ziv::testing
