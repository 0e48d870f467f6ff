#include <gtest/gtest.h>

#include <string>

#include "tables/Validators.h"

namespace qm740 {
namespace {

struct NumberCase {
    std::string text;
    int expected;
};

TEST(Validators, IsInvalidNumberZeroTo255) {
    const NumberCase cases[] = {
        {"255", 0}, {"000", 0}, {"0", 0}, {"007", 0}, {"NONE", 0}, {"256", 8}, {"-1", 8}, {"+1", 8}, {" 1", 8},
        {"1 ", 8},  {"1.0", 8}, {"", 8},  {"none", 8}, {"1e2", 8}, {"&H10", 8}, {"12a", 8},
        {std::string(40, '9'), 8}, {std::string(400, '0'), 0}, {"00000000000000000000255", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(IsInvalidNumber(c.text, 0, 255), c.expected) << '"' << c.text << '"';
}

TEST(Validators, IsInvalidNumberHonoursTheLowerBound) {
    EXPECT_EQ(IsInvalidNumber("0", 1, 105), 8);
    EXPECT_EQ(IsInvalidNumber("1", 1, 105), 0);
    EXPECT_EQ(IsInvalidNumber("105", 1, 105), 0);
    EXPECT_EQ(IsInvalidNumber("106", 1, 105), 8);
}

TEST(Validators, IsInvalidNumberStrictRefusesNone) {
    EXPECT_EQ(IsInvalidNumberStrict("NONE", 0, 32767), 8);
    EXPECT_EQ(IsInvalidNumberStrict("32767", 0, 32767), 0);
    EXPECT_EQ(IsInvalidNumberStrict("35000", 0, 35000), 0);
    EXPECT_EQ(IsInvalidNumberStrict("35001", 0, 35000), 8);
    EXPECT_EQ(IsInvalidNumberStrict(std::string(40, '1'), 0, 2147483647), 8);
}

TEST(Validators, IsInvalidFlag) {
    EXPECT_EQ(IsInvalidFlag("1"), 0);
    EXPECT_EQ(IsInvalidFlag("0"), 0);
    for (const char* bad : {"01", "True", "", " 1", "2"}) EXPECT_EQ(IsInvalidFlag(bad), 8) << bad;
}

TEST(Validators, IsInvalidDigitStringOneToFour) {
    const NumberCase cases[] = {{"90*#", 0}, {"A", 0}, {"D", 0}, {"a", 8}, {"12345", 8},
                                {"", 8},     {"1E", 8}, {"1 2", 8}, {std::string(40, '1'), 8}};
    for (const auto& c : cases) EXPECT_EQ(IsInvalidDigitString(c.text, 1, 4), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(IsInvalidDigitString("1", 2, 4), 8);
}

}  // namespace
}  // namespace qm740
