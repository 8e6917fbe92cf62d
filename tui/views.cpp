#include "tui/views.h"

#include "tui/application.h"
#include "tui/command_set.h"
#include "tui/keys.h"

#include <algorithm>

namespace ziv::tui {

void StaticText::draw(const Canvas& c, bool) const {
    c.fill(0, 0, bounds().width(), ' ', Style::dialog);
    c.text(0, 0, text_, Style::dialog);
}

void Label::draw(const Canvas& c, bool focused) const {
    Style normal = focused ? Style::label_focused : Style::label;
    c.fill(0, 0, bounds().width(), ' ', Style::dialog);
    c.hot_text(0, 1, text_, normal, focused ? Style::label_focused : Style::label_hot);
}

Control* Label::hot_target(char letter) {
    char hot = hot_letter_of(text_);
    return hot != 0 && hot == fold_letter(letter) ? link_ : nullptr;
}

InputLine::InputLine(Rect bounds, std::size_t max_length, std::optional<PictureMask> mask)
    : Control(bounds), max_length_(max_length), mask_(std::move(mask)) {}

void InputLine::set_data(const TransferEntry& e) {
    if (const auto* s = std::get_if<std::string>(&e))
        text_ = s->substr(0, max_length_);
    cursor_ = text_.size();
    first_ = 0;
    selected_ = false;
    scroll_to_cursor();
}

void InputLine::focus_gained() {
    selected_ = !text_.empty();
    cursor_ = text_.size();
    scroll_to_cursor();
}

bool InputLine::try_edit(std::string text, std::size_t cursor) {
    if (text.size() > max_length_)
        return false;
    // A text that no longer fits the mask is refused, unless the old one did not fit
    // either (a value shown unchanged that the user is correcting).
    if (mask_ && !text.empty() && !mask_->accepts_input(text) &&
        (text_.empty() || mask_->accepts_input(text_)))
        return false;
    text_ = std::move(text);
    cursor_ = cursor;
    selected_ = false;
    scroll_to_cursor();
    return true;
}

// The text stands in the cells between the two arrow cells; the cursor may stand in the
// right arrow cell only after the last character. A text that fits starts at its first
// character; a longer one scrolls only as far as the cursor needs.
void InputLine::scroll_to_cursor() {
    const std::size_t visible = std::max(bounds().width() - 2, 1);
    first_ = std::min(first_, text_.size() > visible ? text_.size() - visible : 0);
    if (cursor_ < first_)
        first_ = cursor_;
    const std::size_t reach = cursor_ == text_.size() ? visible : visible - 1;
    if (cursor_ - first_ > reach)
        first_ = cursor_ - reach;
}

bool InputLine::handle_key(int key) {
    if (is_printable(key)) {
        char ch = static_cast<char>(key);
        if (selected_)
            try_edit(std::string(1, ch), 1);
        else
            try_edit(text_.substr(0, cursor_) + ch + text_.substr(cursor_), cursor_ + 1);
        return true; // a refused character is swallowed
    }
    switch (key) {
    case kb_backspace:
        if (selected_)
            try_edit("", 0);
        else if (cursor_ > 0)
            try_edit(text_.substr(0, cursor_ - 1) + text_.substr(cursor_), cursor_ - 1);
        return true;
    case kb_delete:
        if (selected_)
            try_edit("", 0);
        else if (cursor_ < text_.size())
            try_edit(text_.substr(0, cursor_) + text_.substr(cursor_ + 1), cursor_);
        return true;
    case kb_left:
        if (cursor_ > 0 && !selected_)
            --cursor_;
        break;
    case kb_right:
        if (cursor_ < text_.size())
            ++cursor_;
        break;
    case kb_home:
        cursor_ = 0;
        break;
    case kb_end:
        cursor_ = text_.size();
        break;
    default:
        return false;
    }
    selected_ = false;
    scroll_to_cursor();
    return true;
}

void InputLine::draw(const Canvas& c, bool focused) const {
    int w = bounds().width();
    c.fill(0, 0, w, ' ', Style::input);
    int visible = std::max(w - 2, 1);
    std::string shown = text_.substr(std::min(first_, text_.size()), visible);
    c.text(0, 1, shown, focused && selected_ ? Style::input_selected : Style::input);
    if (first_ > 0)
        c.glyph_at(0, 0, Glyph::arrow_left, Style::input);
    if (text_.size() > first_ + visible)
        c.glyph_at(0, w - 1, Glyph::arrow_right, Style::input);
}

std::optional<std::pair<int, int>> InputLine::cursor() const {
    return std::make_pair(0, 1 + static_cast<int>(cursor_ - first_));
}

void Button::draw(const Canvas& c, bool focused) const {
    int w = bounds().width() - 1;
    Style face = focused ? Style::button_focused : default_ ? Style::button_default : Style::button;
    c.fill(0, 0, w, ' ', face);
    int len = shown_length(title_);
    c.hot_text(0, std::max((w - len) / 2, 0), title_, face, focused ? face : Style::button_hot);
    c.glyph_at(0, w, Glyph::lower_half, Style::shadow);
    for (int col = 1; col <= w; ++col)
        c.glyph_at(1, col, Glyph::upper_half, Style::shadow);
}

Control* Button::hot_target(char letter) {
    char hot = hot_letter_of(title_);
    return hot != 0 && hot == fold_letter(letter) ? this : nullptr;
}

void Cluster::set_data(const TransferEntry& e) {
    if (const auto* w = std::get_if<std::uint16_t>(&e))
        value_ = *w;
    if (cursor_on_value() && value_ < items_.size())
        current_ = value_;
}

std::pair<int, int> Cluster::position(int item) const {
    int rows = std::max(bounds().height(), 1);
    int columns = (static_cast<int>(items_.size()) + rows - 1) / rows;
    int col_width = bounds().width() / std::max(columns, 1);
    return {item % rows, (item / rows) * col_width};
}

void Cluster::draw(const Canvas& c, bool focused) const {
    for (int row = 0; row < bounds().height(); ++row)
        c.fill(row, 0, bounds().width(), ' ', Style::cluster);
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        auto [row, col] = position(i);
        Style st = focused && i == current_ ? Style::cluster_focused : Style::cluster;
        c.text(row, col, marker(marked(i)), st);
        c.hot_text(row, col + 5, items_[i], st, focused && i == current_ ? st : Style::label_hot);
    }
}

std::optional<std::pair<int, int>> Cluster::cursor() const {
    auto [row, col] = position(current_);
    return std::make_pair(row, col + 2);
}

bool Cluster::handle_key(int key) {
    int n = static_cast<int>(items_.size());
    if (n == 0)
        return false;
    switch (key) {
    case kb_up:
    case kb_left:
        current_ = (current_ + n - 1) % n;
        moved_to(current_);
        return true;
    case kb_down:
    case kb_right:
        current_ = (current_ + 1) % n;
        moved_to(current_);
        return true;
    case kb_space:
        press(current_);
        return true;
    default:
        return false;
    }
}

void Cluster::click(int row, int column) {
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        auto [r, c] = position(i);
        if (r == row && column >= c && column < c + 5 + shown_length(items_[i])) {
            current_ = i;
            press(i);
            return;
        }
    }
}

Control* Cluster::hot_target(char letter) {
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        char hot = hot_letter_of(items_[i]);
        if (hot != 0 && hot == fold_letter(letter)) {
            current_ = i;
            press(i);
            return this;
        }
    }
    return nullptr;
}

Dialog::Dialog(Rect bounds, std::string title) : bounds_(bounds), title_(std::move(title)) {}

void Dialog::set_data(const TransferRecord& record) {
    std::size_t i = 0;
    for (auto& c : controls_)
        if (c->has_data() && i < record.size())
            c->set_data(record[i++]);
    if (focused_)
        focused_->focus_gained();
}

TransferRecord Dialog::get_data() const {
    TransferRecord r;
    for (const auto& c : controls_)
        if (c->has_data())
            r.push_back(c->get_data());
    return r;
}

void Dialog::focus(Control* c) {
    if (c == nullptr || !c->focusable())
        return;
    focused_ = c;
    c->focus_gained();
}

void Dialog::move_focus(int step) {
    std::vector<Control*> order;
    for (auto& c : controls_)
        if (c->focusable())
            order.push_back(c.get());
    if (order.empty())
        return;
    auto it = std::find(order.begin(), order.end(), focused_);
    int n = static_cast<int>(order.size());
    int i = it == order.end() ? 0 : static_cast<int>(it - order.begin());
    focus(order[(i + step + n) % n]);
}

bool Dialog::valid(int command, Application& app) {
    if (command == cm_cancel)
        return true;
    for (auto& c : controls_) {
        auto* line = dynamic_cast<InputLine*>(c.get());
        if (line != nullptr && !line->valid()) {
            focus(line);
            app.message_box("Input does not conform to picture:\n " + line->mask()->text());
            focus(line);
            return false;
        }
    }
    return true;
}

int Dialog::press(Control& button_control, Application& app) {
    int command = button_control.command();
    if (command == 0)
        return 0;
    return valid(command, app) ? command : 0;
}

int Dialog::click(int row, int column, Application& app) {
    auto [top, left] = origin(app.desktop_extent());
    int r = row - top, c = column - left;
    if (r == 0 && c >= 2 && c <= 4)
        return cm_cancel; // the close icon
    for (auto& ctl : controls_) {
        const Rect& b = ctl->bounds();
        if (r < b.top || r >= b.bottom || c < b.left || c >= b.right)
            continue;
        Control* target = ctl.get();
        if (const auto* l = dynamic_cast<const Label*>(target))
            target = l->link();
        if (target == nullptr || !target->focusable())
            return 0;
        focus(target);
        if (target->command() != 0)
            return press(*target, app);
        if (auto* group = dynamic_cast<Cluster*>(target); group != nullptr && group == ctl.get())
            group->click(r - b.top, c - b.left);
        return 0;
    }
    return 0;
}

int Dialog::handle_key(int key, Application& app) {
    if (is_mouse_click(key))
        return click(click_row(key), click_column(key), app);
    switch (key) {
    case kb_esc:
    case kb_closed:
        return cm_cancel;
    case kb_tab:
        move_focus(1);
        return 0;
    case kb_shift_tab:
        move_focus(-1);
        return 0;
    case kb_enter:
        if (focused_ && focused_->command() != 0)
            return press(*focused_, app);
        for (auto& c : controls_)
            if (auto* b = dynamic_cast<Button*>(c.get()); b != nullptr && b->is_default())
                return press(*b, app);
        return 0;
    default:
        break;
    }
    if (focused_ && focused_->command() != 0 && key == kb_space)
        return press(*focused_, app);
    if (focused_ && focused_->handle_key(key))
        return 0;
    char letter = 0;
    if (is_alt_key(key))
        letter = alt_letter(key);
    else if (is_printable(key) && key != kb_space)
        letter = static_cast<char>(key); // reaches here only outside an input line
    if (letter != 0) {
        for (auto& c : controls_) {
            if (Control* target = c->hot_target(letter)) {
                focus(target);
                if (target->command() != 0)
                    return press(*target, app);
                return 0;
            }
        }
    }
    return 0;
}

std::pair<int, int> Dialog::origin(Rect desktop) const {
    int top = desktop.top + std::max((desktop.height() - bounds_.height()) / 2, 0);
    int left = desktop.left + std::max((desktop.width() - bounds_.width()) / 2, 0);
    return {top, left};
}

void Dialog::draw(Terminal& t, Rect desktop, bool error_style) const {
    auto [top, left] = origin(desktop);
    // Clipped to the desktop, so the menu bar and status line stay visible on a small screen.
    Canvas c =
        Canvas(t, desktop)
            .sub({left - desktop.left, top - desktop.top, left - desktop.left + bounds_.width(),
                  top - desktop.top + bounds_.height()});
    Style body = error_style ? Style::error_dialog : Style::dialog;
    for (int row = 0; row < bounds_.height(); ++row)
        c.fill(row, 0, bounds_.width(), ' ', body);
    c.frame({0, 0, bounds_.width(), bounds_.height()}, true,
            error_style ? Style::error_frame : Style::dialog_frame);
    Style frame_style = error_style ? Style::error_frame : Style::dialog_frame;
    c.text(0, 2, "[", frame_style);
    c.glyph_at(0, 3, Glyph::close_mark, frame_style);
    c.text(0, 4, "]", frame_style);
    if (!title_.empty()) {
        std::string t_text = " " + title_ + " ";
        int w = static_cast<int>(t_text.size());
        c.text(0, std::max((bounds_.width() - w) / 2, 6), t_text,
               error_style ? Style::error_frame : Style::dialog_frame);
    }
    for (const auto& ctl : controls_) {
        bool f = ctl.get() == focused_;
        if (const auto* l = dynamic_cast<const Label*>(ctl.get()))
            f = l->link() != nullptr && l->link() == focused_;
        ctl->draw(c.sub(ctl->bounds()), f);
    }
}

std::optional<std::pair<int, int>> Dialog::screen_cursor(Rect desktop) const {
    if (!focused_)
        return std::nullopt;
    auto cur = focused_->cursor();
    if (!cur)
        return std::nullopt;
    auto [top, left] = origin(desktop);
    return std::make_pair(top + focused_->bounds().top + cur->first,
                          left + focused_->bounds().left + cur->second);
}

int Dialog::execute(Application& app) {
    return app.exec_view(*this);
}

} // namespace ziv::tui
