/*
 * Pins down the exact characters of the text fields that the panels show. The tests go from single
 * numbers in fixed and exponent form to whole texts joined from several fields, and end with the
 * line filled to 80 characters. Most expected strings are written out with their blanks, because
 * the column of each digit matters as much as its value.
 */
#include "analysis/analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ziv;
using F = TextField;

namespace {

struct FixedCase {
    double value;
    int width, decimals;
    const char* text;
};

// The ties are sums of powers of two, such as 0.0625 = 1/16, which a double holds exactly, so they
// test the rounding rule itself. A decimal such as 2.00005 has no exact double and is rounded by
// the value really stored.
TEST(FixedField, RoundsRightJustifiesAndDropsTheLeadingZero) {
    const FixedCase cases[] = {
        FixedCase{0.5, 11, 4, "      .5000"},       // no zero before the point
        FixedCase{-0.25, 7, 4, " -.2500"},          // sign, then the point
        FixedCase{-102.3, 9, 1, "   -102.3"},       // object position, signed
        FixedCase{102.3, 8, 1, "   102.3"},         // its distance
        FixedCase{1.376, 7, 4, " 1.3760"},          //
        FixedCase{1.23456, 7, 4, " 1.2346"},        // rounded, not truncated
        FixedCase{0.99996, 7, 4, " 1.0000"},        // rounds up to 1: keeps its digit
        FixedCase{0.0, 7, 4, "  .0000"},            //
        FixedCase{-0.00001, 7, 4, " -.0000"},       // negative, though it rounds to zero
        FixedCase{-0.0, 7, 4, "  .0000"},           // negative zero: no sign
        FixedCase{-0.04, 4, 1, " -.0"},             //
        FixedCase{-0.04, 2, 1, "**"},               // the sign needs its column
        FixedCase{-1000.3334, 10, 4, "-1000.3334"}, // exactly fills its field
        FixedCase{-1000000.0, 9, 1, "*********"},   // needs 10 columns
        FixedCase{99999999.96, 9, 1, "*********"},  // overflows by rounding
        FixedCase{50.0, 9, 2, "    50.00"},         //
        FixedCase{0.0625, 9, 3, "     .063"},       // an exact tie rounds away from zero
        FixedCase{-0.0625, 9, 3, "    -.063"},      //
        FixedCase{50.125, 9, 2, "    50.13"},       //
        FixedCase{0.03125, 11, 4, "      .0313"},   //
        FixedCase{2.00005, 7, 4, " 2.0000"},        // binary value just below the tie
        FixedCase{9.99996, 7, 4, "10.0000"},        // the carry adds a digit
        FixedCase{2.0, 9, 3, "    2.000"}};
    for (const FixedCase& c : cases)
        EXPECT_EQ(format_fixed_field(c.value, c.width, c.decimals), c.text)
            << c.value << " as " << c.width << "." << c.decimals;
}

struct ExponentCase {
    double value;
    const char* text;
};

TEST(ExponentField, ShowsFourSignificantDigitsAfterThePoint) {
    const ExponentCase cases[] = {
        ExponentCase{12.34, "   .1234E+02"},
        ExponentCase{0.0, "   .0000E+00"},
        ExponentCase{1.0, "   .1000E+01"},
        ExponentCase{0.5, "   .5000E+00"},
        ExponentCase{-0.000123456, "  -.1235E-03"},
        ExponentCase{9.99996, "   .1000E+02"}, // rounding carries into the exponent
        ExponentCase{1.0625, "   .1063E+01"},  // an exact tie rounds away from zero
        ExponentCase{-12.125, "  -.1213E+02"}, //
        ExponentCase{0.99995, "   .1000E+01"}, // binary value just above the tie
        ExponentCase{1.0e-99, "   .1000E-98"},
        ExponentCase{1.0e120, "************"},
        ExponentCase{std::numeric_limits<double>::quiet_NaN(), "************"},
        ExponentCase{std::numeric_limits<double>::infinity(), "************"}};
    for (const ExponentCase& c : cases)
        EXPECT_EQ(format_exponent_field(c.value), c.text) << c.value;
}

// The asterisks fill the whole width, so the columns after the field keep their place even when
// there is no number to show.
TEST(FixedField, ShowsAsterisksForValuesThatAreNotNumbers) {
    EXPECT_EQ(format_fixed_field(std::nan(""), 9, 3), "*********");
    EXPECT_EQ(format_fixed_field(-std::numeric_limits<double>::infinity(), 8, 1), "********");
    EXPECT_EQ(format_fixed_field(1.0e300, 9, 1), "*********");
}

TEST(FormatText, BuildsTheSurfaceTableHeaderAndRows) {
    // Header and rows use the same widths, 2 + 11 + 10 + 7 = 30, which keeps each heading
    // right-justified over its column.
    EXPECT_EQ(format_text({F::text_in("i", 2), F::text_in("S_i[mm]", 11), F::text_in("R_i[mm]", 10),
                           F::text_in("n_i", 7)}),
              " i    S_i[mm]   R_i[mm]    n_i");
    EXPECT_EQ(format_text({F::integer(1), F::fixed(0.5, 11, 4), F::fixed(6.8, 10, 4),
                           F::fixed(1.336, 7, 4)}),
              " 1      .5000    6.8000 1.3360");
    EXPECT_EQ(format_text({F::integer(16), F::fixed(0.0, 11, 4), F::fixed(-11.5, 10, 4),
                           F::fixed(1.0, 7, 4)}),
              "16      .0000  -11.5000 1.0000");
}

// Numbers and texts differ when they are too long. A number becomes asterisks, since cut digits
// would show a wrong value, while a text keeps its first characters.
TEST(FormatText, FillsFieldsThatDoNotFitAndCutsLongTexts) {
    // An integer field has 2 columns: 100 needs three, whereas -3 just fits with its sign.
    EXPECT_EQ(format_text({F::integer(100)}), "**");
    EXPECT_EQ(format_text({F::integer(-3)}), "-3");
    EXPECT_EQ(format_text({F::text_in("abcdef", 3)}), "abc");
    // 10000000.0 needs 10 columns and has 8. The labels take their own length, so " mm" follows
    // the asterisks directly.
    EXPECT_EQ(format_text({F::label("Dist"), F::fixed(1.0e7, 8, 1), F::label(" mm")}),
              "Dist******** mm");
}

TEST(FormatText, TextLineIsFilledWithBlanksToEightyCharacters) {
    const std::string line = format_text_line({F::label("Chi^2")});
    ASSERT_EQ(line.size(), 80u);
    EXPECT_EQ(line.substr(0, 6), "Chi^2 ");
    // "Chi^2" fills positions 0 to 4, and no other character than a blank may follow from position
    // 5 to the end.
    EXPECT_EQ(line.find_first_not_of(' ', 5), std::string::npos);
    // A text of 90 characters is cut, so the line is 80 long in both directions.
    EXPECT_EQ(format_text_line({F::label(std::string(90, 'x'))}).size(), 80u);
}

} // namespace
