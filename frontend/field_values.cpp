/*
 * Turns numbers into field texts and field texts into numbers for the dialogs. Neither direction
 * reports an error: a value that is not finite is shown as zero, and a text that does not convert
 * as a whole gives zero. The parsers check the characters themselves before any conversion.
 */
#include "frontend/field_values.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ziv::frontend {

namespace {

bool all_zero_digits(const std::string& s) {
    for (char c : s)
        if (std::isdigit(static_cast<unsigned char>(c)) && c != '0')
            return false;
    return true;
}

bool digit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

} // namespace

std::string format_field_value(double value, int decimals) {
    if (!std::isfinite(value))
        value = 0.0; // the model holds only finite values; never show "nan"
    // The first call only measures; the second writes into a buffer with one more character for
    // the terminator, which the resize then drops.
    int n = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(s.data(), s.size(), "%.*f", decimals, value);
    s.resize(static_cast<std::size_t>(n));
    // With four decimals -0.00001 prints as "-0.0000", and this leaves "0.0000".
    if (!s.empty() && s[0] == '-' && all_zero_digits(s))
        s.erase(0, 1);
    if (s.size() > field_length)
        s.resize(field_length);
    return s;
}

double parse_field_value(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    std::size_t start = i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    std::size_t digits = i;
    while (i < text.size() && digit(text[i]))
        ++i;
    if (i == digits)
        return 0.0;
    if (i < text.size() && text[i] == '.') {
        std::size_t frac = ++i;
        while (i < text.size() && digit(text[i]))
            ++i;
        // Digits are required on both sides of the point, so "5." and ".5" both give 0.0.
        if (i == frac)
            return 0.0;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            ++i;
        std::size_t exp = i;
        while (i < text.size() && digit(text[i]))
            ++i;
        if (i == exp)
            return 0.0;
    }
    if (i != text.size())
        return 0.0;
    std::string number(text.substr(start));
    // The scan above has already ruled out forms that strtod would accept, such as "inf" or
    // hexadecimal. A number too large, such as 1e999, comes back infinite and gives 0.0.
    double v = std::strtod(number.c_str(), nullptr);
    return std::isfinite(v) ? v + 0.0 : 0.0; // + 0.0 turns -0 into 0
}

std::string format_whole_number(std::uint16_t value) {
    return std::to_string(value);
}

std::uint16_t parse_whole_number(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i == text.size())
        return 0;
    unsigned long v = 0;
    for (; i < text.size(); ++i) {
        if (!digit(text[i]))
            return 0;
        v = v * 10 + static_cast<unsigned long>(text[i] - '0');
        // Checked after each digit, so v never exceeds 655359 and cannot wrap, however long the
        // text is.
        if (v > 0xFFFF)
            return 0;
    }
    return static_cast<std::uint16_t>(v);
}

} // namespace ziv::frontend
