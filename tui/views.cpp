#include "views.h"

#include "application.h"
#include "command_set.h"
#include "keys.h"

#include <algorithm>

namespace ziv::tui {

void static_text::draw(const canvas& c, bool) const {
    c.fill(0, 0, bounds().width(), ' ', style::dialog);
    c.text(0, 0, text_, style::dialog);
}

void label::draw(const canvas& c, bool focused) const {
    style normal = focused ? style::label_focused : style::label;
    c.fill(0, 0, bounds().width(), ' ', style::dialog);
    c.hot_text(0, 1, text_, normal, focused ? style::label_focused : style::label_hot);
}

control* label::hot_target(char letter) {
    char hot = hot_letter_of(text_);
    return hot != 0 && hot == fold_letter(letter) ? link_ : nullptr;
}

input_line::input_line(rect bounds, std::size_t max_length, std::optional<picture_mask> mask)
    : control(bounds), max_length_(max_length), mask_(std::move(mask)) {}

void input_line::set_data(const transfer_entry& e) {
    if (const auto* s = std::get_if<std::string>(&e))
        text_ = s->substr(0, max_length_);
    cursor_ = text_.size();
    first_ = 0;
    selected_ = false;
    scroll_to_cursor();
}

void input_line::focus_gained() {
    selected_ = !text_.empty();
    cursor_ = text_.size();
    scroll_to_cursor();
}

bool input_line::try_edit(std::string text, std::size_t cursor) {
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
void input_line::scroll_to_cursor() {
    const std::size_t visible = std::max(bounds().width() - 2, 1);
    first_ = std::min(first_, text_.size() > visible ? text_.size() - visible : 0);
    if (cursor_ < first_)
        first_ = cursor_;
    const std::size_t reach = cursor_ == text_.size() ? visible : visible - 1;
    if (cursor_ - first_ > reach)
        first_ = cursor_ - reach;
}

bool input_line::handle_key(int key) {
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

void input_line::draw(const canvas& c, bool focused) const {
    int w = bounds().width();
    c.fill(0, 0, w, ' ', style::input);
    int visible = std::max(w - 2, 1);
    std::string shown = text_.substr(std::min(first_, text_.size()), visible);
    c.text(0, 1, shown, focused && selected_ ? style::input_selected : style::input);
    if (first_ > 0)
        c.glyph_at(0, 0, glyph::arrow_left, style::input);
    if (text_.size() > first_ + visible)
        c.glyph_at(0, w - 1, glyph::arrow_right, style::input);
}

std::optional<std::pair<int, int>> input_line::cursor() const {
    return std::make_pair(0, 1 + static_cast<int>(cursor_ - first_));
}

void button::draw(const canvas& c, bool focused) const {
    int w = bounds().width() - 1;
    style face = focused ? style::button_focused : default_ ? style::button_default : style::button;
    c.fill(0, 0, w, ' ', face);
    int len = shown_length(title_);
    c.hot_text(0, std::max((w - len) / 2, 0), title_, face, focused ? face : style::button_hot);
    c.glyph_at(0, w, glyph::lower_half, style::shadow);
    for (int col = 1; col <= w; ++col)
        c.glyph_at(1, col, glyph::upper_half, style::shadow);
}

control* button::hot_target(char letter) {
    char hot = hot_letter_of(title_);
    return hot != 0 && hot == fold_letter(letter) ? this : nullptr;
}

void cluster::set_data(const transfer_entry& e) {
    if (const auto* w = std::get_if<std::uint16_t>(&e))
        value_ = *w;
    if (cursor_on_value() && value_ < items_.size())
        current_ = value_;
}

std::pair<int, int> cluster::position(int item) const {
    int rows = std::max(bounds().height(), 1);
    int columns = (static_cast<int>(items_.size()) + rows - 1) / rows;
    int col_width = bounds().width() / std::max(columns, 1);
    return {item % rows, (item / rows) * col_width};
}

void cluster::draw(const canvas& c, bool focused) const {
    for (int row = 0; row < bounds().height(); ++row)
        c.fill(row, 0, bounds().width(), ' ', style::cluster);
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        auto [row, col] = position(i);
        style st = focused && i == current_ ? style::cluster_focused : style::cluster;
        c.text(row, col, marker(marked(i)), st);
        c.hot_text(row, col + 5, items_[i], st, focused && i == current_ ? st : style::label_hot);
    }
}

std::optional<std::pair<int, int>> cluster::cursor() const {
    auto [row, col] = position(current_);
    return std::make_pair(row, col + 2);
}

bool cluster::handle_key(int key) {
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

void cluster::click(int row, int column) {
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        auto [r, c] = position(i);
        if (r == row && column >= c && column < c + 5 + shown_length(items_[i])) {
            current_ = i;
            press(i);
            return;
        }
    }
}

control* cluster::hot_target(char letter) {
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

dialog::dialog(rect bounds, std::string title) : bounds_(bounds), title_(std::move(title)) {}

void dialog::set_data(const transfer_record& record) {
    std::size_t i = 0;
    for (auto& c : controls_)
        if (c->has_data() && i < record.size())
            c->set_data(record[i++]);
    if (focused_)
        focused_->focus_gained();
}

transfer_record dialog::get_data() const {
    transfer_record r;
    for (const auto& c : controls_)
        if (c->has_data())
            r.push_back(c->get_data());
    return r;
}

void dialog::focus(control* c) {
    if (c == nullptr || !c->focusable())
        return;
    focused_ = c;
    c->focus_gained();
}

void dialog::move_focus(int step) {
    std::vector<control*> order;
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

bool dialog::valid(int command, application& app) {
    if (command == cm_cancel)
        return true;
    for (auto& c : controls_) {
        auto* line = dynamic_cast<input_line*>(c.get());
        if (line != nullptr && !line->valid()) {
            focus(line);
            app.message_box("Input does not conform to picture:\n " + line->mask()->text());
            focus(line);
            return false;
        }
    }
    return true;
}

int dialog::press(control& button_control, application& app) {
    int command = button_control.command();
    if (command == 0)
        return 0;
    return valid(command, app) ? command : 0;
}

int dialog::click(int row, int column, application& app) {
    auto [top, left] = origin(app.desktop_extent());
    int r = row - top, c = column - left;
    if (r == 0 && c >= 2 && c <= 4)
        return cm_cancel; // the close icon
    for (auto& ctl : controls_) {
        const rect& b = ctl->bounds();
        if (r < b.top || r >= b.bottom || c < b.left || c >= b.right)
            continue;
        control* target = ctl.get();
        if (const auto* l = dynamic_cast<const label*>(target))
            target = l->link();
        if (target == nullptr || !target->focusable())
            return 0;
        focus(target);
        if (target->command() != 0)
            return press(*target, app);
        if (auto* group = dynamic_cast<cluster*>(target); group != nullptr && group == ctl.get())
            group->click(r - b.top, c - b.left);
        return 0;
    }
    return 0;
}

int dialog::handle_key(int key, application& app) {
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
            if (auto* b = dynamic_cast<button*>(c.get()); b != nullptr && b->is_default())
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
            if (control* target = c->hot_target(letter)) {
                focus(target);
                if (target->command() != 0)
                    return press(*target, app);
                return 0;
            }
        }
    }
    return 0;
}

std::pair<int, int> dialog::origin(rect desktop) const {
    int top = desktop.top + std::max((desktop.height() - bounds_.height()) / 2, 0);
    int left = desktop.left + std::max((desktop.width() - bounds_.width()) / 2, 0);
    return {top, left};
}

void dialog::draw(terminal& t, rect desktop, bool error_style) const {
    auto [top, left] = origin(desktop);
    // Clipped to the desktop, so the menu bar and status line stay visible on a small screen.
    canvas c =
        canvas(t, desktop)
            .sub({left - desktop.left, top - desktop.top, left - desktop.left + bounds_.width(),
                  top - desktop.top + bounds_.height()});
    style body = error_style ? style::error_dialog : style::dialog;
    for (int row = 0; row < bounds_.height(); ++row)
        c.fill(row, 0, bounds_.width(), ' ', body);
    c.frame({0, 0, bounds_.width(), bounds_.height()}, true,
            error_style ? style::error_frame : style::dialog_frame);
    style frame_style = error_style ? style::error_frame : style::dialog_frame;
    c.text(0, 2, "[", frame_style);
    c.glyph_at(0, 3, glyph::close_mark, frame_style);
    c.text(0, 4, "]", frame_style);
    if (!title_.empty()) {
        std::string t_text = " " + title_ + " ";
        int w = static_cast<int>(t_text.size());
        c.text(0, std::max((bounds_.width() - w) / 2, 6), t_text,
               error_style ? style::error_frame : style::dialog_frame);
    }
    for (const auto& ctl : controls_) {
        bool f = ctl.get() == focused_;
        if (const auto* l = dynamic_cast<const label*>(ctl.get()))
            f = l->link() != nullptr && l->link() == focused_;
        ctl->draw(c.sub(ctl->bounds()), f);
    }
}

std::optional<std::pair<int, int>> dialog::screen_cursor(rect desktop) const {
    if (!focused_)
        return std::nullopt;
    auto cur = focused_->cursor();
    if (!cur)
        return std::nullopt;
    auto [top, left] = origin(desktop);
    return std::make_pair(top + focused_->bounds().top + cur->first,
                          left + focused_->bounds().left + cur->second);
}

int dialog::execute(application& app) {
    return app.exec_view(*this);
}

} // namespace ziv::tui
