// The special codes and autopatch editor's presenter: the field checks, the
// regenerate rows, the macro subset, the toll restriction list, the editor
// without the autopatch option, and the save-and-reload law.
#include "editors/logic/ControlCodesEditor.h"

#include <gtest/gtest.h>

#include "support/EditorPresenterFixture.h"
#include "support/SaveReload.h"

namespace qm740 {
namespace {

// Exercises the special codes and autopatch editor from typed text to stored model. Edits change
// working values, a leave check tidies the text and may return a box, and Apply checks everything
// before it copies values and raises their changed flags. Two parameterised suites cover single
// fields, one for values and one for box wording; the other tests cover macro subset, autodial
// slots, toll list and a configuration without the autopatch. A refused Apply must leave the model
// as it was, which the tests prove by comparing config with a copy taken just before.
class SpecialCodesEditorTest : public testing::EditorPresenterTest {
protected:
    SpecialCodesEditorTest() : EditorPresenterTest(SpecialCodesEditor()) {}

    void Type(const std::string& name, std::size_t index, const std::string& text) { editor.Edit(At(name, index), text); }
    // The model as it was, but for the pending-edit code.
    bool ModelUnchangedSince(const Configuration& before) {
        // The comparison works on a copy, so config keeps its own pending code for the assertions
        // that follow. That code is levelled first because editing changes it even when no setting
        // is stored.
        Configuration same = config;
        same.SpecialCodesPending = before.SpecialCodesPending;
        return same == before;
    }
};

// One value typed into one field. The stored text is expected for refused rows too, since trimming
// and upper-casing happen whether or not the check passes.
struct CheckCase {
    const char* field;
    std::size_t index;
    const char* typed;
    bool passes;
    const char* stored;  // the working value after the leave check
};
// Gives GoogleTest a readable form of the row for its failure messages.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.field << '(' << c.index << ") \"" << c.typed << '"'; }

class SpecialCodesCheckTest : public SpecialCodesEditorTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(SpecialCodesCheckTest, LeaveCheck) {
    const CheckCase& c = GetParam();
    Type(c.field, c.index, c.typed);
    const auto box = editor.Leave(At(c.field, c.index));
    // An empty optional means the value was accepted, so the negation lines up with the passes
    // column.
    EXPECT_EQ(!box.has_value(), c.passes) << "'" << c.typed << "'";
    EXPECT_EQ(editor.Working(At(c.field, c.index)), c.stored);
}

// Lengths are tried at and just past the limit: 15 characters pass as an answer code and 16 fail,
// 6 and 7 do the same for a regenerate prefix. Numbers lose their leading zeros, so "08" is held
// as "8" and "00120" as "120". In the pre access field "NONE" and empty text both pass and become
// "0", but "none" is refused even though it ends up upper-cased, so the word counts only as typed
// in capitals. A space inside a code is refused, while spaces around it are trimmed.
INSTANTIATE_TEST_SUITE_P(
    Values, SpecialCodesCheckTest,
    ::testing::Values(CheckCase{"AnswerCodeSet", 0, "123456789*#ABCD", true, "123456789*#ABCD"},
                      CheckCase{"AnswerCodeSet", 0, "123456789*#ABCD0", false, "123456789*#ABCD0"},
                      CheckCase{"AnswerCodeSet", 0, "", false, ""},
                      CheckCase{"AnswerCodeSet", 0, "E", false, "E"},
                      CheckCase{"AnswerCodeSet", 0, "12 34", false, "12 34"},
                      CheckCase{"AnswerCodeSet", 0, " 6a93 ", true, "6A93"},
                      CheckCase{"RingNumberSet", 0, "0", false, "0"},
                      CheckCase{"RingNumberSet", 0, "9", false, "9"},
                      CheckCase{"RingNumberSet", 0, "NONE", false, "NONE"},
                      CheckCase{"RingNumberSet", 0, "08", true, "8"},
                      CheckCase{"RingNumberSet", 0, " 1 ", true, "1"},
                      CheckCase{"APTimeOutSet", 0, "0", false, "0"},
                      CheckCase{"APTimeOutSet", 0, "32768", false, "32768"},
                      CheckCase{"APTimeOutSet", 0, "00120", true, "120"},
                      CheckCase{"APTimeOutSet", 0, "32767", true, "32767"},
                      CheckCase{"PreAccessSet", 0, "NONE", true, "0"},
                      CheckCase{"PreAccessSet", 0, "", true, "0"},
                      CheckCase{"PreAccessSet", 0, "none", false, "NONE"},
                      CheckCase{"PreAccessSet", 0, "123A", false, "123A"},
                      CheckCase{"PreAccessSet", 0, "1*a", true, "1*A"},
                      CheckCase{"PreProgramSet", 0, "123A", true, "123A"},
                      CheckCase{"PreProgramSet", 0, "123A4", false, "123A4"},
                      CheckCase{"DTMFRegenPrefixSet", 2, "abcd*#", true, "ABCD*#"},
                      CheckCase{"DTMFRegenPrefixSet", 2, "abcd*#1", false, "ABCD*#1"},
                      CheckCase{"APHangUpPrefixSet", 0, "12345", true, "12345"},
                      CheckCase{"APOffHookPrefixSet", 0, "123456", false, "123456"},
                      CheckCase{"DTMFTestPrefixSet", 0, "", false, ""}));

// One field with the pending code its edit must set and the exact box it must show when refused.
struct BoxCase {
    const char* field;
    std::size_t index;
    int pendingCode;
    const char* message;
    const char* title;
};
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.field; }

class SpecialCodesBoxTest : public SpecialCodesEditorTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(SpecialCodesBoxTest, PendingCodeMessageAndTitle) {
    const BoxCase& c = GetParam();
    // X is neither a DTMF character nor a number, so this one text is refused by every field in
    // the table.
    Type(c.field, c.index, "X");
    // Read before the leave, since the code describes the edit still waiting to be checked.
    EXPECT_EQ(editor.Pending(), c.pendingCode);
    const auto box = editor.Leave(At(c.field, c.index));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, c.message);
    EXPECT_EQ(box->title, c.title);
    EXPECT_EQ(box->icon, MessageIcon::Exclamation);
    EXPECT_EQ(box->buttons, MessageButtons::Ok);
}

// The four autopatch prefixes share one message and title, so only the codes 5, 51, 52 and 53 tell
// them apart. The last argument names each test after its field; GoogleTest needs those names to
// be unique, so a field can have only one row here.
INSTANTIATE_TEST_SUITE_P(
    Fields, SpecialCodesBoxTest,
    ::testing::Values(
        BoxCase{"DTMFRegenPrefixSet", 3, 4,
                "User DTMF Regenerate: User DTMF Prefix invalid.  Must be between 1 and 6 DTMF characters",
                "User DTMF Prefix"},
        BoxCase{"APHangUpPrefixSet", 0, 5, "Autopatch: Prefix invalid.  Must be between 1 and 5 DTMF characters",
                "Autopatch Prefix"},
        BoxCase{"APOffHookPrefixSet", 0, 51, "Autopatch: Prefix invalid.  Must be between 1 and 5 DTMF characters",
                "Autopatch Prefix"},
        BoxCase{"APAutoDialPrefixSet", 0, 52, "Autopatch: Prefix invalid.  Must be between 1 and 5 DTMF characters",
                "Autopatch Prefix"},
        BoxCase{"APTimerExtendPrefixSet", 0, 53,
                "Autopatch: Prefix invalid.  Must be between 1 and 5 DTMF characters", "Autopatch Prefix"},
        BoxCase{"AnswerCodeSet", 0, 6, "Autopatch: Answer Code invalid.  Must be between 1 and 15 DTMF characters",
                "Answer Code"},
        BoxCase{"RingNumberSet", 0, 7, "Autopatch: Number Of Rings To Answer invalid.  Must be between 1 and 8",
                "Ring Numbers"},
        BoxCase{"APTimeOutSet", 0, 8, "Autopatch: Timeout invalid.  Must be between 1 and 32767", "AP Timeout"},
        BoxCase{"DTMFTestPrefixSet", 0, 9, "DTMF Pad Test: Prefix invalid.  Must be between 1 and 5 DTMF characters",
                "DTMF Pad Test"},
        BoxCase{"PreAccessSet", 0, 10, "Pre Access Code invalid.  Must be between 1 and 3 DTMF characters",
                "Pre Access Code"},
        BoxCase{"PreProgramSet", 0, 11, "Pre Program Prefix invalid.  Must be between 1 and 4 DTMF characters",
                "Pre Program Prefix"}),
    [](const auto& info) { return std::string(info.param.field); });

TEST_F(SpecialCodesEditorTest, PreAccessShowsNoneForNoPrefix) {
    Type("PreAccessSet", 0, "");
    ASSERT_FALSE(editor.Apply());
    // The model holds "0" for no prefix, while the field displays the word; the two forms must not
    // be mixed when comparing.
    EXPECT_EQ(config.PreAccessPrefix, "0");
    EXPECT_EQ(editor.Shown(At("PreAccessSet", 0)), "NONE");
}

TEST_F(SpecialCodesEditorTest, RowThreesPortAloneFlagsThatRowOnly) {
    config.DatSaved = true;
    // Picks a port that differs from the loaded one, so that the edit is a real change whatever
    // the test configuration holds: "12" gives "23", and anything else gives "12".
    const std::string other = config.DTMFPort[3] == "12" ? "23" : "12";
    Type("DTMFPortSet", 3, other);
    EXPECT_EQ(editor.Pending(), 0);
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(config.DTMFPort[3], other);
    EXPECT_TRUE(config.DTMFRegenChanged[3]);
    EXPECT_FALSE(config.DTMFRegenChanged[1]);
    EXPECT_FALSE(config.DTMFRegenChanged[2]);
    // The regenerate rows have flags of their own, so a change there must not mark the autopatch
    // settings as modified.
    EXPECT_FALSE(config.AutopatchModified);
    EXPECT_FALSE(config.DatSaved);
    EXPECT_EQ(editor.Pending(), ProgramState::kNothingPending);
}

TEST_F(SpecialCodesEditorTest, SpeechMacrosAreHeldWithTwoDigitsAtLeast) {
    // Shorter numbers are padded and longer ones left alone: "0" becomes "00", "7" becomes "07",
    // and "105" keeps its three digits.
    Type("DTMFSpeechSet", 1, "0");
    Type("DTMFSpeechSet", 2, "7");
    Type("DTMFSpeechSet", 3, "105");  // the full configuration has the external EEPROM
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(config.DTMFSpeech[1], "00");
    EXPECT_EQ(config.DTMFSpeech[2], "07");
    EXPECT_EQ(config.DTMFSpeech[3], "105");
}

TEST_F(SpecialCodesEditorTest, NothingChangedFlagsNothing) {
    config.DatSaved = true;
    // Taken after DatSaved is set, so the comparison also fails if an Apply without edits marks
    // the file unsaved.
    const Configuration before = config;
    ASSERT_FALSE(editor.Apply());
    EXPECT_TRUE(ModelUnchangedSince(before));
}

TEST_F(SpecialCodesEditorTest, AFlagLeftByAnEarlierApplyMarksTheFileUnsaved) {
    // No field is edited in this test; the flag that is already up is the only thing that can make
    // Apply clear DatSaved.
    config.PreProgramPrefixChanged = true;  // not uploaded yet
    config.DatSaved = true;
    ASSERT_FALSE(editor.Apply());
    EXPECT_FALSE(config.DatSaved);
}

TEST_F(SpecialCodesEditorTest, ASubsetStartAboveItsEndCopiesNothing) {
    // A valid edit that goes along as a witness: it must stay out of config while the subset is
    // refused, and be stored once the subset is put right.
    Type("AutoDialNumberSet", 4, "5551234");
    ChooseMacroSubsetStart(editor, 50);
    ChooseMacroSubsetEnd(editor, 10);
    // Start and end share one string of six digits, three for each, so 50 and 10 read "050010".
    EXPECT_EQ(editor.Working(kMacroSubsetField, 0), "050010");
    EXPECT_TRUE(MacroSubsetStartDiffers(editor));
    const Configuration before = config;
    const auto failure = editor.Apply();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->box.title, "Macro Subset");
    EXPECT_EQ(failure->box.text,
              "Start and End must be valid macro numbers and Start must be less than or equal to End");
    // This refusal names the control to return to and asks for no general failure box, unlike a
    // refused field text, which does ask for it.
    EXPECT_EQ(failure->focusControl, "cboMacroSubsetStart");
    EXPECT_FALSE(failure->applyFailBox);
    EXPECT_EQ(editor.Pending(), 0);
    EXPECT_TRUE(ModelUnchangedSince(before));

    // An end of 60 is no longer below the start of 50, so the same Apply now passes and stores
    // "050060" together with the waiting autodial number.
    ChooseMacroSubsetEnd(editor, 60);
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(config.MacroSubset, "050060");
    EXPECT_TRUE(config.MacroSubsetChanged);
    EXPECT_EQ(config.AutoDial[4], "5551234");
    EXPECT_TRUE(config.AutoDialChanged[4]);
    EXPECT_TRUE(config.AutopatchModified);
}

TEST_F(SpecialCodesEditorTest, ABadTextLeftBehindIsRefusedAtApply) {
    // A bad prefix of row 2, then a click on a list: Apply still checks it.
    Type("DTMFRegenPrefixSet", 2, "12345678");
    Type("EnablePatchSet", 0, "0");
    // The list choice has reset the pending code, so the refusal below cannot depend on it: Apply
    // has to look at the texts themselves.
    EXPECT_EQ(editor.Pending(), 0);
    const Configuration before = config;
    const auto failure = editor.Apply();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->at, At("DTMFRegenPrefixSet", 2));
    EXPECT_TRUE(failure->applyFailBox);
    EXPECT_EQ(EditorPresenter::ApplyFailBox().title, "APPLY FAIL");
    // The patch choice was valid, yet it is not stored either; one bad text holds back the whole
    // Apply.
    EXPECT_TRUE(ModelUnchangedSince(before));
}

TEST_F(SpecialCodesEditorTest, AHundredTollRestrictionsThenDeleteOneAndAdd) {
    for (std::size_t slot = 1; slot <= kTollRestrictCount; ++slot) {
        // Each entry is trimmed and takes the lowest free slot, so the loop fills 1 to 100 in
        // order, and the slot number can be checked against the counter.
        const TollAddOutcome added = TollAdd(editor, " 1900" + std::to_string(slot) + " ");
        ASSERT_EQ(added.slot, slot);
        EXPECT_EQ(added.text, "1900" + std::to_string(slot));
    }
    EXPECT_EQ(editor.Pending(), 0);
    const TollAddOutcome full = TollAdd(editor, "976");
    // Slot 0 is no real slot; it reports that nothing was added, and the box says why.
    EXPECT_EQ(full.slot, 0u);
    ASSERT_TRUE(full.box);
    EXPECT_EQ(full.box->title, "Toll Restrict");
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the text and leaves the rest of the wording open.
    EXPECT_EQ(full.box->text.rfind("You have used all 100 of your Toll Restrictions (Blacklist).", 0), 0u);
    EXPECT_NE(full.box->text.find("\r\n\r\nToll restriction was NOT added"), std::string::npos);

    // Frees a gap in the middle of a full list. The next entry must land in slot 5, and the others
    // must keep their numbers, as slot 100 shows below.
    TollDelete(editor, 5);
    const TollAddOutcome again = TollAdd(editor, "976");
    EXPECT_EQ(again.slot, 5u);
    EXPECT_EQ(TollRestrictLine(again.slot, again.text), "005 | 976");
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(config.TollRestrict[5], "976");
    EXPECT_EQ(config.TollRestrict[100], "1900100");
    EXPECT_TRUE(config.TollRestrictChanged[5]);
    EXPECT_TRUE(config.AutopatchModified);
}

// After Apply and after Cancel Changes the autodial box shows slot 1 again,
// whichever slot was chosen before.
TEST_F(SpecialCodesEditorTest, ApplyAndCancelShowTheFirstAutodialSlotAgain) {
    // Used for its field only; the slot to show is passed separately.
    const FieldRef number = At("AutoDialNumberSet", 0);
    struct Case {
        const char* name;
        bool apply;
    };
    // Both cases share one editor and run in this order: the first stores "555121" in slot 150,
    // and the second types "555122" over it and then drops it.
    for (const Case& c : {Case{"apply", true}, Case{"cancel", false}}) {
        SCOPED_TRACE(c.name);
        editor.ShowElement(number.field, 150);
        ASSERT_EQ(editor.ShownElement(number.field), 150u);
        Type("AutoDialNumberSet", 150, std::string("55512") + (c.apply ? "1" : "2"));
        if (c.apply)
            ASSERT_FALSE(editor.Apply());
        else
            editor.CancelChanges();
        EXPECT_EQ(editor.ShownElement(number.field), 1u);
        EXPECT_EQ(editor.Pending(), ProgramState::kNothingPending);
    }
    // Still the applied number, which shows that the cancelled edit never reached the model.
    EXPECT_EQ(config.AutoDial[150], "555121");
}

// Autodial numbers take any length and any character the file and the cable
// carry; a control character is refused with a box, at once, on leaving and
// at Apply, and the value stays as typed.
TEST_F(SpecialCodesEditorTest, AutodialNumbersRefuseOnlyControlCharacters) {
    // The stored text is the tidied one for accepted rows and the typed one for refused rows.
    struct Case {
        std::string typed;
        bool passes;
        std::string stored;
    };
    const std::string longNumber = "9,,5551234567,,*8901234567890#,,,4321";  // 37 characters
    // An accented letter and NEL are both two bytes in UTF-8, and only the second is a control
    // character, so bytes of 0x80 and above cannot simply be refused. Upper-casing leaves the
    // accented letter as it is. The "\x01" literal is kept apart from the digits after it because
    // a hex escape would otherwise swallow them.
    const Case cases[] = {
        {longNumber, true, longNumber},
        {" 555 call \"home\" ", true, "555 CALL \"HOME\""},
        {"caf\xC3\xA9 555", true, "CAF\xC3\xA9 555"},
        {"555\r\n1212", false, "555\r\n1212"},
        {"555\n", false, "555\n"},
        {"555\t1212", false, "555\t1212"},
        {"\x01" "555", false, "\x01" "555"},
        {"555\x7F", false, "555\x7F"},
        {"555\xC2\x85", false, "555\xC2\x85"},  // NEL, a C1 control
    };
    for (const Case& c : cases) {
        // Every case reuses slot 7, so each edit replaces the text of the case before, and the
        // last case leaves its bad value there for the Apply further down.
        const FieldRef at = At("AutoDialNumberSet", 7);
        // The edit itself answers with a box, before the field is left; the leave must then come
        // to the same verdict.
        const auto atOnce = editor.Edit(at, c.typed);
        EXPECT_EQ(!atOnce, c.passes) << ::testing::PrintToString(c.typed);
        const auto box = editor.Leave(at);
        EXPECT_EQ(!box, c.passes) << ::testing::PrintToString(c.typed);
        EXPECT_EQ(editor.Working(at), c.stored);
        if (box) {
            EXPECT_EQ(box->title, "AutoDial Slot 7");
            EXPECT_EQ(box->text,
                      "Phone Number invalid.  Line breaks, tabs and other control characters cannot be stored in the "
                      "dat file or sent to the controller");
        }
    }
    const Configuration before = config;
    const auto failure = editor.Apply();  // slot 7 still holds the NEL
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->at, At("AutoDialNumberSet", 7));
    EXPECT_TRUE(ModelUnchangedSince(before));

    // Replacing the bad text is all that is needed for Apply to pass. The 37 characters, with
    // their commas, star and pound sign, must also come back whole from the file.
    Type("AutoDialNumberSet", 7, longNumber);
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(config.AutoDial[7], longNumber);
    EXPECT_TRUE(config.AutoDialChanged[7]);
    ASSERT_NO_FATAL_FAILURE(testing::ExpectSameAfterSaveAndReload(config, world));
}

// A control character pasted into a number is said once for that paste: the
// keys typed after it, while it is still in the box, bring no box of their
// own; another paste of one does.
TEST_F(SpecialCodesEditorTest, APastedControlCharacterIsSaidOnceNotAtEveryLaterKey) {
    // The value is the whole text of the box after the step, not the keys pressed, because that is
    // what the editor receives.
    struct Step {
        const char* edit;
        std::string value;
        bool box;
    };
    // The steps depend on their order, since each text is judged against the one before it. Going
    // from "555\t1212" to "555\t12123" adds only a digit and stays silent, while a second NEL
    // beside an existing one is a new control character and brings a box. Once the box has been
    // cleared, pasting the same tab text counts as new again.
    const Step steps[] = {
        {"type", "555", false},
        {"paste with a tab", "555\t1212", true},
        {"type a digit", "555\t12123", false},
        {"type a digit", "555\t121234", false},
        {"type before the tab", "5550\t121234", false},
        {"delete a digit", "5550\t12123", false},
        {"paste a line break", "5550\t12\n123", true},
        {"paste a second NEL beside one", "5550\xC2\x85", true},
        {"paste a NEL beside it again", "5550\xC2\x85\xC2\x85", true},
        // Edits that only take text away from the end add nothing; what
        // stays, a control character too, was said when it came.
        {"backspace over the last NEL", "5550\xC2\x85", false},
        {"remove the control characters", "5550", false},
        {"paste DEL over everything", "\x7F", true},
        {"backspace the DEL", "", false},
        {"paste with a tab again", "555\t1212", true},
        {"backspace the last digit", "555\t121", false},
        {"cut everything after the tab", "555\t", false},
    };
    const FieldRef at = At("AutoDialNumberSet", 3);
    for (const Step& step : steps) {
        // The field is not left between steps, so a box here can come only from the edit.
        const auto box = editor.Edit(at, step.value);
        EXPECT_EQ(box.has_value(), step.box) << step.edit << ": " << ::testing::PrintToString(step.value);
        if (box) {
            EXPECT_EQ(box->title, "AutoDial Slot 3");
        }
    }
    // Leaving and Apply still say it, whatever the keys before said.
    editor.Edit(at, "555\t1212");
    // Only a digit is added, so this edit is one of the silent ones, and the tab is still in the
    // box when the field is left.
    editor.Edit(at, "555\t12129");
    EXPECT_TRUE(editor.Leave(at));
    EXPECT_TRUE(editor.Apply());
}

TEST_F(SpecialCodesEditorTest, TollRestrictionsRefuseOnlyControlCharacters) {
    // Sixty digits, to show that an entry is not refused or cut for its length.
    const std::string longEntry(60, '9');
    const TollAddOutcome added = TollAdd(editor, longEntry);
    EXPECT_EQ(added.slot, 1u);
    EXPECT_EQ(added.text, longEntry);
    const TollAddOutcome accented = TollAdd(editor, "1900 \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(accented.slot, 2u);
    // The entry is declared as a string so that each literal is converted to what TollAdd is given
    // here. The escape character is split from its digits to keep the hex escape from running on
    // into them.
    for (const std::string entry : {"1900\r\n5", "1900\t5", "\x1B" "1900", "1900\x7F"}) {
        const TollAddOutcome refused = TollAdd(editor, entry);
        EXPECT_EQ(refused.slot, 0u) << ::testing::PrintToString(entry);
        ASSERT_TRUE(refused.box) << ::testing::PrintToString(entry);
        EXPECT_EQ(refused.box->title, "Toll Restrict");
        EXPECT_EQ(refused.box->text,
                  "Toll restriction invalid.  Line breaks, tabs and other control characters cannot be stored in the "
                  "dat file or sent to the controller\r\n\r\nToll restriction was NOT added");
    }
    // Two entries were accepted, so slot 3 is where a refused one would have gone; it must still
    // be empty.
    EXPECT_EQ(editor.Working(kTollRestrictField, 3), "");
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(config.TollRestrict[1], longEntry);
    ASSERT_NO_FATAL_FAILURE(testing::ExpectSameAfterSaveAndReload(config, world));
}

// A toll entry reaching the field by another road than Add (the field has no
// check of its own) loses what the file cannot hold, so the saved file loads.
TEST_F(SpecialCodesEditorTest, ATollEntryPutStraightIntoItsFieldKeepsNoControlCharacters) {
    // The zero characters are appended one by one because a string built from a literal would end
    // at the first of them. What goes is 0x7F, both zeros, the line break and the NEL at the end;
    // what stays is 0xFC, "19", "00" and "5", which together give the expected text.
    Type(kTollRestrictField, 11, std::string("\xFC\x7F" "19") + '\0' + '\0' + "00\r\n5\xC2\x85");
    EXPECT_EQ(editor.Working(kTollRestrictField, 11), "\xFC" "19005");
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(config.TollRestrict[11], "\xFC" "19005");
    ASSERT_NO_FATAL_FAILURE(testing::ExpectSameAfterSaveAndReload(config, world));
}

TEST_F(SpecialCodesEditorTest, TollEntriesAreHeldAsTheFileGivesThemBack) {
    // Spaces, a lone bar and an empty pair of quotes all shrink to nothing, and an entry with
    // nothing left takes no slot.
    EXPECT_EQ(TollAdd(editor, "   ").slot, 0u);
    EXPECT_EQ(TollAdd(editor, "|").slot, 0u);
    EXPECT_EQ(TollAdd(editor, "\"\"").slot, 0u);
    const TollAddOutcome quoted = TollAdd(editor, "\"1|900\"");
    // The enclosing quotes and the bar inside are dropped, so the two parts close up to "1900".
    EXPECT_EQ(quoted.text, "1900");
    Type("AutoDialNumberSet", 200, " 'x 555' ");
    // Outer spaces go first, then the enclosing single quotes, and the letter is raised; the space
    // inside the number stays.
    EXPECT_EQ(editor.Working(At("AutoDialNumberSet", 200)), "X 555");
    ASSERT_NO_FATAL_FAILURE(testing::ExpectSameAfterSaveAndReload(config, world));
}

TEST_F(SpecialCodesEditorTest, WithoutTheAutopatchItsFieldsAreShownEmptyAndNeverStored) {
    // The option has to be off before Load, so that the editor is built up without it.
    config.HasAP1 = false;
    editor.Load();
    config.DatSaved = true;
    const Configuration before = config;
    for (const char* name : {"APHangUpPrefixSet", "APOffHookPrefixSet", "APAutoDialPrefixSet",
                             "APTimerExtendPrefixSet", "AnswerCodeSet", "RingNumberSet", "APTimeOutSet"}) {
        EXPECT_FALSE(editor.IsEnabled(At(name, 0))) << name;
        EXPECT_EQ(editor.Shown(At(name, 0)), "") << name;
        // The field looks empty but still holds its value underneath, which keeps an empty display
        // from being taken for the stored setting.
        EXPECT_FALSE(editor.Working(At(name, 0)).empty()) << name;
        // Empty text would be refused in the answer code field with the autopatch fitted; here it
        // must neither stop the Apply below nor reach the model.
        Type(name, 0, "");
    }
    EXPECT_FALSE(editor.IsEnabled(At("EnablePatchSet", 0)));
    EXPECT_FALSE(editor.IsEnabled(At("AutoDialNumberSet", 1)));
    // Chooses the opposite of the present value, so that the comparison at the end would notice if
    // it were stored.
    Type("PatchMuteSet", 0, config.PatchMute == "1" ? "0" : "1");
    Type("AutoDialNumberSet", 1, "555");
    // The list is not full, yet the add must report slot 0, because toll restrictions belong to
    // the missing option too.
    EXPECT_EQ(TollAdd(editor, "1900").slot, 0u);
    ASSERT_FALSE(editor.Apply());
    EXPECT_TRUE(ModelUnchangedSince(before));
}

TEST_F(SpecialCodesEditorTest, EveryEditSavesAndLoadsBackTheSame) {
    // The values are typed untidily on purpose, with spaces, small letters and leading zeros, so
    // that the file is given the tidied forms and must return exactly those.
    Type("DTMFRegenPrefixSet", 1, " c1 ");
    Type("DTMFPortSet", 2, "99");
    Type("DTMFSpeechSet", 3, "42");
    Type("APHangUpPrefixSet", 0, "b2");
    Type("AnswerCodeSet", 0, "1234");
    Type("RingNumberSet", 0, "08");
    Type("APTimeOutSet", 0, "0300");
    Type("EnablePatchSet", 0, "0");
    Type("PatchMuteSet", 0, "0");
    Type("AutoDialNumberSet", 17, "5551212");
    TollAdd(editor, "1 900");
    Type("DTMFTestPrefixSet", 0, "#9");
    Type("PreAccessSet", 0, "NONE");
    Type("PreProgramSet", 0, "*a");
    // The two ends are set one after the other and joined with padding: 3 and 99 become "003099".
    ChooseMacroSubsetStart(editor, 3);
    ChooseMacroSubsetEnd(editor, 99);
    Type("MacroSubsetEnable", 0, "1");
    Type("FirstDigitSet", 0, "2");
    Type("CompassSet", 0, "0");
    Type("DR1ModeSelect", 0, "1");
    Type("VoiceResponseSet", 0, "0");
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(config.RingNumber, "8");
    EXPECT_EQ(config.APTimeOut, "300");
    EXPECT_EQ(config.DTMFSpeech[3], "42");
    EXPECT_EQ(config.MacroSubset, "003099");
    // Some fields are stored under quite different names: FirstDigitSet fills this member and
    // CompassSet the one below.
    EXPECT_EQ(config.DTMFMuteDigitSelect, "2");
    EXPECT_EQ(config.WindDirectionSelect, "0");
    EXPECT_TRUE(config.RingNumberChanged);
    EXPECT_TRUE(config.DTMFMuteDigitSelectChanged);
    // Compares the whole configuration after a round trip through the file, so the fields without
    // an assertion of their own above are covered here.
    ASSERT_NO_FATAL_FAILURE(testing::ExpectSameAfterSaveAndReload(config, world));
}

}  // namespace
}  // namespace qm740
