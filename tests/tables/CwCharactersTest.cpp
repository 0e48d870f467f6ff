/*
 * Checks the table that pairs Morse characters and signs with two-digit codes, and the lookups
 * that go through it in both directions. The fixture fills the table before each test, so the
 * tests do not depend on their order. Letter codes are derived a second time from a keypad layout
 * and compared with the table, and the four-letter keys are also spelled out by hand. Rows count
 * from 1; a failed lookup gives -1 or an empty text.
 */
#include "tables/CwCharacters.h"

#include <gtest/gtest.h>

#include <string>

namespace qm740 {
namespace {

class CwCharactersTest : public ::testing::Test {
protected:
    void SetUp() override { InitCwCharacters(); }
};

// The telephone keypad, each key's letters listed by their place on it: the
// three-letter keys count from 1, key 7 has P at place 0 and key 9 has Z.
std::string KeypadCode(char letter) {
    // The leading blank in a three-letter entry pushes its letters to places 1 to 3: B is at place
    // 2 of key 2, so its code is "22". Keys 7 and 9 have no blank, so Z at place 0 of key 9 gives
    // "90".
    static const char* const byPlace[] = {"", "", " ABC", " DEF", " GHI", " JKL", " MNO", "PQRS", " TUV", "ZWXY"};
    for (int key = 2; key <= 9; ++key) {
        const auto place = std::string(byPlace[key]).find(letter);
        if (place != std::string::npos) return std::to_string(key) + std::to_string(place);
    }
    return {};
}

TEST_F(CwCharactersTest, DigitsThenLettersByKeypadThenSigns) {
    const ListTable& table = CwCharacters();
    ASSERT_EQ(table.Count(), 43u);
    for (int digit = 0; digit <= 9; ++digit)
        EXPECT_EQ(table.Row(digit + 1), (ListRow{std::to_string(digit), "0" + std::to_string(digit)}));
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        // Ten digits fill rows 1 to 10, so A is row 11 and Q, 16 letters on, is row 27.
        const ListRow& row = table.Row(11 + (letter - 'A'));
        EXPECT_EQ(row.text, std::string(1, letter));
        EXPECT_EQ(row.code, KeypadCode(letter)) << letter;
    }
    EXPECT_EQ(table.Row(37), (ListRow{"SK", "60"}));
    EXPECT_EQ(table.Row(38), (ListRow{"WORD_SPACE", "11"}));
    EXPECT_EQ(table.Row(39), (ListRow{"-", "10"}));
    EXPECT_EQ(table.Row(40), (ListRow{"/", "12"}));
    EXPECT_EQ(table.Row(41), (ListRow{"AR", "13"}));
    EXPECT_EQ(table.Row(42), (ListRow{",", "14"}));
    EXPECT_EQ(table.Row(43), (ListRow{"?", "20"}));
}

TEST_F(CwCharactersTest, KeypadCodesOfTheFourLetterKeys) {
    // Spelled out, so the rule the test derives from cannot hide a slip.
    EXPECT_EQ(CwCharacterToCode("P"), "70");
    EXPECT_EQ(CwCharacterToCode("Q"), "71");
    EXPECT_EQ(CwCharacterToCode("S"), "73");
    EXPECT_EQ(CwCharacterToCode("W"), "91");
    EXPECT_EQ(CwCharacterToCode("Y"), "93");
    EXPECT_EQ(CwCharacterToCode("Z"), "90");
}

TEST_F(CwCharactersTest, CharacterLookupTrimsAndUpperCases) {
    const struct {
        std::string character;
        int row;
        std::string code;
    } cases[] = {{" q ", 27, "71"}, {"sk", 37, "60"}, {"word_space", 38, "11"}, {"?", 43, "20"},
                 {"0", 1, "00"},    {"", -1, ""},     {" ", -1, ""},            {"QM", -1, ""},
                 {"00", -1, ""},    {"S K", -1, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(CwCharacterIndex(c.character), c.row) << "'" << c.character << "'";
        EXPECT_EQ(CwCharacterToCode(c.character), c.code) << "'" << c.character << "'";
    }
}

// Only a single digit gains a zero, "5" being read as "05"; "005" is not shortened and finds
// nothing.
TEST_F(CwCharactersTest, CodeToCharacterPadsOneDigit) {
    const struct {
        std::string code;
        std::string character;
    } cases[] = {{"5", "5"},  {"05", "5"},  {"60", "SK"}, {"11", "WORD_SPACE"}, {" 71 ", "Q"},
                 {"0", "0"},  {"90", "Z"},  {"99", ""},   {"005", ""},          {"", ""},
                 {"  ", ""},  {"-1", ""}};
    for (const auto& c : cases) EXPECT_EQ(CwCodeToCharacter(c.code), c.character) << "code '" << c.code << "'";
}

// The decoder hands over byte values in decimal: each table code read that
// way must give back its own character.
TEST_F(CwCharactersTest, EveryCodeDecodesToItsRow) {
    for (const auto& row : CwCharacters().Rows()) {
        // Going through a number drops the leading zero: "05" becomes "5", which the lookup must
        // pad again.
        const std::string asByte = std::to_string(std::stoi(row.code));
        EXPECT_EQ(CwCodeToCharacter(asByte), row.text) << row.code;
    }
}

}  // namespace
}  // namespace qm740
