/*
 * Runs the program as nested loops that redraw the screen, read one key and act on it: the main
 * loop, the loops of a dialog and a message box, and the menu's own loop, which calls back into
 * redraw. Keys and clicks are first turned into commands, and a command that the base class
 * doesn't consume stays in the event for a derived class. The loops of dialogs and message boxes
 * push and pop a shared stack, and redraw paints whatever stands on it.
 */
#include "tui/application.h"

#include "tui/keys.h"

#include <algorithm>
#include <sstream>

namespace ziv::tui {

Application::Application(Terminal& t) : term_(t) {}

// Calls virtual operations, so it has to run from the derived constructor: during the base
// constructor the calls would still reach the base versions.
void Application::initialise() {
    Rect all = extent();
    menu_bar_ = init_menu_bar({all.left, all.top, all.right, all.top + 1});
    status_line_ = init_status_line({all.left, all.bottom - 1, all.right, all.bottom});
}

MenuBar Application::init_menu_bar(Rect r) {
    return MenuBar(r, {});
}

StatusLine Application::init_status_line(Rect r) {
    return StatusLine(r, {{0, 0xFFFF, {{"~Alt-X~ Exit", alt_key('x'), cm_quit}}}});
}

Rect Application::desktop_extent() const {
    Rect all = extent();
    // The lower bound keeps the height from going negative: with a single row the desktop runs
    // from 1 to 1 and is empty.
    return {all.left, all.top + 1, all.right, std::max(all.top + 1, all.bottom - 1)};
}

void Application::run() {
    running_ = true;
    while (running_) {
        redraw();
        int key = term_.read_key();
        if (key == kb_closed)
            break; // no keyboard any more: nothing can end the loop otherwise
        if (key == kb_resize)
            continue;
        Event ev = Event::key_event(key);
        handle_event(ev);
    }
    running_ = false;
}

void Application::handle_event(Event& ev) {
    if (ev.what == Event::Kind::key) {
        int command = status_line_.command_of_key(ev.key, help_context_, enabled_);
        if (is_mouse_click(ev.key)) {
            int row = click_row(ev.key), column = click_column(ev.key);
            if (row == status_line_.bounds().top)
                command = status_line_.command_at(column, help_context_, enabled_);
            int item = row == menu_bar_.bounds().top ? menu_bar_.item_at(column) : -1;
            if (item >= 0)
                command = menu_bar_.execute(*this, item, true);
            if (command != 0)
                ev = Event::command_event(command);
            else
                ev.clear();
        } else if (command != 0) {
            // An enabled status key wins over the menu's Alt letters, which are looked up only
            // when no status command was found.
            ev = Event::command_event(command);
        } else if (is_alt_key(ev.key)) {
            int item = menu_bar_.item_of_letter(alt_letter(ev.key));
            if (item >= 0) {
                int chosen = menu_bar_.execute(*this, item, true);
                if (chosen != 0)
                    ev = Event::command_event(chosen);
                else
                    ev.clear();
            }
        }
    }
    // Not an else branch: a key turned into a command above is handled in the same pass, so a
    // status key for cm_quit ends the loop at once.
    if (ev.what == Event::Kind::command) {
        if (ev.command == cm_quit) {
            running_ = false;
            ev.clear();
        } else if (ev.command == cm_menu) {
            int chosen = menu_bar_.execute(*this, 0, false);
            if (chosen != 0)
                ev = Event::command_event(chosen);
            else
                ev.clear();
            // The menu may itself return cm_quit, and the test above has already been passed, so
            // it is repeated here.
            if (ev.what == Event::Kind::command && ev.command == cm_quit) {
                running_ = false;
                ev.clear();
            }
        }
    }
}

int Application::exec_view(Dialog& d) {
    modal_.push_back(&d);
    modal_error_.push_back(false);
    int command = 0;
    while (command == 0) {
        redraw();
        command = d.handle_key(term_.read_key(), *this);
    }
    modal_.pop_back();
    modal_error_.pop_back();
    return command;
}

// The size follows from the text: two lines of at most 34 characters give a box 40 wide and 8
// high, with the text on rows 2 and 3 and the button on rows 5 and 6.
void Application::message_box(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    int longest = 0;
    for (const auto& l : lines)
        longest = std::max(longest, static_cast<int>(l.size()));
    int w = std::max(40, longest + 6);
    int h = static_cast<int>(lines.size()) + 6;
    Dialog box({0, 0, w, h}, "Error");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int row = 2 + static_cast<int>(i);
        box.insert<StaticText>(Rect{3, row, w - 2, row + 1}, lines[i]);
    }
    int left = (w - 10) / 2;
    box.insert<Button>(Rect{left, h - 3, left + 10, h - 1}, "OK", cm_ok, true);
    modal_.push_back(&box);
    modal_error_.push_back(true);
    int command = 0;
    while (command == 0)
        command = (redraw(), box.handle_key(term_.read_key(), *this));
    modal_.pop_back();
    modal_error_.pop_back();
}

void Application::draw_desktop() const {
    Rect d = desktop_extent();
    Canvas c(term_, d);
    for (int row = 0; row < d.height(); ++row)
        for (int col = 0; col < d.width(); ++col)
            c.glyph_at(row, col, Glyph::shade, Style::desktop);
}

void Application::redraw() {
    // The bars keep to the top and bottom rows when the terminal changes its size.
    Rect all = extent();
    menu_bar_.set_bounds({all.left, all.top, all.right, all.top + 1});
    status_line_.set_bounds({all.left, all.bottom - 1, all.right, all.bottom});
    draw_desktop();
    status_line_.draw(term_, help_context_, enabled_);
    // The newest dialog is drawn last and covers the older ones; the menu bar follows them so that
    // an open submenu lies on top.
    for (std::size_t i = 0; i < modal_.size(); ++i)
        modal_[i]->draw(term_, desktop_extent(), modal_error_[i]);
    menu_bar_.draw(term_, enabled_);
    std::optional<std::pair<int, int>> cur;
    if (!modal_.empty())
        cur = modal_.back()->screen_cursor(desktop_extent());
    if (cur)
        term_.set_cursor(cur->first, cur->second);
    else
        term_.set_cursor(-1, -1);
    term_.flush();
}

void Application::suspend() {
    term_.suspend();
}

void Application::resume() {
    term_.resume();
    redraw();
}

} // namespace ziv::tui
