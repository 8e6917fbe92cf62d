// The number form of the fit's console lines.
#include "services/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ziv;

namespace {

// Needs s.size() <= width: the subtraction is unsigned and would wrap to a huge count for a longer
// text. The longest case, -1234567.25 with its 15 decimals, fills 24 columns exactly.
std::string pad(const std::string& s, std::size_t width) {
    return std::string(width - s.size(), ' ') + s;
}

} // namespace

TEST(ConsoleNumberForm, DoublesAfterALabelTakeTwentyFiveColumns) {
    struct Case {
        double value;
        const char* text;
    };
    // Magnitudes from 1 to below 1e7 print plainly with 15 decimals, the others, zero included,
    // with a three-digit exponent. The limit shows in 9999999.999999998, which stays plain, and
    // 1.0e7, which does not.
    const Case cases[] = {
        {3.875, "3.875000000000000"},
        {0.5, "5.000000000000000E-001"},
        {1.0, "1.000000000000000"},
        {-2.5, "-2.500000000000000"},
        {24.0, "24.000000000000000"},
        {1.0 / 3.0, "3.333333333333333E-001"},
        {0.1 + 0.2, "3.000000000000000E-001"},
        // At most 16 significant digits; the further decimals print as 0.
        {123456.78901234567, "123456.789012345700000"},
        {666666.6666666666, "666666.666666666600000"},
        {9999999.999999998, "9999999.999999998000000"},
        {-1234567.25, "-1234567.250000000000000"},
        {1.0e7, "1.000000000000000E+007"},
        {-3.0e12, "-3.000000000000000E+012"},
        {0.0, "0.000000000000000E+000"},
        {-0.75, "-7.500000000000000E-001"},
        {1.0e-300, "1.000000000000000E-300"},
        {2.5e-5, "2.500000000000000E-005"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(format_console_line({std::string("Parameter: "), c.value}),
                  " Parameter: " + pad(c.text, 25));
        // As the first item of its line a double takes 24 columns.
        EXPECT_EQ(format_console_line({c.value}), " " + pad(c.text, 24));
    }
}

// The type of the item chooses the form: the int 4 takes 12 columns after a label and 11 at the
// start of a line, one less, as with doubles. A line without items stays empty and lacks even the
// leading blank.
TEST(ConsoleNumberForm, ProgressAndInfoLines) {
    EXPECT_EQ(format_console_line({}), "");
    EXPECT_EQ(format_console_line({std::string("Parameter: "), 3.875, 0.5}),
              " Parameter:         3.875000000000000   5.000000000000000E-001");
    EXPECT_EQ(format_console_line({std::string("      ChiSquare: "), 0.5}),
              "       ChiSquare:    5.000000000000000E-001");
    EXPECT_EQ(format_console_line({std::string("INFO: "), 4}), " INFO:            4");
    EXPECT_EQ(format_console_line({std::string("INFO: "), 0}), " INFO: " + pad("0", 12));
    EXPECT_EQ(format_console_line({-1}), " " + pad("-1", 11));
}

TEST(ConsoleNumberForm, LineThatWouldPassColumn79ContinuesOnTheNext) {
    // One blank, then 24 + 25 + 25 columns: 75; a fourth value would end in column 100.
    const std::string line = format_console_line({1.5, 2.5, 3.5, 4.5, 5.5});
    const std::string first = " " + pad("1.500000000000000", 24) + pad("2.500000000000000", 25) +
                              pad("3.500000000000000", 25);
    // The continuation line is laid out like a new one: a leading blank, then 24 columns for its
    // first double.
    const std::string second = " " + pad("4.500000000000000", 24) + pad("5.500000000000000", 25);
    EXPECT_EQ(line, first + "\n" + second);
    for (std::size_t start = 0, end; start < line.size(); start = end + 1) {
        end = line.find('\n', start);
        if (end == std::string::npos)
            end = line.size();
        EXPECT_LE(end - start, 79u);
    }
    // Exactly 79 columns stay on one line.
    const std::string label(28, 'x');
    // One blank, 28 label characters and two doubles of 25 columns make 79; one more label
    // character makes 80 and forces the break.
    EXPECT_EQ(format_console_line({label, 1.5, 2.5}).find('\n'), std::string::npos);
    EXPECT_NE(format_console_line({label + "x", 1.5, 2.5}).find('\n'), std::string::npos);
}
