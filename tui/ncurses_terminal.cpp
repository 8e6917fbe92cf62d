#include "tui/ncurses_terminal.h"

#include "tui/keys.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <clocale>
#include <csignal>
#include <cstdio>
#include <curses.h>

namespace ziv::tui {

namespace {

// Colour pairs by style: foreground, background, and the attribute used without colours.
struct StyleLook {
    short fg, bg;
    attr_t mono;
};

const StyleLook looks[style_count] = {
    {COLOR_BLUE, COLOR_WHITE, A_NORMAL},             // desktop
    {COLOR_BLACK, COLOR_WHITE, A_REVERSE},           // menu
    {COLOR_RED, COLOR_WHITE, A_REVERSE | A_BOLD},    // menu_hot
    {COLOR_BLACK, COLOR_GREEN, A_NORMAL},            // menu_selected
    {COLOR_RED, COLOR_GREEN, A_BOLD},                // menu_selected_hot
    {COLOR_BLACK, COLOR_WHITE, A_REVERSE | A_DIM},   // menu_disabled (see dimmed)
    {COLOR_BLACK, COLOR_GREEN, A_DIM},               // menu_selected_disabled
    {COLOR_BLACK, COLOR_WHITE, A_REVERSE},           // status
    {COLOR_RED, COLOR_WHITE, A_REVERSE | A_BOLD},    // status_hot
    {COLOR_BLACK, COLOR_WHITE, A_REVERSE | A_DIM},   // status_disabled
    {COLOR_BLACK, COLOR_WHITE, A_NORMAL},            // dialog
    {COLOR_WHITE, COLOR_WHITE, A_BOLD},              // dialog_frame
    {COLOR_BLACK, COLOR_WHITE, A_NORMAL},            // label
    {COLOR_YELLOW, COLOR_WHITE, A_BOLD},             // label_hot
    {COLOR_WHITE, COLOR_WHITE, A_BOLD},              // label_focused
    {COLOR_WHITE, COLOR_BLUE, A_REVERSE},            // input
    {COLOR_BLUE, COLOR_GREEN, A_BOLD},               // input_selected
    {COLOR_BLACK, COLOR_GREEN, A_REVERSE},           // button
    {COLOR_YELLOW, COLOR_GREEN, A_REVERSE | A_BOLD}, // button_hot
    {COLOR_CYAN, COLOR_GREEN, A_REVERSE | A_BOLD},   // button_default
    {COLOR_WHITE, COLOR_GREEN, A_BOLD},              // button_focused
    {COLOR_BLACK, COLOR_WHITE, A_NORMAL},            // shadow
    {COLOR_BLACK, COLOR_CYAN, A_NORMAL},             // cluster
    {COLOR_WHITE, COLOR_CYAN, A_BOLD},               // cluster_focused
    {COLOR_WHITE, COLOR_RED, A_NORMAL},              // error_dialog
    {COLOR_WHITE, COLOR_RED, A_BOLD},                // error_frame
};

bool dimmed(Style s) {
    return s == Style::menu_disabled || s == Style::status_disabled ||
           s == Style::menu_selected_disabled;
}

bool colours = false;
// Dimmed items in dark grey (colour 8); only where the terminal has 16 colours or more.
bool dark_grey = false;
// The attribute that dims an item otherwise.
attr_t dim_attr = A_DIM;

constexpr short colour_dark_grey = 8;
constexpr int ncv_dim = 16; // the dim bit of "ncv", the attributes that colours exclude

// Faint where the terminal shows it (together with colours, when they are used); else bold,
// which consoles of 8 colours show as bright black, i.e. dark grey; without colours
// underlined.
attr_t choose_dim_attr(bool with_colours) {
    const int ncv = tigetnum("ncv");
    const bool faint = (termattrs() & A_DIM) != 0 && !(with_colours && ncv > 0 && (ncv & ncv_dim));
    if (faint)
        return A_DIM;
    return with_colours ? A_BOLD : A_UNDERLINE;
}

// Bold is added where the PC palette has the bright colour (white frames, yellow hot letters).
attr_t colour_attr(Style s) {
    const StyleLook& l = looks[static_cast<int>(s)];
    attr_t extra = (l.mono & A_BOLD) ? A_BOLD : A_NORMAL;
    if (dimmed(s))
        extra = dark_grey ? A_NORMAL : dim_attr;
    return COLOR_PAIR(static_cast<int>(s) + 1) | extra;
}

attr_t attr_of(Style s) {
    if (colours)
        return colour_attr(s);
    const attr_t mono = looks[static_cast<int>(s)].mono;
    return dimmed(s) ? (mono & ~A_DIM) | dim_attr : mono;
}

const cchar_t* glyph_char(Glyph g) {
    switch (g) {
    case Glyph::horizontal:
        return WACS_HLINE;
    case Glyph::vertical:
        return WACS_VLINE;
    case Glyph::top_left:
        return WACS_ULCORNER;
    case Glyph::top_right:
        return WACS_URCORNER;
    case Glyph::bottom_left:
        return WACS_LLCORNER;
    case Glyph::bottom_right:
        return WACS_LRCORNER;
    case Glyph::tee_left:
        return WACS_LTEE;
    case Glyph::tee_right:
        return WACS_RTEE;
    case Glyph::double_horizontal:
        return WACS_D_HLINE;
    case Glyph::double_vertical:
        return WACS_D_VLINE;
    case Glyph::double_top_left:
        return WACS_D_ULCORNER;
    case Glyph::double_top_right:
        return WACS_D_URCORNER;
    case Glyph::double_bottom_left:
        return WACS_D_LLCORNER;
    case Glyph::double_bottom_right:
        return WACS_D_LRCORNER;
    case Glyph::shade:
        return WACS_CKBOARD;
    case Glyph::bullet:
        return WACS_BULLET;
    case Glyph::arrow_left:
        return WACS_LARROW;
    case Glyph::arrow_right:
        return WACS_RARROW;
    case Glyph::close_mark:
        return WACS_BLOCK;
    default:
        return nullptr;
    }
}

} // namespace

NcursesTerminal::NcursesTerminal() {
    std::setlocale(LC_ALL, "");
    initscr();
    active_ = true;
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    set_escdelay(25);
    mousemask(BUTTON1_PRESSED | BUTTON1_CLICKED, nullptr);
    mouseinterval(0);
    if (has_colors()) {
        start_color();
        colours = true;
        dark_grey = COLORS >= 16;
        for (int i = 0; i < style_count; ++i) {
            const bool grey = dark_grey && dimmed(static_cast<Style>(i));
            init_pair(static_cast<short>(i + 1), grey ? colour_dark_grey : looks[i].fg,
                      looks[i].bg);
        }
    }
    dim_attr = choose_dim_attr(colours);
    curs_set(0);
}

NcursesTerminal::~NcursesTerminal() {
    close();
}

void NcursesTerminal::close() {
    if (active_) {
        curs_set(1);
        endwin();
        active_ = false;
    }
}

int NcursesTerminal::rows() const {
    return LINES;
}
int NcursesTerminal::columns() const {
    return COLS;
}

void NcursesTerminal::put_text(int row, int column, std::string_view text, Style s) {
    attrset(attr_of(s));
    mvaddnstr(row, column, text.data(), static_cast<int>(text.size()));
}

void NcursesTerminal::put_glyph(int row, int column, Glyph g, Style s) {
    const cchar_t* ch = glyph_char(g);
    if (ch == nullptr) {
        // The button shadow: dark cells beside and under the face.
        attrset(colours ? COLOR_PAIR(static_cast<int>(Style::shadow) + 1) | A_REVERSE : A_NORMAL);
        mvaddch(row, column, ' ');
        return;
    }
    attrset(attr_of(s));
    mvadd_wch(row, column, ch);
}

void NcursesTerminal::set_cursor(int row, int column) {
    if (row < 0) {
        curs_set(0);
        return;
    }
    move(row, column);
    curs_set(1);
}

void NcursesTerminal::flush() {
    refresh();
}

int NcursesTerminal::read_key() {
    for (;;) {
        int ch = getch();
        if (ch == ERR) {
            // A blocking read fails only when the terminal is gone (or a signal came).
            if (++errors_ >= 3)
                return kb_closed;
            continue;
        }
        errors_ = 0;
        switch (ch) {
        case 27: {
            // Alt with a key arrives as ESC followed by the key.
            timeout(50);
            int next = getch();
            timeout(-1);
            if (next == ERR)
                return kb_esc;
            if (next >= 32 && next < 127)
                return alt_key(static_cast<char>(next));
            ungetch(next);
            return kb_esc;
        }
        case '\t':
            return kb_tab;
        case KEY_BTAB:
            return kb_shift_tab;
        case '\r':
        case '\n':
        case KEY_ENTER:
            return kb_enter;
        case KEY_BACKSPACE:
        case 127:
        case 8:
            return kb_backspace;
        case KEY_DC:
            return kb_delete;
        case KEY_LEFT:
            return kb_left;
        case KEY_RIGHT:
            return kb_right;
        case KEY_UP:
            return kb_up;
        case KEY_DOWN:
            return kb_down;
        case KEY_HOME:
            return kb_home;
        case KEY_END:
            return kb_end;
        case KEY_RESIZE:
            return kb_resize;
        case KEY_MOUSE: {
            MEVENT m{};
            if (getmouse(&m) == OK && (m.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED)) != 0 &&
                m.y >= 0 && m.x >= 0 && m.x < 1024)
                return mouse_click(m.y, m.x);
            continue;
        }
        default:
            break;
        }
        if (ch >= KEY_F(1) && ch <= KEY_F(12))
            return function_key(ch - KEY_F(0));
        if (ch >= 32 && ch < 127)
            return ch;
        // Anything else (mouse, other keys) is ignored.
    }
}

void NcursesTerminal::suspend() {
    if (!active_)
        return;
    def_prog_mode();
    endwin();
    // The child starts on a clear screen in the start-up mode.
    const char* clear = tigetstr("clear");
    if (clear != nullptr && clear != reinterpret_cast<const char*>(-1))
        putp(clear);
    std::fflush(stdout);
    // A stop and continue while the child runs leave the terminal alone: curses' own handler
    // would put it back into curses mode and redraw over the child.
    struct sigaction stop_default {};
    stop_default.sa_handler = SIG_DFL;
    sigemptyset(&stop_default.sa_mask);
    ::sigaction(SIGTSTP, nullptr, &saved_stop_);
    if (saved_stop_.sa_handler != SIG_IGN)
        ::sigaction(SIGTSTP, &stop_default, nullptr);
    suspended_ = true;
}

void NcursesTerminal::resume() {
    if (!active_ || !suspended_)
        return;
    ::sigaction(SIGTSTP, &saved_stop_, nullptr);
    suspended_ = false;
    reset_prog_mode();
    clearok(stdscr, TRUE);
    refresh();
}

} // namespace ziv::tui
