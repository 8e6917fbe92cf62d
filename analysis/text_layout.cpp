// Fixed-layout texts of the panels: right-justified fields, no zero before the point.
#include "analysis.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ziv {
namespace {

std::string right_justified(const std::string& text, int width) {
    if (width <= 0)
        return {};
    const auto w = static_cast<std::size_t>(width);
    if (text.size() > w)
        return std::string(w, '*');
    return std::string(w - text.size(), ' ') + text;
}

std::string text_in_width(std::string_view text, int width) {
    if (width <= 0)
        return {};
    const auto w = static_cast<std::size_t>(width);
    if (text.size() >= w)
        return std::string(text.substr(0, w)); // the leftmost w characters
    return std::string(w - text.size(), ' ') + std::string(text);
}

// The printf digits of a double carry 40 places beyond those shown: enough to tell an exact
// tie, which printf would round to even, from its neighbours.
constexpr int guard_digits = 40;

// Keeps the first `keep` digits of a digit string, rounded half away from zero on the digits
// that follow; true when the carry adds a leading digit.
bool round_digits(std::string& digits, std::size_t keep) {
    const bool up = keep < digits.size() && digits[keep] >= '5';
    digits.resize(keep);
    if (!up)
        return false;
    for (std::size_t k = keep; k-- > 0;) {
        if (digits[k] != '9') {
            ++digits[k];
            return false;
        }
        digits[k] = '0';
    }
    digits.insert(0, 1, '1');
    return true;
}

} // namespace

std::string format_fixed_field(double value, int width, int decimals) {
    if (width <= 0)
        return {};
    if (!std::isfinite(value) || decimals < 0 || decimals > 30)
        return std::string(static_cast<std::size_t>(width), '*');
    // Wider than any field: the digits alone would not fit.
    if (std::fabs(value) >= 1.0e30)
        return std::string(static_cast<std::size_t>(width), '*');
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals + guard_digits, std::fabs(value));
    const std::string exact(buffer);
    const std::size_t point = exact.find('.');
    std::string digits = exact.substr(0, point) + exact.substr(point + 1);
    const std::size_t integer_digits = point + (round_digits(digits, point + decimals) ? 1 : 0);
    std::string text = digits.substr(0, integer_digits);
    if (decimals > 0)
        text += "." + digits.substr(integer_digits);
    // Every negative value keeps its sign, also one that rounds to zero; -0 shows none.
    const bool negative = value < 0.0;
    // Below 1 in magnitude the text begins with the point.
    if (text.size() > 1 && text[0] == '0' && text[1] == '.')
        text.erase(0, 1);
    if (negative)
        text.insert(0, 1, '-');
    return right_justified(text, width);
}

std::string format_exponent_field(double value) {
    constexpr int width = 12;
    if (!std::isfinite(value))
        return std::string(width, '*');
    if (value == 0.0)
        return right_justified(".0000E+00", width);
    // d.ddd...e+XX: four significant digits rounded half away from zero; .dddd carries one
    // more power.
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%.*e", 3 + guard_digits, std::fabs(value));
    const std::string text(buffer);
    const std::size_t e = text.find('e');
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    int exponent = std::atoi(text.c_str() + e + 1) + 1;
    if (round_digits(digits, 4)) {
        digits.resize(4);
        ++exponent;
    }
    if (std::abs(exponent) > 99)
        return std::string(width, '*');
    char exponent_text[8];
    std::snprintf(exponent_text, sizeof exponent_text, "E%c%02d", exponent < 0 ? '-' : '+',
                  std::abs(exponent));
    return right_justified((value < 0.0 ? "-." : ".") + digits + exponent_text, width);
}

std::string format_text(std::initializer_list<TextField> fields) {
    std::string line;
    for (const TextField& field : fields) {
        switch (field.kind) {
        case TextField::Kind::label:
            line += field.text;
            break;
        case TextField::Kind::fixed:
            line += format_fixed_field(field.value, field.width, field.decimals);
            break;
        case TextField::Kind::exponent:
            line += format_exponent_field(field.value);
            break;
        case TextField::Kind::integer:
            line += right_justified(std::to_string(field.integer_value), field.width);
            break;
        case TextField::Kind::text:
            line += text_in_width(field.text, field.width);
            break;
        }
    }
    return line;
}

std::string format_text_line(std::initializer_list<TextField> fields) {
    std::string line = format_text(fields);
    line.resize(text_line_length, ' ');
    return line;
}

} // namespace ziv
