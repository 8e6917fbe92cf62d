/*
 * Lays out, draws and operates the menu bar with its submenus, and the status line below the
 * desktop. While the menu is in use it runs its own loop: the application redraws, a key is read,
 * action_of translates it without changing anything, and apply changes the selection or ends the
 * loop with a command. Drawing reads the same selection fields, so each change shows at the next
 * redraw. The status line keeps no selection; it only maps keys and columns to enabled commands.
 */
#include "tui/menus.h"

#include "tui/application.h"
#include "tui/keys.h"

#include <algorithm>

namespace ziv::tui {

MenuItem MenuItem::command_item(std::string text, int command, std::string key_hint, int key_code,
                                int help_context) {
    MenuItem m;
    m.text = std::move(text);
    m.command = command;
    m.key_hint = std::move(key_hint);
    m.key_code = key_code;
    m.help_context = help_context;
    return m;
}

MenuItem MenuItem::submenu(std::string text, std::vector<MenuItem> items) {
    MenuItem m;
    m.what = Kind::submenu;
    m.text = std::move(text);
    m.items = std::move(items);
    return m;
}

MenuItem MenuItem::separator() {
    MenuItem m;
    m.what = Kind::separator;
    return m;
}

MenuBar::MenuBar(Rect bounds, std::vector<MenuItem> items)
    : bounds_(bounds), items_(std::move(items)) {}

// Each title takes its shown length plus a blank on either side: with "File" first, its text
// starts at column 1 and the next title's at 1 + 4 + 2 = 7.
int MenuBar::column_of(int top) const {
    int x = bounds_.left + 1;
    for (int i = 0; i < top; ++i)
        x += shown_length(items_[i].text) + 2;
    return x;
}

int MenuBar::item_of_letter(char letter) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        char hot = hot_letter_of(items_[i].text);
        if (hot != 0 && hot == fold_letter(letter))
            return static_cast<int>(i);
    }
    return -1;
}

// The blanks around a title count as part of it, so neighbours leave no gap: "File" at column 1
// answers to columns 0 to 5, and the next title begins at 6.
int MenuBar::item_at(int column) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        int x = column_of(static_cast<int>(i));
        if (column >= x - 1 && column <= x + shown_length(items_[i].text))
            return static_cast<int>(i);
    }
    return -1;
}

// The 4 extra columns hold the frame and a blank inside each side, the 2 extra rows the frame; a
// key hint adds its length and a gap of 2. Three items with a longest text of 4 and no hints give
// a box 8 wide and 5 high. A box that would pass the right edge is moved left, but not beyond
// column 0.
Rect MenuBar::dropdown_bounds(int top) const {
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

void MenuBar::draw(Terminal& t, const CommandSet& enabled) const {
    Canvas c(t, bounds_);
    c.fill(0, 0, bounds_.width(), ' ', Style::menu);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const auto& m = items_[i];
        bool sel = active_ && static_cast<int>(i) == selected_;
        // Only command items can be dimmed; a submenu title keeps its normal style even when all
        // its items are disabled.
        bool dis = m.what == MenuItem::Kind::command && !enabled.has(m.command);
        Style normal = dis ? (sel ? Style::menu_selected_disabled : Style::menu_disabled)
                           : (sel ? Style::menu_selected : Style::menu);
        Style hot = dis ? normal : (sel ? Style::menu_selected_hot : Style::menu_hot);
        int x = column_of(static_cast<int>(i)) - bounds_.left;
        c.text(0, x - 1, " ", normal);
        c.hot_text(0, x, m.text, normal, hot);
        c.text(0, x + shown_length(m.text), " ", normal);
    }
    if (active_ && open_ && selected_ < static_cast<int>(items_.size()) &&
        items_[selected_].what == MenuItem::Kind::submenu)
        draw_dropdown(t, enabled);
}

void MenuBar::draw_dropdown(Terminal& t, const CommandSet& enabled) const {
    Rect b = dropdown_bounds(selected_);
    Canvas c(t, b);
    int w = b.width();
    for (int row = 0; row < b.height(); ++row)
        c.fill(row, 0, w, ' ', Style::menu);
    c.frame({0, 0, w, b.height()}, false, Style::menu);
    const auto& sub = items_[selected_].items;
    for (std::size_t i = 0; i < sub.size(); ++i) {
        int row = static_cast<int>(i) + 1;
        const auto& m = sub[i];
        if (m.what == MenuItem::Kind::separator) {
            c.glyph_at(row, 0, Glyph::tee_left, Style::menu);
            for (int col = 1; col < w - 1; ++col)
                c.glyph_at(row, col, Glyph::horizontal, Style::menu);
            c.glyph_at(row, w - 1, Glyph::tee_right, Style::menu);
            continue;
        }
        bool sel = static_cast<int>(i) == sub_selected_;
        bool dis = m.what == MenuItem::Kind::command && !enabled.has(m.command);
        Style normal = dis ? (sel ? Style::menu_selected_disabled : Style::menu_disabled)
                           : (sel ? Style::menu_selected : Style::menu);
        Style hot = dis ? normal : (sel ? Style::menu_selected_hot : Style::menu_hot);
        c.fill(row, 1, w - 2, ' ', normal);
        c.hot_text(row, 2, m.text, normal, hot);
        if (!m.key_hint.empty())
            c.text(row, w - 2 - static_cast<int>(m.key_hint.size()), m.key_hint, normal);
    }
}

// Returns the next enabled command from the given index, or -1 if there is none; separators and
// disabled items are passed over. The search wraps and tries the starting index last, so a lone
// choosable item is found again. Starting at -1 with step 1 tries item 0 first. An empty submenu
// never reaches the division by n.
int MenuBar::next_choosable(int from, int step, const CommandSet& enabled) const {
    const auto& sub = items_[selected_].items;
    int n = static_cast<int>(sub.size());
    for (int k = 1; k <= n; ++k) {
        // The second modulo is needed because % keeps the sign in C++: from 0 with step -1 and n =
        // 3, -1 becomes 2.
        int i = ((from + step * k) % n + n) % n;
        if (sub[i].what == MenuItem::Kind::command && enabled.has(sub[i].command))
            return i;
    }
    return -1;
}

// No value means that the menu loop goes on, as for a submenu title or a disabled command.
std::optional<int> MenuBar::choose(const MenuItem& m, const CommandSet& enabled) {
    if (m.what == MenuItem::Kind::command && enabled.has(m.command))
        return m.command;
    return std::nullopt;
}

bool MenuBar::submenu_open() const {
    return open_ && items_[selected_].what == MenuItem::Kind::submenu;
}

// Wraps at both ends, so moving left from title 0 of 2 gives title 1. Whether a submenu is open is
// left alone: moving sideways with one open shows the neighbour's at once.
void MenuBar::enter_top(int top, const CommandSet& enabled) {
    const int n = static_cast<int>(items_.size());
    selected_ = (top % n + n) % n;
    sub_selected_ =
        items_[selected_].what == MenuItem::Kind::submenu ? next_choosable(-1, 1, enabled) : -1;
}

MenuBar::Action MenuBar::action_of(int key, const CommandSet& enabled) const {
    using Kind = Action::Kind;
    const MenuItem& top = items_[selected_];
    if (is_mouse_click(key)) {
        const int row = click_row(key), column = click_column(key);
        if (row == bounds_.top) {
            const int idx = item_at(column);
            return idx < 0 ? Action{Kind::leave} : Action{Kind::open_top, idx};
        }
        // With no submenu open the rectangle is empty, so a click below the bar falls through to
        // leaving the menu.
        const Rect b = submenu_open() ? dropdown_bounds(selected_) : Rect{};
        if (row >= b.top && row < b.bottom && column >= b.left && column < b.right) {
            // The first row of the box is frame: with its top at row 1, a click on row 2 picks
            // item 0. Clicks on the top or bottom frame row do nothing and keep the menu open.
            const int i = row - b.top - 1;
            return i >= 0 && i < static_cast<int>(top.items.size()) ? Action{Kind::pick_item, i}
                                                                    : Action{};
        }
        return {Kind::leave}; // a click outside the menu closes it
    }
    switch (key) {
    case kb_closed:
    case kb_f1 + 9:
        return {Kind::leave};
    case kb_esc:
        return submenu_open() ? Action{Kind::close_submenu} : Action{Kind::leave};
    case kb_left:
        return {Kind::move_top, -1};
    case kb_right:
        return {Kind::move_top, 1};
    case kb_up:
    case kb_down:
        if (submenu_open())
            return {Kind::move_item, key == kb_down ? 1 : -1};
        // With no submenu showing, Down acts like Enter on the title and Up does nothing.
        return key == kb_down ? Action{Kind::activate} : Action{};
    case kb_enter:
        return {Kind::activate};
    default:
        break;
    }
    const char letter = is_alt_key(key)     ? alt_letter(key)
                        : is_printable(key) ? static_cast<char>(key)
                                            : 0;
    if (letter == 0)
        return {};
    // Plain letters belong to the open submenu, while Alt letters still switch between titles.
    // Without an open submenu both kinds search the bar.
    if (submenu_open() && !is_alt_key(key)) {
        for (std::size_t i = 0; i < top.items.size(); ++i) {
            const char hot = hot_letter_of(top.items[i].text);
            if (hot != 0 && hot == fold_letter(letter) && choose(top.items[i], enabled))
                return {Kind::pick_item, static_cast<int>(i)};
        }
        return {};
    }
    const int idx = item_of_letter(letter);
    return idx >= 0 ? Action{Kind::open_top, idx} : Action{};
}

// Carries out one action. No value keeps the loop running, 0 leaves the menu without a command,
// and another number is the chosen command.
std::optional<int> MenuBar::apply(const Action& a, const CommandSet& enabled) {
    using Kind = Action::Kind;
    const MenuItem& top = items_[selected_];
    switch (a.what) {
    case Kind::none:
        break;
    case Kind::leave:
        return 0;
    case Kind::close_submenu:
        open_ = false;
        break;
    case Kind::move_top:
        enter_top(selected_ + a.value, enabled);
        break;
    case Kind::move_item: {
        // With nothing selected, Down starts before the first item, and Up starts at 0 so that its
        // first step wraps to the last.
        const int from = sub_selected_ >= 0 ? sub_selected_ : a.value > 0 ? -1 : 0;
        sub_selected_ = next_choosable(from, a.value, enabled);
        break;
    }
    case Kind::activate:
        if (top.what != MenuItem::Kind::submenu)
            return choose(top, enabled);
        // The first Enter on a title only opens its submenu; a further one chooses the selected
        // item.
        if (!open_) {
            open_ = true;
            enter_top(selected_, enabled);
            break;
        }
        if (sub_selected_ >= 0)
            return choose(top.items[sub_selected_], enabled);
        break;
    case Kind::open_top:
        open_ = true;
        enter_top(a.value, enabled);
        // Reads the item anew, because top still refers to the title selected before enter_top. A
        // command placed directly on the bar is returned at once, and a submenu stays open for the
        // next key.
        return choose(items_[selected_], enabled);
    case Kind::pick_item:
        return choose(top.items[a.value], enabled);
    }
    return std::nullopt;
}

// Returns the chosen command, or 0 if the menu was left without one. An empty bar returns first,
// since the code below indexes the selected title. With open set, a command title is answered
// without entering the loop, and a disabled one gives 0.
int MenuBar::execute(Application& app, int start, bool open) {
    if (items_.empty())
        return 0;
    const CommandSet& enabled = app.enabled_commands();
    selected_ = std::clamp(start, 0, static_cast<int>(items_.size()) - 1);
    if (open && items_[selected_].what == MenuItem::Kind::command)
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
    // Reset so that later redraws show the bar without a highlight or submenu.
    active_ = false;
    open_ = false;
    return *result;
}

StatusLine::StatusLine(Rect bounds, std::vector<StatusDefinition> definitions)
    : bounds_(bounds), definitions_(std::move(definitions)) {}

// The limits are inclusive and the first matching definition wins.
const StatusDefinition* StatusLine::definition_for(int help_context) const {
    for (const auto& d : definitions_)
        if (help_context >= d.min_context && help_context <= d.max_context)
            return &d;
    return nullptr;
}

int StatusLine::command_of_key(int key, int help_context, const CommandSet& enabled) const {
    const StatusDefinition* d = definition_for(help_context);
    if (d == nullptr)
        return 0;
    for (const auto& item : d->items)
        if (item.key == key)
            return enabled.has(item.command) ? item.command : 0;
    return 0;
}

// Steps through the items with the same spacing as draw, and the two must stay in step. A first
// item of 10 characters covers columns 1 to 10; 11 and 12 belong to no item, and the next starts
// at 13.
int StatusLine::command_at(int column, int help_context, const CommandSet& enabled) const {
    const StatusDefinition* d = definition_for(help_context);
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

void StatusLine::draw(Terminal& t, int help_context, const CommandSet& enabled) const {
    Canvas c(t, bounds_);
    c.fill(0, 0, bounds_.width(), ' ', Style::status);
    const StatusDefinition* d = definition_for(help_context);
    if (d == nullptr)
        return;
    int x = 1;
    for (const auto& item : d->items) {
        bool on = enabled.has(item.command);
        c.hot_text(0, x, item.text, on ? Style::status : Style::status_disabled,
                   on ? Style::status_hot : Style::status_disabled);
        x += shown_length(item.text) + 2;
    }
}

} // namespace ziv::tui
