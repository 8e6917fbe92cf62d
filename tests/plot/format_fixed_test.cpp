// Fixed-point texts of format_fixed: truncated digits, blanked leading zeros, the sign.
#include "plot/plot_layer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ziv {
namespace {

struct FixedCase {
    float value;
    int integer_digits, fraction_digits;
    const char* text;
};

TEST(FormatFixed, DigitsAreTruncatedAndLeadingZerosBlanked) {
    const FixedCase cases[] = {
        {1.5f, 2, 1, " 1.5"},       {0.5f, 2, 2, " 0.50"},   {0.0f, 3, 1, "  0.0"},
        {123.456f, 3, 2, "123.45"}, {2.76f, 1, 1, "2.7"},    {0.7f, 1, 1, "0.7"},
        {0.3f, 1, 1, "0.3"},        {1.25f, 2, 3, " 1.250"}, {1234.5f, 4, 1, "1234.5"},
        {0.5f, 0, 1, ".5"},         {7.0f, 1, 0, "7."},      {0.99995f, 1, 2, "1.00"},
        {-1.5f, 2, 1, " -1.5"},     {-0.25f, 1, 2, "-0.25"}, {-12.5f, 2, 1, "-12.5"},
        {-3.0f, 4, 0, "   -3."},    {-0.0f, 1, 1, "0.0"},
    };
    for (const FixedCase& c : cases) {
        SCOPED_TRACE(c.text);
        int length = -1;
        const std::string result =
            format_fixed(c.value, c.integer_digits, c.fraction_digits, length);
        ASSERT_EQ(result.size(), 130u);
        EXPECT_EQ(length, static_cast<int>(std::string(c.text).size()));
        EXPECT_EQ(result.substr(0, length), c.text);
        EXPECT_EQ(result.find_first_not_of(' ', length), std::string::npos);
    }
}

TEST(FormatFixed, ValuesTheFieldCannotHoldFillItWithAsterisks) {
    const FixedCase cases[] = {
        {10.0f, 1, 1, "***"},
        {9.99999f, 1, 2, "****"},
        {1.0f, 0, 2, "***"},
        {-100.0f, 2, 0, "****"},
        {NAN, 2, 1, "****"},
        {INFINITY, 1, 1, "***"},
        // Without integer digits the sign takes the place of the leading zero.
        {-0.5f, 0, 2, "-.50"},
    };
    for (const FixedCase& c : cases) {
        SCOPED_TRACE(c.text);
        int length = -1;
        const std::string result =
            format_fixed(c.value, c.integer_digits, c.fraction_digits, length);
        EXPECT_EQ(length, static_cast<int>(std::string(c.text).size()));
        EXPECT_EQ(result.substr(0, length), c.text);
    }
}

TEST(FormatFixed, FieldWidthsBeyondTheTextAreLimited) {
    int length = 0;
    const std::string result = format_fixed(1.0f, 200, 200, length);
    EXPECT_EQ(result.size(), 130u);
    EXPECT_EQ(length, 130);
    EXPECT_EQ(result[128], '1');
    EXPECT_EQ(result[129], '.');
    format_fixed(1.0f, -3, -3, length);
    EXPECT_EQ(length, 1);
}

} // namespace
} // namespace ziv
