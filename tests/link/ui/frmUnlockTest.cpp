// The access-code window offscreen: its controls under their names, typing
// into a code box, the check when the focus moves on, the buttons, and a
// send over the cable into the simulated controller.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "link/ui/frmUnlock.h"
#include "support/AccessCodeSupport.h"

namespace qm740::testing {
namespace {

class frmUnlockTest : public ::testing::Test, protected AccessCodeWorld {
protected:
    frmUnlock window{config, Seams(), settings};

    void SetUp() override {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override { EXPECT_TRUE(dialogs.AllAnswered()) << dialogs.Pending() << " box(es) never shown"; }

    QLineEdit* Box(const QString& name) const {
        auto* box = window.findChild<QLineEdit*>(name);
        EXPECT_TRUE(box) << name.toStdString();
        return box;
    }
    QPushButton* Button(const char* name) const {
        auto* button = window.findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_TRUE(button) << name;
        return button;
    }
    static bool Red(const QLineEdit* box) { return box->palette().color(QPalette::Text) == QColor(255, 0, 0); }
    // Each character as a key press carrying its text (QTest's own key
    // clicks know ASCII only).
    void TypeInto(QLineEdit* box, const QString& text) {
        box->setFocus();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &release);
        }
    }
};

TEST_F(frmUnlockTest, ShowsTheCurrentCodesUnderTheirNames) {
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Unlock, Lock, and Terminator"));
    EXPECT_TRUE(window.isModal());
    EXPECT_EQ(Box(QStringLiteral("CurrentPortUnlock(2)"))->text(), QStringLiteral("22468"));
    EXPECT_TRUE(Box(QStringLiteral("CurrentPortUnlock(2)"))->isReadOnly());
    EXPECT_EQ(Box(QStringLiteral("CurrentLock"))->text(), QStringLiteral("#"));
    EXPECT_EQ(Box(QStringLiteral("CurrentTerminator"))->text(), QStringLiteral("D"));
    for (const char* name : {"NewPortUnlockSet(1)", "NewPortUnlockSet(3)", "NewLockSet", "NewTerminatorSet"})
        EXPECT_EQ(Box(QString::fromLatin1(name))->text(), QString()) << name;
    const std::pair<const char*, const char*> buttons[] = {{"cmdSend", "&Send to the controller NOW"},
                                                           {"cmdSave", "Save to send to the controller &LATER"},
                                                           {"cmdRecord", "&Record changes already made"},
                                                           {"cmdCancel", "Ca&ncel Changes"},
                                                           {"cmdClose", "&Close"}};
    for (const auto& [name, caption] : buttons) EXPECT_EQ(Button(name)->text(), QString::fromLatin1(caption));
    QStringList labels;
    for (const QLabel* label : window.findChildren<QLabel*>()) labels << label->text();
    for (const char* text : {"Port 1 Unlock", "Port 2 Unlock", "Port 3 Unlock", "Global Lock", "Terminator",
                             "Current", "New"})
        EXPECT_TRUE(labels.contains(QString::fromLatin1(text))) << text;
}

TEST_F(frmUnlockTest, ATypedCodeIsRedAndCloseAsksUntilItIsCancelled) {
    QLineEdit* port2 = Box(QStringLiteral("NewPortUnlockSet(2)"));
    TypeInto(port2, QStringLiteral("a1"));
    EXPECT_TRUE(Red(port2));
    EXPECT_FALSE(Red(Box(QStringLiteral("NewPortUnlockSet(1)"))));
    EXPECT_EQ(window.Presenter().WorkNew(kPort2), "A1");

    dialogs.ExpectMessage("Unapplied Changes", MessageAnswer::Ok);
    QTest::mouseClick(Button("cmdClose"), Qt::LeftButton);
    EXPECT_TRUE(window.isVisible());
    // Escape closes as Close does.
    dialogs.ExpectMessage("Unapplied Changes", MessageAnswer::Ok);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());

    dialogs.ExpectMessage("CANCEL UPDATE", MessageAnswer::Yes);
    QTest::mouseClick(Button("cmdCancel"), Qt::LeftButton);
    EXPECT_EQ(port2->text(), QString());
    EXPECT_FALSE(Red(port2));
    QTest::mouseClick(Button("cmdClose"), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(frmUnlockTest, MovingOnFromABoxChecksItAndKeepsTheFocusThere) {
    QLineEdit* lock = Box(QStringLiteral("NewLockSet"));
    TypeInto(lock, QStringLiteral("12345"));
    dialogs.ExpectMessage("Lock Code", MessageAnswer::Ok,
                          "Lock code invalid.  Must be between 1 and 4 DTMF characters");
    QTest::keyClick(lock, Qt::Key_Tab);
    EXPECT_TRUE(dialogs.AllAnswered());
    EXPECT_TRUE(lock->hasFocus());
    // A valid code moves on without a box.
    lock->clear();
    TypeInto(lock, QStringLiteral("*9"));
    QTest::keyClick(lock, Qt::Key_Tab);
    EXPECT_FALSE(lock->hasFocus());
    EXPECT_EQ(window.Presenter().Effective(kLockBox), "*9");
}

// Whatever is typed, a button that finds a code breaking its rule shows the
// rule, puts the focus back and writes nothing.
TEST_F(frmUnlockTest, AnyCharacterTypedIntoACodeBoxMeetsTheRules) {
    const std::string before = ReadFileBytes(config.DatFileName);
    QLineEdit* terminator = Box(QStringLiteral("NewTerminatorSet"));
    for (const QString& typed : {QStringLiteral("x"), QStringLiteral("\u00e9"), QStringLiteral("=;"),
                                 QStringLiteral("[")}) {
        terminator->clear();
        TypeInto(terminator, typed);
        dialogs.ExpectMessage("Terminator Code", MessageAnswer::Ok);
        Button("cmdSave")->click();
        EXPECT_TRUE(dialogs.AllAnswered()) << typed.toStdString();
        EXPECT_TRUE(terminator->hasFocus());
    }
    EXPECT_EQ(ReadFileBytes(config.DatFileName), before);
    EXPECT_EQ(config.NewTerminator, "");
}

TEST_F(frmUnlockTest, SendNowOverTheCableMakesTheCodeCurrent) {
    TypeInto(Box(QStringLiteral("NewPortUnlockSet(2)")), QStringLiteral("9876"));
    dialogs.ExpectMessage("UPDATE CONTROLLER", MessageAnswer::Yes);
    Button("cmdSend")->click();
    EXPECT_EQ(Lines(), std::vector<std::string>{"2*90009876"});
    EXPECT_EQ(Box(QStringLiteral("CurrentPortUnlock(2)"))->text(), QStringLiteral("9876"));
    EXPECT_EQ(Box(QStringLiteral("NewPortUnlockSet(2)"))->text(), QString());
    EXPECT_EQ(UnlockKeys()["currentportunlock(2)"], "9876");
    Button("cmdClose")->click();
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace qm740::testing
