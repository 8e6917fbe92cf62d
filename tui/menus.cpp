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

std::optional<int> menu_bar::choose(const menu_item& m, const command_set& enabled) {
    if (m.what == menu_item::kind::command && enabled.has(m.command))
        return m.command;
    return std::nullopt;
}

bool menu_bar::submenu_open() const {
    return open_ && items_[selected_].what == menu_item::kind::submenu;
}

void menu_bar::enter_top(int top, const command_set& enabled) {
    const int n = static_cast<int>(items_.size());
    selected_ = (top % n + n) % n;
    sub_selected_ =
        items_[selected_].what == menu_item::kind::submenu ? next_choosable(-1, 1, enabled) : -1;
}

menu_bar::action menu_bar::action_of(int key, const command_set& enabled) const {
    using k = action::kind;
    const menu_item& top = items_[selected_];
    if (is_mouse_click(key)) {
        const int row = click_row(key), column = click_column(key);
        if (row == bounds_.top) {
            const int idx = item_at(column);
            return idx < 0 ? action{k::leave} : action{k::open_top, idx};
        }
        const rect b = submenu_open() ? dropdown_bounds(selected_) : rect{};
        if (row >= b.top && row < b.bottom && column >= b.left && column < b.right) {
            const int i = row - b.top - 1;
            return i >= 0 && i < static_cast<int>(top.items.size()) ? action{k::pick_item, i}
                                                                    : action{};
        }
        return {k::leave}; // a click outside the menu closes it
    }
    switch (key) {
    case kb_closed:
    case kb_f1 + 9:
        return {k::leave};
    case kb_esc:
        return submenu_open() ? action{k::close_submenu} : action{k::leave};
    case kb_left:
        return {k::move_top, -1};
    case kb_right:
        return {k::move_top, 1};
    case kb_up:
    case kb_down:
        if (submenu_open())
            return {k::move_item, key == kb_down ? 1 : -1};
        return key == kb_down ? action{k::activate} : action{};
    case kb_enter:
        return {k::activate};
    default:
        break;
    }
    const char letter = is_alt_key(key)     ? alt_letter(key)
                        : is_printable(key) ? static_cast<char>(key)
                                            : 0;
    if (letter == 0)
        return {};
    if (submenu_open() && !is_alt_key(key)) {
        for (std::size_t i = 0; i < top.items.size(); ++i) {
            const char hot = hot_letter_of(top.items[i].text);
            if (hot != 0 && hot == fold_letter(letter) && choose(top.items[i], enabled))
                return {k::pick_item, static_cast<int>(i)};
        }
        return {};
    }
    const int idx = item_of_letter(letter);
    return idx >= 0 ? action{k::open_top, idx} : action{};
}

std::optional<int> menu_bar::apply(const action& a, const command_set& enabled) {
    using k = action::kind;
    const menu_item& top = items_[selected_];
    switch (a.what) {
    case k::none:
        break;
    case k::leave:
        return 0;
    case k::close_submenu:
        open_ = false;
        break;
    case k::move_top:
        enter_top(selected_ + a.value, enabled);
        break;
    case k::move_item: {
        const int from = sub_selected_ >= 0 ? sub_selected_ : a.value > 0 ? -1 : 0;
        sub_selected_ = next_choosable(from, a.value, enabled);
        break;
    }
    case k::activate:
        if (top.what != menu_item::kind::submenu)
            return choose(top, enabled);
        if (!open_) {
            open_ = true;
            enter_top(selected_, enabled);
            break;
        }
        if (sub_selected_ >= 0)
            return choose(top.items[sub_selected_], enabled);
        break;
    case k::open_top:
        open_ = true;
        enter_top(a.value, enabled);
        return choose(items_[selected_], enabled);
    case k::pick_item:
        return choose(top.items[a.value], enabled);
    }
    return std::nullopt;
}

int menu_bar::execute(application& app, int start, bool open) {
    if (items_.empty())
        return 0;
    const command_set& enabled = app.enabled_commands();
    selected_ = std::clamp(start, 0, static_cast<int>(items_.size()) - 1);
    if (open && items_[selected_].what == menu_item::kind::command)
        return choose(items_[selected_], enabled).value_or(0);
    active_ = true;
    open_ = open;
    sub_selected_ = -1;
    if (open_)
        enter_top(selected_, enabled);
    std::optional<int> result;
    while (!result) {
        app.redraw();
        result = apply(action_of(app.term().read_key(), enabled), enabled);
    }
    active_ = false;
    open_ = false;
    return *result;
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
