/*
 * Checks the sixteen DTMF digits and the text rules for a memory of them: looking up, counting,
 * validating, spacing out and inserting at a caret. A memory is written as single characters with
 * one blank between them, or as the marker NONE STORED. The validator answers 0 for accepted text
 * and 8 for refused text, while the lookups give -1 or an empty text for no match.
 */
#include "tables/DtmfDigits.h"

#include <gtest/gtest.h>

#include <string>

#include "tables/CaretTextPrinter.h"

namespace qm740 {
namespace {

TEST(DtmfDigits, CodeOfEveryRowIsItsRowNumber) {
    const auto& table = DtmfDigitTable();
    ASSERT_EQ(table.Count(), 16u);
    // The digit 0 comes after 9, so its row and code are 10, not 0.
    const std::string characters = "1234567890*#ABCD";
    for (std::size_t row = 1; row <= 16; ++row)
        EXPECT_EQ(table.Row(row), (ListRow{characters.substr(row - 1, 1), std::to_string(row)})) << row;
}

TEST(DtmfDigitIndex, WholeTextCaseSensitive) {
    const struct {
        std::string text;
        int expected;
    } cases[] = {{"A", 13}, {"a", -1}, {"0", 10}, {"1", 1}, {"#", 12}, {"*", 11}, {"D", 16},
                 {"12", -1}, {"", -1}, {"E", -1}, {" ", -1}};
    for (const auto& c : cases) EXPECT_EQ(DtmfDigitIndex(c.text), c.expected) << '"' << c.text << '"';
}

TEST(DtmfCodeToDigit, DecimalCodeToCharacter) {
    const struct {
        std::string code;
        std::string expected;
    } cases[] = {{"10", "0"}, {"11", "*"}, {"16", "D"}, {"1", "1"}, {"0", ""}, {"17", ""}, {"", ""}, {"01", ""}};
    for (const auto& c : cases) EXPECT_EQ(DtmfCodeToDigit(c.code), c.expected) << '"' << c.code << '"';
}

// The text is split at blanks and a part counts only if it is a table character: "123" is one part
// of three characters and counts as 0.
TEST(CountDtmfDigits, CountsSingleCharacterPartsOfTheTable) {
    const struct {
        std::string text;
        int expected;
    } cases[] = {{"1 2  3", 3}, {"1 x 2", 2}, {"NONE STORED", 0}, {"", 0}, {"123", 0}, {"1 a B", 2}, {" 1 ", 1}};
    for (const auto& c : cases) EXPECT_EQ(CountDtmfDigits(c.text), c.expected) << '"' << c.text << '"';
}

// Unlike the count, this check is strict about blanks: a doubled, leading or trailing one gives 8,
// and so does an eleventh digit.
TEST(ValidateDtmfMemory, UpToTenSingleBlankSeparatedCharacters) {
    const struct {
        std::string text;
        int expected;
    } cases[] = {
        {"1 2 3 4 5 6 7 8 9 0", 0},
        {"1 2 3 4 5 6 7 8 9 0 #", 8},
        {"NONE STORED", 0},
        {"* # A B C D", 0},
        {"1", 0},
        {"1  2", 8},
        {"1 2 ", 8},
        {" 1 2", 8},
        {"1 a", 8},
        {"", 8},
        {"123", 8},
        {"none stored", 8},
    };
    for (const auto& c : cases) EXPECT_EQ(ValidateDtmfMemory(c.text), c.expected) << '"' << c.text << '"';
}

TEST(SpaceOutDtmfDigits, OneBlankBetweenCharacters) {
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"NONE STORED", "NONE STORED"},
        {"1 2 3", "1 2 3"},
        {"A#", "A #"},
        {"12*", "1 2 *"},
        {"  1   2  ", "1 2"},
        {"", ""},
        {"   ", ""},
        {"none", "n o n e"},  // not checked, case kept
        {"1\xC3\xA9" "2", "1 \xC3\xA9 2"},  // a character outside ASCII stays whole
    };
    for (const auto& c : cases) EXPECT_EQ(SpaceOutDtmfDigits(c.text), c.expected) << '"' << c.text << '"';
}

// The selection is replaced, and the digit gets a blank before it unless the caret is at 0, and
// one after it unless the caret is at the end of a filled box. With the caret at 1 in "1 2", " 5 "
// goes in before the old blank, giving "1 5  2" and caret 4.
TEST(InsertDtmfDigitAtCursor, PlacesTheDigitAsItsOwnEntry) {
    const struct {
        CaretText box;
        CaretText expected;
    } cases[] = {
        {{"1 2", 3, 0}, {"1 2 5", 5, 0}},
        {{"1 2", 0, 0}, {"5 1 2", 2, 0}},
        {{"1 2", 1, 0}, {"1 5  2", 4, 0}},
        {{"1 2 3", 2, 1}, {"1  5  3", 5, 0}},
        {{"1 2", 0, 2}, {"5 2", 2, 0}},
        {{"", 0, 0}, {"5 ", 2, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(InsertDtmfDigitAtCursor(c.box, "5"), c.expected);
}

}  // namespace
}  // namespace qm740
