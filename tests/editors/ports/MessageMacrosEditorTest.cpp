// The message macro editor's presenter: the leave check and its box, the
// quiet "NONE STORED" placeholder, Apply's checks and flags, the clock
// option's bound, the word insertion, and the save-and-reload law.
#include "editors/ports/MessageMacrosEditor.h"

#include <gtest/gtest.h>

#include "support/EditorPresenterFixture.h"
#include "support/SaveReload.h"

namespace qm740 {
namespace {

class MessageMacrosEditorTest : public testing::EditorPresenterTest {
protected:
    MessageMacrosEditorTest() : EditorPresenterTest(MessageMacrosEditor()) {}

    // Message macro n: the field of its range and its element there.
    FieldRef Box(std::size_t n) {
        return n <= kMessageMacrosWithoutRtc ? At("MessageSet", n) : At("MessageSet", n - 40, 40);
    }
    std::optional<MessageBoxRequest> TypeAndLeave(std::size_t n, const std::string& text) {
        editor.Edit(Box(n), text);
        return editor.Leave(Box(n));
    }
};

TEST_F(MessageMacrosEditorTest, LeaveCheckNormalisesOrRefusesWithTheWarning) {
    struct Case {
        std::size_t n;
        const char* typed;
        const char* stored;  // nullptr: refused, kept as typed (upper-cased)
    };
    const Case cases[] = {
        {1, "one two three four five six seven eight nine", "ONE TWO THREE FOUR FIVE SIX SEVEN EIGHT NINE"},
        {2, "one two three four five six seven eight nine ten", nullptr},
        {3, "hello dvr20", nullptr},
        {4, "DVR20", nullptr},
        {5, "dvr19", "DVR19"},
        {6, "", "NONE STORED"},
        {7, "   ", "NONE STORED"},
        {8, "none stored", "NONE STORED"},
        {9, "  forty   two  ", "FORTY TWO"},
        {10, "xyzzy", nullptr},
        {45, "hello dvr20", nullptr},
        {70, "q m seven fourty", "Q M SEVEN FOURTY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto box = TypeAndLeave(c.n, c.typed);
        EXPECT_EQ(editor.Pending(), kMessageMacroPendingCode);
        if (c.stored) {
            EXPECT_FALSE(box);
            EXPECT_EQ(editor.Working(Box(c.n)), c.stored);
            continue;
        }
        ASSERT_TRUE(box);
        EXPECT_EQ(box->title, "Message Macro " + std::to_string(c.n));
        EXPECT_EQ(box->text,
                  "Invalid Message Macro Contents or Message Macro contains 'DVR20' (not allowed in Message Macros) "
                  "or Message Macro contains more than 9 words");
        EXPECT_EQ(box->icon, MessageIcon::Exclamation);
    }
}

TEST_F(MessageMacrosEditorTest, PlaceholderSwapsLeaveThePendingCodeAlone) {
    config.MessageMacro[6] = "NONE STORED";
    config.MessageMacro[1] = "HELLO";
    editor.Load();
    const FieldRef empty = Box(6);
    EXPECT_TRUE(editor.Enter(empty));
    EXPECT_EQ(editor.Working(empty), "");
    EXPECT_TRUE(editor.Differs(empty));  // the box is red while it is empty
    EXPECT_EQ(editor.Pending(), ProgramState::kNothingPending);
    EXPECT_TRUE(editor.PutPlaceholderBack(empty));
    EXPECT_EQ(editor.Working(empty), "NONE STORED");
    EXPECT_FALSE(editor.Differs(empty));
    EXPECT_EQ(editor.Pending(), ProgramState::kNothingPending);

    // A box holding words is entered as it is, and only a blank one takes
    // the placeholder back.
    const FieldRef words = Box(1);
    EXPECT_FALSE(editor.Enter(words));
    EXPECT_FALSE(editor.PutPlaceholderBack(words));
    // The insertion now goes to the box entered last, also past macro 40.
    EXPECT_EQ(editor.InsertionTarget(), words);
    editor.Enter(Box(45));
    EXPECT_EQ(editor.InsertionTarget(), Box(45));
    EXPECT_EQ(editor.Pending(), ProgramState::kNothingPending);
}

TEST_F(MessageMacrosEditorTest, ApplyChecksEveryChangedBoxAndCopiesNothingOnFailure) {
    const Configuration before = config;
    editor.Edit(Box(62), "ten words are far too many for one message macro box");
    editor.Edit(Box(12), "dvr20");
    editor.Edit(Box(3), "hello");  // last edited, and valid
    const auto failure = editor.Apply();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->at, Box(12));
    EXPECT_EQ(failure->box.title, "Message Macro 12");
    EXPECT_TRUE(failure->applyFailBox);
    EXPECT_EQ(editor.Pending(), kMessageMacroPendingCode);
    Configuration same = config;
    same.MessageMacrosPending = before.MessageMacrosPending;
    EXPECT_TRUE(same == before);

    editor.Edit(Box(12), "forty");
    const auto second = editor.Apply();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->box.title, "Message Macro 62");
}

TEST_F(MessageMacrosEditorTest, ApplyFlagsExactlyTheChangedMacros) {
    config.DatSaved = true;
    editor.Edit(Box(2), "hello");
    editor.Edit(Box(45), "  forty  ");
    editor.Edit(Box(9), editor.Working(Box(9)));  // typed, but the same
    ASSERT_FALSE(editor.Apply());
    for (std::size_t n = 1; n <= kMessageMacroMax; ++n)
        EXPECT_EQ(config.MessageMacroChanged[n], n == 2 || n == 45) << n;
    EXPECT_EQ(config.MessageMacro[2], "HELLO");
    EXPECT_EQ(config.MessageMacro[45], "FORTY");
    EXPECT_TRUE(config.MessageMacrosModified);
    EXPECT_FALSE(config.DatSaved);
    EXPECT_EQ(editor.Pending(), ProgramState::kNothingPending);
    EXPECT_FALSE(editor.Differs(Box(2)));
}

TEST_F(MessageMacrosEditorTest, WithoutTheClockOptionApplyTouchesOnlyOneToForty) {
    config.HasRTC = false;
    config.MessageMacro[41] = "not a message";  // neither checked nor copied
    config.MessageMacro[70] = "";
    const std::string kept = config.MessageMacro[55];
    editor.Load();
    EXPECT_FALSE(editor.IsEnabled(Box(41)));
    EXPECT_TRUE(editor.IsEnabled(Box(40)));
    editor.Edit(Box(55), "hello");  // ignored
    editor.Enter(Box(70));           // ignored, as is the box left blank
    EXPECT_FALSE(editor.PutPlaceholderBack(Box(70)));
    editor.Edit(Box(40), "hello");
    ASSERT_FALSE(editor.Apply());
    for (std::size_t n = 1; n <= kMessageMacroMax; ++n) EXPECT_EQ(config.MessageMacroChanged[n], n == 40) << n;
    EXPECT_EQ(config.MessageMacro[41], "not a message");
    EXPECT_EQ(config.MessageMacro[55], kept);
    EXPECT_EQ(config.MessageMacro[70], "");
}

TEST(MessageMacroWords, InsertionTreatsTheMarkerAsEmpty) {
    struct Case {
        CaretText box;
        CaretText after;
    };
    const Case cases[] = {
        {{"NONE STORED", 4, 2}, {"FORTY ", 6, 0}},
        {{"", 0, 0}, {"FORTY ", 6, 0}},
        {{"HELLO", 5, 0}, {"HELLO FORTY", 11, 0}},
        {{"GOOD DAY", 4, 0}, {"GOOD FORTY  DAY", 11, 0}},
        {{"NONE STORED ", 0, 0}, {"FORTY NONE STORED ", 6, 0}},  // only the exact marker
    };
    for (const Case& c : cases) EXPECT_EQ(InsertMessageMacroWord(c.box, "FORTY"), c.after) << c.box.text;
}

TEST(MessageMacroPages, CaptionsAndPages) {
    EXPECT_EQ(MessageMacroPageCaption(0), "1-10");
    EXPECT_EQ(MessageMacroPageCaption(6), "61-70");
    EXPECT_EQ(MessageMacroPage(10), 0u);
    EXPECT_EQ(MessageMacroPage(11), 1u);
    EXPECT_EQ(MessageMacroPage(70), 6u);
}

// The law: the forms a user may type that the check accepts, Apply, save,
// load: the same values and a log with nothing past its header.
TEST_F(MessageMacrosEditorTest, AcceptedFormsSurviveSaveAndReload) {
    config.DatFileName = world.Path("site.dat");
    const char* forms[] = {"hello forty", "  forty    two ", "", "none stored", "None Stored", "dvr1 dvr19", " "};
    std::size_t n = 1;
    for (const char* form : forms) {
        for (std::size_t k = 0; k < 10; ++k, ++n) {
            editor.Edit(Box(n), form);
            EXPECT_FALSE(editor.Leave(Box(n))) << n << " '" << form << "'";
        }
    }
    ASSERT_FALSE(editor.Apply());
    ASSERT_NO_FATAL_FAILURE(testing::ExpectSameAfterSaveAndReload(config, world));
}

}  // namespace
}  // namespace qm740
