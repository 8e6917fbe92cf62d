/*
 * Formats and writes console lines, waits for the user and ends the program on errors. A line is
 * built in memory from its items, then written and flushed at once. Two replaceable functions,
 * empty at the start, let another layer take over the waiting and do its closing work before an
 * error stop. Each of the three ways to stop ends in exit code 1.
 */
#include "console.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace ziv {
namespace {

std::function<void()>& enter_waiter() {
    static std::function<void()> waiter;
    return waiter;
}

std::function<void()>& close_hook() {
    static std::function<void()> hook;
    return hook;
}

// A double in the console's free form: 16 significant digits at most, further digits 0.
std::string format_console_double(double x) {
    if (!std::isfinite(x))
        return std::isnan(x) ? "NaN" : (x > 0 ? "Infinity" : "-Infinity");
    char digits[40];
    // d.ddddddddddddddde+XXX: the 16 significant digits and the decimal exponent.
    std::snprintf(digits, sizeof digits, "%.15e", x);
    std::string s(digits);
    const bool negative = s[0] == '-';
    if (negative)
        s.erase(0, 1);
    const std::size_t e = s.find('e');
    int exponent = std::atoi(s.c_str() + e + 1);
    // Drops the point: 12.5 prints as 1.250000000000000e+01 and leaves the digits 1250000000000000
    // with exponent 1.
    std::string mantissa = s.substr(0, 1) + s.substr(2, e - 2); // 16 digits
    const double ax = std::fabs(x);
    std::string out;
    if (ax >= 1.0 && ax < 1.0e7 && exponent >= 0) {
        // Fixed form: integer digits, point, 15 decimals; digits past the 16th print as 0.
        std::string all = mantissa + std::string(32, '0');
        // With exponent 1 the first two digits go before the point, so 12.5 becomes
        // 12.500000000000000. The appended zeros make sure that 15 decimals can always be cut.
        out = all.substr(0, exponent + 1) + "." + all.substr(exponent + 1, 15);
    } else {
        if (x == 0.0)
            exponent = 0;
        char exp_text[16];
        // The exponent gets a sign and at least three digits: 0.5 becomes 5.000000000000000E-001.
        std::snprintf(exp_text, sizeof exp_text, "%c%03d", exponent < 0 ? '-' : '+',
                      std::abs(exponent));
        out = mantissa.substr(0, 1) + "." + mantissa.substr(1, 15) + "E" + exp_text;
    }
    return negative ? "-" + out : out;
}

std::string pad_left(const std::string& s, std::size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

} // namespace

std::string format_console_line(const std::vector<ConsoleItem>& items) {
    if (items.empty())
        return {};
    constexpr std::size_t last_column = 79;
    std::string result;
    std::string line = " ";
    bool first = true;
    for (const ConsoleItem& item : items) {
        std::string text;
        if (const auto* s = std::get_if<std::string>(&item)) {
            text = *s;
        } else if (const auto* i = std::get_if<int>(&item)) {
            text = pad_left(std::to_string(*i), first ? 11 : 12);
        } else {
            text = pad_left(format_console_double(std::get<double>(item)), first ? 24 : 25);
        }
        // Three doubles fill 1 + 24 + 25 + 25 = 75 columns; a fourth would reach 100 and moves to
        // a new line. The first item is never moved, however long it is.
        if (!first && line.size() + text.size() > last_column) {
            result += line;
            result += '\n';
            line = " ";
            // The continued line starts with the item as its first: drop the separator.
            if (!std::holds_alternative<std::string>(item) && text.front() == ' ')
                text.erase(0, 1);
        }
        line += text;
        first = false;
    }
    return result + line;
}

void write_console_line(const std::vector<ConsoleItem>& items) {
    std::string text = format_console_line(items);
    text += '\n';
    // Flushing each line makes progress visible during a long fit and reveals a failed write here.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        fail_io("standard output");
}

void set_enter_waiter(std::function<void()> waiter) {
    enter_waiter() = std::move(waiter);
}

void wait_for_enter() {
    if (enter_waiter()) {
        enter_waiter()();
        return;
    }
    // Shows pending output before the program blocks on input.
    std::fflush(stdout);
    int c;
    while ((c = std::getchar()) != EOF && c != '\n') {
    }
}

void set_close_hook(std::function<void()> hook) {
    close_hook() = std::move(hook);
}

void stop_with_message(std::string_view message) {
    std::fwrite(message.data(), 1, message.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    std::exit(1);
}

void error_stop(std::string_view message) {
    if (close_hook()) {
        // The hook runs from a copy, so it may replace or clear the registered one while running.
        auto hook = close_hook();
        hook();
    }
    stop_with_message(message);
}

void fail_io(std::string_view what) {
    // Saved first, because the flush may change errno.
    const int err = errno;
    std::fflush(stdout);
    std::cerr << what << ": " << (err ? std::strerror(err) : "input/output error") << '\n';
    std::exit(1);
}

} // namespace ziv
