// The menu bar with its pull-down submenus, and the status line with its hot keys.
#pragma once

#include "tui/command_set.h"
#include "tui/terminal.h"

#include <optional>
#include <string>
#include <vector>

namespace ziv::tui {

class Application;

struct MenuItem {
    enum class Kind { command, submenu, separator } what = Kind::command;
    std::string text; // with the hot letter between tildes
    std::string key_hint;
    int key_code = 0;
    int command = 0;
    int help_context = 0;
    std::vector<MenuItem> items; // of a submenu

    static MenuItem command_item(std::string text, int command, std::string key_hint = {},
                                 int key_code = 0, int help_context = 0);
    static MenuItem submenu(std::string text, std::vector<MenuItem> items);
    static MenuItem separator();
};

class MenuBar {
  public:
    MenuBar() = default;
    MenuBar(Rect bounds, std::vector<MenuItem> items);

    const Rect& bounds() const { return bounds_; }
    void set_bounds(Rect r) { bounds_ = r; }
    const std::vector<MenuItem>& items() const { return items_; }
    void draw(Terminal& t, const CommandSet& enabled) const;

    // The top item whose hot letter this is, or -1.
    int item_of_letter(char letter) const;
    // The top item drawn at a screen column, or -1.
    int item_at(int column) const;
    // Runs the menu from top item `start`, its submenu opened when `open`; returns the
    // chosen enabled command, or 0 when the menu was left.
    int execute(Application& app, int start, bool open);
    bool active() const { return active_; }

  private:
    // What a key does to the running menu.
    struct Action {
        enum class Kind {
            none,
            leave,         // end without a choice
            close_submenu, // back to the bar
            move_top,      // to the top item `value` steps away
            move_item,     // to the choosable submenu item `value` steps away
            activate,      // the current item: open its submenu or choose it
            open_top,      // top item `value` opened or chosen
            pick_item,     // submenu item `value` chosen
        } what = Kind::none;
        int value = 0;
    };
    Action action_of(int key, const CommandSet& enabled) const;
    // The command that ends the menu (0 when it was left), or nothing to go on.
    std::optional<int> apply(const Action& a, const CommandSet& enabled);
    // The command of an enabled command item; nothing for any other item.
    static std::optional<int> choose(const MenuItem& m, const CommandSet& enabled);
    bool submenu_open() const;
    void enter_top(int top, const CommandSet& enabled);
    int column_of(int top) const;
    Rect dropdown_bounds(int top) const;
    void draw_dropdown(Terminal& t, const CommandSet& enabled) const;
    int next_choosable(int from, int step, const CommandSet& enabled) const;
    Rect bounds_;
    std::vector<MenuItem> items_;
    // State while the menu runs.
    bool active_ = false;
    bool open_ = false;
    int selected_ = 0;
    int sub_selected_ = -1;
};

struct StatusItem {
    std::string text; // hot part between tildes, e.g. "~F2~ Ray-tracer"
    int key = 0;
    int command = 0;
};

struct StatusDefinition {
    int min_context = 0, max_context = 0;
    std::vector<StatusItem> items;
};

class StatusLine {
  public:
    StatusLine() = default;
    StatusLine(Rect bounds, std::vector<StatusDefinition> definitions);

    const Rect& bounds() const { return bounds_; }
    void set_bounds(Rect r) { bounds_ = r; }
    const std::vector<StatusDefinition>& definitions() const { return definitions_; }
    const StatusDefinition* definition_for(int help_context) const;
    // The command of a status key, 0 when the key is not one or its command is disabled.
    int command_of_key(int key, int help_context, const CommandSet& enabled) const;
    // The same for a click at a screen column.
    int command_at(int column, int help_context, const CommandSet& enabled) const;
    void draw(Terminal& t, int help_context, const CommandSet& enabled) const;

  private:
    Rect bounds_;
    std::vector<StatusDefinition> definitions_;
};

} // namespace ziv::tui
