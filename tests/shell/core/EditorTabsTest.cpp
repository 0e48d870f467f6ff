/*
 * Checks the table of editor tabs and the box that holds the user in an editor with unapplied
 * changes. A tab's entry points at the pending code of its editor within the configuration, and
 * the box is built from the code of the tab in front. The tests set such codes, ask for the box by
 * tab number, and compare its wording or its absence.
 */
#include "shell/core/EditorTabs.h"

#include <gtest/gtest.h>

namespace qm740 {
namespace {

struct GuardCase {
    int tab;
    const char* word;
};
void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.word; }

class UnappliedChangesBoxTest : public ::testing::TestWithParam<GuardCase> {};

TEST_P(UnappliedChangesBoxTest, PendingEditInFrontEditorGivesItsBox) {
    const GuardCase c = GetParam();
    Configuration config;
    // The table entry is a pointer to member, applied here to this configuration. The code is set
    // to 0 on purpose: 0 counts as a pending edit, so a guard that took zero for "nothing pending"
    // would fail here.
    config.*EditorTabs()[static_cast<std::size_t>(c.tab)].pendingCode = 0;
    const auto box = UnappliedChangesBox(config, c.tab);
    // Stops the test when no box comes back, because the lines below dereference it.
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, std::string("You have unapplied ") + c.word +
                             " changes, you must either apply them or cancel them before you can leave the form");
    EXPECT_EQ(box->title, std::string("Unapplied ") + c.word + " Changes");
    EXPECT_EQ(box->icon, MessageIcon::Exclamation);
    EXPECT_EQ(box->buttons, MessageButtons::Ok);
}

INSTANTIATE_TEST_SUITE_P(EveryTab, UnappliedChangesBoxTest,
                         ::testing::Values(GuardCase{0, "Timer"}, GuardCase{1, "Courtesy Tone"},
                                           GuardCase{2, "Macro"}, GuardCase{3, "Scheduler"},
                                           GuardCase{4, "Analog"}, GuardCase{5, "ID"}, GuardCase{6, "Messages"},
                                           GuardCase{7, "DTMF"}, GuardCase{8, "Alarm/Remote Base"},
                                           GuardCase{9, "Special Codes/Autopatch"}, GuardCase{10, "Port Switch"}));

// The test above writes through the table's own pointer, so two swapped entries would still pass
// there. This one names the members independently, in tab order. The list needs at least
// kEditorTabCount entries, as the loop indexes it unchecked.
TEST(UnappliedChangesGuardTest, EachTabReadsItsOwnEditorsCode) {
    const std::vector<int ProgramState::*> codes{
        &ProgramState::TimersPending,   &ProgramState::CourtesyPending,      &ProgramState::MacrosPending,
        &ProgramState::SchedulerPending, &ProgramState::AnalogPending,       &ProgramState::IDPending,
        &ProgramState::MessageMacrosPending, &ProgramState::DTMFPending,     &ProgramState::AlarmsRemotePending,
        &ProgramState::SpecialCodesPending, &ProgramState::PortSwitchPending};
    for (int tab = 0; tab < kEditorTabCount; ++tab) {
        EXPECT_EQ(EditorTabs()[static_cast<std::size_t>(tab)].pendingCode, codes[static_cast<std::size_t>(tab)])
            << "tab " << tab;
    }
}

TEST(UnappliedChangesGuardTest, OnlyTheFrontEditorCounts) {
    Configuration config;
    config.MacrosPending = 3;  // tab 2
    EXPECT_FALSE(UnappliedChangesBox(config, 0));
    EXPECT_FALSE(UnappliedChangesBox(config, 10));
    EXPECT_TRUE(UnappliedChangesBox(config, 2));
}

TEST(UnappliedChangesGuardTest, NothingPendingOrNoSuchTabLetsGoOn) {
    Configuration config;
    EXPECT_FALSE(UnappliedChangesBox(config, 0));
    // The first and last tabs get pending edits so that a number clamped into range, -1 to 0 or 11
    // to 10, would wrongly give a box.
    config.TimersPending = 0;
    config.PortSwitchPending = 0;
    EXPECT_FALSE(UnappliedChangesBox(config, -1));
    EXPECT_FALSE(UnappliedChangesBox(config, 11));
}

TEST(EditorTabsTest, CaptionsAndToolTips) {
    const auto& tabs = EditorTabs();
    EXPECT_EQ(tabs[0].caption, "Timers ");  // ends in a blank
    EXPECT_EQ(tabs[0].toolTip, "Set Timer Values");
    EXPECT_EQ(tabs[3].caption, "Scheduler/Clock");
    EXPECT_EQ(tabs[7].toolTip, "Program DTMF (TouchTone) Memories");
    EXPECT_EQ(tabs[8].editorName, "Alarms_Remote");
    EXPECT_EQ(tabs[10].caption, "Port Switches");
    EXPECT_EQ(tabs[10].toolTip, "Program Various Port Specific Parameters");
}

}  // namespace
}  // namespace qm740
