// The framebuffer and its drawing operations: viewport clipping, the world window mapping,
// patterned lines, pixels and text.
#include "plot/screen.h"
#include "screen_internal.h"

#include "services/console.h"
#include "services/replacing_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <png.h>
#include <unistd.h>

namespace ziv::screen {
namespace detail {

// The one framebuffer of the process, built on the first call and kept until exit. Returning to
// text mode leaves it alone, so pixel() and write_png() can still read the last picture.
Framebuffer& framebuffer() {
    static Framebuffer fb;
    return fb;
}

} // namespace detail

namespace {

using detail::framebuffer;
using detail::Framebuffer;

// The standard 16-colour palette, components of 6 bits.
constexpr std::array<std::array<int, 3>, 16> standard_palette = {{{0, 0, 0},
                                                                  {0, 0, 42},
                                                                  {0, 42, 0},
                                                                  {0, 42, 42},
                                                                  {42, 0, 0},
                                                                  {42, 0, 42},
                                                                  {42, 21, 0},
                                                                  {42, 42, 42},
                                                                  {21, 21, 21},
                                                                  {21, 21, 63},
                                                                  {21, 63, 21},
                                                                  {21, 63, 63},
                                                                  {63, 21, 21},
                                                                  {63, 21, 63},
                                                                  {63, 63, 21},
                                                                  {63, 63, 63}}};

// The 4:3 size set_video_mode starts from; open_window replaces it with the size it fits to the
// display, and a test screen with its own.
constexpr int no_display_width = 1024;
constexpr int no_display_height = 768;

// Widens 6-bit components to 8 bits by repeating the top two bits at the bottom, so that full
// intensity stays full: 63 becomes 252 | 3 = 255, 42 becomes 168 | 2 = 170, and 0 stays 0. A plain
// shift would stop at 252.
std::uint32_t rgb_from_6bit(int r, int g, int b) {
    auto expand = [](int c) { return static_cast<std::uint32_t>((c << 2) | (c >> 4)) & 0xFF; };
    return (expand(r) << 16) | (expand(g) << 8) | expand(b);
}

// The viewport (v...) is kept as requested, even where it reaches past the screen, because the
// world mapping is computed from it; the clip rectangle (c...) is its part on the screen and alone
// decides which pixels may be written.
struct ScreenState {
    bool graphics = false;
    bool windowed = false;
    bool test_screen = false;
    TestScreen test;
    std::string program_directory;
    // Clip rectangle (the viewport within the screen) and the viewport itself.
    int vx0 = 0, vy0 = 0, vx1 = -1, vy1 = -1;
    // Right below left means empty: until a mode or viewport is set, put_clipped_pixel rejects
    // every pixel.
    int cx0 = 0, cy0 = 0, cx1 = -1, cy1 = -1;
    // World window mapping: pixel = origin + (world - world_origin) * scale.
    double wx0 = 0.0, wy0 = 0.0, sx = 1.0, sy = 1.0;
    bool window_set = false;
    int color = 15;
    std::uint16_t mask = 0xFFFF;
    int phase = 0;             // the bit of the mask for the next pixel of a line
    // Kept unrounded and already mapped, so a later set_viewport or set_window does not move it.
    double px = 0.0, py = 0.0; // current position in pixels
};

ScreenState& state() {
    static ScreenState s;
    return s;
}

// Linux keeps a link to the running executable here; when it cannot be read, the current directory
// stands in.
std::string default_program_directory() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

// Must follow allocate_framebuffer, since both rectangles are taken from the framebuffer's size.
void reset_drawing_state() {
    ScreenState& s = state();
    const Framebuffer& fb = framebuffer();
    s.vx0 = s.cx0 = 0;
    s.vy0 = s.cy0 = 0;
    s.vx1 = s.cx1 = fb.width - 1;
    s.vy1 = s.cy1 = fb.height - 1;
    s.wx0 = s.wy0 = 0.0;
    s.sx = s.sy = 1.0;
    s.window_set = false;
    s.color = 15;
    s.mask = 0xFFFF;
    s.phase = 0;
    s.px = s.py = 0.0;
}

// Clears every pixel to index 0 and restores the standard palette, so a background colour set
// earlier is lost and has to be set again after each change to graphics mode.
void allocate_framebuffer(int width, int height) {
    Framebuffer& fb = framebuffer();
    fb.width = width;
    fb.height = height;
    fb.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (int c = 0; c < 16; ++c)
        fb.palette[c] =
            rgb_from_6bit(standard_palette[c][0], standard_palette[c][1], standard_palette[c][2]);
}

// Pixel coordinates of a world point, before rounding.
void world_to_pixel(double x, double y, double& px, double& py) {
    const ScreenState& s = state();
    // Without a window, coordinates count as pixels from the viewport's top-left corner.
    if (!s.window_set) {
        px = s.vx0 + x;
        py = s.vy0 + y;
        return;
    }
    px = s.vx0 + (x - s.wx0) * s.sx;
    py = s.vy0 + (y - s.wy0) * s.sy;
}

// Nearest pixel; callers pass finite values inside the range of int.
int nearest(double v) {
    // floor rather than a bare cast, which truncates toward zero: -0.7 would become 0 and land in
    // the first column, whereas here it gives -1. Halves go up: 2.5 gives 3, -2.5 gives -2.
    return static_cast<int>(std::floor(v + 0.5));
}

// The phase advances for gaps and clipped pixels too, so dashes do not shift where a line enters
// the screen. With mask 0xFF00, eight pixels are drawn and eight skipped. The phase also carries
// over from one line to the next, which lets dashes run on through a polyline; only set_line_style
// and a new graphics mode restart it.
void plot_pattern_pixel(int x, int y) {
    ScreenState& s = state();
    const bool on = (s.mask >> (15 - s.phase)) & 1u;
    s.phase = (s.phase + 1) & 15;
    if (on)
        detail::put_clipped_pixel(x, y, s.color);
}

// Steps from one end to the other in integers, drawing both end pixels. (0,0)-(3,1) starts with
// err = 3 - 1 = 2 and visits (0,0), (1,0), (2,1), (3,1). The cost grows with the length even off
// screen, so draw_pixel_line bounds the ends first.
void bresenham(int x0, int y0, int x1, int y1) {
    const long long dx = std::llabs(static_cast<long long>(x1) - x0);
    const long long dy = -std::llabs(static_cast<long long>(y1) - y0);
    const int step_x = x0 < x1 ? 1 : -1;
    const int step_y = y0 < y1 ? 1 : -1;
    long long err = dx + dy;
    for (;;) {
        plot_pattern_pixel(x0, y0);
        if (x0 == x1 && y0 == y1)
            break;
        // Both tests need the error from before this step; taking it again after the x step would
        // change the path.
        const long long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += step_x;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += step_y;
        }
    }
}

// Cuts the segment to the rectangle (Liang-Barsky); false when nothing of it is inside.
bool clip_segment(double& x0, double& y0, double& x1, double& y1, double left, double top,
                  double right, double bottom) {
    // t0 and t1 bound the part still inside, as fractions of the segment. For x from -10 to 10 and
    // left = 0, p is -20 and q is -10, so t0 becomes 0.5 and the new start is x = 0.
    double t0 = 0.0, t1 = 1.0;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: the segment is wholly inside or outside it, and dividing by p
        // would be meaningless.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    // Both new ends are measured from the old start, so it is saved before x0 and y0 are
    // overwritten.
    const double ax = x0, ay = y0;
    x0 = ax + t0 * dx;
    y0 = ay + t0 * dy;
    x1 = ax + t1 * dx;
    y1 = ay + t1 * dy;
    return true;
}

void draw_pixel_line(double x0, double y0, double x1, double y1) {
    // An infinite or NaN coordinate has no pixel, and converting it to int would be undefined.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return;
    const ScreenState& s = state();
    // Within this range the whole line is stepped, so the dash pattern keeps its phase; a
    // longer one is first cut to the clip rectangle.
    constexpr double near_range = 32768.0;
    auto near = [&](double v, int lo, int hi) {
        return v > lo - near_range && v < hi + near_range;
    };
    // Written as a negated "all near" because comparisons with NaN are false, so a NaN end counts
    // as not near.
    if (!(near(x0, s.cx0, s.cx1) && near(x1, s.cx0, s.cx1) && near(y0, s.cy0, s.cy1) &&
          near(y1, s.cy0, s.cy1))) {
        // The cut lies two pixels outside the clip rectangle, so the rounded ends of a shortened
        // line fall beyond the visible edge. The dash pattern then starts at the cut, not at the
        // original end.
        if (!clip_segment(x0, y0, x1, y1, s.cx0 - 2.0, s.cy0 - 2.0, s.cx1 + 2.0, s.cy1 + 2.0))
            return;
        // A segment too long for double precision may come out of the cut as NaN.
        if (!(near(x0, s.cx0, s.cx1) && near(x1, s.cx0, s.cx1) && near(y0, s.cy0, s.cy1) &&
              near(y1, s.cy0, s.cy1)))
            return;
    }
    bresenham(nearest(x0), nearest(y0), nearest(x1), nearest(y1));
}

// The limit is well below the range of int, about 2.1e9, so nearest() can convert the value
// without overflow.
bool fits_int(double v) {
    return std::isfinite(v) && std::fabs(v) < 1.0e9;
}

} // namespace

// The single gate for lines, points and glyphs. The index needs no further bounds check because
// the clip rectangle never reaches outside the framebuffer; code that changes cx0 to cy1 must keep
// it so.
void detail::put_clipped_pixel(int x, int y, int c) {
    const ScreenState& s = state();
    if (x < s.cx0 || x > s.cx1 || y < s.cy0 || y > s.cy1)
        return;
    Framebuffer& fb = framebuffer();
    fb.pixels[static_cast<std::size_t>(y) * fb.width + x] = static_cast<std::uint8_t>(c & 15);
}

// Any mode but text_mode is taken as a request for graphics. The framebuffer is allocated before
// the drawing state is reset and the font refitted, as both depend on its size. Each kind of
// screen also installs its own way of waiting for Enter.
int set_video_mode(int mode) {
    ScreenState& s = state();
    if (mode == text_mode) {
        if (s.windowed)
            detail::close_window();
        s.windowed = false;
        s.graphics = false;
        set_enter_waiter({});
        return 1;
    }
    // The old window goes first: its surface points into the framebuffer's pixels, which are about
    // to be reallocated.
    if (s.graphics)
        set_video_mode(text_mode);
    int width = no_display_width, height = no_display_height;
    if (s.test_screen) {
        // Leaves the screen in text mode, with the previous picture still in the framebuffer.
        if (s.test.fail_video_mode || s.test.width < 1 || s.test.height < 1)
            return 0;
        width = s.test.width;
        height = s.test.height;
        allocate_framebuffer(width, height);
        // Returns without reading input, so a test never blocks. The option is read at the wait,
        // not when the mode is set.
        set_enter_waiter([] {
            if (state().test.write_png && !write_png("ZIV.PNG"))
                std::cerr << "ZIV.PNG: " << std::strerror(errno) << '\n';
        });
    } else if (detail::open_window(width, height)) {
        s.windowed = true;
        allocate_framebuffer(width, height);
        set_enter_waiter(detail::wait_in_window);
    } else {
        allocate_framebuffer(width, height);
        set_enter_waiter([] {
            // Without a display the picture goes to a file before the wait.
            if (write_png("ZIV.PNG")) {
                std::error_code ec;
                const auto where = std::filesystem::absolute("ZIV.PNG", ec);
                std::cerr << "The picture is in " << (ec ? std::string("ZIV.PNG") : where.string())
                          << "; press Enter to go on\n";
            } else {
                std::cerr << "ZIV.PNG: " << std::strerror(errno) << '\n';
            }
            // Waits even when the picture could not be written, so the program pauses at the same
            // place either way.
            detail::read_input_line();
        });
    }
    s.graphics = true;
    reset_drawing_state();
    detail::fit_font_to_screen(height);
    return 1;
}

// Reports 0 x 0 in text mode, unlike screen_size(), which keeps giving the last framebuffer's
// size.
void get_video_config(VideoConfig& config) {
    const Framebuffer& fb = framebuffer();
    config.pixels_across = state().graphics ? fb.width : 0;
    config.pixels_down = state().graphics ? fb.height : 0;
}

// Red is in the lowest byte, the reverse of the palette's order: 0x2A0000 is blue 42 and is stored
// as 0x0000AA. Pixels hold indices, so those already drawn in colour 0 change with it.
void set_background_color(std::uint32_t bgr) {
    const int r = bgr & 0x3F, g = (bgr >> 8) & 0x3F, b = (bgr >> 16) & 0x3F;
    framebuffer().palette[0] = rgb_from_6bit(r, g, b);
}

int register_fonts(std::string_view pattern) {
    ScreenState& s = state();
    if (s.program_directory.empty())
        s.program_directory = default_program_directory();
    return detail::register_font_files(pattern, s.program_directory);
}

int set_font(std::string_view options) {
    return detail::select_font(options);
}

// The corners may come in either order. The world window is dropped because its scale belonged to
// the old viewport, so set_window has to be called after this.
void set_viewport(int x0, int y0, int x1, int y1) {
    ScreenState& s = state();
    const Framebuffer& fb = framebuffer();
    s.vx0 = std::min(x0, x1);
    s.vx1 = std::max(x0, x1);
    s.vy0 = std::min(y0, y1);
    s.vy1 = std::max(y0, y1);
    s.cx0 = std::max(s.vx0, 0);
    s.cy0 = std::max(s.vy0, 0);
    s.cx1 = std::min(s.vx1, fb.width - 1);
    s.cy1 = std::min(s.vy1, fb.height - 1);
    s.window_set = false;
}

// With a viewport of columns 0 to 639 and x from 0 to 10, the scale is 63.9 and x = 10 falls on
// column 639. Upward y uses a negative scale from y_max: on rows 0 to 479 with y from -1 to 1 it
// is -239.5, so y = 1 is row 0 and y = -1 is row 479. A reversed range mirrors the picture.
void set_window(bool y_upward, double x_min, double y_min, double x_max, double y_max) {
    ScreenState& s = state();
    const double w = x_max - x_min, h = y_max - y_min;
    // A window of no width or height maps everything onto the viewport's first column or row.
    s.sx = (w != 0.0 && std::isfinite(w)) ? (s.vx1 - s.vx0) / w : 0.0;
    s.wx0 = x_min;
    if (y_upward) {
        s.sy = (h != 0.0 && std::isfinite(h)) ? -(s.vy1 - s.vy0) / h : 0.0;
        s.wy0 = y_max;
    } else {
        s.sy = (h != 0.0 && std::isfinite(h)) ? (s.vy1 - s.vy0) / h : 0.0;
        s.wy0 = y_min;
    }
    s.window_set = true;
}

void set_color(int color) {
    state().color = color & 15;
}

void set_line_style(std::uint16_t mask) {
    state().mask = mask;
    state().phase = 0;
}

void move_to_window(double x, double y) {
    ScreenState& s = state();
    world_to_pixel(x, y, s.px, s.py);
}

// The position moves to the new end even when nothing is drawn, so the next line starts where the
// caller expects. Refreshing after every line is affordable because refresh_window returns early
// until its interval has passed.
void line_to_window(double x, double y) {
    ScreenState& s = state();
    double nx, ny;
    world_to_pixel(x, y, nx, ny);
    if (s.graphics)
        draw_pixel_line(s.px, s.py, nx, ny);
    s.px = nx;
    s.py = ny;
    if (s.windowed)
        detail::refresh_window();
}

// Leaves the current position and the dash phase untouched.
void set_pixel_window(double x, double y) {
    ScreenState& s = state();
    double px, py;
    world_to_pixel(x, y, px, py);
    if (s.graphics && fits_int(px) && fits_int(py))
        detail::put_clipped_pixel(nearest(px), nearest(py), s.color);
    if (s.windowed)
        detail::refresh_window();
}

void out_font_text(std::string_view text) {
    ScreenState& s = state();
    if (!s.graphics || !fits_int(s.px) || !fits_int(s.py))
        return;
    // The position moves on by the width of the text, so a second call continues the same line;
    // without a selected font the width is 0.
    s.px += detail::draw_text(text, nearest(s.px), nearest(s.py), s.color);
    if (s.windowed)
        detail::refresh_window();
}

// Only the columns need a test: when the viewport is above or below the screen, cy1 is less than
// cy0 and the loop does not run.
void clear_screen_area(int) {
    ScreenState& s = state();
    // A viewport wholly off the screen clears nothing (and its rows index no pixels).
    if (!s.graphics || s.cx1 < s.cx0)
        return;
    Framebuffer& fb = framebuffer();
    for (int y = s.cy0; y <= s.cy1; ++y)
        std::fill_n(fb.pixels.begin() + static_cast<std::ptrdiff_t>(y) * fb.width + s.cx0,
                    s.cx1 - s.cx0 + 1, std::uint8_t{0});
    if (s.windowed)
        detail::refresh_window();
}

int font_height() {
    return detail::font_height();
}

ScreenSize screen_size() {
    return {framebuffer().width, framebuffer().height};
}

int pixel(int x, int y) {
    const Framebuffer& fb = framebuffer();
    if (x < 0 || y < 0 || x >= fb.width || y >= fb.height)
        return -1;
    return fb.pixels[static_cast<std::size_t>(y) * fb.width + x];
}

bool in_graphics_mode() {
    return state().graphics;
}

std::uint32_t palette_rgb(int c) {
    return framebuffer().palette[c & 15];
}

// Any open window is closed while the old settings still hold; the new options apply from the next
// set_video_mode.
void use_test_screen(const TestScreen& options) {
    if (state().graphics)
        set_video_mode(text_mode);
    state().test_screen = true;
    state().test = options;
}

void use_real_screen() {
    if (state().graphics)
        set_video_mode(text_mode);
    state().test_screen = false;
}

// An empty name makes register_fonts look up the program's own directory again.
void set_program_directory(const std::string& directory) {
    state().program_directory = directory;
}

bool write_png(const std::string& path) {
    const Framebuffer& fb = framebuffer();
    if (fb.width < 1 || fb.height < 1) {
        errno = EINVAL;
        return false;
    }
    // The picture replaces the old one whole, or not at all.
    ReplacingFile file;
    if (!file.open(path))
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, so a failure in any later png call
    // ends in this branch. The null tests come first because png_jmpbuf needs a valid png.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        file.discard();
        errno = EIO;
        return false;
    }
    png_init_io(png, file.stream());
    png_set_IHDR(png, info, fb.width, fb.height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colors[16];
    for (int c = 0; c < 16; ++c) {
        colors[c].red = static_cast<png_byte>(fb.palette[c] >> 16);
        colors[c].green = static_cast<png_byte>(fb.palette[c] >> 8);
        colors[c].blue = static_cast<png_byte>(fb.palette[c]);
    }
    png_set_PLTE(png, info, colors, 16);
    png_write_info(png, info);
    // At 8 bits per pixel a framebuffer row already has the layout of a PNG palette row, so it is
    // passed without conversion.
    for (int y = 0; y < fb.height; ++y)
        png_write_row(png, fb.pixels.data() + static_cast<std::size_t>(y) * fb.width);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return file.commit();
}

} // namespace ziv::screen
