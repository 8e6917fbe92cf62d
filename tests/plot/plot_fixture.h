// A plot layer on a 640 x 480 test screen, run in a directory of its own.
#pragma once

#include "plot_layer.h"
#include "screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace ziv::testing {

inline std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The records of a plot file; every one must end in CR LF.
inline std::vector<std::string> records_of(const std::string& bytes) {
    std::vector<std::string> records;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "record without CR LF at the end of the file: " << bytes.substr(start);
            break;
        }
        records.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return records;
}

inline const std::vector<std::string>& first_records() {
    static const std::vector<std::string> r = {"\x1b(;IN;SC;PU;VS35;PU;SP1",
                                               "PA    0,   0;PD",
                                               "PA10603,   0",
                                               "PA10603,7721",
                                               "PA    0,7721",
                                               "PA    0,   0",
                                               "LT;PU"};
    return r;
}

class PlotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        old_dir_ = std::filesystem::current_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("ziv_plot_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
        screen::use_test_screen({640, 480, false, false});
        screen::set_program_directory(ZIV_PROGRAM_DIR);
        reset_plot_layer();
    }
    void TearDown() override {
        reset_plot_layer();
        screen::use_real_screen();
        std::filesystem::current_path(old_dir_);
        std::filesystem::remove_all(dir_);
    }

    // Opens the layer as the programs do; the console lines are returned.
    std::string open_plot(int plot_mode = 1) {
        ::testing::internal::CaptureStdout();
        graphics_open(plot_mode, "ziv", 6);
        return ::testing::internal::GetCapturedStdout();
    }
    std::vector<std::string> close_and_read() {
        graphics_close();
        return records_of(read_bytes("ZIV.PLT"));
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
    static int count_colour(int colour, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                n += screen::pixel(x, y) == colour;
        return n;
    }

    std::filesystem::path old_dir_, dir_;
};

using Records = std::vector<std::string>;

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
