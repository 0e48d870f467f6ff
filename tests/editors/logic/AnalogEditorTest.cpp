// The analog meters editor's presenter: the calibration, reference and trip
// value checks with their boxes, the pending calibration edit remembered
// with its meter, the alarm selector, Apply's flags and the
// save-and-reload law.
#include "editors/logic/AnalogEditor.h"

#include <gtest/gtest.h>

#include "support/EditorPresenterFixture.h"
#include "support/SaveReload.h"

namespace qm740 {
namespace {

// Exercises the analog meters editor by typing into its fields, leaving them and applying. An edit
// goes into a working value and sets a pending code, leaving a field tidies and checks the text,
// and Apply checks again before it copies anything into config and raises the changed flags. The
// parameterised suite takes one field at a time through edit and leave; the later tests mix edits
// across meters, alarms and the reference voltage. Tests that count flags call ClearFlags before
// their first edit, so that what they find was set by Apply.
class AnalogEditorTest : public testing::EditorPresenterTest {
protected:
    AnalogEditorTest() : EditorPresenterTest(AnalogEditor()) {}

    FieldRef Vref() { return At("VrefSetting", 0); }
    // Only the field part of the reference is used, so the 1 merely names the field; the alarm to
    // show is the second argument.
    void ShowAlarm(std::size_t alarm) { editor.ShowElement(At("MeterSetPointSet", 1).field, alarm); }
    void ClearFlags() {
        // The flags count from 1, and the slot after the last meter belongs to the reference
        // voltage, so this loop runs one further than the meters.
        for (std::size_t n = 1; n <= kMeterCount + 1; ++n) config.MeterChanged[n] = false;
        for (std::size_t n = 1; n <= kMeterAlarmCount; ++n) config.MeterAlarmChanged[n] = false;
        config.AnalogModified = false;
        // Starting from saved lets a later false prove that Apply marked the file unsaved.
        config.DatSaved = true;
    }
};

// One row of the bounds table. A null title is what marks a value as accepted, and a refused value
// still has a held text, because the leave check keeps what was typed.
struct BoundCase {
    const char* field;
    std::size_t index;  // meter or alarm; 0 for the reference voltage
    const char* typed;
    const char* held;   // the working value after the leave
    int pending;
    const char* title;  // null when accepted
    const char* text;
};
// GoogleTest finds this overload by argument lookup and prints the field, index and typed text for
// a failing row instead of its raw bytes.
void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.field << '(' << c.index << ") \"" << c.typed << '"'; }

class AnalogBoundsTest : public AnalogEditorTest, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(AnalogBoundsTest, ChecksWithTheFieldsTitle) {
    const BoundCase& c = GetParam();
    const FieldRef at = At(c.field, c.index);
    editor.Edit(at, c.typed);
    EXPECT_EQ(editor.Pending(), c.pending);
    // The order matters: the pending code is read while the edit is still open, and the working
    // value only after the leave has tidied it.
    const auto box = editor.Leave(at);
    EXPECT_EQ(editor.Working(at), c.held);
    // An assertion that ends the test here keeps a wrongly accepted row from going on with a null
    // title.
    ASSERT_EQ(box.has_value(), c.title != nullptr) << c.field << " " << c.typed;
    if (box) {
        EXPECT_EQ(box->title, c.title);
        EXPECT_EQ(box->text, c.text);
        EXPECT_EQ(box->icon, MessageIcon::Exclamation);
    }
}

constexpr const char* kTrip =
    "Trip Value invalid, must be between 0 and 35000 with a leading 'A' allowed to indicate negative";

// Rows sit on both sides of each limit: 32767 passes and 32768 fails, 520 passes and 521 fails.
// Empty text becomes "0" and passes, " 12 " is trimmed to "12", and "a12" is raised to "A12". A
// trip value needs digits after a single A, so "A" and "AA5" fail, and "A35001" fails on size.
INSTANTIATE_TEST_SUITE_P(
    Fields, AnalogBoundsTest,
    ::testing::Values(
        BoundCase{"RealLowSetting", 1, "", "0", 1, nullptr, nullptr},
        BoundCase{"RealLowSetting", 2, "32768", "32768", 1, "Real Low", "Real Low invalid, must be between 0 and 32767"},
        BoundCase{"MeterLowSetting", 4, " 12 ", "12", 2, nullptr, nullptr},
        BoundCase{"MeterLowSetting", 5, "NONE", "NONE", 2, "Meter Low",
                  "Meter Low invalid, must be between 0 and 32767"},
        BoundCase{"RealHighSetting", 6, "32767", "32767", 3, nullptr, nullptr},
        BoundCase{"RealHighSetting", 7, "-1", "-1", 3, "Real High", "Real High invalid, must be between 0 and 32767"},
        BoundCase{"MeterHighSetting", 8, "32768", "32768", 4, "Meter High",
                  "Meter High invalid, must be between 0 and 32767"},
        BoundCase{"MeterHighSetting", 3, "0", "0", 4, nullptr, nullptr},
        BoundCase{"VrefSetting", 0, "520", "520", 5, nullptr, nullptr},
        BoundCase{"VrefSetting", 0, "", "0", 5, nullptr, nullptr},
        BoundCase{"VrefSetting", 0, "521", "521", 5, "VREF", "VREF invalid, must be between 0 and 520"},
        BoundCase{"VrefSetting", 0, "NONE", "NONE", 5, "VREF", "VREF invalid, must be between 0 and 520"},
        BoundCase{"MeterSetPointSet", 1, "A150", "A150", 6, nullptr, nullptr},
        BoundCase{"MeterSetPointSet", 2, "a12", "A12", 6, nullptr, nullptr},
        BoundCase{"MeterSetPointSet", 3, "35000", "35000", 6, nullptr, nullptr},
        BoundCase{"MeterSetPointSet", 4, "", "0", 6, nullptr, nullptr},
        BoundCase{"MeterSetPointSet", 5, "A", "A", 6, "Meter Trip Value", kTrip},
        BoundCase{"MeterSetPointSet", 6, "A35001", "A35001", 6, "Meter Trip Value", kTrip},
        BoundCase{"MeterSetPointSet", 7, "AA5", "AA5", 6, "Meter Trip Value", kTrip},
        BoundCase{"MeterSetPointSet", 8, "NONE", "NONE", 6, "Meter Trip Value", kTrip}));

TEST_F(AnalogEditorTest, ThePendingCalibrationEditIsCheckedOnItsOwnMeter) {
    // Meter 3's box typed in, then a list choice on the alarm tab: Apply
    // still checks meter 3's box, not the meter of the tab in front.
    editor.Edit(At("MeterHighSetting", 3), "32768");
    ASSERT_EQ(editor.Pending(), kMeterHighPendingCode);
    editor.Edit(At("MeterAlarmTypeSet", 1), "2");
    const Configuration before = config;
    const auto failure = editor.Apply();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->at, At("MeterHighSetting", 3));
    EXPECT_EQ(failure->box.title, "Meter High");
    EXPECT_EQ(config.MeterAlarmType[1], before.MeterAlarmType[1]) << "nothing is copied";

    // Correcting the same box is enough: the list choice made before the refusal is still in the
    // working values and is stored by this second Apply.
    editor.Edit(At("MeterHighSetting", 3), "300");
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(config.MeterHigh[3], "300");
    EXPECT_EQ(config.MeterAlarmType[1], "2");
}

TEST_F(AnalogEditorTest, ChangingOnlyTheReferenceFlagsElementNineAlone) {
    ClearFlags();
    editor.Edit(Vref(), "333");
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(config.Vref, "333");
    // With eight meters the reference voltage has slot 9, so exactly that flag may be up.
    for (std::size_t n = 1; n <= kMeterCount + 1; ++n) EXPECT_EQ(config.MeterChanged[n], n == 9) << n;
    for (std::size_t n = 1; n <= kMeterAlarmCount; ++n) EXPECT_FALSE(config.MeterAlarmChanged[n]) << n;
    EXPECT_TRUE(config.AnalogModified);
    EXPECT_FALSE(config.DatSaved);
}

TEST_F(AnalogEditorTest, ChangingOnlyAlarmThreesMacroFlagsAlarmThreeAlone) {
    ClearFlags();
    ShowAlarm(3);
    editor.Edit(At("MeterMacroSet", 3), "7");
    // A choice from a list leaves no text to check, so the pending code stays 0.
    EXPECT_EQ(editor.Pending(), 0);
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(config.MeterMacro[3], "07");
    for (std::size_t n = 1; n <= kMeterAlarmCount; ++n) EXPECT_EQ(config.MeterAlarmChanged[n], n == 3) << n;
    for (std::size_t n = 1; n <= kMeterCount + 1; ++n) EXPECT_FALSE(config.MeterChanged[n]) << n;
    EXPECT_TRUE(config.AnalogModified);
    EXPECT_FALSE(config.DatSaved);
}

TEST_F(AnalogEditorTest, SwitchingAlarmsKeepsTheirEditsAndThePendingCode) {
    editor.Edit(At("MeterSetPointSet", 1), "a40");
    ShowAlarm(2);
    EXPECT_EQ(editor.Pending(), kTripValuePendingCode) << "choosing the alarm shown is no edit";
    // This list choice belongs to another alarm than the typed trip value; both must reach config
    // in one Apply, although alarm 5 is the one shown by then.
    editor.Edit(At("MeterNumSet", 2), "6");
    ShowAlarm(5);
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(config.MeterSetPoint[1], "A40");
    EXPECT_EQ(config.MeterNum[2], "6");
    EXPECT_TRUE(config.MeterAlarmChanged[1] && config.MeterAlarmChanged[2]);
    EXPECT_EQ(editor.ShownElement(At("MeterSetPointSet", 1).field), 5u) << "Apply keeps the alarm shown";
}

TEST_F(AnalogEditorTest, AValueWithoutAnEntrySelectsNothingAndStays) {
    // These values go straight into config, so the Load below is needed to bring them into the
    // editor.
    config.MeterNum[4] = "NONE";
    config.MeterMacro[4] = "5";
    config.Meter[2] = "9";
    editor.Load();
    EXPECT_EQ(editor.SelectedRow(At("MeterNumSet", 4)), -1);
    EXPECT_EQ(editor.SelectedRow(At("MeterType", 2)), -1);
    EXPECT_EQ(editor.Working(At("MeterMacroSet", 4)), "05") << "shown through its combo";
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(config.MeterNum[4], "NONE");
    EXPECT_EQ(config.Meter[2], "9");
    EXPECT_EQ(config.MeterMacro[4], "05");
    // Nobody edited alarm 4, but padding its macro turned the stored "5" into "05", and that
    // difference counts as a change.
    EXPECT_TRUE(config.MeterAlarmChanged[4]);
}

TEST_F(AnalogEditorTest, EveryKindOfEditSurvivesASaveAndReload) {
    editor.Edit(At("MeterType", 3), "6");
    editor.Edit(At("RealLowSetting", 3), "");
    editor.Edit(At("MeterHighSetting", 3), "0300");
    editor.Edit(Vref(), "510");
    ShowAlarm(8);
    editor.Edit(At("MeterAlarmTypeSet", 8), "1");
    editor.Edit(At("MeterNumSet", 8), "8");
    editor.Edit(At("MeterSetPointSet", 8), " a0150 ");
    editor.Edit(At("MeterMacroSet", 8), "105");
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(config.RealLow[3], "0");
    // Trimming and upper-casing leave the zero after the A alone, so " a0150 " is stored as
    // "A0150".
    EXPECT_EQ(config.MeterSetPoint[8], "A0150");
    // A fatal assertion inside a helper ends only the helper, so the wrapper is what stops this
    // test as well.
    ASSERT_NO_FATAL_FAILURE(testing::ExpectSameAfterSaveAndReload(config, world));
}

}  // namespace
}  // namespace qm740
