#include "tui/application.h"
#include "tui/keys.h"
#include "tui/views.h"

#include <gtest/gtest.h>

namespace ziv::tui {
namespace {

constexpr const char* signed_3 = "[-]#[#][#][.#[#][#][#]]";

// A small application: one submenu with an enabled and a disabled item, a command item
// and a status key, recording every command that reaches it.
class TestApplication : public Application {
  public:
    explicit TestApplication(Terminal& t) : Application(t) {
        initialise();
        disable_commands({101});
    }
    void handle_event(Event& ev) override {
        Application::handle_event(ev);
        if (ev.what == Event::Kind::command) {
            commands.push_back(ev.command);
            ev.clear();
        }
    }
    std::vector<int> commands;

  protected:
    MenuBar init_menu_bar(Rect r) override {
        return MenuBar({r.left, r.top, r.right, r.top + 1},
                       {MenuItem::submenu("~F~ile", {MenuItem::command_item("~O~pen", 100),
                                                     MenuItem::separator(),
                                                     MenuItem::command_item("~S~hut", 101)}),
                        MenuItem::command_item("~Q~uick", 102)});
    }
    StatusLine init_status_line(Rect r) override {
        return StatusLine({r.left, r.bottom - 1, r.right, r.bottom},
                          {{0,
                            0xFFFF,
                            {{"~Alt-X~ Exit", alt_key('x'), cm_quit},
                             {"~F2~ Run", function_key(2), 110},
                             {"~F3~ Off", function_key(3), 101},
                             {"~F10~ Menu", function_key(10), cm_menu}}}});
    }
};

// A dialog of two numbers, a check-box group and a radio group with labels, OK and Cancel.
std::unique_ptr<Dialog> sample_dialog() {
    auto d = std::make_unique<Dialog>(Rect{0, 0, 50, 14}, "Sample");
    auto& a = d->insert<InputLine>(Rect{2, 3, 16, 4}, 20, PictureMask(signed_3));
    d->insert<Label>(Rect{2, 2, 16, 3}, "~A~ngle [deg]", &a);
    auto& b = d->insert<InputLine>(Rect{17, 3, 31, 4}, 20, PictureMask("#[#]"));
    d->insert<Label>(Rect{17, 2, 31, 3}, "Count", &b);
    auto& boxes =
        d->insert<CheckBoxes>(Rect{2, 6, 20, 8}, std::vector<std::string>{"Lens ~1~", "~C~ontact"});
    d->insert<Label>(Rect{2, 5, 20, 6}, "Boxes", &boxes);
    auto& radio = d->insert<RadioButtons>(Rect{22, 6, 40, 9},
                                          std::vector<std::string>{"~N~ear", "~F~ar", "None"});
    d->insert<Label>(Rect{22, 5, 40, 6}, "~R~adio", &radio);
    d->insert<Button>(Rect{10, 11, 20, 13}, "OK", cm_ok, true);
    d->insert<Button>(Rect{22, 11, 32, 13}, "Cancel", cm_cancel, false);
    return d;
}

class DialogTest : public ::testing::Test {
  protected:
    MemoryTerminal term;
    TestApplication app{term};
    std::unique_ptr<Dialog> d = sample_dialog();
    TransferRecord start{std::string("12.5"), std::string("7"), std::uint16_t{1}, std::uint16_t{2}};

    int run(std::initializer_list<int> keys) {
        term.push_keys(keys);
        d->set_data(start);
        return app.exec_view(*d);
    }
    std::string text(std::size_t i) { return std::get<std::string>(d->get_data()[i]); }
    std::uint16_t word(std::size_t i) { return std::get<std::uint16_t>(d->get_data()[i]); }
};

TEST_F(DialogTest, TypingReplacesTheSelectedTextAndRefusesKeysOutsideTheMask) {
    // Focus selects the whole text: the first key replaces it; then "1234" stops at three
    // integer digits, "x" is refused, a point and decimals go on.
    EXPECT_EQ(run({'-', '1', '2', '3', '4', 'x', '.', '5', kb_enter}), cm_ok);
    EXPECT_EQ(text(0), "-123.5");
    EXPECT_EQ(text(1), "7");
}

TEST_F(DialogTest, EditingKeysMoveAndDelete) {
    EXPECT_EQ(run({kb_home, kb_delete, kb_end, kb_backspace, '9', kb_enter}), cm_ok);
    EXPECT_EQ(text(0), "2.9"); // "12.5" -> "2.5" -> "2." -> "2.9"
}

TEST_F(DialogTest, EscCancelsWhateverWasTyped) {
    EXPECT_EQ(run({'9', kb_tab, kb_space, kb_esc}), cm_cancel);
    EXPECT_EQ(text(0), "9"); // the controls changed; the caller stores nothing on Cancel
}

TEST_F(DialogTest, TabCyclesThroughFocusableControls) {
    run({kb_tab, kb_tab, kb_tab, kb_tab, kb_tab, kb_tab, kb_enter});
    // Six tabs from the first input line come back to it; Enter presses the default button.
    EXPECT_EQ(d->focused(), d->controls()[0].get());
    term.push_keys({kb_shift_tab});
    d->handle_key(term.read_key(), app);
    EXPECT_EQ(d->focused()->command(), cm_cancel);
}

TEST_F(DialogTest, EnterOnAFocusedButtonPressesThatButton) {
    EXPECT_EQ(run({kb_shift_tab, kb_enter}), cm_cancel);
}

TEST_F(DialogTest, SpaceTogglesCheckBoxesAndArrowsMoveRadioButtons) {
    EXPECT_EQ(run({kb_tab, kb_tab, kb_space, kb_down, kb_space, kb_tab, kb_down, kb_enter}), cm_ok);
    EXPECT_EQ(word(2), 2); // box 0 cleared, box 1 set
    EXPECT_EQ(word(3), 0); // from 2, down wraps to 0
}

TEST_F(DialogTest, HotLettersFocusLabelledControlsAndPressItems) {
    // Alt+R focuses the radio group through its label; the plain letter F then presses "Far"
    // (outside an input line); Alt+C ticks "Contact" from anywhere.
    EXPECT_EQ(run({alt_key('r'), 'f', alt_key('a'), alt_key('c'), kb_enter}), cm_ok);
    EXPECT_EQ(word(3), 1);
    EXPECT_EQ(word(2), 3);
}

TEST_F(DialogTest, IncompleteFieldHoldsOkBackWithTheMaskInAMessageBox) {
    std::vector<std::string> screens;
    term.read_hook = [&](MemoryTerminal& t) { screens.push_back(t.screen_text()); };
    // "5." is incomplete: OK shows the message box (closed by Enter), the field is selected
    // again; a decimal makes OK pass.
    EXPECT_EQ(run({'5', '.', kb_enter, kb_enter, kb_end, '2', kb_enter}), cm_ok);
    EXPECT_EQ(text(0), "5.2");
    bool shown = false;
    for (const auto& s : screens)
        shown = shown || (s.find("Input does not conform to picture:") != std::string::npos &&
                          s.find(std::string(" ") + signed_3) != std::string::npos);
    EXPECT_TRUE(shown);
}

TEST_F(DialogTest, EmptyFieldPassesAndCancelSkipsValidation) {
    EXPECT_EQ(run({kb_backspace, kb_enter}), cm_ok);
    EXPECT_EQ(text(0), "");
    start[0] = std::string("5.");
    EXPECT_EQ(run({kb_esc}), cm_cancel);
}

TEST_F(DialogTest, ClosedKeyboardCancels) {
    EXPECT_EQ(run({}), cm_cancel);
}

TEST_F(DialogTest, DrawsTitleLabelsAndFieldsAtTheirBounds) {
    d->set_data(start);
    d->draw(term, app.desktop_extent());
    auto [top, left] = d->origin(app.desktop_extent());
    EXPECT_EQ(top, 1 + (23 - 14) / 2);
    EXPECT_EQ(left, (80 - 50) / 2);
    EXPECT_NE(term.row_text(top).find(" Sample "), std::string::npos);
    EXPECT_EQ(term.row_text(top + 2).substr(left + 3, 11), "Angle [deg]");
    EXPECT_EQ(term.row_text(top + 3).substr(left + 3, 4), "12.5");
    EXPECT_EQ(term.style_at(top + 3, left + 2), Style::input);
    EXPECT_EQ(term.row_text(top + 6).substr(left + 2, 13), " [X] Lens 1  ");
    EXPECT_EQ(term.row_text(top + 8).substr(left + 22, 9), " (*) None");
}

TEST_F(DialogTest, MouseClicksPressButtonsItemsAndTheCloseIcon) {
    // The dialog stands at row 5, column 15 of an 80 by 25 screen.
    EXPECT_EQ(run({mouse_click(5 + 6 + 1, 15 + 22 + 6), mouse_click(5 + 11, 15 + 12)}), cm_ok);
    EXPECT_EQ(word(3), 1); // "Far" clicked
    EXPECT_EQ(run({mouse_click(5, 15 + 3)}), cm_cancel);
    EXPECT_EQ(run({mouse_click(5 + 2, 15 + 20), kb_enter}), cm_ok); // label of "Count"
    EXPECT_EQ(d->focused(), d->controls()[2].get());
}

TEST(InputLine, ScrollsLongTextAndKeepsMaxLength) {
    InputLine line(Rect{0, 0, 8, 1}, 10, std::nullopt);
    line.set_data(std::string("abcdefghijkl"));
    EXPECT_EQ(line.text(), "abcdefghij");
    EXPECT_FALSE(line.handle_key('z') && line.text().size() > 10);
    EXPECT_EQ(line.text(), "abcdefghij");
    MemoryTerminal t(1, 8);
    line.draw(Canvas(t, {0, 0, 8, 1}), true);
    EXPECT_EQ(t.row_text(0), "<efghij "); // the cursor in the last cell, after the text
}

// The text stands in the cells between the arrow cells; it scrolls only when the cursor
// would leave the line, or stand on the right arrow with text under it.
TEST(InputLine, ScrollsOnlyWhenTheCursorWouldLeaveTheLine) {
    struct Case {
        int width;
        std::string text;
        std::vector<int> keys;
        std::string shown;
        int cursor_column;
    };
    const Case cases[] = {
        // Fits exactly: whole from its first character, the cursor in the last cell.
        {12, "-1000.0000", {}, " -1000.0000 ", 11},
        {14, "1999999.9999", {}, " 1999999.9999 ", 13},
        {12, "-1000.0000", {kb_home}, " -1000.0000 ", 1},
        // One character more than fits: scrolled by one while the cursor is at the end.
        {12, "-1000.00001", {}, "<1000.00001 ", 11},
        {12, "-1000.00001", {kb_home}, " -1000.0000>", 1},
        // From the start, the cursor walks to the last text cell before anything scrolls.
        {8,
         "abcdefghij",
         {kb_home, kb_right, kb_right, kb_right, kb_right, kb_right},
         " abcdef>",
         6},
        {8,
         "abcdefghij",
         {kb_home, kb_right, kb_right, kb_right, kb_right, kb_right, kb_right},
         "<bcdefg>",
         6},
        // From the end, back to the first text cell before anything scrolls.
        {8, "abcdefghij", {kb_left, kb_left, kb_left, kb_left, kb_left, kb_left}, "<efghij ", 1},
        {8,
         "abcdefghij",
         {kb_left, kb_left, kb_left, kb_left, kb_left, kb_left, kb_left},
         "<defghi>",
         1},
        // Deleting until it fits shows it whole again.
        {8, "abcdefg", {kb_backspace}, " abcdef ", 7},
    };
    for (const Case& c : cases) {
        InputLine line(Rect{0, 0, c.width, 1}, 20, std::nullopt);
        line.set_data(c.text);
        line.handle_key(kb_end); // no longer selected: keys edit in place
        for (int k : c.keys)
            line.handle_key(k);
        MemoryTerminal t(1, c.width);
        line.draw(Canvas(t, {0, 0, c.width, 1}), true);
        EXPECT_EQ(t.row_text(0), c.shown) << c.text << " after " << c.keys.size() << " keys";
        EXPECT_EQ(line.cursor()->second, c.cursor_column) << c.text;
    }
}

TEST(InputLine, ShownValueOutsideTheMaskCanBeCorrected) {
    InputLine line(Rect{0, 0, 14, 1}, 20, PictureMask(signed_3));
    line.set_data(std::string("1234.5"));
    line.focus_gained();
    EXPECT_FALSE(line.valid());
    line.handle_key(kb_home);
    line.handle_key(kb_delete); // still outside the mask, but closer: allowed
    EXPECT_EQ(line.text(), "234.5");
    EXPECT_TRUE(line.valid());
    line.handle_key('9'); // "9234.5" no longer fits: refused now that the text fits
    EXPECT_EQ(line.text(), "234.5");
}

class AppTest : public ::testing::Test {
  protected:
    MemoryTerminal term;
    TestApplication app{term};
};

TEST_F(AppTest, StatusKeysIssueEnabledCommandsOnly) {
    term.push_keys({function_key(2), function_key(3), alt_key('x'), function_key(2)});
    app.run();
    EXPECT_EQ(app.commands, std::vector<int>({110})); // F3 is dimmed; Alt-X ends the loop
    EXPECT_EQ(term.pending_keys(), 1u);
}

TEST_F(AppTest, AltLetterOpensTheSubmenuAndEnterChoosesTheFirstEnabledItem) {
    term.push_keys({alt_key('f'), kb_enter, alt_key('f'), kb_down, kb_enter, alt_key('q')});
    app.run();
    // Down skips the separator and the disabled item and wraps to "Open".
    EXPECT_EQ(app.commands, std::vector<int>({100, 100, 102}));
}

TEST_F(AppTest, DisabledItemCannotBeChosenByItsLetter) {
    term.push_keys({alt_key('f'), 's', 'o'});
    app.run();
    EXPECT_EQ(app.commands, std::vector<int>({100}));
}

TEST_F(AppTest, F10OpensTheBarAndEscLeavesIt) {
    std::vector<std::string> screens;
    term.read_hook = [&](MemoryTerminal& t) { screens.push_back(t.screen_text()); };
    term.push_keys({function_key(10), kb_enter, kb_esc, kb_esc, kb_right, function_key(10),
                    kb_right, kb_enter});
    app.run();
    EXPECT_EQ(app.commands, std::vector<int>({102}));
    // After F10 and Enter the File submenu is shown, with the disabled item dimmed.
    ASSERT_GE(screens.size(), 3u);
    EXPECT_NE(screens[2].find("Open"), std::string::npos);
    EXPECT_NE(screens[2].find("Shut"), std::string::npos);
}

TEST_F(AppTest, DimmedItemsAndKeysAreDrawnDimmed) {
    term.push_keys({alt_key('f')});
    std::vector<Style> shut_style;
    term.read_hook = [&](MemoryTerminal& t) {
        for (int r = 0; r < t.rows(); ++r) {
            auto p = t.row_text(r).find("Shut");
            if (p != std::string::npos)
                shut_style.push_back(t.style_at(r, static_cast<int>(p) + 1));
        }
    };
    app.run();
    ASSERT_FALSE(shut_style.empty());
    EXPECT_EQ(shut_style.back(), Style::menu_disabled);
    auto status = term.row_text(24);
    auto p = status.find("F3 Off");
    ASSERT_NE(p, std::string::npos);
    EXPECT_EQ(term.style_at(24, static_cast<int>(p)), Style::status_disabled);
    EXPECT_EQ(term.style_at(24, static_cast<int>(status.find("F2 Run"))), Style::status_hot);
}

TEST_F(AppTest, MouseClicksOnTheBarsIssueCommands) {
    // Status key "F2 Run" at columns 13 to 18 of the last row; "F3 Off" is dimmed.
    term.push_keys({mouse_click(24, 14), mouse_click(24, 22), mouse_click(0, 2), mouse_click(2, 3),
                    mouse_click(0, 2), mouse_click(10, 40), mouse_click(0, 9)});
    app.run();
    // File opened and "Open" clicked; File opened and closed by a click outside; Quick.
    EXPECT_EQ(app.commands, std::vector<int>({110, 100, 102}));
}

TEST_F(AppTest, SuspendAndResumeGiveTheTerminalAwayAndRedraw) {
    app.suspend();
    EXPECT_EQ(term.suspends(), 1);
    app.resume();
    EXPECT_EQ(term.resumes(), 1);
    EXPECT_NE(term.row_text(0).find("File"), std::string::npos);
}

TEST(CommandSet, EnableAndDisableSets) {
    CommandSet s = CommandSet::all();
    s.disable(CommandSet{211, 212, 300});
    EXPECT_FALSE(s.has(211));
    EXPECT_TRUE(s.has(213));
    EXPECT_FALSE(s.has(300)); // outside 0 to 255
    s.enable(CommandSet{212});
    EXPECT_TRUE(s.has(212));
}

} // namespace
} // namespace ziv::tui
