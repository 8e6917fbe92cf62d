// The application frame: menu bar, desktop, status line, enabled commands and the event loop.
#pragma once

#include "command_set.h"
#include "menus.h"
#include "terminal.h"
#include "views.h"

#include <string>
#include <vector>

namespace ziv::tui {

struct event {
    enum class kind { nothing, key, command } what = kind::nothing;
    int key = 0;
    int command = 0;

    static event key_event(int k) { return {kind::key, k, 0}; }
    static event command_event(int c) { return {kind::command, 0, c}; }
    void clear() { what = kind::nothing; }
};

class application {
  public:
    explicit application(terminal& t);
    virtual ~application() = default;
    application(const application&) = delete;
    application& operator=(const application&) = delete;

    // Runs the event loop until cm_quit.
    void run();
    // Runs a dialog modally on the desktop; the command that ended it.
    int exec_view(dialog& d);
    // An error message box with one OK button.
    void message_box(const std::string& text);

    bool command_enabled(int command) const { return enabled_.has(command); }
    void enable_commands(const command_set& s) { enabled_.enable(s); }
    void disable_commands(const command_set& s) { enabled_.disable(s); }
    const command_set& enabled_commands() const { return enabled_; }

    // Gives the screen to a child program and takes it back, redrawing everything.
    void suspend();
    void resume();
    void redraw();

    terminal& term() const { return term_; }
    rect extent() const { return {0, 0, term_.columns(), term_.rows()}; }
    rect desktop_extent() const;
    const menu_bar& menu() const { return menu_bar_; }
    const status_line& status() const { return status_line_; }
    bool running() const { return running_; }

    virtual void handle_event(event& ev);

  protected:
    // Builds menu bar and status line through the two operations below; called by the
    // constructor of the derived application.
    void initialise();
    virtual menu_bar init_menu_bar(rect r);
    virtual status_line init_status_line(rect r);
    void end_loop() { running_ = false; }

  private:
    void draw_desktop() const;
    terminal& term_;
    command_set enabled_ = command_set::all();
    menu_bar menu_bar_;
    status_line status_line_;
    std::vector<const dialog*> modal_;
    std::vector<bool> modal_error_;
    bool running_ = false;
    int help_context_ = 0;
};

} // namespace ziv::tui
