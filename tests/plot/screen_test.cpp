// The framebuffer screen: clipping, the world window mapping, line masks, text and the
// pictures the layer leaves on it.
#include "plot_fixture.h"

#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace ziv::testing {
namespace {

// Drives the screen functions directly, without opening the plot layer, so no frame or initial
// colour gets into the pixel counts. The base TearDown() puts the real screen back.
class Screen : public PlotTest {
  protected:
    // The base must go first: it selects the 640 x 480 test screen and the directory in which the
    // fonts are found. The mode is set before a font is chosen because a best fit depends on the
    // number of rows. A failed assertion here keeps the test body from running.
    void SetUp() override {
        PlotTest::SetUp();
        ASSERT_EQ(screen::set_video_mode(screen::highest_graphics_mode), 1);
        ASSERT_GT(screen::register_fonts("*.fon"), 0);
        ASSERT_GE(screen::set_font("t'courier'h2w2b"), 0);
    }
    // Both corners are included, and every colour but the background 0 counts.
    static int count_any(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                n += screen::pixel(x, y) != 0;
        return n;
    }
};

TEST_F(Screen, WorldWindowMapsToTheNearestPixelOfTheViewport) {
    screen::set_viewport(0, 0, 639, 479);
    screen::set_window(true, 0.0, 0.0, 1.0, 1.0);
    screen::set_color(9);
    const struct {
        double x, y;
        int px, py;
    } cases[] = {{0.0, 0.0, 0, 479},
                 {1.0, 1.0, 639, 0},
                 {0.5, 0.5, 320, 240},
                 {0.25, 0.75, 160, 120},
                 {0.4995, 0.0, 319, 479}};
    for (const auto& c : cases) {
        screen::set_pixel_window(c.x, c.y);
        EXPECT_EQ(screen::pixel(c.px, c.py), 9) << c.x << ", " << c.y;
    }
    // The pixels of all five cases are still set, so a sixth would be one drawn at a wrong place.
    EXPECT_EQ(count_any(0, 0, 639, 479), 5);
}

TEST_F(Screen, DrawingIsClippedToTheViewport) {
    screen::set_viewport(100, 100, 199, 149);
    screen::set_window(true, 0.0, 0.0, 1.0, 1.0);
    screen::set_color(15);
    // Row 125 comes from 0.5 * 49 = 24.5, rounded to 25, below the viewport's top at 100. Both
    // ends lie outside, yet the whole width of 100 pixels must be drawn.
    screen::move_to_window(-1.0, 0.5);
    screen::line_to_window(2.0, 0.5);
    screen::move_to_window(-1e12, -1e12);
    screen::line_to_window(1e12, 1e12);
    screen::move_to_window(0.5, 1e300);
    screen::line_to_window(0.5, -1e300);
    // The distance between these ends, 2e308, is beyond the largest double, so clipping must not
    // rely on a plain difference of the two.
    screen::move_to_window(-1e308, 0.5);
    screen::line_to_window(1e308, 0.25);
    screen::set_pixel_window(5.0, 0.5);
    screen::set_pixel_window(-1e30, 1e30);
    for (int x = 100; x <= 199; ++x)
        EXPECT_EQ(screen::pixel(x, 125), 15) << x;
    EXPECT_EQ(count_any(0, 0, 639, 479), count_any(100, 100, 199, 149));
    // The full row and the full column share one pixel and make 149 together, so more than 150
    // shows that the slanted lines also left pixels inside.
    EXPECT_GT(count_any(100, 100, 199, 149), 100 + 50);
    // Non-finite points draw nothing and do not disturb later lines.
    screen::move_to_window(NAN, 0.0);
    screen::line_to_window(0.0, INFINITY);
    EXPECT_EQ(count_any(0, 0, 639, 479), count_any(100, 100, 199, 149));
}

// The highest bit belongs to the first pixel, and the 16 bits repeat after pixel 15. For 0xF08F
// that is 1111 0000 1000 1111, twice over in 32 pixels. No window is set here, so the coordinates
// are plain pixel positions with rows counted downwards.
TEST_F(Screen, LineMasksSetOnePixelPerBitHighestFirst) {
    const struct {
        std::uint16_t mask;
        const char* pattern; // 32 pixels from the start
    } cases[] = {{0xFF00, "11111111000000001111111100000000"},
                 {0x8888, "10001000100010001000100010001000"},
                 {0xF08F, "11110000100011111111000010001111"},
                 {0xFFFF, "11111111111111111111111111111111"}};
    int row = 10;
    for (const auto& c : cases) {
        screen::set_color(14);
        screen::set_line_style(c.mask);
        screen::move_to_window(0.0, row);
        screen::line_to_window(31.0, row);
        std::string seen;
        for (int x = 0; x < 32; ++x)
            seen += screen::pixel(x, row) == 14 ? '1' : '0';
        EXPECT_EQ(seen, c.pattern) << std::hex << c.mask;
        // The last point, 31, is drawn, but nothing after it.
        EXPECT_EQ(screen::pixel(32, row), 0);
        row += 2;
    }
}

TEST_F(Screen, TextSetsOnlyGlyphPixelsFromItsTopLeftCorner) {
    // A filled block under the text: blanks must leave it as it is.
    screen::set_color(3);
    // Colour 3 differs from both the text and the background, so a glyph cell painted with a
    // background would show up as changed pixels.
    for (int y = 190; y <= 230; ++y) {
        screen::move_to_window(290.0, y);
        screen::line_to_window(400.0, y);
    }
    screen::set_color(14);
    screen::move_to_window(300.0, 200.0);
    screen::out_font_text("H  H");
    // The starting values lie outside the screen on the far side of each comparison, so the first
    // glyph pixel replaces all four.
    int glyph = 0, top = 1000, bottom = -1, left = 1000, right = -1;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const int p = screen::pixel(x, y);
            const bool block = x >= 290 && x <= 400 && y >= 190 && y <= 230;
            if (p == 14) {
                ++glyph;
                top = std::min(top, y), bottom = std::max(bottom, y);
                left = std::min(left, x), right = std::max(right, x);
            } else {
                EXPECT_EQ(p, block ? 3 : 0) << x << ", " << y;
            }
        }
    EXPECT_GT(glyph, 10);
    // The smallest Courier: cells 5 pixels wide, the baseline 7 rows below the top.
    EXPECT_GE(top, 200);
    // The text starts at row 200, and seven rows down to the baseline are rows 200 to 206.
    EXPECT_EQ(bottom, 206);
    EXPECT_GE(left, 300);
    // Four cells of 5 pixels reach from column 300 to 319; the two blanks take 305 to 314.
    EXPECT_LT(right, 320);
    // The two blanks between the letters set nothing.
    EXPECT_EQ(count_pixels(14, 305, 190, 314, 230), 0);
}

// The viewport ends at column 302, in the middle of the first letter, so clipping has to work by
// pixel and not by whole characters.
TEST_F(Screen, TextIsClippedToTheViewport) {
    screen::set_viewport(0, 0, 302, 479);
    screen::set_color(12);
    screen::move_to_window(300.0, 200.0);
    screen::out_font_text("MMMM");
    EXPECT_GT(count_pixels(12, 300, 190, 302, 215), 0);
    EXPECT_EQ(count_pixels(12, 303, 0, 639, 479), 0);
}

TEST_F(Screen, ClearFillsTheViewportOnlyWithTheBackground) {
    screen::set_color(7);
    // Fills the screen with colour 7, so that every pixel of colour 0 counted later was cleared.
    for (int y = 0; y < 480; ++y) {
        screen::move_to_window(0.0, y);
        screen::line_to_window(639.0, y);
    }
    screen::set_viewport(10, 20, 29, 39);
    screen::clear_screen_area(1);
    EXPECT_EQ(count_pixels(0, 0, 0, 639, 479), 20 * 20);
    EXPECT_EQ(count_pixels(0, 10, 20, 29, 39), 20 * 20);
    // Viewports reaching past the screen's edges clear only what lies on the screen.
    screen::set_viewport(620, 470, 900, 800);
    screen::clear_screen_area(1);
    EXPECT_EQ(count_pixels(0, 0, 0, 639, 479), 20 * 20 + 20 * 10);
    // Nothing of this viewport or the next is on the screen, so the count must stay as it was.
    // Their corners use the ends of the signed 16-bit range, where careless width arithmetic would
    // go wrong.
    screen::set_viewport(30000, 30000, 32767, 32767);
    screen::clear_screen_area(1);
    screen::set_viewport(-32768, 479, -1, 479);
    screen::clear_screen_area(1);
    EXPECT_EQ(count_pixels(0, 0, 0, 639, 479), 20 * 20 + 20 * 10);
}

TEST_F(Screen, PaletteIsTheStandardOneWithABlueBackground) {
    EXPECT_EQ(screen::palette_rgb(0), 0x000000u);
    // Blue sits in the third byte of the argument but in the lowest byte of palette_rgb(). The 2A
    // comes back as AA: 42 of 63 is the same share as 170 of 255. Only entry 0 changes; the
    // entries checked below keep their colours.
    screen::set_background_color(0x002A0000);
    EXPECT_EQ(screen::palette_rgb(0), 0x0000AAu);
    EXPECT_EQ(screen::palette_rgb(10), 0x55FF55u);
    EXPECT_EQ(screen::palette_rgb(12), 0xFF5555u);
    EXPECT_EQ(screen::palette_rgb(14), 0xFFFF55u);
    EXPECT_EQ(screen::palette_rgb(15), 0xFFFFFFu);
}

// set_font() returns the index of the face, counted from 0, or -1 when nothing matches. The
// trailing b asks for the best fit, which may ignore the size and even the face name. The n form
// counts from 1, so n4 gives index 3.
TEST_F(Screen, SizesAndNumbersPickFacesByTheirCells) {
    // On 480 rows the best fit for height 2 is the smallest Courier; a taller request is held
    // to the surface table's row spacing, 9 pixels there.
    EXPECT_EQ(screen::set_font("t'courier'h2w2b"), 0);
    EXPECT_EQ(screen::font_height(), 9);
    EXPECT_EQ(screen::set_font("t'COURIER'h24w15b"), 0);
    EXPECT_EQ(screen::set_font("t'helvetica'h12w6b"), 0) << "best fit takes another face";
    EXPECT_EQ(screen::set_font("t'courier'h2w2"), -1) << "no exact size without best fit";
    EXPECT_EQ(screen::set_font("t'courier'h13w7"), 2) << "an exact size whatever the screen";
    EXPECT_EQ(screen::font_height(), 13);
    EXPECT_EQ(screen::set_font("n4"), 3);
    EXPECT_EQ(screen::font_height(), 14);
}

// ---- The pictures the plot layer leaves on the screen ----

TEST_F(PlotTest, OpeningFramesTheWholeScreenInTheInitialColourOnBlue) {
    open_plot();
    EXPECT_EQ(screen::screen_size().width, 640);
    EXPECT_EQ(screen::screen_size().height, 480);
    EXPECT_EQ(screen::palette_rgb(0), 0x0000AAu);
    EXPECT_EQ(count_pixels(15, 0, 0, 639, 0), 640);
    EXPECT_EQ(count_pixels(15, 0, 479, 639, 479), 640);
    EXPECT_EQ(count_pixels(15, 0, 0, 0, 479), 480);
    EXPECT_EQ(count_pixels(15, 639, 0, 639, 479), 480);
    // The frame is one pixel wide; all the rest is still background.
    EXPECT_EQ(count_pixels(0, 1, 1, 638, 478), 638 * 478);
    graphics_close();
}

// Viewport corners are cut and not rounded: 0.5 * 639 = 319.5 gives column 319, and 0.6866097 *
// 479 = 328.9 gives row 328. The frame is thus 321 columns wide and 329 rows high.
TEST_F(PlotTest, ViewAreaFramesLieOnTheViewportsOutermostPixels) {
    open_plot();
    set_view_area(0.5f, 0.0f, 1.0f, 0.6866097f);
    set_pen_color(11);
    set_world_window(-3.0f, -1.0f, 3.0f, 1.0f);
    EXPECT_EQ(count_pixels(11, 319, 0, 319, 328), 329);
    EXPECT_EQ(count_pixels(11, 319, 328, 639, 328), 321);
    EXPECT_EQ(count_pixels(11, 639, 0, 639, 328), 329);
    // Each corner belongs to two sides, hence the 4 taken off.
    EXPECT_EQ(count_pixels(11, 0, 0, 639, 479), 2 * 329 + 2 * 321 - 4);
    // A polyline leaving the window is cut at the viewport.
    const PlotPoint line[2] = {{-10.0f, 0.0f}, {10.0f, 0.0f}};
    set_pen_color(10);
    draw_polyline(line, 2, "----");
    // The line crosses the frame at both ends and overdraws it there, so it has the full 321
    // pixels. World y 0 is the middle of -1 to 1, which is row 164 of 0 to 328.
    EXPECT_EQ(count_pixels(10, 0, 0, 639, 479), 321);
    EXPECT_EQ(count_pixels(10, 319, 164, 639, 164), 321);
    graphics_close();
}

// The counterpart of the dot on paper: a move without a line sets no pixel.
TEST_F(PlotTest, OnePointPolylineShowsNothing) {
    open_plot();
    set_pen_color(12);
    const PlotPoint point[1] = {{0.5f, 0.5f}};
    draw_polyline(point, 1, "----");
    EXPECT_EQ(count_pixels(12, 0, 0, 639, 479), 0);
    graphics_close();
}

TEST_F(PlotTest, DashedStyleDrawsItsMaskAndSolidFollows) {
    open_plot();
    set_pen_color(13);
    const PlotPoint dashed[2] = {{0.25f, 0.5f}, {0.75f, 0.5f}};
    draw_polyline(dashed, 2, "- - ");
    const int row = 240, x0 = 160; // 0.25 of 639 is 159.75
    // The style "- - " sets eight pixels and skips eight, starting with set ones at the first
    // point.
    for (int x = x0; x < x0 + 32; ++x)
        EXPECT_EQ(screen::pixel(x, row) == 13, ((x - x0) / 8) % 2 == 0) << x;
    const PlotPoint solid[2] = {{0.25f, 0.25f}, {0.75f, 0.25f}};
    // "xxxx" is not a known style and draws solid. The line also shows that the mask of the dashed
    // line does not linger. It runs from column 160 to 479, since 0.75 * 639 = 479.25, in row 359.
    draw_polyline(solid, 2, "xxxx");
    EXPECT_EQ(count_pixels(13, x0, 359, x0 + 319, 359), 320);
    graphics_close();
}

// The rows and columns that colour c takes on the screen.
struct Ink {
    // Where the colour does not occur, these values remain, so a bottom of -1 means that nothing
    // was found. height() is meaningful only when there is at least one pixel.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    int height() const { return bottom - top + 1; }
};
// Looks at the whole screen, so the caller must use a colour that nothing else there has, the
// frame included.
Ink ink_of(int c) {
    Ink ink;
    const screen::ScreenSize size = screen::screen_size();
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            if (screen::pixel(x, y) == c) {
                ink.left = std::min(ink.left, x), ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x), ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

TEST_F(PlotTest, BestFitKeepsTheShareOfTheScreenThatTheSmallestFaceHasOn480Rows) {
    // 8 x rows / 480 pixels, no taller than the surface table's rows are apart (0.06 of
    // 110/351 of the screen: 9.1, 14.5 and 18.1 pixels).
    const struct {
        int width, height;
        int face;
    } cases[] = {{640, 480, 9}, {1024, 768, 13}, {1280, 960, 17}};
    // The test screen must be in place before the layer is opened, because opening picks the face
    // from the number of rows. On 768 rows, for example, 12.8 pixels are wanted and the face of 13
    // is taken.
    for (const auto& c : cases) {
        screen::use_test_screen({c.width, c.height, false, false});
        open_plot();
        EXPECT_EQ(screen::font_height(), c.face) << c.height << " rows";
        graphics_close();
    }
}

TEST_F(PlotTest, LabelsGrowWithTheScreenAndSitJustAboveTheirPoint) {
    // "Object Pos" spans its face from the top of its capitals to the foot of its "j".
    const struct {
        int width, height;
        int label_height;
    } cases[] = {{640, 480, 8}, {1024, 768, 12}, {1280, 960, 16}};
    for (const auto& c : cases) {
        screen::use_test_screen({c.width, c.height, false, false});
        open_plot();
        // Each label gets a colour of its own, 11, 12 and 13, so that ink_of() sees one label at a
        // time; the opening frame has 15.
        set_pen_color(11);
        draw_label("Object Pos", 10, 0.5f, 0.5f);
        const Ink label = ink_of(11);
        EXPECT_EQ(label.height(), c.label_height) << c.height << " rows";
        set_pen_color(12);
        draw_label("H", 1, 0.25f, 0.25f);
        // The lift keeps its share of the height too, so the letter stands on a baseline
        // one to three rows above its point (7 pixels of lift on 480 rows).
        const Ink letter = ink_of(12);
        // World 0.25 lies at 0.75 of the height from the top: row 359 of 480, 575 of 768, 719 of
        // 960.
        const int point_row = static_cast<int>(std::lround(0.75 * (c.height - 1)));
        EXPECT_GE(point_row - letter.bottom, 1) << c.height << " rows";
        EXPECT_LE(point_row - letter.bottom, 3) << c.height << " rows";
        EXPECT_GE(letter.left, (c.width - 1) / 4);
        EXPECT_LT(letter.left, (c.width - 1) / 4 + 5);
        set_pen_color(13);
        draw_label("H", 0, 0.75f, 0.75f);
        EXPECT_EQ(ink_of(13).bottom, -1) << "an empty label shows nothing";
        graphics_close();
    }
}

// With plot mode 0 the point is the top left corner of the text. World 0.5 is row 240, and the
// seven rows of the letter then end at 246.
TEST_F(PlotTest, LabelsAreNotLiftedWhenNoPassPlotted) {
    open_plot(0);
    set_pen_color(11);
    draw_label("H", 1, 0.5f, 0.5f);
    int bottom = -1;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (screen::pixel(x, y) == 11)
                bottom = std::max(bottom, y);
    EXPECT_EQ(bottom, 246);
    graphics_close();
}

TEST_F(PlotTest, ClearViewBlanksTheCurrentViewport) {
    open_plot();
    set_view_area(0.0f, 0.0f, 0.5f, 0.5f);
    set_pen_color(14);
    set_world_window(0.0f, 0.0f, 1.0f, 1.0f);
    clear_view();
    EXPECT_EQ(count_pixels(14, 0, 0, 639, 479), 0) << "the view area's frame is cleared too";
    EXPECT_EQ(count_pixels(0, 0, 0, 319, 239), 320 * 240);
    // The whole screen's frame remains outside the viewport (0, 0)-(319, 239).
    EXPECT_EQ(count_pixels(15, 0, 0, 639, 479), 2 * 640 + 2 * 478 - (320 + 240 - 1));
    graphics_close();
}

// The defaults mark a failed read: width and height stay 0, so the size checks in the callers
// fail.
struct PngImage {
    int width = 0, height = 0, color_type = -1;
    std::vector<std::uint32_t> rgb; // 0xRRGGBB, row by row
};

// The colour type is taken from the raw bytes, because libpng converts the pixels to RGB below and
// no longer shows that the file used a palette. It stands at offset 25, after 8 bytes of
// signature, 8 of chunk length and name, 8 of width and height, and 1 of bit depth.
PngImage read_png(const char* path) {
    PngImage result;
    const std::string bytes = read_file(path);
    if (bytes.size() > 25)
        result.color_type = static_cast<unsigned char>(bytes[25]); // in the header chunk
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return result;
    // Must be set between the two calls: the first fills in the size, and both PNG_IMAGE_SIZE and
    // the second go by the format. Three bytes per pixel result, without padding between rows.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> buffer(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr))
        return result;
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    for (std::size_t i = 0; i + 2 < buffer.size(); i += 3)
        result.rgb.push_back((std::uint32_t{buffer[i]} << 16) |
                             (std::uint32_t{buffer[i + 1]} << 8) | buffer[i + 2]);
    return result;
}

TEST_F(PlotTest, PngHoldsTheFramebufferWithItsPalette) {
    // The third field makes the test screen write its picture to ZIV.PNG; it has to be set before
    // the layer is opened.
    screen::use_test_screen({640, 480, true, false});
    open_plot();
    draw_small_picture();
    graphics_close();
    const PngImage image = read_png("ZIV.PNG");
    // These stop the test on a bad read, before the loops index the pixel list by a 640 x 480
    // layout.
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 480);
    EXPECT_EQ(image.color_type, PNG_COLOR_TYPE_PALETTE);
    int differ = 0;
    // The framebuffer and palette can still be read after the close, so each pixel of the file is
    // compared with the one on the screen.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            differ += image.rgb[static_cast<std::size_t>(y) * 640 + x] !=
                      screen::palette_rgb(screen::pixel(x, y));
    EXPECT_EQ(image.rgb[640 * 100 + 100], 0x0000AAu) << "the blue background";
    EXPECT_EQ(differ, 0);
    EXPECT_GT(count_pixels(13, 0, 330, 639, 479), 40);
}

TEST_F(PlotTest, WithoutADisplayThePictureIsWrittenAsPngBeforeTheWait) {
    screen::use_real_screen();
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    // Standard input at its end, so the wait for Enter returns.
    const int saved = ::dup(0);
    const int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, 0);
    ::close(null);
    // With neither display variable set, the real screen takes 1024 x 768 and works without a
    // window.
    open_plot();
    EXPECT_EQ(screen::screen_size().width, 1024);
    EXPECT_EQ(screen::screen_size().height, 768);
    draw_small_picture();
    ::testing::internal::CaptureStderr();
    graphics_close();
    const std::string err = ::testing::internal::GetCapturedStderr();
    ::dup2(saved, 0);
    ::close(saved);
    // Reading /dev/null left the end-of-file mark on stdin, which restoring the descriptor does
    // not remove; later reads in this process would fail at once.
    std::clearerr(stdin);
    const std::string where = (std::filesystem::current_path() / "ZIV.PNG").string();
    EXPECT_EQ(err, "The picture is in " + where + "; press Enter to go on\n");
    const PngImage image = read_png("ZIV.PNG");
    EXPECT_EQ(image.width, 1024);
    EXPECT_EQ(image.height, 768);
    EXPECT_EQ(records_of(read_file("ZIV.PLT")).back(), "PA0,0;SP");
}

// The first call finds the fonts by way of the program directory that the fixture set, as the
// test's own directory holds none. With both places empty the result is -1. A file copied in under
// an upper-case name must then match the lower-case pattern.
TEST_F(PlotTest, FontsComeFromTheProgramDirectoryWhenTheCurrentOneHasNone) {
    EXPECT_GT(screen::register_fonts("*.fon"), 0);
    const auto empty = dir_ / "empty";
    std::filesystem::create_directories(empty);
    screen::set_program_directory(empty.string());
    EXPECT_EQ(screen::register_fonts("*.fon"), -1);
    std::filesystem::copy_file(std::filesystem::path(ZIV_PROGRAM_DIR) / "courier.fon",
                               "COURIER.FON");
    EXPECT_EQ(screen::register_fonts("*.fon"), 10) << "the current directory first, any case";
}

// The announcement comes out before the fonts are looked for, so it is part of the expected text.
// The old plot must survive the stop. The empty program directory is set in the parent and
// inherited by the child process that runs the statement.
TEST_F(PlotTest, MissingFontsStopBeforeThePlotFileIsTouched) {
    { std::ofstream("ZIV.PLT", std::ios::binary) << "old\r\n"; }
    const auto empty = dir_ / "empty";
    std::filesystem::create_directories(empty);
    screen::set_program_directory(empty.string());
    EXPECT_EXIT(
        {
            ::dup2(2, 1);
            graphics_open(1, "ziv", 6);
        },
        ::testing::ExitedWithCode(1),
        "Writing HPGL-output on file: ziv   .plt\nError: cannot find font files\n");
    EXPECT_EQ(read_file("ZIV.PLT"), "old\r\n");
    EXPECT_FALSE(screen::in_graphics_mode());
}

TEST_F(PlotTest, FailedGraphicsModeStopsBeforeThePlotFileIsTouched) {
    { std::ofstream("ZIV.PLT", std::ios::binary) << "old\r\n"; }
    // The fourth field makes setting the graphics mode fail. Fonts are available here, so the stop
    // comes from the mode alone.
    screen::use_test_screen({640, 480, false, true});
    EXPECT_EXIT(
        {
            ::dup2(2, 1);
            graphics_open(1, "ziv", 6);
        },
        ::testing::ExitedWithCode(1),
        "^ ?\n Writing HPGL-output on file: ziv   .plt\nError: cannot set graphics mode\n$");
    EXPECT_EQ(read_file("ZIV.PLT"), "old\r\n");
}

} // namespace
} // namespace ziv::testing
