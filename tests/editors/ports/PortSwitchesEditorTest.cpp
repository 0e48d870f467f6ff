// The port switches editor's presenter: RSSI thresholds, Apply's flags and
// the rule that switch flags still waiting for the upload mark the file
// unsaved.
#include "editors/ports/PortSwitchesEditor.h"

#include <gtest/gtest.h>

#include "support/EditorPresenterFixture.h"
#include "support/SaveReload.h"

namespace qm740 {
namespace {

using testing::DatFileWorld;

// Same fixture as the other editors' tests, but built with the port switches' description.
class PortSwitchesEditorTest : public testing::EditorPresenterTest {
protected:
    PortSwitchesEditorTest() : EditorPresenterTest(PortSwitchesEditor()) {}
};

// Editing trims and raises the letters, and leaving turns the text into the number to be kept: "
// none " becomes "NONE" and then "0", " 042 " ends as "42".
TEST_F(PortSwitchesEditorTest, ThresholdsAreUpperCasedCheckedAndHeldAsTheReaderHoldsThem) {
    const FieldRef low = At("RSSILowSet", 1);
    editor.Edit(low, " none ");
    EXPECT_EQ(editor.Working(low), "NONE");
    // Threshold edits and switch edits both give code 0, so the code does not tell which box was
    // changed.
    EXPECT_EQ(editor.Pending(), 0);
    EXPECT_FALSE(editor.Leave(low));
    EXPECT_EQ(editor.Working(low), "0");

    editor.Edit(low, " 042 ");
    EXPECT_FALSE(editor.Leave(low));
    EXPECT_EQ(editor.Working(low), "42");

    // One past the upper limit of 100. The refused text stays in the box for the user to correct.
    editor.Edit(low, "101");
    auto box = editor.Leave(low);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "RSSI Value invalid, must be between 0 and 100");
    EXPECT_EQ(box->title, "WhichPort 1: RSSILow");
    EXPECT_EQ(box->icon, MessageIcon::Exclamation);
    EXPECT_EQ(editor.Working(low), "101");

    // An empty threshold is refused, not filled in with a default; "none" or "0" is how a zero is
    // entered.
    editor.Edit(At("RSSIHighSet", 2), "");
    box = editor.Leave(At("RSSIHighSet", 2));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, "WhichPort 2: RSSIHigh");
}

// The bad threshold is never left and a valid switch is edited after it, so Apply must run the
// check itself and on more than the last edit.
TEST_F(PortSwitchesEditorTest, ApplyRefusesAnInvalidThresholdOnAnyPort) {
    const Configuration before = config;
    editor.Edit(At("RSSIHighSet", 3), "abc");
    // Picks the opposite of the current value, so that this is a real change whatever the fixture
    // loaded.
    editor.Edit(At("TxEnable", 1), config.TxEnable[1] == "1" ? "0" : "1");  // the last edit
    const auto failure = editor.Apply();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->at, At("RSSIHighSet", 3));
    EXPECT_EQ(failure->box.title, "WhichPort 3: RSSIHigh");
    EXPECT_EQ(editor.Pending(), 0);
    // The edits moved the pending code, so it is put back before comparing. Nothing else may have
    // changed, and the valid switch must not have been copied.
    config.PortSwitchPending = before.PortSwitchPending;
    EXPECT_TRUE(config == before);
}

TEST_F(PortSwitchesEditorTest, OneThresholdSetsThePortsFlagAndMarksTheFileUnsaved) {
    Configuration expected = config;
    editor.Edit(At("RSSIHighSet", 2), "60");
    ASSERT_FALSE(editor.Apply());
    expected.RSSIHigh[2] = "60";
    // The flag belongs to the port and is not named after the high threshold that was edited.
    expected.RSSIChanged[2] = true;
    expected.PortSwitchesModified = true;
    expected.DatSaved = false;
    EXPECT_TRUE(config == expected);
}

struct SwitchCase {
    const char* control;
    std::size_t port;
    // The preferred value only. The test uses the opposite when the configuration already holds
    // this one.
    const char* value;
    std::function<std::string&(Configuration&)> item;
    std::function<bool&(Configuration&)> flag;
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.control; }

class PortSwitchesApplyTest : public PortSwitchesEditorTest, public ::testing::WithParamInterface<SwitchCase> {};

// Compares the whole configuration with a copy taken before the edit, so a second flag raised by
// mistake, or a pending code left behind by Apply, would fail it.
TEST_P(PortSwitchesApplyTest, OneSwitchSetsItsFlagAndMarksTheFileUnsaved) {
    const SwitchCase& c = GetParam();
    Configuration expected = config;
    // Guarantees a change: with "1" in the table, a configuration holding "1" gets "0", and one
    // holding "0" gets "1". An edit to the same value would raise no flag.
    const std::string value = c.item(config) == c.value ? (std::string(c.value) == "1" ? "0" : "1") : c.value;
    c.item(expected) = value;
    c.flag(expected) = true;
    expected.PortSwitchesModified = true;
    expected.DatSaved = false;
    editor.Edit(At(c.control, c.port), value);
    EXPECT_EQ(editor.Pending(), 0);
    ASSERT_FALSE(editor.Apply());
    EXPECT_TRUE(config == expected) << c.control;
}

// The member is passed with its index, if it has one, and the explicit reference type lets the
// test assign through the result.
#define ITEM(member) [](Configuration& c) -> std::string& { return c.member; }
#define FLAG(member) [](Configuration& c) -> bool& { return c.member; }

// Control and member names often differ, as with AccessMode and PLAccess or IDCOSSelect and
// IDStartSelect. The last two rows use port 0 because their members are single values, not one per
// port.
INSTANTIATE_TEST_SUITE_P(
    Switches, PortSwitchesApplyTest,
    ::testing::Values(SwitchCase{"SpeechIDOverride", 2, "0", ITEM(SpeechIDOverride[2]), FLAG(SpeechIDOverrideChanged[2])},
                      SwitchCase{"AccessMode", 3, "1", ITEM(PLAccess[3]), FLAG(PLAccessChanged[3])},
                      SwitchCase{"PLCOS", 1, "1", ITEM(CTCSSCT[1]), FLAG(CTCSSCTChanged[1])},
                      SwitchCase{"PLID", 2, "1", ITEM(CTCSSID[2]), FLAG(CTCSSIDChanged[2])},
                      SwitchCase{"COSCloseSet", 3, "1", ITEM(COSClose[3]), FLAG(COSCloseChanged[3])},
                      SwitchCase{"IDCOSSelect", 1, "1", ITEM(IDStartSelect[1]), FLAG(IDStartSelectChanged[1])},
                      SwitchCase{"AllowTerminatorSpeechSet", 0, "1", ITEM(AllowTerminatorSpeech),
                                 FLAG(AllowTerminatorSpeechChanged)},
                      SwitchCase{"TXKeyMinutesSelect", 0, "1", ITEM(TxKeySelect), FLAG(TxKeySelectChanged)}),
    [](const auto& info) { return std::string(info.param.control); });

// Apply runs without an edit in both halves. A waiting TxEnable flag marks the file unsaved, but
// the three flags in the second half do not, although a fresh change to their items does.
TEST_F(PortSwitchesEditorTest, SwitchFlagsWaitingForTheUploadMarkTheFileUnsavedAgain) {
    config.TxEnableChanged[2] = true;  // left by an earlier Apply, not uploaded yet
    config.DatSaved = true;
    ASSERT_FALSE(editor.Apply());
    EXPECT_TRUE(config.PortSwitchesModified);
    EXPECT_FALSE(config.DatSaved);

    // A waiting threshold or unit flag is no switch flag.
    Configuration other = testing::FullConfiguration(world.Path("other.dat"));
    // A second configuration with its own presenter keeps the flags set in the first half out of
    // this check.
    other.RSSIChanged[1] = other.TxKeySelectChanged = other.IDStartSelectChanged[3] = true;
    other.DatSaved = true;
    EditorPresenter otherEditor(PortSwitchesEditor(), other);
    otherEditor.Load();
    ASSERT_FALSE(otherEditor.Apply());
    EXPECT_TRUE(other.DatSaved);
    EXPECT_FALSE(other.PortSwitchesModified);
}

TEST_F(PortSwitchesEditorTest, CancelQuestion) {
    const MessageBoxRequest box = editor.CancelBox();
    EXPECT_EQ(box.text,
              "This will cancel all Port Switch changes made since your last Port Switch 'Apply' or Port Switch "
              "'Cancel Changes'\r\n\r\nYes to proceed, No to return to editing without cancelling");
    EXPECT_EQ(box.title, "PORT SWITCH CANCEL CHANGES");
}

// Puts each accepted form into both thresholds of every port. "none" and "0" both end as "0", and
// " 007 " loses its blanks and zeros before it is saved.
TEST_F(PortSwitchesEditorTest, AcceptedThresholdsSurviveSaveAndReload) {
    config.DatFileName = world.Path("site.dat");
    const char* forms[] = {"none", " 007 ", "100", "0"};
    for (const char* form : forms) {
        SCOPED_TRACE(form);
        for (const char* name : {"RSSILowSet", "RSSIHighSet"})
            for (std::size_t port = 1; port <= kPortCount; ++port) {
                editor.Edit(At(name, port), form);
                EXPECT_FALSE(editor.Leave(At(name, port)));
            }
        // Has a switch applied and saved along with the thresholds. After the first form it
        // already holds "1", so the later rounds change only thresholds.
        editor.Edit(At("AccessMode", 2), "1");
        ASSERT_FALSE(editor.Apply());
        ASSERT_NO_FATAL_FAILURE(testing::ExpectSameAfterSaveAndReload(config, world));
    }
}

}  // namespace
}  // namespace qm740
