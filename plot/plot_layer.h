// The plot layer: every drawing call goes to the graphics screen and, while plotting is on,
// as HP-GL records into ZIV.PLT. World coordinates are single precision.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace ziv {

struct PlotPoint {
    float x = 0.0f, y = 0.0f;
};

void graphics_open(int plot_mode, const std::string& file_stem, int stem_length);
void graphics_close();
void set_view_area(float left, float top, float right, float bottom);
void set_world_window(float x_min, float y_min, float x_max, float y_max);
void set_pen_color(int color_index);
void draw_polyline(std::span<const PlotPoint> xy_points, int point_count,
                   std::string_view line_style);
void draw_rectangle(float x_min, float y_min, float x_max, float y_max,
                    std::string_view line_style);
void draw_point(float x, float y);
void draw_label(std::string_view text, int text_length, float x, float y);
void clear_view();
std::string format_fixed(float value, int integer_digits, int fraction_digits, int& text_length);
void draw_ticks(float first_x, float x_spacing, float first_y, float y_spacing);
void draw_log_ticks();

} // namespace ziv
