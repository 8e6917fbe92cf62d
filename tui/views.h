// Dialog windows and their controls.
#pragma once

#include "tui/picture.h"
#include "tui/terminal.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ziv::tui {

class Application;

// One data entry of a dialog: the text of an input line or the word of a button group.
using TransferEntry = std::variant<std::string, std::uint16_t>;
// The data of a dialog's controls in insertion order.
using TransferRecord = std::vector<TransferEntry>;

class Control {
  public:
    explicit Control(Rect bounds) : bounds_(bounds) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const Rect& bounds() const { return bounds_; }
    virtual bool focusable() const { return false; }
    virtual void draw(const Canvas& c, bool focused) const = 0;
    // A key for the focused control; true when it was used.
    virtual bool handle_key(int /*key*/) { return false; }
    virtual void focus_gained() {}
    // The cursor position inside the control while it has the focus.
    virtual std::optional<std::pair<int, int>> cursor() const { return std::nullopt; }

    virtual bool has_data() const { return false; }
    virtual TransferEntry get_data() const { return std::uint16_t{0}; }
    virtual void set_data(const TransferEntry&) {}

    // Hot letter: the control to focus when it is typed (with Alt, or alone outside an input
    // line), after the control has acted on it; nullptr when the letter is not its own.
    virtual Control* hot_target(char /*letter*/) { return nullptr; }
    // The command of a push button; 0 for other controls.
    virtual int command() const { return 0; }

  private:
    Rect bounds_;
};

class StaticText : public Control {
  public:
    StaticText(Rect bounds, std::string text) : Control(bounds), text_(std::move(text)) {}
    void draw(const Canvas& c, bool focused) const override;
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

// A caption of another control; its hot letter focuses that control.
class Label : public Control {
  public:
    Label(Rect bounds, std::string text, Control* link)
        : Control(bounds), text_(std::move(text)), link_(link) {}
    void draw(const Canvas& c, bool focused) const override;
    Control* hot_target(char letter) override;
    const std::string& text() const { return text_; }
    Control* link() const { return link_; }

  private:
    std::string text_;
    Control* link_;
};

// One row of editable text with a picture mask. Focus selects the whole text, so that
// typing replaces it.
class InputLine : public Control {
  public:
    InputLine(Rect bounds, std::size_t max_length, std::optional<PictureMask> mask);
    bool focusable() const override { return true; }
    void draw(const Canvas& c, bool focused) const override;
    bool handle_key(int key) override;
    void focus_gained() override;
    std::optional<std::pair<int, int>> cursor() const override;
    bool has_data() const override { return true; }
    TransferEntry get_data() const override { return text_; }
    void set_data(const TransferEntry& e) override;

    const std::string& text() const { return text_; }
    const std::optional<PictureMask>& mask() const { return mask_; }
    std::size_t max_length() const { return max_length_; }
    bool valid() const { return !mask_ || mask_->accepts_final(text_); }

  private:
    bool try_edit(std::string text, std::size_t cursor);
    void scroll_to_cursor();
    std::string text_;
    std::size_t max_length_;
    std::optional<PictureMask> mask_;
    std::size_t cursor_ = 0, first_ = 0;
    bool selected_ = false;
};

class Button : public Control {
  public:
    Button(Rect bounds, std::string title, int command, bool is_default)
        : Control(bounds), title_(std::move(title)), command_(command), default_(is_default) {}
    bool focusable() const override { return true; }
    void draw(const Canvas& c, bool focused) const override;
    Control* hot_target(char letter) override;
    int command() const override { return command_; }
    bool is_default() const { return default_; }
    const std::string& title() const { return title_; }

  private:
    std::string title_;
    int command_;
    bool default_;
};

// Items one per row (further columns when there are more items than rows).
class Cluster : public Control {
  public:
    Cluster(Rect bounds, std::vector<std::string> items)
        : Control(bounds), items_(std::move(items)) {}
    bool focusable() const override { return true; }
    void draw(const Canvas& c, bool focused) const override;
    bool handle_key(int key) override;
    std::optional<std::pair<int, int>> cursor() const override;
    bool has_data() const override { return true; }
    TransferEntry get_data() const override { return value_; }
    void set_data(const TransferEntry& e) override;
    Control* hot_target(char letter) override;
    // A click inside the group presses the item under it.
    void click(int row, int column);

    std::uint16_t value() const { return value_; }
    int current() const { return current_; }
    const std::vector<std::string>& items() const { return items_; }

  protected:
    virtual bool marked(int item) const = 0;
    virtual void press(int item) = 0;
    virtual void moved_to(int /*item*/) {}
    // Radio buttons start with the cursor on the pressed button.
    virtual bool cursor_on_value() const { return false; }
    virtual const char* marker(bool on) const = 0;
    std::pair<int, int> position(int item) const;
    std::uint16_t value_ = 0;

  private:
    std::vector<std::string> items_;
    int current_ = 0;
};

// Bit i of the word is set when box i is marked.
class CheckBoxes : public Cluster {
  public:
    using Cluster::Cluster;

  protected:
    bool marked(int item) const override { return (value_ >> item) & 1u; }
    void press(int item) override { value_ ^= static_cast<std::uint16_t>(1u << item); }
    const char* marker(bool on) const override { return on ? " [X] " : " [ ] "; }
};

// The word is the index of the pressed button; moving the cursor presses.
class RadioButtons : public Cluster {
  public:
    using Cluster::Cluster;

  protected:
    bool marked(int item) const override { return value_ == item; }
    void press(int item) override { value_ = static_cast<std::uint16_t>(item); }
    void moved_to(int item) override { press(item); }
    bool cursor_on_value() const override { return true; }
    const char* marker(bool on) const override { return on ? " (*) " : " ( ) "; }
};

// A modal window with a frame and a title, centred on the desktop.
class Dialog {
  public:
    Dialog(Rect bounds, std::string title);
    virtual ~Dialog() = default;
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    template <class T, class... Args> T& insert(Args&&... args) {
        auto p = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *p;
        controls_.push_back(std::move(p));
        if (!focused_ && ref.focusable())
            focus(&ref);
        return ref;
    }

    void set_data(const TransferRecord& record);
    TransferRecord get_data() const;

    // Runs the dialog until a button, Enter or Esc ends it; returns that command.
    int execute(Application& app);
    // One key; the command that ends the dialog, or 0 to go on.
    int handle_key(int key, Application& app);
    void draw(Terminal& t, Rect desktop, bool error_style = false) const;

    const std::string& title() const { return title_; }
    const Rect& bounds() const { return bounds_; }
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
    Control* focused() const { return focused_; }
    void focus(Control* c);
    // The top-left corner on the screen for a desktop area.
    std::pair<int, int> origin(Rect desktop) const;
    std::optional<std::pair<int, int>> screen_cursor(Rect desktop) const;

  private:
    int press(Control& button_control, Application& app);
    int click(int row, int column, Application& app);
    bool valid(int command, Application& app);
    void move_focus(int step);
    Rect bounds_;
    std::string title_;
    std::vector<std::unique_ptr<Control>> controls_;
    Control* focused_ = nullptr;
};

} // namespace ziv::tui
