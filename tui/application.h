// The application frame: menu bar, desktop, status line, enabled commands and the event loop.
#pragma once

#include "tui/command_set.h"
#include "tui/menus.h"
#include "tui/terminal.h"
#include "tui/views.h"

#include <string>
#include <vector>

namespace ziv::tui {

struct Event {
    enum class Kind { nothing, key, command } what = Kind::nothing;
    int key = 0;
    int command = 0;

    static Event key_event(int k) { return {Kind::key, k, 0}; }
    static Event command_event(int c) { return {Kind::command, 0, c}; }
    void clear() { what = Kind::nothing; }
};

class Application {
  public:
    explicit Application(Terminal& t);
    virtual ~Application() = default;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Runs the event loop until cm_quit.
    void run();
    // Runs a dialog modally on the desktop; the command that ended it.
    int exec_view(Dialog& d);
    // An error message box with one OK button.
    void message_box(const std::string& text);

    bool command_enabled(int command) const { return enabled_.has(command); }
    void enable_commands(const CommandSet& s) { enabled_.enable(s); }
    void disable_commands(const CommandSet& s) { enabled_.disable(s); }
    const CommandSet& enabled_commands() const { return enabled_; }

    // Gives the screen to a child program and takes it back, redrawing everything.
    void suspend();
    void resume();
    void redraw();

    Terminal& term() const { return term_; }
    Rect extent() const { return {0, 0, term_.columns(), term_.rows()}; }
    Rect desktop_extent() const;
    const MenuBar& menu() const { return menu_bar_; }
    const StatusLine& status() const { return status_line_; }
    bool running() const { return running_; }

    virtual void handle_event(Event& ev);

  protected:
    // Builds menu bar and status line through the two operations below; called by the
    // constructor of the derived application.
    void initialise();
    virtual MenuBar init_menu_bar(Rect r);
    virtual StatusLine init_status_line(Rect r);
    void end_loop() { running_ = false; }

  private:
    void draw_desktop() const;
    Terminal& term_;
    CommandSet enabled_ = CommandSet::all();
    MenuBar menu_bar_;
    StatusLine status_line_;
    std::vector<const Dialog*> modal_;
    std::vector<bool> modal_error_;
    bool running_ = false;
    int help_context_ = 0;
};

} // namespace ziv::tui
