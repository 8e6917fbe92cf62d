/*
 * Tables check the conversion between numbers and the text of input fields. Formatting rounds to a
 * fixed number of decimals and cuts the text to the field's 20 characters. Parsing reports no
 * errors: text that is not a complete, finite number becomes 0, which is why the dialogs can store
 * an emptied field.
 */
#include "frontend/field_values.h"

#include <cmath>
#include <gtest/gtest.h>

namespace ziv::frontend {
namespace {

TEST(FormatFieldValue, FourDecimalsRoundedWithoutPadding) {
    // A small negative value such as -0.00004 rounds to zero and must then lose its minus sign as
    // well.
    const std::pair<double, const char*> cases[] = {
        {13, "13.0000"},           {-102.3, "-102.3000"},          {0.5, "0.5000"},
        {1000.33336, "1000.3334"}, {-0.00004, "0.0000"},           {-0.0, "0.0000"},
        {7.86406, "7.8641"},       {1e25, "10000000000000000905"}, // cut to 20 characters
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(format_field_value(v), text) << v;
    EXPECT_EQ(format_field_value(0.5, 6), "0.500000");
    EXPECT_EQ(format_field_value(std::nan(""), 4), "0.0000");
}

TEST(ParseFieldValue, DecimalNumberOrZero) {
    // Leading blanks are accepted but trailing ones are not, and a decimal point needs a digit
    // after it. Hexadecimal, infinite and overflowing input gives 0, although 1e2 is read as 100.
    const std::pair<const char*, double> cases[] = {
        {"12.5", 12.5}, {"   -7", -7}, {"", 0},     {"-", 0},     {"1.", 0},
        {"abc", 0},     {"1.5x", 0},   {"1.5 ", 0}, {"0020", 20}, {"1e2", 100},
        {"inf", 0},     {"nan", 0},    {"0x10", 0}, {"1e999", 0},
    };
    for (const auto& [text, v] : cases)
        EXPECT_EQ(parse_field_value(text), v) << '"' << text << '"';
    // Negative zero compares equal to 0, so the sign bit has to be tested on its own.
    EXPECT_FALSE(std::signbit(parse_field_value("-0.0000")));
}

TEST(WholeNumber, RoundTripWithoutLeadingZeros) {
    EXPECT_EQ(format_whole_number(20), "20");
    EXPECT_EQ(format_whole_number(0), "0");
    // The largest accepted value is 65535, which fills 16 bits; 65536 gives 0 and does not wrap or
    // stop at the limit.
    const std::pair<const char*, int> cases[] = {{"0020", 20}, {"", 0},    {"  7", 7},
                                                 {"7 ", 0},    {"-1", 0},  {"65535", 65535},
                                                 {"65536", 0}, {"12a", 0}, {"9999", 9999}};
    for (const auto& [text, v] : cases)
        EXPECT_EQ(parse_whole_number(text), v) << '"' << text << '"';
}

} // namespace
} // namespace ziv::frontend
