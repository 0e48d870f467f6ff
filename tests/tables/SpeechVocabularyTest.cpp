#include "tables/SpeechVocabulary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace qm740 {
namespace {

std::string ThreeDigits(int n) {
    std::string s = std::to_string(n);
    return std::string(3 - s.size(), '0') + s;
}

class SpeechVocabularyTest : public ::testing::Test {
protected:
    void SetUp() override { InitSpeechVocabulary(); }
};

TEST_F(SpeechVocabularyTest, RowsCarryTheirWordNumbers) {
    const ListTable& table = SpeechVocabulary();
    ASSERT_EQ(table.Count(), 257u);
    for (int row = 1; row <= 236; ++row) EXPECT_EQ(table.Row(row).code, ThreeDigits(row - 1)) << "row " << row;
    EXPECT_EQ(table.Row(237), (ListRow{" ", "-1"}));
    for (int row = 238; row <= 256; ++row) {
        EXPECT_EQ(table.Row(row).code, ThreeDigits(row - 2)) << "row " << row;
        EXPECT_EQ(table.Row(row).text, "DVR" + std::to_string(row - 237));
    }
    EXPECT_EQ(table.Row(257), (ListRow{"FORTY", "022"}));
}

TEST_F(SpeechVocabularyTest, WordsStandWhereTheControllerNumbersThem) {
    const struct {
        int row;
        const char* word;
    } cases[] = {
        {1, "ZERO"},          {20, "NINETEEN"},    {23, "FOURTY"},         {30, "THOUSAND"},
        {31, "A"},            {56, "Z"},           {57, "ABOVE"},          {73, "AVERAGE"},
        {74, "A.M."},         {75, "BAND"},        {151, "MILES_PER_HOUR"}, {168, "OCLOCK"},
        {184, "PROGRAM"},     {185, "P.M."},       {205, "THANK_YOU"},     {206, "THE(LONG)"},
        {207, "THE(SHORT)"},  {208, "THE_TIME_IS"}, {222, "USE(NOUN)"},    {223, "USE(VERB)"},
        {234, "ZULU"},        {235, "-S(MAKES_PLURAL)"}, {236, "SILENCE(PAUSE)"},
    };
    for (const auto& c : cases) EXPECT_EQ(SpeechVocabulary().Row(c.row).text, c.word) << "row " << c.row;
}

TEST_F(SpeechVocabularyTest, NoWordIsListedTwiceExceptTheSecondSpellingOfForty) {
    std::set<std::string> words, codes;
    for (const auto& row : SpeechVocabulary().Rows()) {
        EXPECT_TRUE(words.insert(row.text).second) << row.text;
        if (row.text != "FORTY") {
            EXPECT_TRUE(codes.insert(row.code).second) << row.code;
        }
    }
}

TEST_F(SpeechVocabularyTest, WordLookupTrimsAndUpperCases) {
    const struct {
        std::string word;
        int row;
    } cases[] = {{"  forty ", 257}, {"FOURTY", 23}, {"ZERO", 1},  {"dvr19", 256}, {"DVR20", -1},
                 {" ", -1},         {"", -1},       {"-1", -1},   {"a.m.", 74},   {"HELLO WORLD", -1},
                 {"SEVEN\t", -1}};
    for (const auto& c : cases) EXPECT_EQ(VocabularyWordIndex(c.word), c.row) << "word '" << c.word << "'";
}

TEST_F(SpeechVocabularyTest, WordToCodeGivesThreeDigits) {
    EXPECT_EQ(VocabularyWordToCode("Fourty"), "022");
    EXPECT_EQ(VocabularyWordToCode("FORTY"), "022");
    EXPECT_EQ(VocabularyWordToCode(" seven "), "007");
    EXPECT_EQ(VocabularyWordToCode("DVR1"), "236");
    EXPECT_EQ(VocabularyWordToCode("silence(pause)"), "235");
    EXPECT_EQ(VocabularyWordToCode("NONE"), "");
    EXPECT_EQ(VocabularyWordToCode(" "), "");
}

TEST_F(SpeechVocabularyTest, CodeToWordPadsShortCodes) {
    const struct {
        std::string code;
        std::string word;
    } cases[] = {{"7", "SEVEN"},  {"07", "SEVEN"}, {"007", "SEVEN"}, {"22", "FOURTY"}, {"022", "FOURTY"},
                 {" 73 ", "A.M."}, {"254", "DVR19"}, {"255", ""},     {"-1", ""},       {"", ""},
                 {"   ", ""},      {"0007", ""},    {"x", ""}};
    for (const auto& c : cases) EXPECT_EQ(VocabularyCodeToWord(c.code), c.word) << "code '" << c.code << "'";
}

// The memory image decoder reads each word as a byte value in decimal; every
// byte the controller can hold for a word must come back as the same code.
TEST_F(SpeechVocabularyTest, EveryWordNumberDecodesAndEncodesBack) {
    for (int code = 0; code <= 254; ++code) {
        const std::string word = VocabularyCodeToWord(std::to_string(code));
        ASSERT_FALSE(word.empty()) << code;
        EXPECT_EQ(VocabularyWordToCode(word), ThreeDigits(code)) << word;
    }
}

}  // namespace
}  // namespace qm740
