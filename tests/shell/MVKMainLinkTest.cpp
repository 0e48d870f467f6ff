// The main window's own link operations: the manual command window and the
// touch-tone pad on the menu bar, Restart 740 and Get Version on the toolbar.
#include <QElapsedTimer>
#include <QMenuBar>
#include <QToolBar>

#include "shell/MainWindowFixture.h"

namespace qm740::testing {
namespace {

class MVKMainLinkTest : public MainWindowTest {
protected:
    // Runs `during` on the next modal window that opens, then closes it; the
    // window's object name, or empty when none opened.
    std::string WhileModal(const std::function<void()>& open, const std::function<void(QWidget&)>& during = {}) {
        std::string seen;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            seen = modal->objectName().toStdString();
            if (during) during(*modal);
            modal->close();
        });
        open();
        QApplication::processEvents();
        return seen;
    }
    QAction* ToolbarButton(int index) const {
        return window->findChild<QAction*>(QStringLiteral("Toolbar1Button%1").arg(index));
    }
    int Beeps() const {
        int beeps = 0;
        for (const auto& shown : dialogs.Transcript()) beeps += shown.kind == "beep";
        return beeps;
    }
};

TEST_F(MVKMainLinkTest, BothWindowsOpenFromTheMenuBar) {
    MVKMain& main = Start();
    const auto bar = main.menuBar()->actions();
    QAction* manual = Action("MnuManualData");
    QAction* pad = Action("MnuTestPad");
    ASSERT_TRUE(manual && pad);
    EXPECT_TRUE(bar.contains(manual) && bar.contains(pad));
    EXPECT_EQ(manual->text(), "&Manual Data Send");
    EXPECT_EQ(pad->text(), "&DTMF Test Pad");
    EXPECT_EQ(WhileModal([&] { manual->trigger(); }), "ManualSendData");
    EXPECT_EQ(WhileModal([&] { pad->trigger(); }), "TTPad");
    EXPECT_FALSE(main.Busy());
}

TEST_F(MVKMainLinkTest, APendingEditRefusesTheManualWindowButNotThePad) {
    MVKMain& main = Start();
    main.Config().TimersPending = 0;
    dialogs.ExpectMessage("Unapplied Timer Changes", MessageAnswer::Ok);
    EXPECT_EQ(WhileModal([&] { main.MnuManualData_Click(); }), "");
    EXPECT_EQ(WhileModal([&] { main.MnuTestPad_Click(); }), "TTPad");
}

TEST_F(MVKMainLinkTest, WhileOneLinkWindowIsOpenNoOtherOperationStarts) {
    MVKMain& main = Start();
    int beeps = -1;
    const std::string seen = WhileModal([&] { main.MnuManualData_Click(); }, [&](QWidget&) {
        EXPECT_TRUE(main.Busy());
        const int before = Beeps();
        main.MnuTestPad_Click();
        main.MnuManualData_Click();
        main.Toolbar1_ButtonClick(9);
        main.Toolbar1_ButtonClick(11);
        beeps = Beeps() - before;
    });
    EXPECT_EQ(seen, "ManualSendData");
    EXPECT_EQ(beeps, 4) << "another operation started while the manual window was open";
    EXPECT_FALSE(main.Busy());
}

TEST_F(MVKMainLinkTest, RestartAndVersionInDtmfModeShowTheSerialOnlyBox) {
    MVKMain& main = Start();
    ASSERT_EQ(main.Link().ComPort, 0);
    ASSERT_TRUE(ToolbarButton(9)->isEnabled());
    ASSERT_TRUE(ToolbarButton(11)->isEnabled());
    dialogs.ExpectMessage("Restart", MessageAnswer::No);
    ToolbarButton(9)->trigger();
    dialogs.ExpectMessage("Restart", MessageAnswer::Yes)
        .ExpectMessage("", MessageAnswer::Ok, "This feature can only be used with a direct serial connection")
        .ExpectMessage("", MessageAnswer::Ok, "This feature can only be used with a direct serial connection");
    ToolbarButton(9)->trigger();
    ToolbarButton(11)->trigger();
    EXPECT_FALSE(serial.IsOpen());
    EXPECT_FALSE(keying.IsOpen());
}

// The real serial adapter, the real waits and the simulated controller on a
// pseudo-terminal.
TEST_F(MVKMainLinkTest, RestartAndVersionOverTheRealPort) {
    sim::PtyController controller;
    ASSERT_TRUE(controller.Start()) << controller.LastError();
    StartOnController(controller);

    dialogs.ExpectMessage("", MessageAnswer::Ok, "The Firmware Version installed in this controller is 7.65");
    ToolbarButton(11)->trigger();
    EXPECT_EQ(dialogs.Messages().back().text, "The Firmware Version installed in this controller is 7.65");
    EXPECT_FALSE(serial.IsOpen());

    const std::size_t before = controller.Transcript().size();
    dialogs.ExpectMessage("Restart", MessageAnswer::Yes);
    QElapsedTimer restarting;
    restarting.start();
    ToolbarButton(9)->trigger();
    // The gap between the two lines, measured here: the controller's thread
    // may read them late on a busy machine, closer together than sent.
    EXPECT_GE(restarting.elapsed(), 100);
    EXPECT_FALSE(serial.IsOpen());
    // The opening CR and the two restart lines.
    ASSERT_TRUE(controller.WaitForLines(before + 3, 2000));
    int restarts = 0;
    for (const auto& entry : controller.Transcript()) restarts += entry.line == "0*137128";
    EXPECT_EQ(restarts, 2);
}

}  // namespace
}  // namespace qm740::testing
