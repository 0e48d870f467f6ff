/*
 * Checks the macro numbers offered with and without the EEPROM, the six-digit text for a range of
 * macros, and the table of port sets. The port table has two rows named None, with codes 0 and 99,
 * and the mode decides which of them can be found or listed.
 */
#include "tables/MacroNumbers.h"

#include <gtest/gtest.h>

#include <string>

#include "tables/PortChoices.h"

namespace qm740 {
namespace {

TEST(MacroNumbers, NinetyWithoutTheEepromAndHundredFiveWithIt) {
    const auto& without = MacroNumbers(false);
    ASSERT_EQ(without.Count(), 90u);
    EXPECT_EQ(without.Row(1), (ListRow{"1", "1"}));
    EXPECT_EQ(without.Row(90), (ListRow{"90", "90"}));
    const auto& with = MacroNumbers(true);
    ASSERT_EQ(with.Count(), 105u);
    EXPECT_EQ(with.Row(105), (ListRow{"105", "105"}));
    EXPECT_EQ(HighestMacroNumber(false), 90);
    EXPECT_EQ(HighestMacroNumber(true), 105);
}

// Three digits give the first macro and three the last: "001105" is 1 to 105. Both must lie within
// 1 to 105, and equal ends as in "010010" are accepted. The length is exact, so "0011" is refused.
TEST(ValidateMacroRange, SixDigitsFirstNotAboveLast) {
    const struct {
        std::string text;
        int expected;
    } cases[] = {
        {"001105", 0}, {"010010", 0}, {"001001", 0}, {"105001", 8}, {"000105", 8}, {"001106", 8},
        {"0011", 8},   {"00a105", 8}, {" 01105", 8}, {"0011050", 8}, {"", 8},
    };
    for (const auto& c : cases) EXPECT_EQ(ValidateMacroRange(c.text), c.expected) << '"' << c.text << '"';
}

TEST(PortChoices, RowsAndCodes) {
    const auto& table = PortChoices();
    ASSERT_EQ(table.Count(), 9u);
    EXPECT_EQ(table.Row(4), (ListRow{"Ports 1 & 2", "12"}));
    EXPECT_EQ(table.Row(7), (ListRow{"All Ports", "123"}));
    EXPECT_EQ(table.Row(8), (ListRow{"None", "0"}));
    EXPECT_EQ(table.Row(9), (ListRow{"None", "99"}));
}

// Mode 2 knows only the None with code 0, at row 8, and mode 3 only the one with code 99, at row
// 9. In mode 1 or an unknown mode such as 7, neither is found.
TEST(PortChoiceIndex, NoneRowDependsOnTheMode) {
    const struct {
        std::string value;
        int mode;
        int expected;
    } cases[] = {
        {"123", 1, 7}, {"123", 2, 7}, {"123", 3, 7}, {"12", 1, 4}, {"1", 3, 1}, {"21", 1, -1},
        {"0", 1, -1},  {"0", 2, 8},   {"0", 3, -1},  {"99", 1, -1}, {"99", 2, -1}, {"99", 3, 9},
        {"", 2, -1},   {"01", 1, -1}, {"0", 7, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PortChoiceIndex(c.value, c.mode), c.expected) << '"' << c.value << "\" mode " << c.mode;
}

TEST(PortChoiceRows, SevenSetsThenTheModesNone) {
    EXPECT_EQ(PortChoiceRows(1), (std::vector<std::size_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(PortChoiceRows(2), (std::vector<std::size_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(PortChoiceRows(3), (std::vector<std::size_t>{1, 2, 3, 4, 5, 6, 7, 9}));
    // A mode outside 1 to 3 gets the seven port sets and no None row.
    EXPECT_EQ(PortChoiceRows(0).size(), 7u);
}

}  // namespace
}  // namespace qm740
