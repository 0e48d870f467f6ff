// The logic alarms and remote base editor's presenter: the prefix, frequency
// and CTCSS checks by memory, the Yaesu refusal, the inconsistent memories
// box, the memory count, which flags an Apply raises, and the
// save-and-reload law.
#include "editors/logic/AlarmsRemoteEditor.h"

#include <gtest/gtest.h>

#include "support/EditorPresenterFixture.h"
#include "support/SaveReload.h"

namespace qm740 {
namespace {

// The editor works on its own copy of the values, taken from config by Load and written back by
// Apply. A test that changes stored values therefore calls Load again before it edits, while
// options and terminators are also changed on their own where a check reads them directly.
class AlarmsRemoteEditorTest : public testing::EditorPresenterTest {
protected:
    AlarmsRemoteEditorTest() : EditorPresenterTest(AlarmsRemoteEditor()) {}

    // The controller's terminator "D", no new one waiting; memories 11 and
    // up with the RTC option.
    void SetUp() override {
        config.Terminator = "D";
        config.NewTerminator.clear();
        editor.Load();
    }

    FieldRef Prefix() { return At("RemoteBasePrefixSet", 0); }
    // Memories and alarms are counted from 1; index 0 serves the fields that exist once, such as
    // the prefix.
    FieldRef Frequency(std::size_t n) { return At("OtherFreqStringSet", n); }
    FieldRef Ctcss(std::size_t n) { return At("OtherCTCSSSet", n); }
    FieldRef Offset(std::size_t n) { return At(kOffsetField, n); }

    // Memory n unused: every value "NONE".
    void UnusedMemory(std::size_t n) {
        // The offset needs no entry of its own, as it is stored as the last digit of FreqString:
        // "0146943" is frequency "014694" with offset "3". Only config changes here, so the editor
        // sees it after the next Load.
        config.FreqString[n] = config.CTCSS[n] = config.CTCSSMode[n] = config.RadioMode[n] = "NONE";
    }
    // Gives a test a known start, so that a flag found raised after Apply was raised by that
    // Apply. DatSaved is set to true for the same reason: an Apply that changes something must
    // lower it.
    void ClearFlags() {
        for (std::size_t n = 1; n <= kRemoteMemoryMax; ++n) config.RemoteMemoryChanged[n] = false;
        for (std::size_t n = 1; n <= kLogicAlarmCount; ++n)
            config.AlarmChanged[n] = config.AlarmLowMacroNumChanged[n] = config.AlarmHighMacroNumChanged[n] = false;
        config.RadioTypeChanged = config.RemoteBasePrefixChanged = false;
        config.AlarmsModified = config.RemoteModified = false;
        config.DatSaved = true;
    }
    // Compares the whole configuration except AlarmsRemotePending. That field follows the edits
    // themselves and may differ even when a refused Apply has stored nothing, so the copy takes
    // over the earlier value before the comparison.
    bool ModelUnchangedSince(const Configuration& before) {
        Configuration same = config;
        same.AlarmsRemotePending = before.AlarmsRemotePending;
        return same == before;
    }
};

// One text typed into one box, with the value the editor must hold afterwards and the refusal, if
// there is one.
struct TextCase {
    const char* field;
    std::size_t memory;  // 0 for the prefix
    const char* typed;
    const char* held;     // the working value after the leave check
    const char* refusal;  // the box's text when refused, else ""
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.field << '(' << c.memory << ") \"" << c.typed << '"'; }

class AlarmsRemoteTextTest : public AlarmsRemoteEditorTest, public ::testing::WithParamInterface<TextCase> {};

// The value is checked before the box, because a refused text is kept too, in its tidied form: "no
// prefix" is refused but held as "NO PREFIX".
TEST_P(AlarmsRemoteTextTest, LeaveCheck) {
    const TextCase& c = GetParam();
    const FieldRef at = At(c.field, c.memory);
    editor.Edit(at, c.typed);
    const auto box = editor.Leave(at);
    EXPECT_EQ(editor.Working(at), c.held) << "'" << c.typed << "'";
    if (*c.refusal == '\0') {
        EXPECT_FALSE(box) << "'" << c.typed << "': " << box->text;
        return;
    }
    ASSERT_TRUE(box) << "'" << c.typed << "'";
    EXPECT_EQ(box->text, c.refusal);
    EXPECT_EQ(box->icon, MessageIcon::Exclamation);
    // Made a std::string because comparing two char pointers with == would compare addresses and
    // not text.
    const std::string field = c.field;
    EXPECT_EQ(box->title, field == "RemoteBasePrefixSet" ? "Remote Base Prefix"
                          : field == "OtherCTCSSSet"      ? "Remote Base CTCSS"
                                                          : "Remote Base Frequency");
}

constexpr const char* kBadPrefix = "Remote Base Setup: Remote Base Prefix is invalid.  Must be 1-5 valid DTMF characters";
// The memory number is part of the message, so this constant and the ones below fit only cases for
// the memory in their name.
constexpr const char* kFrequencyRequired3 =
    "Remote Base Memory 3\r\nRemote Base Memory: Frequency is required for Remote Base Memories 1-10";
constexpr const char* kFrequencyNotNumeric3 = "Remote Base Memory 3\r\nRemote Base Memory: Frequency is invalid.  Must be numeric";
constexpr const char* kCtcssRequired10 =
    "Remote Base Memory 10\r\nRemote Base Memory: CTCSS is required for Remote Base Memories 1-10";
constexpr const char* kBadCtcss3 =
    "Remote Base Memory 3\r\nRemote Base Memory: CTCSS code invalid, must be between numeric and must be valid for the "
    "radio";

// A blank prefix turns into "B2", and "No Prefix" is turned into "0" only in exactly that
// spelling. A frequency is filled up with zeros to six digits ("7" becomes "000007"), while seven
// digits are left alone. A CTCSS code runs to 49 and is filled up to two digits. A blank becomes
// "NONE", which memories 1-10 refuse and later ones accept. Lower-case "none" is refused.
INSTANTIATE_TEST_SUITE_P(
    Values, AlarmsRemoteTextTest,
    ::testing::Values(TextCase{"RemoteBasePrefixSet", 0, "", "B2", ""},
                      TextCase{"RemoteBasePrefixSet", 0, "  ", "B2", ""},
                      TextCase{"RemoteBasePrefixSet", 0, " a1*# ", "A1*#", ""},
                      TextCase{"RemoteBasePrefixSet", 0, "12345", "12345", ""},
                      TextCase{"RemoteBasePrefixSet", 0, "123456", "123456", kBadPrefix},
                      TextCase{"RemoteBasePrefixSet", 0, "E1", "E1", kBadPrefix},
                      TextCase{"RemoteBasePrefixSet", 0, "1 2", "1 2", kBadPrefix},
                      TextCase{"RemoteBasePrefixSet", 0, "No Prefix", "0", ""},
                      TextCase{"RemoteBasePrefixSet", 0, "no prefix", "NO PREFIX", kBadPrefix},
                      TextCase{"OtherFreqStringSet", 3, "14652", "014652", ""},
                      TextCase{"OtherFreqStringSet", 3, "7", "000007", ""},
                      TextCase{"OtherFreqStringSet", 3, "1469400", "1469400", ""},
                      TextCase{"OtherFreqStringSet", 3, " 146940 ", "146940", ""},
                      TextCase{"OtherFreqStringSet", 3, "", "NONE", kFrequencyRequired3},
                      TextCase{"OtherFreqStringSet", 3, "146.52", "146.52", kFrequencyNotNumeric3},
                      TextCase{"OtherFreqStringSet", 3, "1465a", "1465a", kFrequencyNotNumeric3},
                      TextCase{"OtherFreqStringSet", 3, "NONE", "NONE", kFrequencyRequired3},
                      TextCase{"OtherFreqStringSet", 12, "", "NONE", ""},
                      TextCase{"OtherFreqStringSet", 11, "  ", "NONE", ""},
                      TextCase{"OtherCTCSSSet", 3, "7", "07", ""},
                      TextCase{"OtherCTCSSSet", 3, "49", "49", ""},
                      TextCase{"OtherCTCSSSet", 3, "05", "05", ""},
                      TextCase{"OtherCTCSSSet", 3, "50", "50", kBadCtcss3},
                      TextCase{"OtherCTCSSSet", 3, "a", "a", kBadCtcss3},
                      TextCase{"OtherCTCSSSet", 3, "-1", "-1", kBadCtcss3},
                      TextCase{"OtherCTCSSSet", 10, "", "NONE", kCtcssRequired10},
                      TextCase{"OtherCTCSSSet", 11, "", "NONE", ""},
                      TextCase{"OtherCTCSSSet", 12, "none", "none",
                               "Remote Base Memory 12\r\nRemote Base Memory: CTCSS code invalid, must be between "
                               "numeric and must be valid for the radio"}));

// The pending code tells which kind of text was edited last: 1 for the prefix, 2 for a frequency,
// 3 for a CTCSS code. Choosing an option sets it to 0, whatever was typed before.
TEST_F(AlarmsRemoteEditorTest, TextEditsSetTheirPendingCodesAndChoicesZero) {
    const std::pair<FieldRef, int> edits[] = {{Prefix(), 1}, {Frequency(4), 2}, {Ctcss(4), 3}};
    for (const auto& [at, code] : edits) {
        editor.Edit(at, "1");
        EXPECT_EQ(editor.Pending(), code);
    }
    editor.Edit(Offset(4), "3");
    EXPECT_EQ(editor.Pending(), 0);
    editor.Edit(Ctcss(4), "12");
    editor.ShowElement(Ctcss(1).field, 9);  // choosing a memory is no edit
    EXPECT_EQ(editor.Pending(), 3);
}

// "1d" is held as "1D", which contains the terminator "D". That is no refusal, so Leave returns
// nothing and the warning is fetched separately with TakeWarning. Leaving the box again with the
// same prefix must not repeat it, and Apply still stores the prefix.
TEST_F(AlarmsRemoteEditorTest, APrefixWithTheTerminatorIsAcceptedAfterOneWarning) {
    editor.Edit(Prefix(), "1d");
    EXPECT_FALSE(editor.Leave(Prefix()));
    const auto warning = editor.TakeWarning();
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->title, "Remote Base Prefix");
    EXPECT_EQ(warning->text,
              "*** WARNING  WARNING  WARNING ***\r\n"
              "The Remote Base Prefix string contains the character that is presently defined as your DTMF "
              "Terminator ('D')\r\n\r\n"
              "Change the Terminator before trying to upload the new Remote Base Prefix or else change the Remote "
              "Base Terminator\r\n"
              "Failure to do so will result in loss of your new Remote Base Prefix");
    EXPECT_FALSE(editor.Leave(Prefix()));
    EXPECT_FALSE(editor.TakeWarning()) << "said once for the same prefix";
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(config.RemoteBasePrefix, "1D");
}

// The new terminator is compared without regard to case: "c" is found in "1C2", and the message
// shows it as "C". Unlike the present terminator it refuses the prefix, so Apply fails as well and
// has to leave the model as it was.
TEST_F(AlarmsRemoteEditorTest, APrefixWithTheNewTerminatorIsRefused) {
    config.NewTerminator = "c";
    editor.Edit(Prefix(), "1C2");
    const auto box = editor.Leave(Prefix());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text,
              "The Remote Base Prefix string may not contain the character that is going to be uploaded to the "
              "controller as your new Terminator Digit ('C')");
    EXPECT_EQ(box->title, "Remote Base Prefix");
    const Configuration before = config;
    const auto failure = editor.Apply();
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->applyFailBox);
    EXPECT_TRUE(ModelUnchangedSince(before));
}

// A plain search for an empty string succeeds in any text, so without a check of its own a cleared
// terminator would make each prefix look forbidden.
TEST_F(AlarmsRemoteEditorTest, AnEmptyTerminatorMatchesNothing) {
    config.Terminator.clear();
    config.NewTerminator.clear();
    editor.Edit(Prefix(), "1234");
    EXPECT_FALSE(editor.Leave(Prefix()));
    EXPECT_FALSE(editor.TakeWarning());
}

// "0" is the stored form and "No Prefix" the shown one. Apply must recognise them as the same
// value, or merely opening the window and applying would raise the flag and mark the file as
// unsaved.
TEST_F(AlarmsRemoteEditorTest, AStoredNoPrefixShowsAsSuchAndAppliesUnchanged) {
    config.RemoteBasePrefix = "0";
    ClearFlags();
    editor.Load();
    EXPECT_EQ(editor.Shown(Prefix()), "No Prefix");
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(config.RemoteBasePrefix, "0");
    EXPECT_FALSE(config.RemoteBasePrefixChanged);
    EXPECT_TRUE(config.DatSaved);
}

// Radio type "3" is the one that enables the model box. Without a model Apply is refused, and the
// focus goes to the radio type and not to the model.
TEST_F(AlarmsRemoteEditorTest, AYaesuRadioNeedsAModel) {
    ClearFlags();
    editor.Load();
    const FieldRef radio = At("RadioType", 0), yaesu = At("YaesuType", 0);
    EXPECT_FALSE(editor.IsEnabled(yaesu));
    editor.Edit(radio, "3");
    EXPECT_TRUE(editor.IsEnabled(yaesu));
    const Configuration before = config;
    const auto failure = editor.Apply();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->box.text, "Yaesu Type required with Radio Type: Yaesu");
    EXPECT_EQ(failure->box.title, "Yaesu Type");
    EXPECT_EQ(failure->focusControl, "RadioType");
    EXPECT_FALSE(failure->applyFailBox) << "no APPLY FAIL box after it";
    EXPECT_TRUE(ModelUnchangedSince(before));

    editor.Edit(yaesu, "4");
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(config.RadioType, "3");
    EXPECT_EQ(config.YaesuType, "4");
    // The radio type counts as a remote base change, so only RemoteModified goes up and the alarms
    // stay unmarked.
    EXPECT_TRUE(config.RadioTypeChanged);
    EXPECT_TRUE(config.RemoteModified);
    EXPECT_FALSE(config.AlarmsModified);
}

// Leaving type "3" sets the model back to "0" at once, without waiting for Apply. From then on the
// disabled box ignores edits, so a model cannot be combined with another radio type.
TEST_F(AlarmsRemoteEditorTest, AnotherRadioTypeMakesTheModelNonYaesuAndTakesNoModel) {
    config.RadioType = "3";
    config.YaesuType = "2";
    editor.Load();
    const FieldRef radio = At("RadioType", 0), yaesu = At("YaesuType", 0);
    editor.Edit(radio, "8");
    EXPECT_EQ(editor.Working(yaesu), "0");
    EXPECT_FALSE(editor.IsEnabled(yaesu));
    editor.Edit(yaesu, "5");
    EXPECT_EQ(editor.Working(yaesu), "0");
    // Radio type "6" has no row: no edit.
    editor.Edit(radio, "6");
    EXPECT_EQ(editor.Working(radio), "8");
}

// Memory 12 has only a CTCSS code and memory 15 only a frequency with its offset, so both are
// mixed. Memory 20 is unused throughout and must not be listed. The example in the box describes
// 15, the last of the two, with "1465202" taken apart into frequency "146520" and offset "2".
TEST_F(AlarmsRemoteEditorTest, AnInconsistentMemoryIsListedAndStillApplied) {
    UnusedMemory(12);
    UnusedMemory(15);
    UnusedMemory(20);
    config.FreqString[15] = "1465202";
    config.CTCSS[12] = "07";
    editor.Load();
    const auto failure = editor.Apply();
    // The streamed text is evaluated only when the assertion fails, so failure is not dereferenced
    // while it is empty.
    ASSERT_FALSE(failure) << failure->box.text;
    ASSERT_EQ(editor.ApplyWarnings().size(), 1u);
    const MessageBoxRequest& box = editor.ApplyWarnings().front();
    EXPECT_EQ(box.title, "Remote Base Error");
    EXPECT_EQ(box.icon, MessageIcon::Exclamation);
    EXPECT_EQ(box.text,
              "WARNING\r\n\r\n"
              "Data for Remote Base Memories is inconsistent.  Some of the parameters for a memory have been entered "
              "and some have not been entered (value of 'NONE').\r\n"
              "For example: \r\n"
              "Remote Base Memory = 15\r\n"
              "  Freq = '146520'\r\n"
              "  Offset = '2'\r\n"
              "  CTCSS = 'NONE'\r\n"
              "  CTCSS Mode = 'NONE'\r\n"
              "  Radio Mode = 'NONE'\r\n\r\n"
              "Data for the following Remote Base Memories is inconsistent and data for these individual memories "
              "will not be uploaded to the controller:\r\n"
              "12, 15");
    // The warning does not stop Apply, and it leaves the incomplete memory's stored value alone.
    EXPECT_EQ(config.FreqString[15], "1465202");
}

// Memory 20 is unused throughout and the others keep the values of the fixture's configuration, so
// no memory is mixed.
TEST_F(AlarmsRemoteEditorTest, MemoriesAllUnusedOrAllSetGiveNoBox) {
    UnusedMemory(20);
    editor.Load();
    ASSERT_FALSE(editor.Apply());
    EXPECT_TRUE(editor.ApplyWarnings().empty());
}

// Frequency and offset share one stored string, so a frequency without an offset cannot be written
// and the memory stays "NONE" with its flag down. The box appears all the same, which shows that
// the check looks at the values being edited and not at the stored ones.
TEST_F(AlarmsRemoteEditorTest, AFrequencyWithoutOffsetStoresAnUnusedMemory) {
    UnusedMemory(12);
    ClearFlags();
    editor.Load();
    editor.Edit(Frequency(12), "146940");
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(editor.ApplyWarnings().size(), 1u);
    EXPECT_EQ(config.FreqString[12], "NONE");
    EXPECT_FALSE(config.RemoteMemoryChanged[12]);
}

// Five edits go into four stored strings under one flag. "14694" is filled up to "014694" and
// joined with offset "3" to "0146943", and "7" becomes "07". Apply does this tidying itself, as no
// Leave is called here.
TEST_F(AlarmsRemoteEditorTest, AMemoryIsStoredWholeUnderItsOneFlag) {
    UnusedMemory(12);
    ClearFlags();
    editor.Load();
    editor.Edit(Frequency(12), "14694");
    editor.Edit(Offset(12), "3");
    editor.Edit(Ctcss(12), "7");
    editor.Edit(At(kCtcssModeField, 12), "1");
    editor.Edit(At(kRadioModeField, 12), "4");
    EXPECT_TRUE(editor.Differs(Offset(12)));
    ASSERT_FALSE(editor.Apply());
    EXPECT_TRUE(editor.ApplyWarnings().empty());
    EXPECT_EQ(config.FreqString[12], "0146943");
    EXPECT_EQ(config.CTCSS[12], "07");
    EXPECT_EQ(config.CTCSSMode[12], "1");
    EXPECT_EQ(config.RadioMode[12], "4");
    for (std::size_t n = 1; n <= kRemoteMemoryMax; ++n) EXPECT_EQ(config.RemoteMemoryChanged[n], n == 12) << n;
    EXPECT_TRUE(config.RemoteModified);
    EXPECT_FALSE(config.AlarmsModified);
    EXPECT_FALSE(config.DatSaved);
    // After Apply the stored string is taken apart again, so the boxes show the six digits and the
    // offset separately.
    EXPECT_EQ(editor.Working(Frequency(12)), "014694");
    EXPECT_EQ(editor.Working(Offset(12)), "3");
}

// A value that is not among the group's options is ignored without a box and the earlier choice
// stays. "2" for the CTCSS mode shows that a value that does belong is taken.
TEST_F(AlarmsRemoteEditorTest, OptionGroupsTakeOnlyTheirOwnValues) {
    const std::string offset = editor.Working(Offset(2));
    for (const char* value : {"0", "4", "NONE", "x"}) editor.Edit(Offset(2), value);
    EXPECT_EQ(editor.Working(Offset(2)), offset);
    editor.Edit(At(kRadioModeField, 2), "6");
    EXPECT_EQ(editor.Working(At(kRadioModeField, 2)), config.RadioMode[2]);
    editor.Edit(At(kCtcssModeField, 2), "2");
    EXPECT_EQ(editor.Working(At(kCtcssModeField, 2)), "2");
}

// Pending knows only the last edit, which is an option here, so Apply cannot rely on it to find
// bad texts. It must go through the changed texts of the memories itself.
TEST_F(AlarmsRemoteEditorTest, ApplyChecksEveryChangedTextOfEveryMemory) {
    editor.Edit(Ctcss(12), "77");
    editor.Edit(Frequency(3), "abc");
    editor.Edit(Offset(3), "1");  // the last edit is now an option
    EXPECT_EQ(editor.Pending(), 0);
    const Configuration before = config;
    auto failure = editor.Apply();
    ASSERT_TRUE(failure);
    // The frequency of memory 3 is reported first although the CTCSS code of memory 12 was typed
    // before it. Apply stops at the first refusal, so the second one comes to light only after the
    // first has been corrected.
    EXPECT_EQ(failure->at, Frequency(3));
    EXPECT_TRUE(ModelUnchangedSince(before));

    editor.Edit(Frequency(3), "146520");
    failure = editor.Apply();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->at, Ctcss(12));
    EXPECT_EQ(failure->box.title, "Remote Base CTCSS");
    EXPECT_TRUE(ModelUnchangedSince(before));
}

// The low macro, the high macro and the alarm setting each have their own flag, so a change to one
// must leave the other two down. "41" becomes "07" here, as the typed "7" is filled up to two
// digits.
TEST_F(AlarmsRemoteEditorTest, AlarmThreesMacroRaisesOnlyItsOwnFlag) {
    config.AlarmHighMacroNum[3] = "41";
    ClearFlags();
    editor.Load();
    editor.ShowElement(At("UseHighMacroSet", 1).field, 3);
    editor.Edit(At("UseHighMacroSet", 3), "7");
    EXPECT_EQ(editor.Pending(), 0);
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(config.AlarmHighMacroNum[3], "07");
    for (std::size_t n = 1; n <= kLogicAlarmCount; ++n) {
        EXPECT_EQ(config.AlarmHighMacroNumChanged[n], n == 3) << n;
        EXPECT_FALSE(config.AlarmLowMacroNumChanged[n]) << n;
        EXPECT_FALSE(config.AlarmChanged[n]) << n;
    }
    EXPECT_TRUE(config.AlarmsModified);
    EXPECT_FALSE(config.RemoteModified);
    EXPECT_FALSE(config.RadioTypeChanged || config.RemoteBasePrefixChanged);
    for (std::size_t n = 1; n <= kRemoteMemoryMax; ++n) EXPECT_FALSE(config.RemoteMemoryChanged[n]) << n;
    EXPECT_FALSE(config.DatSaved);
    EXPECT_EQ(editor.ShownElement(At("UseHighMacroSet", 1).field), 3u) << "Apply keeps the alarm shown";
}

// Load already turns "5" into "05", so the editor differs from the model without any edit. The
// next Apply stores the two-digit form and raises the flag for it.
TEST_F(AlarmsRemoteEditorTest, ASingleDigitMacroTakesTwoDigitsAndTheNextApplyFlagsIt) {
    config.AlarmHighMacroNum[2] = "5";
    ClearFlags();
    editor.Load();
    EXPECT_EQ(editor.Working(At("UseHighMacroSet", 2)), "05");
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(config.AlarmHighMacroNum[2], "05");
    EXPECT_TRUE(config.AlarmHighMacroNumChanged[2]);
}

// With HasEEPROM off the list has no row for macro "100", so the selected row is -1. Having no row
// must not be taken for an empty choice, or Apply would wipe the stored number.
TEST_F(AlarmsRemoteEditorTest, AMacroTheListLacksSelectsNothingAndStays) {
    config.HasEEPROM = false;
    config.AlarmLowMacroNum[4] = "100";
    editor.Load();
    EXPECT_EQ(editor.SelectedRow(At("UseLowMacroSet", 4)), -1);
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(config.AlarmLowMacroNum[4], "100");
}

// How many memories the editor offers with and without the clock option.
struct CountCase {
    bool hasRtc;
    std::size_t memories;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << (c.hasRtc ? "WithClock" : "WithoutClock"); }

class AlarmsRemoteCountTest : public AlarmsRemoteEditorTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(AlarmsRemoteCountTest, MemoriesBeyondTheCountAreUntouched) {
    config.HasRTC = GetParam().hasRtc;
    const std::size_t count = GetParam().memories;
    // Values the window could never have written, beyond the count.
    for (std::size_t n = count + 1; n <= kRemoteMemoryMax; ++n) {
        // "x11" is no valid frequency, so Apply would refuse it or alter it if it looked beyond
        // the count.
        config.FreqString[n] = "x" + std::to_string(n);
        config.CTCSS[n] = "";
    }
    ClearFlags();
    // The fixture's editor was made and loaded before HasRTC was set, so the test uses a presenter
    // of its own that starts with the option as given.
    EditorPresenter made(AlarmsRemoteEditor(), config);
    made.Load();
    EXPECT_EQ(made.Elements(Frequency(1).field).size(), count);
    // Starts at the last memory offered and goes on past it. The edits to that one must be taken
    // and the edits beyond it ignored.
    for (std::size_t n = count; n <= kRemoteMemoryMax; ++n) {
        made.Edit(Frequency(n), "14");
        made.Edit(Ctcss(n), "99");
    }
    // Still as typed, because the filling up with zeros waits for Leave or Apply.
    EXPECT_EQ(made.Working(Frequency(count)), "14");
    const auto failure = made.Apply();
    // "99" lies above the highest CTCSS code, 49. The refusal proves that the last memory offered
    // is checked, and the success below proves that the same "99" typed beyond the count is not.
    ASSERT_TRUE(failure) << "memory " << count << "'s CTCSS";
    made.Edit(Ctcss(count), "9");
    ASSERT_FALSE(made.Apply());
    // "14" is filled up to "000014" and followed by the offset "2", which was not edited.
    EXPECT_EQ(config.FreqString[count], "0000142");
    for (std::size_t n = count + 1; n <= kRemoteMemoryMax; ++n) {
        EXPECT_EQ(config.FreqString[n], "x" + std::to_string(n));
        EXPECT_EQ(config.CTCSS[n], "");
        EXPECT_FALSE(config.RemoteMemoryChanged[n]);
    }
}

INSTANTIATE_TEST_SUITE_P(Options, AlarmsRemoteCountTest,
                         ::testing::Values(CountCase{false, 10}, CountCase{true, 40}));

// CancelBox supplies the question, and calling CancelChanges stands for the answer Yes. Texts and
// options go back to the model and the pending code returns to -1, but the memory being shown
// stays at 5.
TEST_F(AlarmsRemoteEditorTest, CancelChangesGoesBackToTheModel) {
    const std::string frequency = editor.Working(Frequency(5));
    editor.Edit(Frequency(5), "999999");
    editor.Edit(At("LogicAlarmEnabled", 2), "1");
    editor.ShowElement(Frequency(1).field, 5);
    const MessageBoxRequest box = editor.CancelBox();
    EXPECT_EQ(box.title, "ALARM/REMOTE BASE CANCEL CHANGES");
    EXPECT_EQ(box.text,
              "This will cancel all Alarm/RemoteBase changes made since your last Alarm/Remote Base 'Apply' or "
              "Alarm/Remote Base 'Cancel Changes'\r\n\r\nYes to proceed, No to return to editing without cancelling");
    EXPECT_EQ(box.buttons, MessageButtons::YesNo);
    editor.CancelChanges();
    EXPECT_EQ(editor.Working(Frequency(5)), frequency);
    EXPECT_EQ(editor.Working(At("LogicAlarmEnabled", 2)), config.Alarm[2]);
    EXPECT_EQ(editor.Pending(), -1);
    EXPECT_EQ(editor.ShownElement(Frequency(1).field), 5u);
}

TEST_F(AlarmsRemoteEditorTest, EveryKindOfEditSurvivesASaveAndReload) {
    UnusedMemory(30);
    editor.Edit(At("LogicAlarmEnabled", 1), "0");
    editor.Edit(At("UseLowMacroSet", 5), "105");
    // The radio type has to come before the model, since the model box takes nothing while another
    // type is chosen.
    editor.Edit(At("RadioType", 0), "3");
    editor.Edit(At("YaesuType", 0), "5");
    editor.Edit(Prefix(), "a*");
    editor.Edit(Frequency(1), "44");
    editor.Edit(Offset(1), "1");
    editor.Edit(Ctcss(1), "0");
    editor.Edit(At(kRadioModeField, 1), "5");
    editor.Edit(Frequency(12), "");
    editor.Edit(Ctcss(13), "");
    editor.Edit(Frequency(30), "28400");  // no offset: stays unused
    ASSERT_FALSE(editor.Apply());
    // "44" is filled up to "000044" and joined with offset "1", and the "0" typed as CTCSS code is
    // stored as "00".
    EXPECT_EQ(config.FreqString[1], "0000441");
    EXPECT_EQ(config.CTCSS[1], "00");
    EXPECT_EQ(config.RemoteBasePrefix, "A*");
    // The comparison takes in the whole configuration, so a value stored in a form that the file
    // cannot give back would show up here.
    testing::ExpectSameAfterSaveAndReload(config, world);
}

}  // namespace
}  // namespace qm740
