// Shows a small drawing in the window of a display (run it under Xvfb) and checks that the
// X server's copy of the window holds the framebuffer's colours, then ends the wait for Enter
// in the way the argument names: "line" (a line on standard input), "eof" (standard input
// ends), "key" (Return pressed in the window) or "close" (the window closed). Exit code 0 when the
// window showed the picture and the wait ended that way. "resize" makes the window wider and then
// taller than 4:3 and checks that it shows the whole picture scaled each time, then ends the
// wait with a line.
#include "plot/plot_layer.h"
#include "plot/screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

using namespace ziv;

void draw_picture() {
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
        draw_point(i * 1.0f, 5.0f);
    set_pen_color(14);
    const PlotPoint dashed[2] = {{1.0f, 1.0f}, {9.0f, 9.0f}};
    draw_polyline(dashed, 2, "- - ");
    set_view_area(0.0f, 0.6866097f, 1.0f, 1.0f);
    set_pen_color(13);
    set_world_window(0.0f, 0.0f, 1.0f, 1.0f);
    draw_label("Chi^2 = 1.25 10 deg", 19, 0.05f, 0.5f);
}

// Windows come and go while the tree is searched: X errors only make the search retry.
int ignore_x_error(Display*, XErrorEvent*) {
    return 0;
}

Window find_window(Display* d, Window w, const char* name) {
    char* title = nullptr;
    if (XFetchName(d, w, &title) && title) {
        const bool same = std::strcmp(title, name) == 0;
        XFree(title);
        if (same)
            return w;
    }
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && !found; ++i)
            found = find_window(d, children[i], name);
        if (children)
            XFree(children);
    }
    return found;
}

// Pixels of the window that differ from the framebuffer; -1 when the window is not there.
long compare_window(Display* d, Window w) {
    if (!w)
        return -1;
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable)
        return -1;
    const screen::ScreenSize size = screen::screen_size();
    if (a.width != size.width || a.height != size.height)
        return -1;
    XImage* image = XGetImage(d, w, 0, 0, size.width, size.height, AllPlanes, ZPixmap);
    if (!image)
        return -1;
    long differ = 0;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            const unsigned long rgb = (((p & image->red_mask) >> 16) & 0xFF) << 16 |
                                      (((p & image->green_mask) >> 8) & 0xFF) << 8 |
                                      (p & image->blue_mask & 0xFF);
            differ += rgb != screen::palette_rgb(screen::pixel(x, y));
        }
    XDestroyImage(image);
    return differ;
}

// Whether the window, resized to width x height, shows the whole framebuffer scaled into the
// largest 4:3 rectangle in its middle, with bars of the background colour around it: the bars
// hold nothing else, the screen's frame lies along the rectangle's edges and the label (in
// colour 13) shows where the scaled picture puts it.
bool shows_whole_picture(Display* d, Window w, int width, int height, std::string& seen) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.width != width || a.height != height)
        return false;
    XImage* image = XGetImage(d, w, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image)
        return false;
    auto rgb = [&](int x, int y) {
        const unsigned long p = XGetPixel(image, x, y);
        return static_cast<std::uint32_t>((((p & image->red_mask) >> 16) & 0xFF) << 16 |
                                          (((p & image->green_mask) >> 8) & 0xFF) << 8 |
                                          (p & image->blue_mask & 0xFF));
    };
    const screen::ScreenSize fb = screen::screen_size();
    const std::uint32_t background = screen::palette_rgb(0);
    // The picture's rectangle, to the nearest pixel.
    int rw = width, rh = height;
    if (static_cast<long>(width) * fb.height > static_cast<long>(height) * fb.width)
        rw = static_cast<int>(std::lround(static_cast<double>(height) * fb.width / fb.height));
    else
        rh = static_cast<int>(std::lround(static_cast<double>(width) * fb.height / fb.width));
    const int rx = (width - rw) / 2, ry = (height - rh) / 2;
    long stray = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((x < rx - 1 || x > rx + rw || y < ry - 1 || y > ry + rh) && rgb(x, y) != background)
                ++stray;
    // The whole screen's frame: most pixels of the rectangle's edges are not background.
    auto lit = [&](int x0, int y0, int x1, int y1) {
        long n = 0, all = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x, ++all)
                n += rgb(x, y) != background;
        return n * 10 >= all * 9;
    };
    const bool frame =
        lit(rx, ry, rx + rw - 1, ry) && lit(rx, ry + rh - 1, rx + rw - 1, ry + rh - 1) &&
        lit(rx, ry, rx, ry + rh - 1) && lit(rx + rw - 1, ry, rx + rw - 1, ry + rh - 1);
    // The label's pixels in the framebuffer, mapped into the rectangle.
    int lx0 = fb.width, ly0 = fb.height, lx1 = -1, ly1 = -1;
    for (int y = 0; y < fb.height; ++y)
        for (int x = 0; x < fb.width; ++x)
            if (screen::pixel(x, y) == 13) {
                lx0 = std::min(lx0, x), ly0 = std::min(ly0, y);
                lx1 = std::max(lx1, x), ly1 = std::max(ly1, y);
            }
    long label = 0;
    for (int y = ry + ly0 * rh / fb.height; y <= ry + ly1 * rh / fb.height; ++y)
        for (int x = rx + lx0 * rw / fb.width; x <= rx + lx1 * rw / fb.width; ++x)
            label += rgb(x, y) != background;
    XDestroyImage(image);
    char text[160];
    std::snprintf(text, sizeof text,
                  "%dx%d window: picture %dx%d at (%d, %d), %ld stray pixels, frame %s, %ld "
                  "label pixels",
                  width, height, rw, rh, rx, ry, stray, frame ? "shown" : "missing", label);
    seen = text;
    return stray == 0 && frame && label > 20;
}

} // namespace

int main(int argc, char** argv) {
    const std::string how = argc > 1 ? argv[1] : "line";
    if (how != "line" && how != "eof" && how != "key" && how != "close" && how != "resize") {
        std::fprintf(stderr, "usage: plot_window_check [line|eof|key|close|resize]\n");
        return 2;
    }
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "window_check: no DISPLAY\n");
        return 2;
    }
    int line[2];
    if (pipe(line) != 0)
        return 2;
    dup2(line[0], STDIN_FILENO);
    close(line[0]);
    graphics_open(1, "ziv", 6);
    const screen::ScreenSize size = screen::screen_size();
    draw_picture();
    const pid_t checker = fork();
    if (checker == 0) {
        // The checker: wait for the window to show the picture, then press Enter on stdin.
        Display* d = XOpenDisplay(nullptr);
        XSetErrorHandler(ignore_x_error);
        long differ = -1;
        Window w = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (d && std::chrono::steady_clock::now() < end) {
            w = find_window(d, DefaultRootWindow(d), program_invocation_short_name);
            differ = w ? compare_window(d, w) : -1;
            if (differ == 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        std::fprintf(stderr, "window_check: %dx%d window, %ld pixels differ\n", size.width,
                     size.height, differ);
        if (differ == 0 && how == "key") {
            XKeyEvent key{};
            key.type = KeyPress;
            key.display = d;
            key.window = w;
            key.root = DefaultRootWindow(d);
            key.same_screen = True;
            key.keycode = XKeysymToKeycode(d, XK_Return);
            XSendEvent(d, w, True, KeyPressMask, reinterpret_cast<XEvent*>(&key));
            key.type = KeyRelease;
            XSendEvent(d, w, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&key));
            XFlush(d);
        } else if (differ == 0 && how == "close") {
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = w;
            e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
            e.xclient.format = 32;
            e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
            e.xclient.data.l[1] = CurrentTime;
            XSendEvent(d, w, False, NoEventMask, &e);
            XFlush(d);
        } else if (differ == 0 && how == "resize") {
            // Wider than 4:3, then taller: bars at the sides, then above and below.
            bool shown = true;
            for (const auto& [width, height] : {std::pair{800, 500}, std::pair{520, 700}}) {
                XResizeWindow(d, w, width, height);
                XFlush(d);
                bool ok = false;
                std::string seen = "no window of that size";
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (!ok && std::chrono::steady_clock::now() < until) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                    ok = shows_whole_picture(d, w, width, height, seen);
                }
                std::fprintf(stderr, "window_check: %s\n", seen.c_str());
                shown = shown && ok;
            }
            if (write(line[1], "\n", 1) != 1)
                _exit(3);
            _exit(shown ? 0 : 1);
        } else if (differ == 0 && how == "eof") {
            _exit(0); // closes the only writing end
        } else {
            if (write(line[1], "\n", 1) != 1)
                _exit(3);
            _exit(differ == 0 ? 0 : 1);
        }
        // The wait must end by the window alone; a line comes only after a grace time, so
        // that a missed key or close fails instead of hanging.
        const auto grace = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < grace) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (write(line[1], "\n", 1) != 1)
            _exit(3);
        _exit(4);
    }
    // Only the checker may write the line: should it die, the wait ends at the end of input.
    close(line[1]);
    const auto started = std::chrono::steady_clock::now();
    graphics_close();
    const double waited =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    int status = 0;
    if (how == "key" || how == "close") {
        // The checker stays until its grace time; the wait must have ended well before.
        kill(checker, SIGKILL);
        waitpid(checker, &status, 0);
        std::fprintf(stderr, "window_check: the wait ended after %.1f s by %s\n", waited,
                     how.c_str());
        // Killed while in its grace time: it had seen the picture and sent the event.
        const bool sent = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        return sent && waited < 8.0 && size.width * 3 == size.height * 4 ? 0 : 1;
    }
    waitpid(checker, &status, 0);
    const bool four_by_three = size.width * 3 == size.height * 4 && size.width >= 640;
    if (!four_by_three)
        std::fprintf(stderr, "window_check: %dx%d is not a 4:3 mode\n", size.width, size.height);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && four_by_three ? 0 : 1;
}
