#include "tables/RadioTables.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace qm740 {
namespace {

TEST(RadioTables, RowsAndCodes) {
    ASSERT_EQ(RadioTypeTable().Count(), 8u);
    EXPECT_EQ(RadioTypeTable().Row(1), (ListRow{"Kenwood Serial", "1"}));
    EXPECT_EQ(RadioTypeTable().Row(5), (ListRow{"Mirrow", "5"}));
    EXPECT_EQ(RadioTypeTable().Row(8), (ListRow{"Kenwood TM-V71/D710", "9"}));
    ASSERT_EQ(YaesuModelTable().Count(), 6u);
    EXPECT_EQ(YaesuModelTable().Row(1), (ListRow{"Non-Yaesu", "0"}));
    EXPECT_EQ(YaesuModelTable().Row(6), (ListRow{"FT-897", "5"}));
}

TEST(RadioTypeIndex, RowIsNotTheCodeFromSixOn) {
    const struct {
        std::string text;
        int expected;
    } cases[] = {{"1", 1}, {"5", 5}, {"7", 6}, {"9", 8}, {"6", -1}, {"0", -1}, {"03", -1}, {" 3", -1}, {"", -1}};
    for (const auto& c : cases) EXPECT_EQ(RadioTypeIndex(c.text), c.expected) << '"' << c.text << '"';
}

TEST(YaesuModelIndex, ExactCodes) {
    EXPECT_EQ(YaesuModelIndex("0"), 1);
    EXPECT_EQ(YaesuModelIndex("5"), 6);
    EXPECT_EQ(YaesuModelIndex("6"), -1);
    EXPECT_EQ(YaesuModelIndex(""), -1);
}

struct RadioMemoryCase {
    const char* name;
    std::function<int(std::string_view, int)> check;
    std::string text;
    int memory;
    int expected;
};

TEST(RemoteMemoryChecks, BoundsAndUnusedMemories) {
    const RadioMemoryCase cases[] = {
        {"digits", IsAllDigits, "146520", 1, 0},
        {"digits", IsAllDigits, "1465202", 1, 0},
        {"digits", IsAllDigits, "14652", 1, 0},
        {"digits", IsAllDigits, "146.52", 1, 8},
        {"digits", IsAllDigits, "14652A", 1, 8},
        {"digits", IsAllDigits, " 146520", 1, 8},
        {"digits", IsAllDigits, "", 1, 8},
        {"digits", IsAllDigits, "NONE", 20, 8},
        {"ctcss", ValidateCtcssCode, "49", 1, 0},
        {"ctcss", ValidateCtcssCode, "50", 1, 8},
        {"ctcss", ValidateCtcssCode, "05", 3, 0},
        {"ctcss", ValidateCtcssCode, "NONE", 11, 0},
        {"ctcss", ValidateCtcssCode, "NONE", 10, 8},
        {"ctcss", ValidateCtcssCode, "none", 11, 8},
        {"ctcss", ValidateCtcssCode, "", 20, 8},
        {"ctcss", ValidateCtcssCode, "-1", 1, 8},
        {"ctcss", ValidateCtcssCode, " 5", 1, 8},
        {"mode", ValidateCtcssMode, "2", 1, 0},
        {"mode", ValidateCtcssMode, "3", 1, 8},
        {"mode", ValidateCtcssMode, "NONE", 5, 8},
        {"radio", ValidateRadioMode, "0", 5, 8},
        {"radio", ValidateRadioMode, "5", 5, 0},
        {"radio", ValidateRadioMode, "6", 5, 8},
        {"radio", ValidateRadioMode, "NONE", 40, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.check(c.text, c.memory), c.expected) << c.name << " \"" << c.text << "\" memory " << c.memory;
}

}  // namespace
}  // namespace qm740
