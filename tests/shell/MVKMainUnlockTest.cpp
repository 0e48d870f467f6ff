// A dat file whose lock code equals its terminator: after the load the main
// window shows the access-code window once, modally, and clears the flag.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "shell/MainWindowFixture.h"

namespace qm740::testing {
namespace {

class MVKMainUnlockTest : public MainWindowTest {};

TEST_F(MVKMainUnlockTest, ALockEqualToTheTerminatorOpensTheAccessCodeWindowOnceAfterTheLoad) {
    Start();
    const std::string path = MakeDat("same.dat");
    ASSERT_TRUE(WriteSetting("Unlock", "Lock", "D", path));
    dialogs.ExpectOpenFile(path).ExpectMessage("Error!", MessageAnswer::Ok,
                                               "Your Current Lock Code and Current Terminator Digit");

    // The user sets a new lock code, records it as made and closes.
    int shown = 0;
    QTimer watcher;
    watcher.setInterval(5);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal->objectName() != QStringLiteral("frmUnlock")) return;
        ++shown;
        modal->findChild<QLineEdit*>(QStringLiteral("NewLockSet"))->setText(QStringLiteral("*"));
        modal->findChild<QPushButton*>(QStringLiteral("cmdRecord"))->click();
        modal->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
    });
    watcher.start();
    window->mnuFileOpen_Click();
    QTest::qWait(50);
    watcher.stop();

    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(window->Config().OpenUnlockAfterLoad);
    EXPECT_EQ(window->Config().Lock, "*");
    EXPECT_EQ(ReadSetting("Unlock", "Lock", path), "*");
    EXPECT_EQ(window->FrontTab(), 0);
}

TEST_F(MVKMainUnlockTest, AnOrdinaryFileOpensNoAccessCodeWindow) {
    Start();
    int shown = 0;
    window->showUnlockWindow = [&] { ++shown; };
    Open(MakeDat("site.dat"));
    EXPECT_EQ(shown, 0);
}

}  // namespace
}  // namespace qm740::testing
