// The graphics screen under the plot layer: a 16-colour indexed framebuffer, shown in an SDL2
// window where a display is available and written as ZIV.PNG where none is. The plot layer
// draws only through the operations of namespace ziv::screen; tests use the inspection and
// control functions at the end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ziv::screen {

// ---- Platform operations used by the plot layer ----

// -3: the graphics mode of the highest resolution (the largest 4:3 window that fits the
// display, at least 640 x 480; 1024 x 768 without a display); the screen is cleared, the
// viewport covers it, the colour is 15 and the line style solid. Result 0 when the mode cannot
// be set. -1: back to text mode (the window closes; the last picture stays readable through
// pixel()). Result 1 otherwise.
int set_video_mode(int mode);

struct VideoConfig {
    int pixels_across = 0;
    int pixels_down = 0;
};
void get_video_config(VideoConfig& config);

// Colour 0 becomes 0x00BBGGRR with components of 6 bits.
void set_background_color(std::uint32_t bgr);

// Registers the raster font files matching the pattern ("*.fon") in the current directory,
// or, when there is none, in the program's own directory. Result: the number of faces
// registered, or -1 when none can be.
int register_fonts(std::string_view pattern);

// Selects the registered face that best fits an option string such as "t'courier'h2w2b"
// (t'typeface', hN height and wN width in pixels, b best fit). Result: the face's index, or -1.
// A best fit is for the screen at hand and is chosen again when a graphics mode is set: the
// face the size fits on 480 rows, scaled to the screen's rows, its lines no taller than the
// rows of the ray tracer's surface table are apart.
int set_font(std::string_view options);

// Later drawing is clipped to the pixel rectangle (x0, y0)-(x1, y1), which the world window
// maps onto.
void set_viewport(int x0, int y0, int x1, int y1);

// The linear mapping of world coordinates onto the viewport, to the nearest pixel: x_min on
// its left column, x_max on its right; with y upward, y_max on its top row.
void set_window(bool y_upward, double x_min, double y_min, double x_max, double y_max);

void set_color(int color);               // 0 to 15
void set_line_style(std::uint16_t mask); // one bit per pixel, highest bit first; 0xFFFF solid

void move_to_window(double x, double y);
void line_to_window(double x, double y);
void set_pixel_window(double x, double y);

// Draws each character's glyph from the current position as its top-left corner, advancing
// to the right; only glyph pixels are set.
void out_font_text(std::string_view text);

// Clears the current viewport to the background colour (the argument is 1).
void clear_screen_area(int area);

// ---- Inspection and control, for tests ----

constexpr int text_mode = -1;
constexpr int highest_graphics_mode = -3;

struct ScreenSize {
    int width = 0;
    int height = 0;
};
// The size of the framebuffer of the last graphics mode (0 x 0 before the first).
ScreenSize screen_size();
// The colour index of pixel (x, y) of the last graphics mode's framebuffer, kept after the
// return to text mode; -1 outside it.
int pixel(int x, int y);
bool in_graphics_mode();
// The height in pixels of the selected face's cell (0 when none is selected).
int font_height();
// The RGB colour (0xRRGGBB, 8 bits each) that colour index c is shown in.
std::uint32_t palette_rgb(int c);

// A screen for tests: no window and no waiting for Enter; the graphics mode is width x height,
// ZIV.PNG is written at the wait only when write_png is set, and fail_video_mode makes
// set_video_mode(-3) fail.
struct TestScreen {
    int width = 640;
    int height = 480;
    bool write_png = false;
    bool fail_video_mode = false;
};
void use_test_screen(const TestScreen& options = {});
// Back to the real screen (window or ZIV.PNG by display, waiting for Enter).
void use_real_screen();

// The directory searched for font files when the current directory has none; by default the
// directory of the running program.
void set_program_directory(const std::string& directory);

// Writes the framebuffer as an 8-bit palette PNG; false (errno set) on failure.
bool write_png(const std::string& path);

} // namespace ziv::screen

namespace ziv {
// Returns the plot layer and the screen to their state at program start: text mode, the
// plot state and the dot cache as initialised, no plot file open (an open one is discarded).
void reset_plot_layer();
} // namespace ziv
