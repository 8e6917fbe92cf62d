// The plot layer: each call draws on the screen and, while plotting, writes HP-GL records.
#include "plot_layer.h"

#include "screen.h"
#include "services/console.h"
#include "services/text_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace ziv {
namespace {

struct IntBox {
    std::int32_t x0, y0, x1, y1;
};

struct PlotState {
    IntBox screen_area{0, 0, 0, 0};
    IntBox paper_box{0, 0, 10603, 7721};
    IntBox plotter_viewport{0, 0, 0, 0};                       // left, bottom, right, top
    std::array<float, 4> world_window{0.0f, 0.0f, 0.0f, 0.0f}; // x_min, y_min, x_max, y_max
    std::int32_t plot_flag = 0;
    float margin_fraction = 0.0f;
    std::int32_t label_lift = 7;
};

constexpr std::array<int, 16> pen_table = {1, 4, 3, 7, 2, 5, 8, 1, 1, 4, 3, 7, 2, 5, 6, 1};
constexpr int label_capacity = 130;
constexpr double layout_rows = 480.0;
constexpr int file_name_capacity = 12;
constexpr int stem_capacity = 8;
// More tick marks than any window can show: a bound for windows that never end (NaN edges).
constexpr int max_ticks = 100000;

struct LineStyle {
    std::uint16_t mask;
    int line_type; // 0: solid, no line type record
    double pattern_length;
};

LineStyle line_style_of(std::string_view style) {
    if (style == "- - ")
        return {0xFF00, 2, 2.0};
    if (style == "-.-.")
        return {0xF08F, 4, 2.0};
    if (style == "....")
        return {0x8888, 1, 0.5};
    return {0xFFFF, 0, 0.0};
}

struct Position {
    std::int32_t x = 0, y = 0;
    bool operator==(const Position&) const = default;
};

struct Layer {
    PlotState state;
    std::string plot_file_name = std::string(file_name_capacity, ' ');
    std::string label_buffer = std::string(label_capacity, ' ');
    std::array<Position, 4> dot_cache{}; // oldest first
    std::unique_ptr<TextOutput> plot_file = std::make_unique<TextOutput>();
};

Layer& layer() {
    static Layer l;
    return l;
}

// Truncation towards zero of a value already brought into the range of int.
std::int32_t trunc_to_int(double v) {
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<double>(INT32_MAX))
        return INT32_MAX;
    if (v <= static_cast<double>(INT32_MIN))
        return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

// A double stored as single precision without leaving its range.
float to_single(double v) {
    constexpr double largest = 3.4028234663852886e38;
    if (v > largest)
        return INFINITY;
    if (v < -largest)
        return -INFINITY;
    return static_cast<float>(v);
}

bool plotting() {
    return layer().state.plot_flag == 1;
}

void write(std::string_view record) {
    write_record(*layer().plot_file, record);
}

// An integer right-justified in `width` columns (wider when it needs more), as "%*d" gives it.
void append_right_justified(std::string& out, std::int32_t value, int width) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const int length = static_cast<int>(end - digits);
    if (length < width)
        out.append(static_cast<std::size_t>(width - length), ' ');
    out.append(digits, end);
}

// "x,y" with x in 5 and y in 4 columns; dots are written by the million, so no printf.
std::string xy_text(std::int32_t x, std::int32_t y) {
    std::string text;
    text.reserve(16);
    append_right_justified(text, x, 5);
    text += ',';
    append_right_justified(text, y, 4);
    return text;
}

// The plotter position of a world point, before truncation: NaN when it has none.
void map_to_plotter(double x, double y, double& px, double& py) {
    const PlotState& s = layer().state;
    const double x_min = s.world_window[0], y_min = s.world_window[1];
    const double w = static_cast<double>(s.world_window[2]) - x_min;
    const double h = static_cast<double>(s.world_window[3]) - y_min;
    const IntBox& v = s.plotter_viewport;
    // A window without width or height puts every point on the viewport's left or lower edge.
    const double fx = w != 0.0 ? (x - x_min) / w : (std::isnan(x) ? x : 0.0);
    const double fy = h != 0.0 ? (y - y_min) / h : (std::isnan(y) ? y : 0.0);
    px = fx * (static_cast<double>(v.x1) - v.x0) + v.x0;
    py = fy * (static_cast<double>(v.y1) - v.y0) + v.y0;
}

bool strictly_inside(float x, float y) {
    const auto& w = layer().state.world_window;
    return w[0] < x && x < w[2] && w[1] < y && y < w[3];
}

// The clamped plotter position of a polyline point; false when it has none (NaN).
bool clamped_position(const PlotPoint& p, Position& out) {
    double px, py;
    map_to_plotter(p.x, p.y, px, py);
    if (std::isnan(px) || std::isnan(py))
        return false;
    const IntBox& v = layer().state.plotter_viewport;
    // left, bottom, right, top
    if (px < v.x0)
        px = v.x0;
    if (px > v.x1)
        px = v.x1;
    if (py < v.y0)
        py = v.y0;
    if (py > v.y1)
        py = v.y1;
    out = {trunc_to_int(px), trunc_to_int(py)};
    return true;
}

void register_close_hook() {
    set_close_hook([] { graphics_close(); });
}

} // namespace

void graphics_open(int plot_mode, const std::string& file_stem, int stem_length) {
    Layer& l = layer();
    PlotState& s = l.state;
    register_close_hook();
    s.plot_flag = plot_mode;
    std::string file_name;
    if (s.plot_flag == 1) {
        const int n = std::clamp(stem_length, 0, stem_capacity);
        l.plot_file_name.assign(file_name_capacity, ' ');
        for (int i = 0; i < n && i < stem_capacity && i < static_cast<int>(file_stem.size()); ++i)
            l.plot_file_name[i] = file_stem[i];
        l.plot_file_name.replace(n, 4, ".plt");
        const std::string built = l.plot_file_name.substr(0, n + 4);
        write_console_line();
        write_console_line({std::string("Writing HPGL-output on file: ") + built});
        // The file's own name holds no blanks and is in capitals.
        for (const char c : built)
            if (c != ' ')
                file_name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (screen::register_fonts("*.fon") < 0)
        stop_with_message("Error: cannot find font files");
    screen::set_font("t'courier'h2w2b");
    if (screen::set_video_mode(screen::highest_graphics_mode) == 0)
        stop_with_message("Error: cannot set graphics mode");
    screen::set_background_color(0x002A0000);
    screen::VideoConfig config;
    screen::get_video_config(config);
    s.screen_area = {0, 0, config.pixels_across - 1, config.pixels_down - 1};
    if (s.plot_flag == 1) {
        open_output_file(*l.plot_file, file_name);
        write("\x1b(;IN;SC;PU;VS35;PU;SP1");
        s.plotter_viewport = s.paper_box;
    }
    set_world_window(0.0f, 0.0f, 1.0f, 1.0f);
}

void graphics_close() {
    Layer& l = layer();
    wait_for_enter();
    screen::set_video_mode(screen::text_mode);
    if (l.state.plot_flag == 1) {
        write("PA0,0;SP");
        close_file(*l.plot_file);
        l.state.plot_flag = 0;
    }
}

void set_view_area(float left, float top, float right, float bottom) {
    PlotState& s = layer().state;
    const double x0 = s.screen_area.x0, y0 = s.screen_area.y0;
    const double w = static_cast<double>(s.screen_area.x1) - x0;
    const double h = static_cast<double>(s.screen_area.y1) - y0;
    // The platform takes 16-bit pixel corners.
    auto corner = [](double v) {
        return static_cast<int>(
            std::clamp(trunc_to_int(v), std::int32_t{-32768}, std::int32_t{32767}));
    };
    screen::set_viewport(corner(w * left + x0), corner(h * top + y0), corner(w * right + x0),
                         corner(h * bottom + y0));
    if (s.plot_flag == 1) {
        const IntBox& b = s.paper_box;
        const double bw = static_cast<double>(b.x1) - b.x0, bh = static_cast<double>(b.y1) - b.y0;
        s.plotter_viewport = {trunc_to_int(bw * left + b.x0),
                              trunc_to_int(bh * (1.0 - static_cast<double>(bottom)) + b.y0),
                              trunc_to_int(bw * right + b.x0),
                              trunc_to_int(bh * (1.0 - static_cast<double>(top)) + b.y0)};
    }
}

void set_world_window(float x_min, float y_min, float x_max, float y_max) {
    PlotState& s = layer().state;
    screen::set_window(true, x_min, y_min, x_max, y_max);
    if (s.plot_flag == 1)
        s.world_window = {x_min, y_min, x_max, y_max};
    draw_rectangle(x_min, y_min, x_max, y_max, "----");
}

void set_pen_color(int color_index) {
    // A negative index has a negative remainder, which names no colour: wrap it into 0..15.
    int c = color_index % 16;
    if (c < 0)
        c += 16;
    screen::set_color(c);
    if (plotting())
        write("SP" + std::to_string(pen_table[c]));
}

void draw_polyline(std::span<const PlotPoint> xy_points, int point_count,
                   std::string_view line_style) {
    const int n = std::min<long>(std::max(point_count, 1), static_cast<long>(xy_points.size()));
    if (n < 1)
        return;
    const LineStyle style = line_style_of(line_style);
    screen::set_line_style(style.mask);
    screen::move_to_window(xy_points[0].x, xy_points[0].y);
    for (int i = 1; i < n; ++i)
        screen::line_to_window(xy_points[i].x, xy_points[i].y);
    screen::set_line_style(0xFFFF);
    if (!plotting())
        return;
    // A point without a plotter position (NaN) is left out.
    int i = 0;
    Position p;
    while (i < n && !clamped_position(xy_points[i], p))
        ++i;
    if (i == n)
        return;
    write("PA" + xy_text(p.x, p.y) + ";PD");
    if (style.line_type != 0) {
        char text[16];
        std::snprintf(text, sizeof text, "LT%d,%3.1f", style.line_type, style.pattern_length);
        write(text);
    }
    for (++i; i < n; ++i)
        if (clamped_position(xy_points[i], p))
            write("PA" + xy_text(p.x, p.y));
    write("LT;PU");
}

void draw_rectangle(float x_min, float y_min, float x_max, float y_max,
                    std::string_view line_style) {
    const PlotPoint corners[5] = {
        {x_min, y_min}, {x_max, y_min}, {x_max, y_max}, {x_min, y_max}, {x_min, y_min}};
    draw_polyline(corners, 5, line_style);
}

void draw_point(float x, float y) {
    Layer& l = layer();
    screen::set_pixel_window(x, y);
    if (!plotting() || !strictly_inside(x, y))
        return;
    double px, py;
    map_to_plotter(x, y, px, py);
    if (!std::isfinite(px) || !std::isfinite(py))
        return;
    const Position p{trunc_to_int(px), trunc_to_int(py)};
    for (const Position& cached : l.dot_cache)
        if (cached == p)
            return;
    write("PA" + xy_text(p.x, p.y) + ";PD;PU");
    for (int i = 0; i < 3; ++i)
        l.dot_cache[i] = l.dot_cache[i + 1];
    l.dot_cache[3] = p;
}

void draw_label(std::string_view text, int text_length, float x, float y) {
    Layer& l = layer();
    const PlotState& s = l.state;
    const int n = std::clamp(text_length, 0, label_capacity);
    l.label_buffer.assign(label_capacity, ' ');
    l.label_buffer.replace(0, std::min<std::size_t>(n, text.size()),
                           text.substr(0, std::min<std::size_t>(n, text.size())));
    const double window_height =
        static_cast<double>(s.world_window[3]) - static_cast<double>(s.world_window[1]);
    const double area_height =
        static_cast<double>(s.screen_area.y1) - static_cast<double>(s.screen_area.y0);
    // label_lift is the lift on the 480 rows the layout was drawn for; like the face, it keeps
    // its share of the drawing area's height on larger screens.
    const double lift_pixels = s.label_lift * (area_height + 1.0) / layout_rows;
    const double lift = area_height != 0.0 ? window_height * lift_pixels / area_height : 0.0;
    const float yl = to_single(y + lift);
    screen::move_to_window(x, yl);
    screen::out_font_text(l.label_buffer);
    if (!plotting() || !strictly_inside(x, y))
        return;
    double px, py;
    map_to_plotter(x, y, px, py);
    if (!std::isfinite(px) || !std::isfinite(py))
        return;
    write("PA" + xy_text(trunc_to_int(px), trunc_to_int(py)));
    write("LB" + l.label_buffer.substr(0, n) + "\x03;PU");
}

void clear_view() {
    screen::clear_screen_area(1);
}

std::string format_fixed(float value, int integer_digits, int fraction_digits, int& text_length) {
    std::string result(label_capacity, ' ');
    const int s = value < 0.0f ? 1 : 0;
    const int n = std::clamp(integer_digits, 0, label_capacity - 1 - s);
    const int f = std::clamp(fraction_digits, 0, label_capacity - 1 - s - n);
    text_length = n + f + 1 + s;
    const double bias = 0.0001f;
    float v = std::fabs(value);
    // A value that its integer digits cannot hold, or none at all, fills the field with '*'.
    if (!std::isfinite(v) || static_cast<double>(v) * std::pow(10.0, 1 - n) + bias >= 10.0) {
        result.replace(0, text_length, std::string(text_length, '*'));
        return result;
    }
    // Positions are counted from 1 as in the layout: position k is result[k - 1].
    if (s == 1)
        result[0] = '0';
    for (int k = 1; k <= n; ++k) {
        const double d = std::pow(10.0, n - k);
        // A digit pushed up by the bias leaves a small negative rest, which gives 0 digits.
        const int digit = std::clamp(trunc_to_int(static_cast<double>(v) / d + bias), 0, 9);
        v = static_cast<float>(static_cast<double>(v) - digit * d);
        result[k + s - 1] = static_cast<char>('0' + digit);
    }
    result[n + s] = '.';
    for (int k = 1; k <= f; ++k) {
        v = static_cast<float>(10.0 * static_cast<double>(v));
        const int digit = std::clamp(trunc_to_int(static_cast<double>(v) + bias), 0, 9);
        v = static_cast<float>(static_cast<double>(v) - digit);
        result[n + s + k] = static_cast<char>('0' + digit);
    }
    int first = 0;
    while (first + 1 < label_capacity && result[first] == '0' && result[first + 1] != '.') {
        result[first] = ' ';
        ++first;
    }
    if (s == 1) {
        // Without integer digits no position precedes the text: the sign takes the place of
        // the leading "0".
        if (first > 0)
            result[first - 1] = '-';
        else
            result[0] = '-';
    }
    return result;
}

void draw_ticks(float first_x, float x_spacing, float first_y, float y_spacing) {
    const PlotState& s = layer().state;
    const auto w = s.world_window;
    const IntBox& v = s.plotter_viewport;
    // A spacing that does not advance would never reach the far edge: one pair only.
    const double ty = (static_cast<double>(w[3]) - w[1]) * 120.0 /
                      (static_cast<double>(v.y1) - static_cast<double>(v.y0));
    float x = first_x;
    for (int count = 0; count < max_ticks; ++count) {
        const PlotPoint low[2] = {{x, w[1]}, {x, to_single(w[1] + ty)}};
        const PlotPoint high[2] = {{x, w[3]}, {x, to_single(w[3] - ty)}};
        draw_polyline(low, 2, "----");
        draw_polyline(high, 2, "----");
        const float next = x + x_spacing;
        if (!(next > x))
            break;
        x = next;
        if (x >= w[2])
            break;
    }
    const double tx = (static_cast<double>(w[2]) - w[0]) * 120.0 /
                      (static_cast<double>(v.x1) - static_cast<double>(v.x0));
    float y = first_y;
    for (int count = 0; count < max_ticks; ++count) {
        const PlotPoint low[2] = {{w[0], y}, {to_single(w[0] + tx), y}};
        const PlotPoint high[2] = {{w[2], y}, {to_single(w[2] - tx), y}};
        draw_polyline(low, 2, "----");
        draw_polyline(high, 2, "----");
        const float next = y + y_spacing;
        if (!(next > y))
            break;
        y = next;
        if (y >= w[3])
            break;
    }
}

void draw_log_ticks() {
    const PlotState& s = layer().state;
    const auto w = s.world_window;
    const IntBox& v = s.plotter_viewport;
    float decade = to_single(std::pow(10.0, std::trunc(static_cast<double>(w[1]))));
    const double t = (static_cast<double>(w[2]) - w[0]) * 60.0 /
                     (static_cast<double>(v.x1) - static_cast<double>(v.x0));
    for (;;) {
        for (int k = 2; k <= 9; ++k) {
            const float y = to_single(std::log10(k * static_cast<double>(decade)));
            const PlotPoint low[2] = {{w[0], y}, {to_single(w[0] + t), y}};
            const PlotPoint high[2] = {{w[2], y}, {to_single(w[2] - t), y}};
            draw_polyline(low, 2, "----");
            draw_polyline(high, 2, "----");
        }
        const float next = to_single(10.0 * static_cast<double>(decade));
        // A decade that no longer grows (0, infinite or NaN) would never reach the top.
        if (!(next > decade) || !std::isfinite(next))
            break;
        decade = next;
        if (std::log10(static_cast<double>(decade)) >= w[3])
            break;
    }
}

void reset_plot_layer() {
    Layer& l = layer();
    if (screen::in_graphics_mode())
        screen::set_video_mode(screen::text_mode);
    l.state = PlotState{};
    l.plot_file_name.assign(file_name_capacity, ' ');
    l.label_buffer.assign(label_capacity, ' ');
    l.dot_cache = {};
    l.plot_file = std::make_unique<TextOutput>(); // an unfinished plot file is discarded
    set_close_hook({});
}

} // namespace ziv
