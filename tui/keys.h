// Key codes delivered by a terminal: printable ASCII as itself, the rest as named codes.
#pragma once

#include <cctype>

namespace ziv::tui {

enum KeyCode : int {
    kb_none = 0,
    kb_tab = 9,
    kb_enter = 13,
    kb_esc = 27,
    kb_space = 32,
    kb_backspace = 0x100,
    kb_delete,
    kb_left,
    kb_right,
    kb_up,
    kb_down,
    kb_home,
    kb_end,
    kb_shift_tab,
    kb_f1 = 0x200, // kb_f1 + n - 1 is Fn, n = 1 to 12
    kb_resize = 0x300,
    kb_closed,               // the keyboard is gone (end of input): views give up
    kb_alt_base = 0x400,     // kb_alt_base + lower-case ASCII letter or digit
    kb_mouse_base = 0x10000, // a left click: kb_mouse_base + row * 1024 + column
};

constexpr int function_key(int n) {
    return kb_f1 + n - 1;
}
constexpr int alt_key(char c) {
    return kb_alt_base + ((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : static_cast<unsigned char>(c));
}
constexpr bool is_alt_key(int key) {
    return key > kb_alt_base && key < kb_alt_base + 128;
}
constexpr char alt_letter(int key) {
    return static_cast<char>(key - kb_alt_base);
}
constexpr bool is_printable(int key) {
    return key >= 32 && key < 127;
}
constexpr int mouse_click(int row, int column) {
    return kb_mouse_base + row * 1024 + column;
}
constexpr bool is_mouse_click(int key) {
    return key >= kb_mouse_base;
}
constexpr int click_row(int key) {
    return (key - kb_mouse_base) / 1024;
}
constexpr int click_column(int key) {
    return (key - kb_mouse_base) % 1024;
}

// Lower-case form of a hot letter, for comparisons.
inline char fold_letter(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

} // namespace ziv::tui
