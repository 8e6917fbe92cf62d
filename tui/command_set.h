// The set of enabled commands 0 to 255.
#pragma once

#include <bitset>
#include <initializer_list>

namespace ziv::tui {

constexpr int max_command = 255;

// Framework commands.
constexpr int cm_quit = 1;
constexpr int cm_menu = 3;
constexpr int cm_ok = 10;
constexpr int cm_cancel = 11;

class CommandSet {
  public:
    CommandSet() = default;
    // Numbers outside 0 to 255 are dropped silently: {212, 300} yields a set holding only 212.
    CommandSet(std::initializer_list<int> commands) {
        for (int c : commands)
            enable(c);
    }
    static CommandSet all() {
        CommandSet s;
        s.bits_.set();
        return s;
    }

    // The range test must come first, because bitset::test throws for a position past the end;
    // command 300 simply counts as not enabled.
    bool has(int command) const { return in_range(command) && bits_.test(command); }
    void enable(int command) {
        if (in_range(command))
            bits_.set(command);
    }
    void disable(int command) {
        if (in_range(command))
            bits_.reset(command);
    }
    void enable(const CommandSet& s) { bits_ |= s.bits_; }
    // Clears just the commands in s; the rest keep their state.
    void disable(const CommandSet& s) { bits_ &= ~s.bits_; }
    bool operator==(const CommandSet&) const = default;

  private:
    static bool in_range(int c) { return c >= 0 && c <= max_command; }
    std::bitset<max_command + 1> bits_;
};

} // namespace ziv::tui
