/*
 * Canvas turns relative coordinates into screen coordinates and cuts every drawing call down to
 * its clip rectangle before it reaches the Terminal. Its larger operations are built from text and
 * glyph_at, so clipping is decided only in those two. The tilde helpers measure and read the same
 * markup that hot_text draws. MemoryTerminal keeps characters and styles in two parallel row-major
 * arrays and feeds read_key from a queue.
 */
#include "tui/terminal.h"

#include "tui/keys.h"

#include <algorithm>

namespace ziv::tui {

Canvas::Canvas(Terminal& t, Rect area) : term_(t), area_(area) {
    // The screen size is read once here, so a canvas doesn't follow a later resize. area_ stays
    // unclipped, which keeps coordinates relative to the true corner even when that is off screen.
    clip_ = {std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, t.columns()),
             std::min(area.bottom, t.rows())};
}

Canvas Canvas::sub(Rect r) const {
    Canvas c(term_,
             {area_.left + r.left, area_.top + r.top, area_.left + r.right, area_.top + r.bottom});
    // The constructor clipped only to the screen; intersecting with the parent's clip keeps the
    // child inside the parent even when r reaches beyond it.
    c.clip_ = {std::max(c.clip_.left, clip_.left), std::max(c.clip_.top, clip_.top),
               std::min(c.clip_.right, clip_.right), std::min(c.clip_.bottom, clip_.bottom)};
    return c;
}

bool Canvas::visible(int row, int column) const {
    int r = area_.top + row, c = area_.left + column;
    return r >= clip_.top && r < clip_.bottom && c >= clip_.left && c < clip_.right;
}

void Canvas::text(int row, int column, std::string_view s, Style st) const {
    int r = area_.top + row;
    if (r < clip_.top || r >= clip_.bottom)
        return;
    int first = area_.left + column;
    // Both ends are cut in screen columns, then mapped back to offsets in s. With the area and
    // clip starting at 10, "abcdef" at column -3 has first = 7 and from = 10, so substr starts at
    // 3 and "def" is drawn at 10 if the right edge allows.
    int from = std::max(first, clip_.left), to = std::min<int>(first + s.size(), clip_.right);
    if (from >= to)
        return;
    term_.put_text(r, from, s.substr(from - first, to - from), st);
}

void Canvas::fill(int row, int column, int count, char c, Style st) const {
    if (count > 0)
        text(row, column, std::string(count, c), st);
}

void Canvas::glyph_at(int row, int column, Glyph g, Style st) const {
    if (visible(row, column))
        term_.put_glyph(area_.top + row, area_.left + column, g, st);
}

void Canvas::hot_text(int row, int column, std::string_view s, Style normal, Style hot) const {
    bool in_hot = false;
    int col = column;
    std::size_t start = 0;
    // Runs one step past the end so that the last run is drawn too. "~O~bject" gives an empty
    // normal run, "O" in the hot style, then "bject" one column further; tildes take up no column.
    for (std::size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == '~') {
            text(row, col, s.substr(start, i - start), in_hot ? hot : normal);
            col += static_cast<int>(i - start);
            in_hot = !in_hot;
            start = i + 1;
        }
    }
}

void Canvas::frame(Rect r, bool double_line, Style st) const {
    Glyph h = double_line ? Glyph::double_horizontal : Glyph::horizontal;
    Glyph v = double_line ? Glyph::double_vertical : Glyph::vertical;
    int last_row = r.bottom - 1, last_col = r.right - 1;
    // The edges leave out the corner cells, which are drawn last with their own glyphs.
    for (int c = r.left + 1; c < last_col; ++c) {
        glyph_at(r.top, c, h, st);
        glyph_at(last_row, c, h, st);
    }
    for (int row = r.top + 1; row < last_row; ++row) {
        glyph_at(row, r.left, v, st);
        glyph_at(row, last_col, v, st);
    }
    glyph_at(r.top, r.left, double_line ? Glyph::double_top_left : Glyph::top_left, st);
    glyph_at(r.top, last_col, double_line ? Glyph::double_top_right : Glyph::top_right, st);
    glyph_at(last_row, r.left, double_line ? Glyph::double_bottom_left : Glyph::bottom_left, st);
    glyph_at(last_row, last_col, double_line ? Glyph::double_bottom_right : Glyph::bottom_right,
             st);
}

int shown_length(std::string_view hot_text) {
    return static_cast<int>(
        std::count_if(hot_text.begin(), hot_text.end(), [](char c) { return c != '~'; }));
}

char hot_letter_of(std::string_view hot_text) {
    auto p = hot_text.find('~');
    // Gives 0 when there is no tilde, when the first one ends the text, or when another follows it
    // directly.
    if (p == std::string_view::npos || p + 1 >= hot_text.size() || hot_text[p + 1] == '~')
        return 0;
    return fold_letter(hot_text[p + 1]);
}

std::string without_tildes(std::string_view hot_text) {
    std::string s;
    for (char c : hot_text)
        if (c != '~')
            s += c;
    return s;
}

MemoryTerminal::MemoryTerminal(int rows, int columns)
    : rows_(rows), columns_(columns), cells_(rows * columns, ' '),
      styles_(rows * columns, Style::desktop) {}

void MemoryTerminal::put_text(int row, int column, std::string_view text, Style s) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        int c = column + static_cast<int>(i);
        // Checked per character, so text running over an edge keeps its visible part even when the
        // caller didn't clip it.
        if (row < 0 || row >= rows_ || c < 0 || c >= columns_)
            continue;
        cells_[row * columns_ + c] = text[i];
        styles_[row * columns_ + c] = s;
    }
}

void MemoryTerminal::put_glyph(int row, int column, Glyph g, Style s) {
    // Indexed by the value of Glyph, so the entries must keep the order and number of its
    // enumerators.
    static constexpr char ascii[] = {'-', '|', '+', '+', '+', '+', '+', '+', '=', '|', '+',
                                     '+', '+', '+', ' ', ' ', ' ', '*', '<', '>', '#'};
    put_text(row, column, std::string_view(&ascii[static_cast<int>(g)], 1), s);
}

void MemoryTerminal::set_cursor(int row, int column) {
    cursor_row_ = row;
    cursor_column_ = row < 0 ? -1 : column;
}

int MemoryTerminal::read_key() {
    // The hook runs before the queue is tested, so keys it pushes can be returned by this same
    // call.
    if (read_hook)
        read_hook(*this);
    if (keys_.empty())
        return kb_closed;
    int k = keys_.front();
    keys_.pop_front();
    return k;
}

void MemoryTerminal::push_keys(std::initializer_list<int> keys) {
    keys_.insert(keys_.end(), keys.begin(), keys.end());
}

void MemoryTerminal::push_text(std::string_view text) {
    for (char c : text)
        keys_.push_back(static_cast<unsigned char>(c));
}

std::string MemoryTerminal::row_text(int row) const {
    // row must be between 0 and rows_ - 1, since it is used directly as an offset into the cells.
    return std::string(cells_.begin() + row * columns_, cells_.begin() + (row + 1) * columns_);
}

std::string MemoryTerminal::screen_text() const {
    std::string s;
    for (int r = 0; r < rows_; ++r)
        s += row_text(r) + (r + 1 < rows_ ? "\n" : "");
    return s;
}

Style MemoryTerminal::style_at(int row, int column) const {
    return styles_[row * columns_ + column];
}

} // namespace ziv::tui
