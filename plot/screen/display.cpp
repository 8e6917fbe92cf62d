// The framebuffer in an SDL2 window, and waiting for Enter there or on standard input.
#include "screen_internal.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace ziv::screen::detail {
namespace {

struct Window {
    SDL_Window* window = nullptr;
    SDL_Surface* indexed = nullptr;   // the framebuffer seen as an 8-bit surface
    SDL_Surface* converted = nullptr; // the framebuffer in the window's format, for scaling
    bool closed_by_user = false;
    Uint64 last_shown = 0;
};

// Where to press Enter is said once a run, also when the run shows a second picture.
bool told_where_to_press_enter = false;

Window& win() {
    static Window w;
    return w;
}

constexpr Uint64 refresh_interval_ms = 40;

bool named(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// The video drivers of the displays the environment names, for SDL's driver hint.
std::string display_drivers() {
    std::string drivers;
    if (named("DISPLAY"))
        drivers = "x11";
    if (named("WAYLAND_DISPLAY"))
        drivers += drivers.empty() ? "wayland" : ",wayland";
    return drivers;
}

// The largest 4:3 size within the given area, at least 640 x 480.
void fit_four_by_three(int area_w, int area_h, int& width, int& height) {
    const int k = std::max(160, std::min(area_w / 4, area_h / 3));
    width = 4 * k;
    height = 3 * k;
}

// The indexed surface is made when the framebuffer exists, after the mode is set.
bool ensure_surface() {
    Window& w = win();
    Framebuffer& fb = framebuffer();
    if (w.indexed && w.indexed->w == fb.width && w.indexed->h == fb.height &&
        w.indexed->pixels == fb.pixels.data())
        return true;
    if (w.indexed)
        SDL_FreeSurface(w.indexed);
    w.indexed = SDL_CreateRGBSurfaceWithFormatFrom(fb.pixels.data(), fb.width, fb.height, 8,
                                                   fb.width, SDL_PIXELFORMAT_INDEX8);
    return w.indexed != nullptr;
}

// The largest rectangle of the picture's aspect within the window, in its middle.
SDL_Rect picture_rect(int window_w, int window_h, int picture_w, int picture_h) {
    SDL_Rect r{0, 0, window_w, window_h};
    const long long across = static_cast<long long>(window_w) * picture_h;
    const long long down = static_cast<long long>(window_h) * picture_w;
    if (across > down)
        r.w = static_cast<int>((down + picture_h / 2) / picture_h);
    else if (across < down)
        r.h = static_cast<int>((across + picture_w / 2) / picture_w);
    r.x = (window_w - r.w) / 2;
    r.y = (window_h - r.h) / 2;
    return r;
}

// The whole framebuffer scaled into a window of another size, with bars of the background
// colour where the aspects differ. Shrinking filters linearly so that lines one pixel wide
// stay visible; enlarging repeats pixels so that text stays sharp.
void show_scaled(SDL_Surface* target) {
    Window& w = win();
    const Framebuffer& fb = framebuffer();
    if (!w.converted || w.converted->w != fb.width || w.converted->h != fb.height ||
        w.converted->format->format != target->format->format) {
        if (w.converted)
            SDL_FreeSurface(w.converted);
        w.converted =
            SDL_CreateRGBSurfaceWithFormat(0, fb.width, fb.height, 32, target->format->format);
        if (!w.converted)
            return;
    }
    SDL_BlitSurface(w.indexed, nullptr, w.converted, nullptr);
    const std::uint32_t bg = fb.palette[0];
    SDL_FillRect(target, nullptr,
                 SDL_MapRGB(target->format, static_cast<Uint8>(bg >> 16),
                            static_cast<Uint8>(bg >> 8), static_cast<Uint8>(bg)));
    SDL_Rect r = picture_rect(target->w, target->h, fb.width, fb.height);
    if (r.w < 1 || r.h < 1)
        return;
    const bool shrink = r.w < fb.width;
    if (!shrink || SDL_SoftStretchLinear(w.converted, nullptr, target, &r) != 0)
        SDL_BlitScaled(w.converted, nullptr, target, &r);
}

void show() {
    Window& w = win();
    if (!w.window || w.closed_by_user || !ensure_surface())
        return;
    const Framebuffer& fb = framebuffer();
    SDL_Color colors[16];
    for (int c = 0; c < 16; ++c)
        colors[c] = {static_cast<Uint8>(fb.palette[c] >> 16),
                     static_cast<Uint8>(fb.palette[c] >> 8), static_cast<Uint8>(fb.palette[c]),
                     255};
    SDL_SetPaletteColors(w.indexed->format->palette, colors, 0, 16);
    SDL_Surface* target = SDL_GetWindowSurface(w.window);
    if (target) {
        // The framebuffer keeps its size whatever the window's: only what is shown scales.
        if (target->w == fb.width && target->h == fb.height)
            SDL_BlitSurface(w.indexed, nullptr, target, nullptr);
        else
            show_scaled(target);
        SDL_UpdateWindowSurface(w.window);
    }
    w.last_shown = SDL_GetTicks64();
}

enum class WindowEvent { none, enter, closed };

// Handles the pending events; reports Enter and a closing of the window.
WindowEvent handle_events() {
    Window& w = win();
    WindowEvent result = WindowEvent::none;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT ||
            (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
            result = WindowEvent::closed;
        } else if (e.type == SDL_KEYDOWN && !e.key.repeat &&
                   (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) {
            if (result == WindowEvent::none)
                result = WindowEvent::enter;
        } else if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                                 e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
            show();
        }
    }
    if (result == WindowEvent::closed && w.window) {
        // The picture stays in the framebuffer; the program goes on without its window.
        w.closed_by_user = true;
        SDL_HideWindow(w.window);
    }
    return result;
}

} // namespace

bool open_window(int& width, int& height) {
    const std::string drivers = display_drivers();
    if (drivers.empty())
        return false;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Only real displays: otherwise SDL would fall back to an offscreen driver and show nothing.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_Rect usable{0, 0, 640, 480};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        SDL_GetDisplayBounds(0, &usable);
    fit_four_by_three(usable.w, usable.h, width, height);
    Window& w = win();
    w.closed_by_user = false;
    const char* title = program_invocation_short_name;
    w.window = SDL_CreateWindow(title && *title ? title : "ZIV", SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!w.window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // The usable area includes the window's frame: shrink the picture when the frame would
    // push it over the edge.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(w.window, &top, &left, &bottom, &right) == 0 &&
        (height + top + bottom > usable.h || width + left + right > usable.w)) {
        fit_four_by_three(usable.w - left - right, usable.h - top - bottom, width, height);
        SDL_SetWindowSize(w.window, width, height);
        SDL_SetWindowPosition(w.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    return true;
}

bool window_is_open() {
    return win().window != nullptr;
}

void close_window() {
    Window& w = win();
    if (w.indexed)
        SDL_FreeSurface(w.indexed);
    if (w.converted)
        SDL_FreeSurface(w.converted);
    if (w.window)
        SDL_DestroyWindow(w.window);
    w = Window{};
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void refresh_window() {
    Window& w = win();
    if (!w.window || w.closed_by_user)
        return;
    const Uint64 now = SDL_GetTicks64();
    if (now - w.last_shown < refresh_interval_ms)
        return;
    handle_events();
    show();
}

void read_input_line() {
    std::fflush(stdout);
    int c;
    while ((c = std::getchar()) != EOF && c != '\n') {
    }
}

void wait_in_window() {
    std::fflush(stdout);
    Window& w = win();
    if (!w.window || w.closed_by_user)
        return;
    handle_events(); // what was pressed while drawing does not count
    if (w.closed_by_user)
        return;
    show();
    if (!told_where_to_press_enter) {
        std::fputs("The picture is in the window; press Enter there or here to go on\n", stderr);
        told_where_to_press_enter = true;
    }
    for (;;) {
        const WindowEvent e = handle_events();
        if (e != WindowEvent::none)
            return;
        {
            pollfd p{STDIN_FILENO, POLLIN, 0};
            const int n = poll(&p, 1, 0);
            if (n < 0 && errno != EINTR)
                return;
            if (n > 0) {
                if (p.revents & POLLNVAL)
                    return; // no standard input at all
                char ch;
                const ssize_t got = read(STDIN_FILENO, &ch, 1);
                if (got <= 0 && !(got < 0 && errno == EINTR))
                    return; // end of input
                if (got == 1 && ch == '\n')
                    return;
                continue;
            }
        }
        SDL_WaitEventTimeout(nullptr, 20);
    }
}

} // namespace ziv::screen::detail
