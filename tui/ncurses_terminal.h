// The terminal of the program: ncurses on the controlling terminal.
#pragma once

#include "terminal.h"

#include <csignal>

namespace ziv::tui {

class ncurses_terminal : public terminal {
  public:
    ncurses_terminal(); // takes the screen over (curses mode, keypad, no echo)
    ~ncurses_terminal() override;
    ncurses_terminal(const ncurses_terminal&) = delete;
    ncurses_terminal& operator=(const ncurses_terminal&) = delete;

    int rows() const override;
    int columns() const override;
    void put_text(int row, int column, std::string_view text, style s) override;
    void put_glyph(int row, int column, glyph g, style s) override;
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
