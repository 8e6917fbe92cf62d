// Console and text-file services shared by the computation programs.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ziv {

// One item of a free-form console line.
using ConsoleItem = std::variant<std::string, int, double>;

// Free-form text of one console line: one leading blank, each number right-aligned in its
// width (double 24, integer 11, one column more when not the first item). A line that would
// pass column 79 continues on the next; the lines are joined by '\n', without a final one.
std::string format_console_line(const std::vector<ConsoleItem>& items);

// Writes format_console_line(items) and a line end to standard output.
void write_console_line(const std::vector<ConsoleItem>& items = {});

// Waits until the user presses Enter. By default one line of standard input is read and
// discarded (end of input also returns); the graphics screen installs its own waiter.
void wait_for_enter();
void set_enter_waiter(std::function<void()> waiter);

// Ends the program with one message line on standard output and exit code 1.
[[noreturn]] void stop_with_message(std::string_view message);

// Error stop of a computation: runs the registered close hook (the graphics layer's
// graphics_close, which waits for Enter and finishes the plot file), then stop_with_message.
[[noreturn]] void error_stop(std::string_view message);
void set_close_hook(std::function<void()> hook);

// A failed read or write: the system's message on standard error, exit code 1.
[[noreturn]] void fail_io(std::string_view what);

} // namespace ziv
