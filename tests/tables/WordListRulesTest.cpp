#include "tables/WordListRules.h"

#include <gtest/gtest.h>

#include <string>

#include "tables/CwCharacters.h"
#include "tables/SpeechVocabulary.h"

namespace qm740 {
namespace {

// n copies of `word` separated by single blanks.
std::string Repeat(const std::string& word, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += (i ? " " : "") + word;
    return text;
}

class WordListRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitSpeechVocabulary();
        InitCwCharacters();
    }
};

TEST_F(WordListRulesTest, NormalizeSpacesLeavesSingleBlanksBetweenWords) {
    const struct {
        std::string text, normal;
    } cases[] = {{"  Q  M   SEVEN ", "Q M SEVEN"}, {"   ", ""},      {"", ""},
                 {"q m seven", "q m seven"},    {"ONE", "ONE"},    {" a\tb  c", "a\tb c"}};
    for (const auto& c : cases) EXPECT_EQ(NormalizeSpaces(c.text), c.normal) << "'" << c.text << "'";
}

TEST_F(WordListRulesTest, CountWordsIgnoresExtraBlanks) {
    const struct {
        std::string text;
        int words;
    } cases[] = {{"NONE STORED", 0}, {" A  B ", 2}, {"", 0}, {"   ", 0}, {"none stored", 2}, {"NONE  STORED", 2},
                 {"ONE", 1}};
    for (const auto& c : cases) EXPECT_EQ(CountWords(c.text), c.words) << "'" << c.text << "'";
}

TEST_F(WordListRulesTest, VoiceWordsMustAllBeInTheVocabulary) {
    const struct {
        std::string text;
        int result;
    } cases[] = {{"ZERO  ONE", 8},      {"zero one", 0}, {"   ", 0},  {"", 0},        {" ZERO", 8},
                 {"ZERO ", 8},          {"HELLO DVR19", 0}, {"HELLO DVR20", 8}, {"Q M SEVEN FOURTY", 0},
                 {"SEVEN FOO SEVEN", 8}};
    for (const auto& c : cases) EXPECT_EQ(ValidateVoiceWords(c.text), c.result) << "'" << c.text << "'";
}

TEST_F(WordListRulesTest, CwCharactersMustAllBeInTheTable) {
    const struct {
        std::string text;
        int result;
    } cases[] = {{"Q M 7 4 0", 0}, {"q m 7 4 0", 0}, {"QM 7", 8}, {"Q  M", 8}, {"SK AR WORD_SPACE / ? , -", 0},
                 {"   ", 0},       {"!", 8}};
    for (const auto& c : cases) EXPECT_EQ(ValidateCwCharacters(c.text), c.result) << "'" << c.text << "'";
}

TEST_F(WordListRulesTest, VoiceIdHoldsOneToTwentyTwoWords) {
    const struct {
        std::string text;
        int result;
    } cases[] = {{Repeat("SEVEN", 22), 0}, {Repeat("SEVEN", 23), 8}, {"Q M SEVEN FOURTY", 0}, {"", 8},
                 {"NONE STORED", 8},        {"   ", 0},                {"q m seven", 0},         {"Q  M", 8}};
    for (const auto& c : cases) EXPECT_EQ(ValidateVoiceId(c.text), c.result) << "'" << c.text << "'";
}

TEST_F(WordListRulesTest, CwIdHoldsOneToFifteenCharacters) {
    const struct {
        std::string text;
        int result;
    } cases[] = {{Repeat("Q", 15), 0}, {Repeat("Q", 16), 8}, {"Q M 7 4 0", 0}, {"", 8}, {"   ", 0}, {"QM740", 8}};
    for (const auto& c : cases) EXPECT_EQ(ValidateCwId(c.text), c.result) << "'" << c.text << "'";
}

TEST_F(WordListRulesTest, MessageMacroHoldsOneToNineWordsOrNoneStored) {
    const struct {
        std::string text;
        int result;
    } cases[] = {
        {Repeat("HELLO", 9), 0}, {Repeat("HELLO", 10), 8}, {"NONE STORED", 0}, {"", 8},
        {"DVR19", 0},            {"DVR20", 8},             {"HELLO DVR20", 8}, {"DVR200", 8},
        {"   ", 0},              {"none stored", 8},       {"NONE  STORED", 8},
    };
    for (const auto& c : cases) EXPECT_EQ(ValidateMessageMacroText(c.text), c.result) << "'" << c.text << "'";
}

TEST_F(WordListRulesTest, InsertWordAtCursorPutsTheWordBetweenBlanks) {
    const struct {
        CaretText box;
        std::string word;
        CaretText after;
    } cases[] = {
        {{"", 0, 0}, "HELLO", {"HELLO ", 6, 0}},
        {{"GOOD", 4, 0}, "HELLO", {"GOOD HELLO", 10, 0}},
        {{"GOOD DAY", 4, 0}, "HELLO", {"GOOD HELLO  DAY", 11, 0}},
        {{"GOOD DAY", 0, 0}, "HELLO", {"HELLO GOOD DAY", 6, 0}},
        {{"GOOD DAY", 0, 5}, "HELLO", {"HELLO DAY", 6, 0}},        // selection at the start replaced
        {{"GOOD BAD DAY", 5, 3}, "FINE", {"GOOD  FINE  DAY", 11, 0}},  // selection inside replaced
        {{"GOOD", 99, 5}, "DAY", {"GOOD DAY", 8, 0}},             // caret past the end is the end
    };
    for (const auto& c : cases)
        EXPECT_EQ(InsertWordAtCursor(c.box, c.word), c.after) << "'" << c.box.text << "' at " << c.box.caret;
}

}  // namespace
}  // namespace qm740
