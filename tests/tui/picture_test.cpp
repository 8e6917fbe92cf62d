/*
 * Checks text typed into a field against picture masks, in which # stands for a digit, square
 * brackets enclose an optional part and other characters stand for themselves. A match is
 * complete, incomplete when more characters could still complete it, or an error. The input and
 * final checks build on this distinction: unfinished text may be typed but not finally accepted.
 */
#include "tui/picture.h"

#include <gtest/gtest.h>
#include <ostream>

namespace ziv::tui {
namespace {

// An optional minus, one to seven integer digits, then optionally a point with one to four
// decimals. The point and its first decimal share a group, so "13." is incomplete.
constexpr const char* signed_7 = "[-]#[#][#][#][#][#][#][.#[#][#][#]]";
constexpr const char* unsigned_7 = "#[#][#][#][#][#][#][.#[#][#][#]]";
constexpr const char* signed_3 = "[-]#[#][#][.#[#][#][#]]";
constexpr const char* index = "#[.#[#][#][#]]";
// One integer digit and up to six decimals: "-0.500000" just fits, while "0.1234567" has one
// decimal too many.
constexpr const char* parameter = "[-]#[.#[#][#][#][#][#]]";
constexpr const char* rays = "#[#][#][#]";

struct MatchCase {
    const char* mask;
    const char* text;
    PictureMatch expected;
};

// GoogleTest finds this function by argument-dependent lookup and uses it to show a case in its
// messages instead of raw bytes.
void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << c.mask << " \"" << c.text << "\"";
}

class PictureMatchTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(PictureMatchTest, ClassifiesText) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(PictureMask(c.mask).match(c.text), c.expected) << c.mask << " / " << c.text;
}

using Match = PictureMatch;
INSTANTIATE_TEST_SUITE_P(
    Masks, PictureMatchTest,
    ::testing::Values(
        MatchCase{signed_7, "-102.3000", Match::complete},
        MatchCase{signed_7, "1234567", Match::complete},
        MatchCase{signed_7, "12345678", Match::error}, // an eighth integer digit
        MatchCase{signed_7, "-", Match::incomplete},   // a lone minus
        MatchCase{signed_7, "13.", Match::incomplete}, // a point without decimals
        MatchCase{signed_7, "0.12345", Match::error},  // a fifth decimal
        MatchCase{signed_7, "--1", Match::error}, MatchCase{signed_7, "1-", Match::error},
        MatchCase{signed_7, "1.2.3", Match::error}, MatchCase{signed_7, "", Match::incomplete},
        MatchCase{unsigned_7, "-1", Match::error}, // no minus in a size
        MatchCase{unsigned_7, "50.0000", Match::complete},
        MatchCase{signed_3, "-180.5", Match::complete},
        MatchCase{signed_3, "1000", Match::error}, // a fourth integer digit in an angle
        MatchCase{index, "1.3360", Match::complete}, MatchCase{index, "10", Match::error},
        MatchCase{index, "-1", Match::error}, MatchCase{index, "1.", Match::incomplete},
        MatchCase{parameter, "-0.500000", Match::complete},
        MatchCase{parameter, "0.1234567", Match::error}, MatchCase{parameter, "12", Match::error},
        MatchCase{rays, "0020", Match::complete}, MatchCase{rays, "12345", Match::error},
        MatchCase{rays, "1.5", Match::error}));

TEST(PictureMask, InputAndFinalChecks) {
    PictureMask m(signed_7);
    // A lone minus can still grow into a number, so it passes while typing but not as the final
    // text.
    EXPECT_TRUE(m.accepts_input("-"));
    EXPECT_FALSE(m.accepts_final("-"));
    EXPECT_TRUE(m.accepts_final("")); // an empty field is accepted by every mask
    EXPECT_TRUE(m.accepts_final("-7.5"));
    EXPECT_FALSE(m.accepts_input("x"));
    EXPECT_EQ(m.text(), signed_7);
}

TEST(PictureMask, LiteralsAndNestedGroups) {
    // The parentheses are literals and required, so "1" fails at once. The last group is optional
    // only as a whole: after "(12)-" a digit must follow.
    PictureMask m("(#[#])[-#]");
    EXPECT_EQ(m.match("(1)"), PictureMatch::complete);
    EXPECT_EQ(m.match("(12)-3"), PictureMatch::complete);
    EXPECT_EQ(m.match("(12)-"), PictureMatch::incomplete);
    EXPECT_EQ(m.match("1"), PictureMatch::error);
}

} // namespace
} // namespace ziv::tui
