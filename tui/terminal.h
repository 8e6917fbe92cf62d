// The character screen and keyboard under the views: an ncurses terminal for the program,
// a memory terminal for tests.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ziv::tui {

enum class Style : std::uint8_t {
    desktop,
    menu,
    menu_hot,
    menu_selected,
    menu_selected_hot,
    menu_disabled,
    menu_selected_disabled,
    status,
    status_hot,
    status_disabled,
    dialog,
    dialog_frame,
    label,
    label_hot,
    label_focused,
    input,
    input_selected,
    button,
    button_hot,
    button_default,
    button_focused,
    shadow,
    cluster,
    cluster_focused,
    error_dialog,
    error_frame,
};
constexpr int style_count = static_cast<int>(Style::error_frame) + 1;

enum class Glyph : std::uint8_t {
    horizontal,
    vertical,
    top_left,
    top_right,
    bottom_left,
    bottom_right,
    tee_left,  // a separator line meeting the left frame
    tee_right, // ... the right frame
    double_horizontal,
    double_vertical,
    double_top_left,
    double_top_right,
    double_bottom_left,
    double_bottom_right,
    shade,       // desktop pattern
    lower_half,  // button shadow beside the face
    upper_half,  // button shadow under the face
    bullet,      // a pressed radio button
    arrow_left,  // more text to the left of an input line
    arrow_right, // ... to the right
    close_mark,  // inside the close icon of a dialog frame
};

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0; // right and bottom one past the last cell
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

class Terminal {
  public:
    virtual ~Terminal() = default;
    virtual int rows() const = 0;
    virtual int columns() const = 0;
    // Cells outside the screen are dropped by the caller (see canvas).
    virtual void put_text(int row, int column, std::string_view text, Style s) = 0;
    virtual void put_glyph(int row, int column, Glyph g, Style s) = 0;
    virtual void set_cursor(int row, int column) = 0; // a negative row hides it
    virtual void flush() = 0;
    // Blocks for one key; kb_closed when no more input can come.
    virtual int read_key() = 0;
    // Gives the screen (cleared, in its start-up mode) and keyboard to a child program and
    // takes them back; in between the terminal is left alone.
    virtual void suspend() = 0;
    virtual void resume() = 0;
};

// Drawing into a rectangle of the screen with coordinates relative to its top-left corner;
// everything outside the rectangle and the screen is clipped.
class Canvas {
  public:
    Canvas(Terminal& t, Rect area);
    Canvas sub(Rect r) const; // r relative to this canvas
    const Rect& area() const { return area_; }
    Terminal& term() const { return term_; }

    void text(int row, int column, std::string_view s, Style st) const;
    void fill(int row, int column, int count, char c, Style st) const;
    void glyph_at(int row, int column, Glyph g, Style st) const;
    // Text with one hot letter between tildes drawn in the hot style.
    void hot_text(int row, int column, std::string_view s, Style normal, Style hot) const;
    void frame(Rect r, bool double_line, Style st) const;

  private:
    bool visible(int row, int column) const;
    Terminal& term_;
    Rect area_;
    Rect clip_;
};

// Length of a text as shown, without its tildes; hot letter of "~O~bject" is 'o' (0 if none).
int shown_length(std::string_view hot_text);
char hot_letter_of(std::string_view hot_text);
std::string without_tildes(std::string_view hot_text);

// A screen in memory with a scripted keyboard, for tests: when the script has run out
// read_key returns kb_closed.
class MemoryTerminal : public Terminal {
  public:
    MemoryTerminal(int rows = 25, int columns = 80);
    int rows() const override { return rows_; }
    int columns() const override { return columns_; }
    void put_text(int row, int column, std::string_view text, Style s) override;
    void put_glyph(int row, int column, Glyph g, Style s) override;
    void set_cursor(int row, int column) override;
    void flush() override { ++flushes_; }
    int read_key() override;
    void suspend() override { ++suspends_; }
    void resume() override { ++resumes_; }

    void push_keys(std::initializer_list<int> keys);
    void push_text(std::string_view text); // each character as a key
    // Called at every read_key before the next key is taken, to look at the screen.
    std::function<void(MemoryTerminal&)> read_hook;
    std::size_t pending_keys() const { return keys_.size(); }

    std::string row_text(int row) const;
    std::string screen_text() const; // all rows joined by '\n'
    Style style_at(int row, int column) const;
    int suspends() const { return suspends_; }
    int resumes() const { return resumes_; }
    int cursor_row() const { return cursor_row_; }
    int cursor_column() const { return cursor_column_; }

  private:
    int rows_, columns_;
    std::vector<char> cells_;
    std::vector<Style> styles_;
    std::deque<int> keys_;
    int cursor_row_ = -1, cursor_column_ = -1;
    int flushes_ = 0, suspends_ = 0, resumes_ = 0;
};

} // namespace ziv::tui
