// The editor tab strip and the unapplied-edit guard on the main window.
#include "shell/MainWindowFixture.h"

namespace qm740::testing {
namespace {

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
    QWidget* scheduler = Editor("Scheduler");
    ASSERT_TRUE(scheduler);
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
    window->Config().MacrosPending = 0;
    dialogs.ExpectMessage("Unapplied Macro Changes", MessageAnswer::Ok)
        .ExpectMessage("Unapplied Macro Changes", MessageAnswer::Ok)
        .ExpectMessage("Unapplied Macro Changes", MessageAnswer::Ok);
    window->mnuFileOpen_Click();  // no open dialog
    window->Config().DatSaved = false;
    EXPECT_FALSE(window->mnuFileSave_Click());
    EXPECT_FALSE(window->Config().DatSaved);
    window->mnuFileExit_Click();
    EXPECT_FALSE(window->ProgramEnded());

    // A pending edit in an editor that is not in front does not count.
    window->Config().MacrosPending = ProgramState::kNothingPending;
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

}  // namespace
}  // namespace qm740::testing
