#include "menus.h"

#include "application.h"
#include "keys.h"

#include <algorithm>

namespace ziv::tui {

menu_item menu_item::command_item(std::string text, int command, std::string key_hint, int key_code,
                                  int help_context) {
    menu_item m;
    m.text = std::move(text);
    m.command = command;
    m.key_hint = std::move(key_hint);
    m.key_code = key_code;
    m.help_context = help_context;
    return m;
}

menu_item menu_item::submenu(std::string text, std::vector<menu_item> items) {
    menu_item m;
    m.what = kind::submenu;
    m.text = std::move(text);
    m.items = std::move(items);
    return m;
}

menu_item menu_item::separator() {
    menu_item m;
    m.what = kind::separator;
    return m;
}

menu_bar::menu_bar(rect bounds, std::vector<menu_item> items)
    : bounds_(bounds), items_(std::move(items)) {}

int menu_bar::column_of(int top) const {
    int x = bounds_.left + 1;
    for (int i = 0; i < top; ++i)
        x += shown_length(items_[i].text) + 2;
    return x;
}

int menu_bar::item_of_letter(char letter) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        char hot = hot_letter_of(items_[i].text);
        if (hot != 0 && hot == fold_letter(letter))
            return static_cast<int>(i);
    }
    return -1;
}

int menu_bar::item_at(int column) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        int x = column_of(static_cast<int>(i));
        if (column >= x - 1 && column <= x + shown_length(items_[i].text))
            return static_cast<int>(i);
    }
    return -1;
}

rect menu_bar::dropdown_bounds(int top) const {
    const auto& sub = items_[top].items;
    int width = 0;
    for (const auto& m : sub) {
        int w = shown_length(m.text);
        if (!m.key_hint.empty())
            w += 2 + static_cast<int>(m.key_hint.size());
        width = std::max(width, w);
    }
    width += 4;
    int left = column_of(top) - 1;
    left = std::max(0, std::min(left, bounds_.right - width));
    int row = bounds_.bottom;
    return {left, row, left + width, row + static_cast<int>(sub.size()) + 2};
}

void menu_bar::draw(terminal& t, const command_set& enabled) const {
    canvas c(t, bounds_);
    c.fill(0, 0, bounds_.width(), ' ', style::menu);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const auto& m = items_[i];
        bool sel = active_ && static_cast<int>(i) == selected_;
        bool dis = m.what == menu_item::kind::command && !enabled.has(m.command);
        style normal = dis ? (sel ? style::menu_selected_disabled : style::menu_disabled)
                           : (sel ? style::menu_selected : style::menu);
        style hot = dis ? normal : (sel ? style::menu_selected_hot : style::menu_hot);
        int x = column_of(static_cast<int>(i)) - bounds_.left;
        c.text(0, x - 1, " ", normal);
        c.hot_text(0, x, m.text, normal, hot);
        c.text(0, x + shown_length(m.text), " ", normal);
    }
    if (active_ && open_ && selected_ < static_cast<int>(items_.size()) &&
        items_[selected_].what == menu_item::kind::submenu)
        draw_dropdown(t, enabled);
}

void menu_bar::draw_dropdown(terminal& t, const command_set& enabled) const {
    rect b = dropdown_bounds(selected_);
    canvas c(t, b);
    int w = b.width();
    for (int row = 0; row < b.height(); ++row)
        c.fill(row, 0, w, ' ', style::menu);
    c.frame({0, 0, w, b.height()}, false, style::menu);
    const auto& sub = items_[selected_].items;
    for (std::size_t i = 0; i < sub.size(); ++i) {
        int row = static_cast<int>(i) + 1;
        const auto& m = sub[i];
        if (m.what == menu_item::kind::separator) {
            c.glyph_at(row, 0, glyph::tee_left, style::menu);
            for (int col = 1; col < w - 1; ++col)
                c.glyph_at(row, col, glyph::horizontal, style::menu);
            c.glyph_at(row, w - 1, glyph::tee_right, style::menu);
            continue;
        }
        bool sel = static_cast<int>(i) == sub_selected_;
        bool dis = m.what == menu_item::kind::command && !enabled.has(m.command);
        style normal = dis ? (sel ? style::menu_selected_disabled : style::menu_disabled)
                           : (sel ? style::menu_selected : style::menu);
        style hot = dis ? normal : (sel ? style::menu_selected_hot : style::menu_hot);
        c.fill(row, 1, w - 2, ' ', normal);
        c.hot_text(row, 2, m.text, normal, hot);
        if (!m.key_hint.empty())
            c.text(row, w - 2 - static_cast<int>(m.key_hint.size()), m.key_hint, normal);
    }
}

int menu_bar::next_choosable(int from, int step, const command_set& enabled) const {
    const auto& sub = items_[selected_].items;
    int n = static_cast<int>(sub.size());
    for (int k = 1; k <= n; ++k) {
        int i = ((from + step * k) % n + n) % n;
        if (sub[i].what == menu_item::kind::command && enabled.has(sub[i].command))
            return i;
    }
    return -1;
}

int menu_bar::execute(application& app, int start, bool open) {
    if (items_.empty())
        return 0;
    const command_set& enabled = app.enabled_commands();
    int n = static_cast<int>(items_.size());
    selected_ = std::clamp(start, 0, n - 1);
    if (open && items_[selected_].what == menu_item::kind::command)
        return enabled.has(items_[selected_].command) ? items_[selected_].command : 0;
    active_ = true;
    open_ = open;
    sub_selected_ = -1;
    auto is_sub = [&] { return items_[selected_].what == menu_item::kind::submenu; };
    auto enter_top = [&](int top) {
        selected_ = (top % n + n) % n;
        sub_selected_ = is_sub() ? next_choosable(-1, 1, enabled) : -1;
    };
    if (open_)
        enter_top(selected_);
    int result = 0;
    bool done = false;
    while (!done) {
        app.redraw();
        int key = app.term().read_key();
        const menu_item& top = items_[selected_];
        auto choose_top = [&]() {
            if (top.what == menu_item::kind::command) {
                if (enabled.has(top.command)) {
                    result = top.command;
                    done = true;
                }
            } else if (!open_) {
                open_ = true;
                enter_top(selected_);
            } else if (sub_selected_ >= 0 && enabled.has(top.items[sub_selected_].command)) {
                result = top.items[sub_selected_].command;
                done = true;
            }
        };
        if (is_mouse_click(key)) {
            int row = click_row(key), column = click_column(key);
            if (row == bounds_.top) {
                int idx = item_at(column);
                if (idx < 0) {
                    done = true;
                } else {
                    open_ = true;
                    enter_top(idx);
                    const menu_item& m = items_[idx];
                    if (m.what == menu_item::kind::command && enabled.has(m.command)) {
                        result = m.command;
                        done = true;
                    }
                }
                continue;
            }
            rect b = open_ && is_sub() ? dropdown_bounds(selected_) : rect{};
            if (row >= b.top && row < b.bottom && column >= b.left && column < b.right) {
                int i = row - b.top - 1;
                if (i >= 0 && i < static_cast<int>(top.items.size()) &&
                    top.items[i].what == menu_item::kind::command &&
                    enabled.has(top.items[i].command)) {
                    result = top.items[i].command;
                    done = true;
                }
                continue;
            }
            done = true; // a click outside the menu closes it
            continue;
        }
        switch (key) {
        case kb_closed:
        case kb_f1 + 9:
            done = true;
            continue;
        case kb_esc:
            if (open_ && is_sub())
                open_ = false;
            else
                done = true;
            continue;
        case kb_left:
            enter_top(selected_ - 1);
            continue;
        case kb_right:
            enter_top(selected_ + 1);
            continue;
        case kb_up:
        case kb_down:
            if (open_ && is_sub()) {
                int from = sub_selected_ < 0 ? (key == kb_down ? -1 : 0) : sub_selected_;
                sub_selected_ = next_choosable(from, key == kb_down ? 1 : -1, enabled);
            } else if (key == kb_down) {
                choose_top();
            }
            continue;
        case kb_enter:
            choose_top();
            continue;
        default:
            break;
        }
        char letter = is_alt_key(key)     ? alt_letter(key)
                      : is_printable(key) ? static_cast<char>(key)
                                          : 0;
        if (letter == 0)
            continue;
        if (open_ && is_sub() && !is_alt_key(key)) {
            for (const auto& m : top.items) {
                char hot = hot_letter_of(m.text);
                if (m.what == menu_item::kind::command && hot != 0 && hot == fold_letter(letter) &&
                    enabled.has(m.command)) {
                    result = m.command;
                    done = true;
                    break;
                }
            }
            continue;
        }
        int idx = item_of_letter(letter);
        if (idx >= 0) {
            open_ = true;
            enter_top(idx);
            if (items_[idx].what == menu_item::kind::command && enabled.has(items_[idx].command)) {
                result = items_[idx].command;
                done = true;
            }
        }
    }
    active_ = false;
    open_ = false;
    return result;
}

status_line::status_line(rect bounds, std::vector<status_definition> definitions)
    : bounds_(bounds), definitions_(std::move(definitions)) {}

const status_definition* status_line::definition_for(int help_context) const {
    for (const auto& d : definitions_)
        if (help_context >= d.min_context && help_context <= d.max_context)
            return &d;
    return nullptr;
}

int status_line::command_of_key(int key, int help_context, const command_set& enabled) const {
    const status_definition* d = definition_for(help_context);
    if (d == nullptr)
        return 0;
    for (const auto& item : d->items)
        if (item.key == key)
            return enabled.has(item.command) ? item.command : 0;
    return 0;
}

int status_line::command_at(int column, int help_context, const command_set& enabled) const {
    const status_definition* d = definition_for(help_context);
    if (d == nullptr)
        return 0;
    int x = bounds_.left + 1;
    for (const auto& item : d->items) {
        int w = shown_length(item.text);
        if (column >= x && column < x + w)
            return enabled.has(item.command) ? item.command : 0;
        x += w + 2;
    }
    return 0;
}

void status_line::draw(terminal& t, int help_context, const command_set& enabled) const {
    canvas c(t, bounds_);
    c.fill(0, 0, bounds_.width(), ' ', style::status);
    const status_definition* d = definition_for(help_context);
    if (d == nullptr)
        return;
    int x = 1;
    for (const auto& item : d->items) {
        bool on = enabled.has(item.command);
        c.hot_text(0, x, item.text, on ? style::status : style::status_disabled,
                   on ? style::status_hot : style::status_disabled);
        x += shown_length(item.text) + 2;
    }
}

} // namespace ziv::tui
