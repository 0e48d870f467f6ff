// The timers window's statistics buttons on the main window, against the
// simulated controller on virtual time.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "controller-sim/PtyController.h"
#include "model/DatFile.h"
#include "model/Settings.h"
#include "shell/MVKMain.h"
#include "shell/MainWindowFixture.h"
#include "shell/core/ProgramSettings.h"
#include "support/DatFileSupport.h"
#include "support/LinkTestBench.h"

namespace qm740::testing {
namespace {

// Drives the timers editor by clicking its buttons inside the main window, then checks both the
// lines written to the cable and the figures shown in the fields. SetUp gives the simulated
// controller its figures, saves a data file and opens it through the File Open handler, so each
// test of this fixture starts from a loaded configuration. InTimers finds the editor's controls by
// object name, and TearDown fails a test whose queued boxes were not all shown. The last test
// repeats the reading over a pseudo-terminal with the main window's own fixture.
class TimersStatisticsTest : public ::testing::Test, protected LinkTestBench {
protected:
    TempFolder folder;
    RecordingLauncher launcher;
    std::unique_ptr<MVKMain> window;
    // Built from folder, so it must stay declared below it: members are initialised in the order
    // of their declaration.
    std::string path = folder.File("site.dat");

    void SetUp() override {
        // The first entry belongs to port 1. The tests expect "12.5" to be shown as "12" and "3.0"
        // as "3", without the fraction.
        cable.Controller().Config().txTotalTime = {"12.5", "3.0", "0"};
        cable.Controller().Config().txKeyups = {"40", "7", "0"};
        WriteSetting(kMainSection, kComPortKey, "1", folder.File("mvk.ini"));
        Configuration config = FullConfiguration(path);
        // The save gets dialogs of its own, which leaves the bench's script to the boxes of the
        // window under test.
        ScriptedDialogs quiet;
        ASSERT_TRUE(SaveDatFile(config, quiet));
        window = std::make_unique<MVKMain>(ShellPlatform{dialogs, clock, clock, launcher, folder, cable, audio, keying});
        dialogs.ExpectOpenFile(path);
        window->mnuFileOpen_Click();
        ASSERT_TRUE(window->Config().DatLoaded);
    }
    void TearDown() override { EXPECT_TRUE(dialogs.AllAnswered()) << dialogs.Pending() << " box(es) never shown"; }

    template <typename T = QWidget>
    T* InTimers(const char* name) const {
        // Searching below the Timers editor keeps a control of the same name in another editor
        // from being found.
        QWidget* timers = window->findChild<QWidget*>(QStringLiteral("Timers"));
        T* control = timers ? timers->findChild<T*>(QString::fromLatin1(name)) : nullptr;
        // A function that returns a value cannot use ASSERT, so a missing control is reported by
        // name and null still goes back to the caller.
        EXPECT_TRUE(control) << name;
        return control;
    }
};

TEST_F(TimersStatisticsTest, RefreshShowsTheFiguresAndKeepsUnappliedEdits) {
    auto* hang = InTimers<QLineEdit>("HangTimer1(1)");
    hang->setFocus();
    QTest::keyClick(hang, Qt::Key_End);
    QTest::keyClicks(hang, "9");
    const QString edited = hang->text();
    ASSERT_EQ(window->Config().TimersPending, 100);

    InTimers<QPushButton>("RefreshCommand(2)")->click();
    EXPECT_EQ(InTimers<QLineEdit>("TotalTimeText(1)")->text(), "12");
    EXPECT_EQ(InTimers<QLineEdit>("TotalKeyupText(2)")->text(), "7");
    EXPECT_EQ(InTimers<QLineEdit>("TotalTimeText(3)")->text(), "0");
    EXPECT_EQ(hang->text(), edited);
    EXPECT_TRUE(hang->property("differs").toBool());
    EXPECT_EQ(window->Config().TimersPending, 100);
    // One query went out for the click on port 2's button, yet the fields of ports 1, 2 and 3 were
    // filled from it.
    EXPECT_EQ(Lines(), std::vector<std::string>{"1GetTXStats"});
    EXPECT_FALSE(cable.IsOpen());
}

TEST_F(TimersStatisticsTest, ResetThenReadAgain) {
    dialogs.ExpectMessage("RESET TIMERS AND COUNTERS", MessageAnswer::Yes)
        .ExpectMessage("MVK", MessageAnswer::Ok, "Reset Complete");
    InTimers<QPushButton>("Reset(1)")->click();
    // The query follows the two reset lines, so the zeros are port 1's figures after the reset;
    // port 2 keeps its 7.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"1*212799", "1*212999", "1GetTXStats"}));
    EXPECT_EQ(InTimers<QLineEdit>("TotalTimeText(1)")->text(), "0");
    EXPECT_EQ(InTimers<QLineEdit>("TotalKeyupText(1)")->text(), "0");
    EXPECT_EQ(InTimers<QLineEdit>("TotalKeyupText(2)")->text(), "7");
}

TEST_F(TimersStatisticsTest, ASecondClickOrFileOpenDuringTheWaitIsRefused) {
    cable.Controller().AddFault({"1GetTXStats", sim::Match::Exact, sim::FaultKind::Late, 0, 1, 1000});
    int tries = 0;
    clock.onPump = [&] {
        // Only the eleventh call goes on, as tries is compared before it is raised. It is already
        // 11 when the clicks below run, so a pump inside them returns at once.
        if (tries++ != 10) return;
        EXPECT_TRUE(window->Busy());
        InTimers<QPushButton>("RefreshCommand(1)")->click();  // no second query
        window->mnuFileOpen_Click();                            // no open dialog
    };
    InTimers<QPushButton>("RefreshCommand(3)")->click();
    // The callback holds a reference to the local tries, and the clock outlives this test body.
    clock.onPump = nullptr;
    // Without this, a wait too short to reach the eleventh call would skip the checks in the
    // callback unnoticed.
    EXPECT_GT(tries, 10);
    EXPECT_EQ(Lines(), std::vector<std::string>{"1GetTXStats"});
    EXPECT_EQ(InTimers<QLineEdit>("TotalTimeText(2)")->text(), "3");
    EXPECT_FALSE(window->Busy());
}

// The real serial adapter, the real waits and the simulated controller on a
// pseudo-terminal.
class TimersStatisticsPtyTest : public MainWindowTest {};

TEST_F(TimersStatisticsPtyTest, RefreshOverTheRealPort) {
    sim::ControllerConfig controllerConfig;
    controllerConfig.txTotalTime = {"12.5", "3.0", "0"};
    controllerConfig.txKeyups = {"40", "7", "0"};
    sim::PtyController controller(controllerConfig);
    ASSERT_TRUE(controller.Start()) << controller.LastError();
    StartOnController(controller);
    Open(MakeDat("site.dat"));
    QWidget* timers = Editor("Timers");
    ASSERT_TRUE(timers);
    timers->findChild<QPushButton*>(QStringLiteral("RefreshCommand(1)"))->click();
    EXPECT_EQ(timers->findChild<QLineEdit*>(QStringLiteral("TotalTimeText(1)"))->text(), "12");
    EXPECT_EQ(timers->findChild<QLineEdit*>(QStringLiteral("TotalKeyupText(2)"))->text(), "7");
    EXPECT_FALSE(serial.IsOpen());
    EXPECT_TRUE(dialogs.Messages().empty());
}

}  // namespace
}  // namespace qm740::testing
