// Shared state of the screen's parts: the framebuffer, the fonts and the display.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ziv::screen::detail {

struct Framebuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;        // colour indices, row by row from the top
    std::array<std::uint32_t, 16> palette{}; // 0xRRGGBB
};
Framebuffer& framebuffer();

// Sets the pixel in colour c when it lies inside the clip rectangle.
void put_clipped_pixel(int x, int y, int c);

// Fonts: the registered raster faces and the selected one.
int register_font_files(std::string_view pattern, const std::string& program_directory);
int select_font(std::string_view options);
// A best fit chosen by select_font follows the screen: called with the rows of each new mode.
void fit_font_to_screen(int rows);
// The cell height of the selected face; 0 when none is selected.
int font_height();
// Draws text with its top-left corner at (x, y); returns the advance in pixels.
int draw_text(std::string_view text, int x, int y, int color);
void release_fonts();

// The window of a display. open_window gives false when no display is available.
bool open_window(int& width, int& height);
void close_window();
bool window_is_open();
// Shows the framebuffer when the last showing is more than a moment ago, and handles the
// window's events; called while drawing.
void refresh_window();
// Shows the framebuffer and waits for Enter in the window or on standard input, end of
// standard input, or the window being closed.
void wait_in_window();

// Reads and discards one line of standard input; end of input also returns.
void read_input_line();

} // namespace ziv::screen::detail
