// The scheduler and clock editor's presenter: the clock correction check,
// the forms a shown value takes, Apply's flags and the save-and-reload law.
#include "editors/logic/SchedulerEditor.h"

#include <gtest/gtest.h>

#include "support/EditorPresenterFixture.h"
#include "support/SaveReload.h"

namespace qm740 {
namespace {

// Fixture for the scheduler and clock tests. The presenter reads the model into its working copy
// on Load, so a test that writes to `config` directly must call Reload before it looks at the
// editor.
class SchedulerEditorTest : public testing::EditorPresenterTest {
protected:
    SchedulerEditorTest() : EditorPresenterTest(SchedulerEditor()) {}

    // A controller without the RTC option, whose clock takes a correction.
    void SetUp() override {
        // The base fixture's option is switched off before Load, because the correction field
        // takes no edits while HasRTC is set.
        config.HasRTC = false;
        editor.Load();
    }

    FieldRef Correction() { return At("ClockCorrectionSet", 0); }
    void Reload() { editor.Load(); }
};

// One text typed into the correction field, and whether leaving the field accepts it.
struct CorrectionCase {
    const char* typed;
    bool passes;
    const char* held;  // what the working copy holds after the leave
};
void PrintTo(const CorrectionCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class ClockCorrectionTest : public SchedulerEditorTest, public ::testing::WithParamInterface<CorrectionCase> {};

// Accepted texts are brought into one form on leaving: the A in upper case and the number without
// leading zeros, so "A05" is held as "A5" and an empty text as "0". Refused texts stay as typed.
TEST_P(ClockCorrectionTest, AcceptsAnOptionalAThenZeroToFiftyNine) {
    const CorrectionCase& c = GetParam();
    editor.Edit(Correction(), c.typed);
    // The edit is pending whatever the text is worth; validity is judged only on leaving.
    EXPECT_EQ(editor.Pending(), kClockCorrectionPendingCode);
    const auto box = editor.Leave(Correction());
    EXPECT_EQ(!box, c.passes) << c.typed;
    EXPECT_EQ(editor.Working(Correction()), c.held);
    if (box) {
        EXPECT_EQ(box->text,
                  "Clock correction must be an integer between 0 and 59, with a leading 'A' allowed to indicate "
                  "negative correction");
        EXPECT_EQ(box->title, "Clock Corrections");
        EXPECT_EQ(box->icon, MessageIcon::Exclamation);
    }
}

// The edges of the rule: 59 passes and 60 fails, an A needs a number behind it, and it counts only
// in front, so "3A" fails. A minus sign is no substitute for the A.
INSTANTIATE_TEST_SUITE_P(Values, ClockCorrectionTest,
                         ::testing::Values(CorrectionCase{"A3", true, "A3"}, CorrectionCase{"a3", true, "A3"},
                                           CorrectionCase{"59", true, "59"}, CorrectionCase{"", true, "0"},
                                           CorrectionCase{"A05", true, "A5"}, CorrectionCase{"60", false, "60"},
                                           CorrectionCase{"A", false, "A"}, CorrectionCase{"-3", false, "-3"},
                                           CorrectionCase{"3A", false, "3A"}, CorrectionCase{"NONE", false, "NONE"}));

// The window writes macros, hours and minutes of a setpoint with two digits but the daylight
// saving hours without padding. A model in another form therefore differs as soon as it is loaded.
TEST_F(SchedulerEditorTest, ShownValuesTakeTheWindowsFormsAndTheNextApplyFlagsThem) {
    config.MacroToRun[7] = "5";
    config.Hours[7] = "7";
    config.DSTStartHour = "02";
    // Cleared beforehand, so that the flags found set at the end can only come from Apply.
    config.SetpointChanged[7] = config.DSTChanged = false;
    config.DatSaved = true;
    Reload();
    EXPECT_EQ(editor.Working(At("MacroSet", 7)), "05");
    EXPECT_EQ(editor.Working(At("HoursSet", 7)), "07");
    EXPECT_EQ(editor.Working(At("DSTStartHourSet", 0)), "2");
    EXPECT_TRUE(editor.Differs(At("MacroSet", 7)));

    // Nothing was edited: the change of form alone is stored, flagged and marks the file unsaved.
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(config.MacroToRun[7], "05");
    EXPECT_EQ(config.DSTStartHour, "2");
    EXPECT_TRUE(config.SetpointChanged[7]);
    EXPECT_TRUE(config.DSTChanged);
    EXPECT_FALSE(config.DatSaved);
    EXPECT_TRUE(config.SchedulerModified);
}

TEST_F(SchedulerEditorTest, ChoicesStoreTheirCodesInTheirForms) {
    editor.ShowElement(At("HoursSet", 1).field, 7);
    editor.Edit(At("HoursSet", 7), "99");   // Every Hour
    editor.Edit(At("MacroSet", 7), "5");
    editor.Edit(At("MinutesSet", 7), "3");
    editor.Edit(At("DOWSet", 7), "0");
    editor.Edit(At("DSTEndHourSet", 0), "3");
    // List choices share the pending code 0, unlike the typed correction, which has a code of its
    // own.
    EXPECT_EQ(editor.Pending(), 0);
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(config.Hours[7], "99");
    EXPECT_EQ(config.MacroToRun[7], "05");
    EXPECT_EQ(config.Minutes[7], "03");
    EXPECT_EQ(config.DOW[7], "0");
    EXPECT_EQ(config.DSTEndHour, "3");
    // Each setpoint has its own flag, so the ones not edited must stay unflagged.
    for (std::size_t n = 1; n <= kSetpointCount; ++n) EXPECT_EQ(config.SetpointChanged[n], n == 7) << n;
}

TEST_F(SchedulerEditorTest, AFlagStillWaitingToBeSentKeepsTheFileUnsaved) {
    // Set in the model and not by an edit: the values are unchanged, but the flag alone must make
    // Apply mark the file unsaved.
    config.SetpointChanged[3] = true;
    config.DatSaved = true;
    config.SchedulerModified = false;
    Reload();
    ASSERT_FALSE(editor.Apply());
    EXPECT_FALSE(config.DatSaved);
    EXPECT_TRUE(config.SchedulerModified);
}

TEST_F(SchedulerEditorTest, NothingChangedAndNoFlagLeavesTheFileSaved) {
    // The first Apply settles the values into the window's forms, otherwise the second would still
    // find differences.
    ASSERT_FALSE(editor.Apply());  // the values in the window's forms
    for (std::size_t n = 1; n <= kSetpointCount; ++n) config.SetpointChanged[n] = false;
    // Each flag has to be cleared by hand, since a flag left standing would count as waiting, as
    // in the test before this one.
    config.DSTChanged = config.SayYearChanged = config.SayHourChanged = config.TwentyFourChanged =
        config.ClockCorrectionChanged = config.SchedulerModified = false;
    config.DatSaved = true;
    ASSERT_FALSE(editor.Apply());
    EXPECT_TRUE(config.DatSaved);
    EXPECT_FALSE(config.SchedulerModified);
}

TEST_F(SchedulerEditorTest, ChoosingAnotherSetpointKeepsThePendingEdit) {
    editor.Edit(At("MacroSet", 1), "12");
    ASSERT_EQ(editor.Pending(), 0);
    // Only the setpoint on view changes; the working copy holds the values of every setpoint, so
    // the edit to number 1 is not lost.
    editor.ShowElement(At("MacroSet", 1).field, 8);
    EXPECT_EQ(editor.Pending(), 0);
    EXPECT_EQ(editor.Working(At("MacroSet", 1)), "12");
}

TEST_F(SchedulerEditorTest, ApplyChecksAnInvalidCorrectionLeftBehindByAListClick) {
    editor.Edit(Correction(), "60");
    editor.Edit(At("DOWSet", 2), "3");  // the last edit is now a list choice
    // Reading the model after the edit is sound because an edit touches only the working copy.
    const std::string before = config.DOW[2];
    const auto failure = editor.Apply();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->at, Correction());
    EXPECT_EQ(failure->box.title, "Clock Corrections");
    EXPECT_EQ(config.DOW[2], before) << "nothing is copied";
}

// "NONE" matches no entry of the month list, so the row is -1. Apply must take that as no choice
// made and keep the text.
TEST_F(SchedulerEditorTest, ADaylightSavingMonthOfNoneSelectsNothingAndStays) {
    config.DSTMonthStop = "NONE";
    Reload();
    EXPECT_EQ(editor.SelectedRow(At("DSTMonthStopSet", 0)), -1);
    EXPECT_EQ(editor.Working(At("DSTMonthStopSet", 0)), "NONE");
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(config.DSTMonthStop, "NONE");
}

TEST_F(SchedulerEditorTest, TheEnablingRules) {
    // Without a starting month the other month and the week are greyed, yet both hours stay open.
    editor.Edit(At("DSTMonthStartSet", 0), "0");  // Disabled
    EXPECT_FALSE(editor.IsEnabled(At("DSTMonthStopSet", 0)));
    EXPECT_FALSE(editor.IsEnabled(At("DSTWeekStartSet", 0)));
    EXPECT_TRUE(editor.IsEnabled(At("DSTStartHourSet", 0)));
    EXPECT_TRUE(editor.IsEnabled(At("DSTEndHourSet", 0)));
    editor.Edit(At("DOMEnable", 4), "0");
    EXPECT_FALSE(editor.IsEnabled(At("WeekSet", 4)));
    editor.Edit(At("TwentyFourSet", 0), "0");
    const std::string sayHour = editor.Working(At("HoursSelect", 0));
    EXPECT_FALSE(editor.IsEnabled(At("HoursSelect", 0)));
    EXPECT_EQ(editor.Working(At("HoursSelect", 0)), sayHour) << "greyed, not changed";
}

TEST_F(SchedulerEditorTest, WithTheRtcOptionTheCorrectionTakesNoEdit) {
    config.HasRTC = true;
    Reload();
    const std::string before = editor.Working(Correction());
    EXPECT_FALSE(editor.IsEnabled(Correction()));
    // A disabled field ignores the edit itself, not merely the typing in the window.
    editor.Edit(Correction(), "7");
    EXPECT_EQ(editor.Working(Correction()), before);
}

TEST_F(SchedulerEditorTest, EveryKindOfEditSurvivesASaveAndReload) {
    editor.Edit(At("HoursSet", 7), "99");
    editor.Edit(At("MacroSet", 7), "105");
    editor.Edit(At("MonthToRunSet", 7), "0");
    // The enabling choice comes before the field it governs: with DOMEnable at "0" the week would
    // be greyed. The daylight saving month is likewise set before the hour.
    editor.Edit(At("DOMEnable", 7), "1");
    editor.Edit(At("WeekSet", 7), "5");
    editor.Edit(At("DSTMonthStartSet", 0), "4");
    editor.Edit(At("DSTStartHourSet", 0), "2");
    editor.Edit(At("SayYearSet", 0), "0");
    // Applied without leaving the field, so Apply has to bring the text into its stored form "A5"
    // as well.
    editor.Edit(Correction(), "a05");
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(config.ClockCorrection, "A5");
    testing::ExpectSameAfterSaveAndReload(config, world);
}

}  // namespace
}  // namespace qm740
