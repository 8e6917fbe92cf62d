#include "picture.h"

#include <gtest/gtest.h>
#include <ostream>

namespace ziv::tui {
namespace {

constexpr const char* signed_7 = "[-]#[#][#][#][#][#][#][.#[#][#][#]]";
constexpr const char* unsigned_7 = "#[#][#][#][#][#][#][.#[#][#][#]]";
constexpr const char* signed_3 = "[-]#[#][#][.#[#][#][#]]";
constexpr const char* index = "#[.#[#][#][#]]";
constexpr const char* parameter = "[-]#[.#[#][#][#][#][#]]";
constexpr const char* rays = "#[#][#][#]";

struct match_case {
    const char* mask;
    const char* text;
    picture_match expected;
};

void PrintTo(const match_case& c, std::ostream* os) {
    *os << c.mask << " \"" << c.text << "\"";
}

class PictureMatch : public ::testing::TestWithParam<match_case> {};

TEST_P(PictureMatch, ClassifiesText) {
    const match_case& c = GetParam();
    EXPECT_EQ(picture_mask(c.mask).match(c.text), c.expected) << c.mask << " / " << c.text;
}

using pm = picture_match;
INSTANTIATE_TEST_SUITE_P(
    Masks, PictureMatch,
    ::testing::Values(match_case{signed_7, "-102.3000", pm::complete},
                      match_case{signed_7, "1234567", pm::complete},
                      match_case{signed_7, "12345678", pm::error}, // an eighth integer digit
                      match_case{signed_7, "-", pm::incomplete},   // a lone minus
                      match_case{signed_7, "13.", pm::incomplete}, // a point without decimals
                      match_case{signed_7, "0.12345", pm::error},  // a fifth decimal
                      match_case{signed_7, "--1", pm::error}, match_case{signed_7, "1-", pm::error},
                      match_case{signed_7, "1.2.3", pm::error},
                      match_case{signed_7, "", pm::incomplete},
                      match_case{unsigned_7, "-1", pm::error}, // no minus in a size
                      match_case{unsigned_7, "50.0000", pm::complete},
                      match_case{signed_3, "-180.5", pm::complete},
                      match_case{signed_3, "1000", pm::error}, // a fourth integer digit in an angle
                      match_case{index, "1.3360", pm::complete}, match_case{index, "10", pm::error},
                      match_case{index, "-1", pm::error}, match_case{index, "1.", pm::incomplete},
                      match_case{parameter, "-0.500000", pm::complete},
                      match_case{parameter, "0.1234567", pm::error},
                      match_case{parameter, "12", pm::error},
                      match_case{rays, "0020", pm::complete}, match_case{rays, "12345", pm::error},
                      match_case{rays, "1.5", pm::error}));

TEST(PictureMask, InputAndFinalChecks) {
    picture_mask m(signed_7);
    EXPECT_TRUE(m.accepts_input("-"));
    EXPECT_FALSE(m.accepts_final("-"));
    EXPECT_TRUE(m.accepts_final("")); // an empty field is accepted by every mask
    EXPECT_TRUE(m.accepts_final("-7.5"));
    EXPECT_FALSE(m.accepts_input("x"));
    EXPECT_EQ(m.text(), signed_7);
}

TEST(PictureMask, LiteralsAndNestedGroups) {
    picture_mask m("(#[#])[-#]");
    EXPECT_EQ(m.match("(1)"), picture_match::complete);
    EXPECT_EQ(m.match("(12)-3"), picture_match::complete);
    EXPECT_EQ(m.match("(12)-"), picture_match::incomplete);
    EXPECT_EQ(m.match("1"), picture_match::error);
}

} // namespace
} // namespace ziv::tui
