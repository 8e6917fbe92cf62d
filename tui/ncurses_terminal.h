// The terminal of the program: ncurses on the controlling terminal.
#pragma once

#include "tui/terminal.h"

#include <csignal>

namespace ziv::tui {

class NcursesTerminal : public Terminal {
  public:
    NcursesTerminal(); // takes the screen over (curses mode, keypad, no echo)
    ~NcursesTerminal() override;
    NcursesTerminal(const NcursesTerminal&) = delete;
    NcursesTerminal& operator=(const NcursesTerminal&) = delete;

    int rows() const override;
    int columns() const override;
    void put_text(int row, int column, std::string_view text, Style s) override;
    void put_glyph(int row, int column, Glyph g, Style s) override;
    void set_cursor(int row, int column) override;
    void flush() override;
    int read_key() override;
    void suspend() override;
    void resume() override;
    // Leaves curses mode for good (also safe when already left).
    void close();

  private:
    bool active_ = false;
    bool suspended_ = false;
    struct sigaction saved_stop_ {};
    int errors_ = 0;
};

} // namespace ziv::tui
