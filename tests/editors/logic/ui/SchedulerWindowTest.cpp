// The scheduler and clock window on the main window, driven through its
// named controls, and Set Clock from the toolbar against the simulated
// controller on a pseudo-terminal.
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include "controller-sim/PtyController.h"
#include "editors/logic/ui/Scheduler.h"
#include "shell/MainWindowFixture.h"
#include "support/SaveReload.h"
#include "support/qt/ShowTiming.h"

#include <cstdio>

namespace qm740::testing {
namespace {

// Checks the scheduler window through its controls, and the setting of the clock through the
// commands a simulated controller receives. The window tests choose a setpoint first, since the
// other combos show and edit the setpoint chosen, and then follow the edits through Apply into the
// model and, in one test, through the file and back. The clock tests run on the main window with
// the scheduler tab unopened, so they also show when the editor gets created. SchedulerPending is
// the shared sign of unapplied work: -1 for none, 1 after the clock correction was edited.
constexpr int kSchedulerTab = 3;

class SchedulerWindowTest : public EditorWindowTest {
protected:
    template <typename T = QWidget>
    T* InScheduler(const char* name) const { return Named<T>("Scheduler", QString::fromLatin1(name)); }

    // A controller without the RTC option, whose clock takes a correction.
    void BringSchedulerForward() {
        // Set before the tab comes forward, because the editor is not created until then and
        // should find the option already off.
        window->Config().HasRTC = false;
        BringForward(kSchedulerTab);
    }

};

TEST_F(SchedulerWindowTest, SetpointEditsApplySaveAndOpenAgain) {
    BringSchedulerForward();
    // The setpoint comes first: choosing it loads its values into the other combos, so the macro
    // and the hour that follow belong to setpoint 7.
    Choose(InScheduler<QComboBox>("SetPointNumSet"), "7");
    Choose(InScheduler<QComboBox>("MacroSet"), "5");
    Choose(InScheduler<QComboBox>("HoursSet"), "Every Hour");
    EXPECT_TRUE(Red(InScheduler("HoursSet")));
    auto* correction = InScheduler<QLineEdit>("ClockCorrectionSet");
    TypeInto(correction, "a05");
    EXPECT_EQ(window->Config().SchedulerPending, 1);
    // The click takes the focus from the correction box, so its check runs before Apply does. That
    // turns "a05" into "A5", with the letter in upper case and the leading zero gone.
    ClickOn(InScheduler("Apply"));
    EXPECT_EQ(window->Config().SchedulerPending, -1);
    EXPECT_FALSE(Red(InScheduler("HoursSet")));
    EXPECT_EQ(correction->text(), "A5");

    const Configuration& applied = window->Config();
    EXPECT_EQ(applied.MacroToRun[7], "05");
    // The model holds codes rather than the words shown: "Every Hour" is kept as "99", and macro 5
    // as the two-digit "05".
    EXPECT_EQ(applied.Hours[7], "99");
    EXPECT_EQ(applied.ClockCorrection, "A5");
    EXPECT_TRUE(applied.SetpointChanged[7]);
    EXPECT_TRUE(applied.ClockCorrectionChanged);

    window->mnuFileSave_Click();
    Open(path);
    EXPECT_EQ(window->Config().Hours[7], "99");
    EXPECT_EQ(window->Config().MacroToRun[7], "05");
    EXPECT_EQ(window->Config().ClockCorrection, "A5");
}

TEST_F(SchedulerWindowTest, ChoosingASetpointShowsItsValuesAndIsNoEdit) {
    Configuration& config = window->Config();
    config.MacroToRun[9] = "17";
    // Setpoints 9 and 1 get opposite Monthly values, so moving from 1 to 9 has to switch the week
    // controls off. The model is filled before the tab opens so that the window starts from these
    // values.
    config.Monthly[9] = "0";
    config.Monthly[1] = "1";
    BringForward(kSchedulerTab);
    auto* week = InScheduler("WeekSet");
    auto* womLabel = InScheduler("WOMLabel");
    EXPECT_TRUE(week->isEnabled());
    Choose(InScheduler<QComboBox>("SetPointNumSet"), "9");
    EXPECT_EQ(InScheduler<QComboBox>("MacroSet")->currentText(), "17");
    EXPECT_FALSE(week->isEnabled());
    EXPECT_FALSE(womLabel->isEnabled());
    // Filling the combos with another setpoint's values must not pass for a user's edit, so the
    // code stays at -1.
    EXPECT_EQ(config.SchedulerPending, -1);
}

TEST_F(SchedulerWindowTest, ADisabledDaylightSavingStartGreysTheRuleButNotTheHours) {
    BringForward(kSchedulerTab);
    Choose(InScheduler<QComboBox>("DSTMonthStartSet"), "Disabled");
    for (const char* name : {"DSTMonthStopSet", "DSTWeekStartSet", "DSTWeekStopSet", "Label16", "Label17", "Label18",
                             "Frame5"})
        EXPECT_FALSE(InScheduler(name)->isEnabled()) << name;
    // The start month has to stay enabled, or there would be no way back from "Disabled".
    for (const char* name : {"DSTMonthStartSet", "DSTStartHourSet", "DSTEndHourSet"})
        EXPECT_TRUE(InScheduler(name)->isEnabled()) << name;
}

TEST_F(SchedulerWindowTest, ABadCorrectionKeepsTheFocusAndTheApplyClickDoesNothing) {
    BringSchedulerForward();
    auto* correction = InScheduler<QLineEdit>("ClockCorrectionSet");
    // 60 is the first value past the limit of 59.
    TypeInto(correction, "60");
    dialogs.ExpectMessage("Clock Corrections", MessageAnswer::Ok, "between 0 and 59");
    // The click moves the focus, the check refuses the value and the focus goes back to the box.
    // One message is queued and the pending code stays at 1, so Apply has not run.
    ClickOn(InScheduler("Apply"));
    EXPECT_TRUE(correction->hasFocus());
    EXPECT_EQ(window->Config().SchedulerPending, 1);
    EXPECT_NE(window->Config().ClockCorrection, "60");
}

TEST_F(SchedulerWindowTest, OpensQuicklyOnAFullConfiguration) {
    QWidget page;
    EditorHost host{window->Config(), dialogs, {}, {}};
    QElapsedTimer timer;
    timer.start();
    auto* fresh = new Scheduler(host, &page);
    // The editor is a child of page, so showing the page shows it as well; processing events then
    // brings the drawing into the measured time.
    page.show();
    QApplication::processEvents();
    const double openMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    std::printf("Scheduler window: first show %.2f ms\n", openMs);
    EXPECT_EQ(fresh->findChild<QComboBox*>(QStringLiteral("SetPointNumSet"))->count(), 40);
    if (kShowTimesBounded) {
        EXPECT_LT(openMs, kFirstShowBoundMs) << "an order of magnitude slower than it should be";
    }
}

class SetClockOnControllerTest : public MainWindowTest {
protected:
    // Leaves out the empty lines of the transcript, so that index 0 is the first real command.
    static std::vector<std::string> CommandLines(const sim::PtyController& controller) {
        std::vector<std::string> lines;
        for (const auto& entry : controller.Transcript())
            if (!entry.line.empty()) lines.push_back(entry.line);
        return lines;
    }
};

TEST_F(SetClockOnControllerTest, TheToolbarSetsTheClockWithTheTabNeverOpened) {
    sim::PtyController controller;
    ASSERT_TRUE(controller.Start()) << controller.LastError();
    StartOnController(controller);
    dialogs.ExpectMessage("Done", MessageAnswer::Ok, "Clock and Calendar have been successfully set");
    auto* button = Action("Toolbar1Button10");
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isEnabled());
    button->trigger();
    const auto lines = CommandLines(controller);
    // The date and time sent depend on the moment of the run, so the test checks the six-character
    // prefix, the order of the two commands and the total length of 12, which leaves six
    // characters for the value.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 6), "1*5101");
    EXPECT_EQ(lines[0].size(), 12u);
    EXPECT_EQ(lines[1].substr(0, 6), "1*5100");
    EXPECT_EQ(lines[1].size(), 12u);
    EXPECT_EQ(Editor("Scheduler"), nullptr) << "the tab was never opened";
}

TEST_F(SetClockOnControllerTest, AControllerWithItsRtcZeroesTheWorkingCorrection) {
    sim::PtyController controller;
    ASSERT_TRUE(controller.Start()) << controller.LastError();
    // Replaces the simulated controller's answer to commands beginning with 1*5101. This changed
    // answer is what makes the program report an RTC, so it has to be in place before the clock is
    // set.
    controller.AddFault({"1*5101", sim::Match::Prefix, sim::FaultKind::Replace, 0, 1, 0, 1, "$\r\n"});
    StartOnController(controller);
    const std::string dat = MakeDat("clock.dat");
    Open(dat);
    // Set after Open, which would otherwise overwrite it with the file's value.
    window->Config().ClockCorrection = "A5";
    dialogs.ExpectMessage("RTC Detected", MessageAnswer::Ok, "The QM740 is reporting that it has an RTC installed.");
    window->mnuSetClock_Click();
    QWidget* scheduler = Editor("Scheduler");
    ASSERT_TRUE(scheduler) << "created to take the zero";
    auto* correction = scheduler->findChild<QLineEdit*>(QStringLiteral("ClockCorrectionSet"));
    ASSERT_TRUE(correction);
    EXPECT_EQ(correction->text(), "0");
    // The zero goes into the box as an ordinary edit and gives the same code as typing a
    // correction. It reaches the model when the user applies it, so "A5" stays there for now.
    EXPECT_EQ(window->Config().SchedulerPending, 1) << "as if typed";
    EXPECT_EQ(window->Config().ClockCorrection, "A5") << "the model is never written behind the user's back";
}

}  // namespace
}  // namespace qm740::testing
