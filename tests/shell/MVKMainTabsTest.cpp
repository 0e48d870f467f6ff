// The editor tab strip and the unapplied-edit guard on the main window.
#include <QImage>
#include <QTabBar>

#include "shell/MainWindowFixture.h"

namespace qm740::testing {
namespace {

// Each test starts a main window, loads a dat file in SetUp, and then changes tabs or runs file
// commands on it. Pending edits are simulated by writing the pending fields in Config() directly,
// so no field has to be typed into. Boxes are scripted on dialogs before the action that raises
// them, because they are answered while that action is still running.
class MVKMainTabsTest : public MainWindowTest {
protected:
    void SetUp() override {
        Start();
        Open(MakeDat("site.dat"));
    }
};

TEST_F(MVKMainTabsTest, ChoosingATabBringsItsEditorForward) {
    Tabs()->setCurrentIndex(3);
    EXPECT_EQ(window->FrontTab(), 3);
    // An editor can be found once its tab has been chosen; the refused change in the next test
    // leaves this lookup null.
    QWidget* scheduler = Editor("Scheduler");
    ASSERT_TRUE(scheduler);
    // The tab page is the editor's parent, not the editor itself.
    EXPECT_EQ(Tabs()->currentWidget(), scheduler->parentWidget());
    Tabs()->setCurrentIndex(8);
    EXPECT_TRUE(Editor("Alarms_Remote"));
    EXPECT_EQ(window->FrontTab(), 8);
}

TEST_F(MVKMainTabsTest, PendingEditRefusesTheTabChangeUntilApplied) {
    window->Config().TimersPending = 2;  // the timers editor holds an unvalidated field
    dialogs.ExpectMessage("Unapplied Timer Changes", MessageAnswer::Ok,
                          "You have unapplied Timer changes, you must either apply them or cancel them before you "
                          "can leave the form");
    Tabs()->setCurrentIndex(3);
    // The strip and the window's own record are checked separately, since both have to be back on
    // tab 0 after the refusal.
    EXPECT_EQ(Tabs()->currentIndex(), 0);
    EXPECT_EQ(window->FrontTab(), 0);
    EXPECT_FALSE(Editor("Scheduler"));
    EXPECT_EQ(dialogs.Messages().back().icon, MessageIcon::Exclamation);

    window->Config().TimersPending = ProgramState::kNothingPending;  // applied
    Tabs()->setCurrentIndex(3);
    EXPECT_EQ(Tabs()->currentIndex(), 3);
    EXPECT_TRUE(Editor("Scheduler"));
}

TEST_F(MVKMainTabsTest, GuardStopsFileOperationsForTheFrontEditorOnly) {
    Tabs()->setCurrentIndex(2);  // Macros in front
    // Zero counts as pending too; kNothingPending is the value that clears the guard.
    window->Config().MacrosPending = 0;
    dialogs.ExpectMessage("Unapplied Macro Changes", MessageAnswer::Ok)
        .ExpectMessage("Unapplied Macro Changes", MessageAnswer::Ok)
        .ExpectMessage("Unapplied Macro Changes", MessageAnswer::Ok);
    window->mnuFileOpen_Click();  // no open dialog
    // Marked unsaved so that a save slipping past the guard would show up as DatSaved turning
    // true.
    window->Config().DatSaved = false;
    EXPECT_FALSE(window->mnuFileSave_Click());
    EXPECT_FALSE(window->Config().DatSaved);
    window->mnuFileExit_Click();
    EXPECT_FALSE(window->ProgramEnded());

    // A pending edit in an editor that is not in front does not count.
    window->Config().MacrosPending = ProgramState::kNothingPending;
    // Timers is pending while Macros is in front, so the open dialog must be reached this time.
    window->Config().TimersPending = 0;
    window->Config().DatSaved = true;
    dialogs.ExpectOpenFile(std::nullopt);
    window->mnuFileOpen_Click();
    EXPECT_TRUE(dialogs.AllAnswered());
}

TEST_F(MVKMainTabsTest, ClosingTheWindowIsRefusedWhileAnEditIsPending) {
    window->show();
    window->Config().TimersPending = 0;
    dialogs.ExpectMessage("Unapplied Timer Changes", MessageAnswer::Ok);
    EXPECT_FALSE(window->close());
    EXPECT_FALSE(window->ProgramEnded());
    window->Config().TimersPending = ProgramState::kNothingPending;
    EXPECT_TRUE(window->close());
}

TEST_F(MVKMainTabsTest, ToolbarOpenAndSaveRunTheFileMenu) {
    window->Config().DatSaved = false;
    Action("Toolbar1Button2")->trigger();
    EXPECT_TRUE(window->Config().DatSaved);
    dialogs.ExpectOpenFile(std::nullopt);
    Action("Toolbar1Button1")->trigger();
    EXPECT_TRUE(dialogs.AllAnswered());
}

// The front tab is marked by blue on its normal face: a few blue pixels
// (caption and underline), not a blue fill, and no blue on any other tab,
// from the first load on and after a change of tab.
TEST_F(MVKMainTabsTest, FrontTabIsMarkedInBlueOnItsNormalFace) {
    window->resize(1400, 700);
    window->show();
    QTabBar* bar = Tabs()->tabBar();
    auto blueShare = [bar](int tab) {
        const QImage image = bar->grab(bar->tabRect(tab)).toImage();
        int blue = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Counts strong blue only: (0, 0, 255) passes, while a pale (200, 200, 255) fails
                // on red and green.
                if (c.blue() > 160 && c.red() < 100 && c.green() < 100) ++blue;
            }
        // The cast comes before the division to keep the fraction: 60 blue pixels in a 100 by 30
        // tab give 0.02, inside the limits below.
        return static_cast<double>(blue) / (image.width() * image.height());
    };
    auto face = [bar](int tab) { return bar->grab(bar->tabRect(tab)).toImage().pixelColor(3, 3); };
    // Tab 0 is already in front after the load, so the first pass checks the initial marking and
    // the second the marking after a change.
    for (int front : {0, 5}) {
        Tabs()->setCurrentIndex(front);
        ASSERT_EQ(window->FrontTab(), front);
        const double share = blueShare(front);
        EXPECT_GT(share, 0.01) << "tab " << front << " shows no blue mark";
        EXPECT_LT(share, 0.35) << "tab " << front << " is filled with blue";
        // The comparison needs a tab that is not in front: tab 1 when 0 is in front, otherwise tab
        // 0.
        EXPECT_EQ(face(front), face(front == 0 ? 1 : 0)) << "the front tab keeps the normal face";
        for (int other = 0; other < kEditorTabCount; ++other)
            if (other != front) {
                EXPECT_EQ(blueShare(other), 0.0) << "tab " << other;
            }
    }
}

}  // namespace
}  // namespace qm740::testing
