// The menu bar with its pull-down submenus, and the status line with its hot keys.
#pragma once

#include "command_set.h"
#include "terminal.h"

#include <optional>
#include <string>
#include <vector>

namespace ziv::tui {

class application;

struct menu_item {
    enum class kind { command, submenu, separator } what = kind::command;
    std::string text; // with the hot letter between tildes
    std::string key_hint;
    int key_code = 0;
    int command = 0;
    int help_context = 0;
    std::vector<menu_item> items; // of a submenu

    static menu_item command_item(std::string text, int command, std::string key_hint = {},
                                  int key_code = 0, int help_context = 0);
    static menu_item submenu(std::string text, std::vector<menu_item> items);
    static menu_item separator();
};

class menu_bar {
  public:
    menu_bar() = default;
    menu_bar(rect bounds, std::vector<menu_item> items);

    const rect& bounds() const { return bounds_; }
    void set_bounds(rect r) { bounds_ = r; }
    const std::vector<menu_item>& items() const { return items_; }
    void draw(terminal& t, const command_set& enabled) const;

    // The top item whose hot letter this is, or -1.
    int item_of_letter(char letter) const;
    // The top item drawn at a screen column, or -1.
    int item_at(int column) const;
    // Runs the menu from top item `start`, its submenu opened when `open`; returns the
    // chosen enabled command, or 0 when the menu was left.
    int execute(application& app, int start, bool open);
    bool active() const { return active_; }

  private:
    // What a key does to the running menu.
    struct action {
        enum class kind {
            none,
            leave,         // end without a choice
            close_submenu, // back to the bar
            move_top,      // to the top item `value` steps away
            move_item,     // to the choosable submenu item `value` steps away
            activate,      // the current item: open its submenu or choose it
            open_top,      // top item `value` opened or chosen
            pick_item,     // submenu item `value` chosen
        } what = kind::none;
        int value = 0;
    };
    action action_of(int key, const command_set& enabled) const;
    // The command that ends the menu (0 when it was left), or nothing to go on.
    std::optional<int> apply(const action& a, const command_set& enabled);
    // The command of an enabled command item; nothing for any other item.
    static std::optional<int> choose(const menu_item& m, const command_set& enabled);
    bool submenu_open() const;
    void enter_top(int top, const command_set& enabled);
    int column_of(int top) const;
    rect dropdown_bounds(int top) const;
    void draw_dropdown(terminal& t, const command_set& enabled) const;
    int next_choosable(int from, int step, const command_set& enabled) const;
    rect bounds_;
    std::vector<menu_item> items_;
    // State while the menu runs.
    bool active_ = false;
    bool open_ = false;
    int selected_ = 0;
    int sub_selected_ = -1;
};

struct status_item {
    std::string text; // hot part between tildes, e.g. "~F2~ Ray-tracer"
    int key = 0;
    int command = 0;
};

struct status_definition {
    int min_context = 0, max_context = 0;
    std::vector<status_item> items;
};

class status_line {
  public:
    status_line() = default;
    status_line(rect bounds, std::vector<status_definition> definitions);

    const rect& bounds() const { return bounds_; }
    void set_bounds(rect r) { bounds_ = r; }
    const std::vector<status_definition>& definitions() const { return definitions_; }
    const status_definition* definition_for(int help_context) const;
    // The command of a status key, 0 when the key is not one or its command is disabled.
    int command_of_key(int key, int help_context, const command_set& enabled) const;
    // The same for a click at a screen column.
    int command_at(int column, int help_context, const command_set& enabled) const;
    void draw(terminal& t, int help_context, const command_set& enabled) const;

  private:
    rect bounds_;
    std::vector<status_definition> definitions_;
};

} // namespace ziv::tui
