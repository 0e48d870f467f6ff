// The ID editor's presenter: the checks of every box, pending codes, Apply's
// flags and groups, and the save-and-reload law.
#include "editors/ports/IdEditor.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/EditorPresenterFixture.h"
#include "support/SaveReload.h"

namespace qm740 {
namespace {

// Joins count copies of word with single blanks and no trailing one: Words("ONE", 3) gives "ONE
// ONE ONE", and a count of 0 gives an empty text. The std::string around word is needed, because
// two plain character pointers can't be added.
std::string Words(const char* word, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? " " : "") + std::string(word);
    return text;
}

// The base class is handed the ID editor's description and supplies the editor, config and world
// that the tests below use.
class IdEditorTest : public testing::EditorPresenterTest {
protected:
    IdEditorTest() : EditorPresenterTest(IdEditor()) {}

    // Only edits the box and does not leave it. A test that wants the leave check has to call
    // Leave itself, and one that doesn't can show what Apply does with an unchecked box.
    void Type(const std::string& name, std::size_t port, const std::string& text) { editor.Edit(At(name, port), text); }
};

struct IdCheckCase {
    const char* field;
    std::size_t port;
    // What Pending() must return right after an edit of this field, before the box is left.
    int pendingCode;
    // Held as std::string, not as a pointer, because Words builds most of these texts at run time
    // and a pointer into its result would dangle.
    std::string highest;  // the longest or largest value the check lets through
    std::string onePast;
    // What the box holds after two blanks were typed and the box was left. The word boxes end up
    // empty and are refused, while the number boxes fill in a value and pass.
    const char* emptyBecomes;
    bool emptyPasses;
    const char* message;
    const char* title;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// IdCheckCase. A failing case then shows its field name instead of raw bytes.
void PrintTo(const IdCheckCase& c, std::ostream* os) { *os << c.field; }

class IdFieldCheckTest : public IdEditorTest, public ::testing::WithParamInterface<IdCheckCase> {};

// Takes one box through three states in a row: the highest accepted value, one step past it, then
// blanks. Each edit replaces what the step before left there, so a refused value does not hinder
// the next one.
TEST_P(IdFieldCheckTest, BoundsEmptyBoxAndTheBox) {
    const IdCheckCase& c = GetParam();
    const FieldRef at = At(c.field, c.port);

    Type(c.field, c.port, c.highest);
    EXPECT_EQ(editor.Pending(), c.pendingCode);
    // Leave returns an empty optional when the check passes and a message box request when it
    // refuses, so "false" means accepted here.
    EXPECT_FALSE(editor.Leave(at)) << c.highest;

    Type(c.field, c.port, c.onePast);
    const auto box = editor.Leave(at);
    // ASSERT rather than EXPECT, since the lines below dereference the optional.
    ASSERT_TRUE(box) << c.onePast;
    EXPECT_EQ(box->text, c.message);
    EXPECT_EQ(box->title, c.title);
    EXPECT_EQ(box->icon, MessageIcon::Exclamation);
    EXPECT_EQ(box->buttons, MessageButtons::Ok);
    EXPECT_EQ(editor.Working(at), c.onePast);  // a refused value stays

    Type(c.field, c.port, "  ");
    // The sides are opposites: a box must come back exactly when the empty entry does not pass.
    // For CWSpeedSet, emptyPasses is true, so no box is expected and the blanks become "5".
    EXPECT_EQ(editor.Leave(at).has_value(), !c.emptyPasses);
    EXPECT_EQ(editor.Working(at), c.emptyBecomes);
}

// The limits count words, not letters: fifteen times "WORD_SPACE" passes for a CW ID and sixteen
// are refused. "FORTY DVR20" and "HELLO QM" have only two words, so those rows show a refusal for
// content instead of length. Messages are compared letter by letter, including "contents" against
// "Contents". The last argument names each test after its field, and GoogleTest needs unique
// names, so a field can have only one row here.
INSTANTIATE_TEST_SUITE_P(
    Fields, IdFieldCheckTest,
    ::testing::Values(
        IdCheckCase{"InitialID1Set", 2, 1, Words("ONE", 22), Words("ONE", 23), "", false,
                  "Invalid Voice ID contents or contains more than 22 words", "Voice ID1 Port 2"},
        IdCheckCase{"InitialID2Set", 1, 2, Words("DVR19", 22), Words("DVR19", 23), "", false,
                  "Invalid Voice ID Contents or contains more than 22 words", "Voice ID2 Port 1"},
        IdCheckCase{"InitialID3Set", 3, 3, "FORTY", "FORTY DVR20", "", false,
                  "Invalid Voice ID Contents or contains more than 22 words", "Voice ID3 Port 3"},
        IdCheckCase{"PendingID1Set", 3, kPendingID1PendingCode, Words("A.M.", 22), Words("A.M.", 23), "", false,
                  "Invalid Voice ID contents or contains more than 22 words", "Voice ID1 Port 3"},
        IdCheckCase{"PendingID2Set", 2, kPendingID2PendingCode, "HELLO", "HELLO QM", "", false,
                  "Invalid Voice ID Contents or contains more than 22 words", "Voice ID2 Port 2"},
        IdCheckCase{"PendingID3Set", 1, kPendingID3PendingCode, Words("SEVEN", 22), Words("SEVEN", 23), "", false,
                  "Invalid Voice ID Contents or contains more than 22 words", "Voice ID3 Port 1"},
        IdCheckCase{"CWID1Set", 1, 4, Words("SK", 15), Words("SK", 16), "", false,
                  "Invalid CW ID Contents or contains more than 15 characters", "CW ID1 Port 1"},
        IdCheckCase{"CWID2Set", 3, 5, Words("WORD_SPACE", 15), Words("WORD_SPACE", 16), "", false,
                  "Invalid CW ID Contents or contains more than 15 characters", "CW ID2 Port 3"},
        IdCheckCase{"CWSpeedSet", 2, 6, "50", "51", "5", true, "Entry must be whole number between 5 and 50",
                  "CW Speed Port 2"},
        IdCheckCase{"CWTone1Set", 3, 7, "3500", "3501", "200", true, "Entry must be whole number between 200 and 3500",
                  "CW Tone 1 Port 3"},
        IdCheckCase{"CwTone2Set", 1, 8, "3500", "3501", "0", true,
                  "Entry must be whole number between 200 and 3500, or 0", "CW Tone 2 Port 1"}),
    [](const auto& info) { return std::string(info.param.field); });

// Covers the lower ends that the table above leaves out. The second tone takes 0 or 200 and up, so
// 150 falls in the gap and is refused, while "00" passes as zero and "05" as a speed of 5.
TEST_F(IdEditorTest, LowNumbersAndTheSecondTonesZero) {
    struct Case {
        const char* field;
        const char* text;
        bool passes;
    };
    for (const Case& c : {Case{"CwTone2Set", "0", true}, Case{"CwTone2Set", "150", false},
                          Case{"CwTone2Set", "200", true}, Case{"CwTone2Set", "00", true},
                          Case{"CWTone1Set", "199", false}, Case{"CWSpeedSet", "4", false},
                          Case{"CWSpeedSet", "05", true}}) {
        Type(c.field, 2, c.text);
        // The negation turns the empty optional of an accepted value into true, to match passes.
        EXPECT_EQ(!editor.Leave(At(c.field, 2)), c.passes) << c.field << " " << c.text;
    }
}

// The clean-up happens in two stages. Editing raises the letters and drops the outer blanks but
// keeps the inner runs; leaving then reduces each run to one blank. Here "  q   m  seven " becomes
// "Q   M  SEVEN" and then "Q M SEVEN".
TEST_F(IdEditorTest, WordBoxesHoldCapitalsAsTypedAndSingleBlanksOnceLeft) {
    const FieldRef at = At("PendingID2Set", 3);
    Type("PendingID2Set", 3, "  q   m  seven ");
    EXPECT_EQ(editor.Working(at), "Q   M  SEVEN");
    EXPECT_EQ(editor.Pending(), kPendingID2PendingCode);
    EXPECT_FALSE(editor.Leave(at));
    EXPECT_EQ(editor.Working(at), "Q M SEVEN");

    Type("CWID1Set", 1, "q m 7 4 0 sk");
    EXPECT_FALSE(editor.Leave(At("CWID1Set", 1)));
    EXPECT_EQ(editor.Working(At("CWID1Set", 1)), "Q M 7 4 0 SK");
}

TEST_F(IdEditorTest, ALowerCaseCwIdFromAFileIsShownInCapitalsAndAppliedNextTime) {
    // Written straight into the configuration, as if read from a file, so the Load that follows
    // must bring it into the box.
    config.CWID1[2] = "q m 7";
    editor.Load();
    EXPECT_EQ(editor.Working(At("CWID1Set", 2)), "Q M 7");
    // The capitals come from loading and not from a user's edit, so no pending code is set. Apply
    // must still notice the difference, store the new text and raise the flags.
    EXPECT_EQ(editor.Pending(), ProgramState::kNothingPending);
    // Set to true first, so that the false expected after Apply can only come from Apply.
    config.DatSaved = true;
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(config.CWID1[2], "Q M 7");
    EXPECT_TRUE(config.CWID1Changed[2]);
    EXPECT_TRUE(config.IDModified);
    EXPECT_FALSE(config.DatSaved);
}

// Two boxes are invalid and the last edit is valid, so Apply can't get by with checking the last
// edit alone. It reports one failure at a time, and correcting that one brings up the next.
TEST_F(IdEditorTest, ApplyChecksEveryChangedBoxOnEveryPort) {
    const Configuration before = config;
    Type("PendingID2Set", 3, "NOT A WORDLIST");  // never left
    Type("CWSpeedSet", 2, "99");
    Type("CWTone1Set", 1, "500");  // the last edit, valid
    const auto failure = editor.Apply();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->at, At("PendingID2Set", 3));
    EXPECT_EQ(failure->box.title, "Voice ID2 Port 3");
    // 7 is the code of CWTone1Set, the last box edited, not of the box that failed. A refused
    // Apply leaves the pending code as it was.
    EXPECT_EQ(editor.Pending(), 7);
    Configuration unchanged = config;
    // The edits themselves move IDPending, so it is put back in the copy before comparing.
    // Everything else in the configuration must be untouched, including the valid tone of 500.
    unchanged.IDPending = before.IDPending;
    EXPECT_TRUE(unchanged == before);

    Type("PendingID2Set", 3, "GOOD MORNING");
    const auto second = editor.Apply();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->at, At("CWSpeedSet", 2));
    Type("CWSpeedSet", 2, "30");
    // All three edits are stored by this one call, as the two refused attempts copied nothing.
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(config.PendingID2[3], "GOOD MORNING");
    EXPECT_EQ(config.CWSpeed[2], "30");
    EXPECT_EQ(config.CWTone1[1], "500");
    EXPECT_EQ(editor.Pending(), ProgramState::kNothingPending);
}

// One edit alone, then Apply: exactly this item, its flag and its group.
struct IdFlagCase {
    const char* field;
    std::size_t port;
    const char* typed;
    // A function and not a pointer, because the table is built before any test's configuration
    // exists, and the test applies it to the expected copy.
    std::function<std::string&(Configuration&)> item;
    // The value after the leave check, which can differ from typed: "hello" is stored as "HELLO"
    // and an empty speed as "5", but "0800" keeps its leading zero.
    const char* stored;
    std::function<bool&(Configuration&)> flag;
    // Chooses the group flag: true expects IDExtrasModified, false expects IDModified.
    bool extras;
};
void PrintTo(const IdFlagCase& c, std::ostream* os) { *os << c.field; }

class IdApplyFlagTest : public IdEditorTest, public ::testing::WithParamInterface<IdFlagCase> {};

// Builds the whole expected configuration by hand and compares all of it, so a flag raised by
// mistake for another port or group fails the test too.
TEST_P(IdApplyFlagTest, SetsExactlyItsFlagAndGroupAndMarksTheFileUnsaved) {
    const IdFlagCase& c = GetParam();
    config.DatSaved = true;
    // Copied before the edit, so the final comparison also requires Apply to put the pending code
    // back to where it started.
    Configuration expected = config;
    c.item(expected) = c.stored;
    c.flag(expected) = true;
    (c.extras ? expected.IDExtrasModified : expected.IDModified) = true;
    expected.DatSaved = false;

    editor.Edit(At(c.field, c.port), c.typed);
    ASSERT_FALSE(editor.Leave(At(c.field, c.port)));
    ASSERT_FALSE(editor.Apply());
    EXPECT_TRUE(config == expected) << testing::ValueDifferences(config, expected);
    EXPECT_FALSE(editor.Differs(At(c.field, c.port)));
}

// The argument carries its index, so ITEM(VoiceID1[1]) yields a function returning c.VoiceID1[1].
// The written return type matters: without it the lambda would return a copy, not a reference that
// can be assigned through.
#define ITEM(member) [](Configuration& c) -> std::string& { return c.member; }
#define FLAG(member) [](Configuration& c) -> bool& { return c.member; }

// Field and member names don't always agree, as with CwTone2Set and CWTone2 or SpeechEnabled and
// SpeechEnable, so each row gives both. A new row must type something that differs from the
// fixture's value, or Apply finds no change and raises no flag.
INSTANTIATE_TEST_SUITE_P(
    Fields, IdApplyFlagTest,
    ::testing::Values(
        IdFlagCase{"InitialID1Set", 1, "hello", ITEM(VoiceID1[1]), "HELLO", FLAG(VoiceID1Changed[1]), false},
        IdFlagCase{"InitialID3Set", 2, "TIME", ITEM(VoiceID3[2]), "TIME", FLAG(VoiceID3Changed[2]), false},
        IdFlagCase{"PendingID1Set", 3, "zulu", ITEM(PendingID1[3]), "ZULU", FLAG(PendingID1Changed[3]), false},
        IdFlagCase{"PendingID3Set", 1, "UP", ITEM(PendingID3[1]), "UP", FLAG(PendingID3Changed[1]), false},
        IdFlagCase{"CWID2Set", 2, "a b", ITEM(CWID2[2]), "A B", FLAG(CWID2Changed[2]), false},
        IdFlagCase{"CWSpeedSet", 3, "", ITEM(CWSpeed[3]), "5", FLAG(CWSpeedChanged[3]), false},
        IdFlagCase{"CWTone1Set", 1, "0800", ITEM(CWTone1[1]), "0800", FLAG(CWTone1Changed[1]), false},
        IdFlagCase{"CwTone2Set", 2, "0", ITEM(CWTone2[2]), "0", FLAG(CWTone2Changed[2]), false},
        IdFlagCase{"SpeechEnabled", 3, "0", ITEM(SpeechEnable[3]), "0", FLAG(SpeechEnableChanged[3]), false},
        IdFlagCase{"ConstantIDSet", 1, "1", ITEM(ConstantID[1]), "1", FLAG(ConstantIDChanged[1]), false},
        IdFlagCase{"ID1ExtrasSet", 2, "11", ITEM(ID1Extras[2]), "11", FLAG(ID1ExtrasChanged[2]), true},
        IdFlagCase{"ID3ExtrasSet", 3, "4", ITEM(ID3Extras[3]), "4", FLAG(ID3ExtrasChanged[3]), true}),
    [](const auto& info) { return std::string(info.param.field); });

// No box is edited here. The item flags already in the configuration decide alone whether Apply
// marks the file unsaved and which group it raises.
TEST_F(IdEditorTest, StaleFlagsMarkTheFileUnsavedAgainAndNoFlagsLeaveIt) {
    config.DatSaved = true;
    ASSERT_FALSE(editor.Apply());
    EXPECT_TRUE(config.DatSaved);
    EXPECT_FALSE(config.IDModified || config.IDExtrasModified);

    // Applied before the last save, not yet uploaded.
    config.ID2ExtrasChanged[3] = true;
    ASSERT_FALSE(editor.Apply());
    EXPECT_FALSE(config.DatSaved);
    EXPECT_TRUE(config.IDExtrasModified);
    EXPECT_FALSE(config.IDModified);

    // Reset because the Apply above cleared it. IDExtrasModified is still set from that step, so
    // only IDModified is checked below.
    config.DatSaved = true;
    config.ConstantIDChanged[1] = true;
    ASSERT_FALSE(editor.Apply());
    EXPECT_FALSE(config.DatSaved);
    EXPECT_TRUE(config.IDModified);
}

TEST_F(IdEditorTest, CancelChangesAsksInItsOwnWordsAndGoesBack) {
    const MessageBoxRequest box = editor.CancelBox();
    EXPECT_EQ(box.text,
              "This will cancel all ID changes made to all ports since your last ID 'Apply' or 'Cancel'\r\n\r\nYes to "
              "proceed, No to return to editing without cancelling");
    EXPECT_EQ(box.title, "ID CANCEL CHANGES");
    const Configuration before = config;
    Type("InitialID1Set", 3, "DVR20");
    // CancelBox above only supplies the question. Going back is this separate call, which restores
    // the box and clears the pending code.
    editor.CancelChanges();
    EXPECT_EQ(editor.Working(At("InitialID1Set", 3)), before.VoiceID1[3]);
    EXPECT_EQ(editor.Pending(), ProgramState::kNothingPending);
    EXPECT_TRUE(config == before);
}

// The law: every text box typed in each form its check accepts, Apply,
// save, load: the same values and a log with nothing past its header.
TEST_F(IdEditorTest, AcceptedFormsSurviveSaveAndReload) {
    struct Form {
        const char* name;
        // A function of the field, since the vocabulary, CW and number boxes each accept different
        // texts.
        std::function<std::string(const EditorField&)> text;
    };
    const Form forms[] = {
        {"lower case and runs of blanks",
         [](const EditorField& f) {
             if (WordListOf(f.name) == IdWordList::Vocabulary) return std::string("  good   morning  forty ");
             if (WordListOf(f.name) == IdWordList::Cw) return std::string(" q  m   sk ");
             // "0050" is the highest speed with leading zeros; "1000" lies within the range of
             // both tones.
             return std::string(f.name == "CWSpeedSet" ? "0050" : "1000");
         }},
        {"empty numbers and leading zeros",
         [](const EditorField& f) {
             if (WordListOf(f.name) == IdWordList::Vocabulary) return std::string("dvr19 -s(makes_plural)");
             if (WordListOf(f.name) == IdWordList::Cw) return std::string("word_space ?");
             // The tones are left empty, so leaving turns them into "200" for the first and "0"
             // for the second, and those values go to the file.
             return f.name == "CWSpeedSet" ? std::string("020") : std::string();
         }},
        {"none", [](const EditorField& f) {
             if (WordListOf(f.name) == IdWordList::Cw) return std::string("/");
             return WordListOf(f.name) == IdWordList::None ? std::string("NONE") : std::string("SILENCE(PAUSE)");
         }},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        // Starts each form from the configuration as the previous round left it.
        editor.Load();
        for (std::size_t f = 0; f < editor.FieldCount(); ++f) {
            const EditorField& field = editor.Field(f);
            for (std::size_t port : editor.Elements(f)) {
                // Port 2 gets the opposite of the other ports, and the selections below get 3, 6
                // and 9 for ports 1 to 3, so values swapped between ports would show after the
                // reload.
                if (field.kind == FieldKind::Check) editor.Edit({f, port}, port == 2 ? "0" : "1");
                if (field.kind == FieldKind::Selection) editor.Edit({f, port}, std::to_string(port * 3));
                if (field.kind != FieldKind::Text) continue;
                const std::string text = form.text(field);
                editor.Edit({f, port}, text);
                EXPECT_FALSE(editor.Leave({f, port})) << field.name << "(" << port << ") '" << text << "'";
            }
        }
        ASSERT_FALSE(editor.Apply());
        // A fatal failure inside a helper only ends the helper. This wrapper ends the test as
        // well, so the next form isn't tried after a failed reload.
        ASSERT_NO_FATAL_FAILURE(testing::ExpectSameAfterSaveAndReload(config, world));
    }
}

}  // namespace
}  // namespace qm740
