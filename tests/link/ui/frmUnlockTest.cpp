// The access-code window offscreen: its controls under their names, typing
// into a code box, the check when the focus moves on, the buttons, and a
// send over the cable into the simulated controller.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "link/ui/frmUnlock.h"
#include "platform/qt/QtDialogs.h"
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

// The focus moved on from a refused code as a press on Send moves it, but
// that press never reached Send: a later, real click on Send acts.
TEST_F(frmUnlockTest, AClickAfterARefusedPressThatNeverArrivedActs) {
    QLineEdit* lock = Box(QStringLiteral("NewLockSet"));
    TypeInto(lock, QStringLiteral("12345"));
    dialogs.ExpectMessage("Lock Code", MessageAnswer::Ok);
    Button("cmdSend")->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(dialogs.AllAnswered());
    ASSERT_TRUE(lock->hasFocus());
    // Cancel Changes, which checks no box on the way, drops the code.
    dialogs.ExpectMessage("CANCEL UPDATE", MessageAnswer::Yes);
    QTest::mouseClick(Button("cmdCancel"), Qt::LeftButton);
    ASSERT_TRUE(dialogs.AllAnswered());
    ASSERT_EQ(lock->text(), QString());

    dialogs.ExpectMessage("UPDATE CONTROLLER", MessageAnswer::No);
    dialogs.ExpectMessage("CONTROLLER NOT UPDATED", MessageAnswer::Ok);
    QTest::mouseClick(Button("cmdSend"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.AllAnswered()) << "the click on Send did nothing";
    EXPECT_TRUE(Lines().empty());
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

// The window sending a code as tones: whatever the user does in it while a
// tone plays with the transmitter keyed asks nothing: every button, Escape
// and the window's close button are refused with a beep, a refused code
// left with Tab is not checked; the send goes on to its end.
class frmUnlockToneTest : public ::testing::Test, protected AccessCodeWorld {
protected:
    frmUnlockToneTest() : AccessCodeWorld(true) {}
    frmUnlock window{config, Seams(), settings};

    void SetUp() override {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QLineEdit* Box(const char* name) const { return window.findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QPushButton* Button(const char* name) const { return window.findChild<QPushButton*>(QString::fromLatin1(name)); }
    bool Keyed() const { return keying.IsOpen() || keying.Dtr() || keying.Rts(); }
};

TEST_F(frmUnlockToneTest, EveryClickDuringATonesSendIsRefusedWithoutABox) {
    QLineEdit* port2 = Box("NewPortUnlockSet(2)");
    port2->setFocus();
    QTest::keyClicks(port2, QStringLiteral("9876"));
    dialogs.ExpectMessage("UPDATE CONTROLLER", MessageAnswer::Yes);
    std::vector<std::pair<std::string, bool>> boxes;  // title, keyed while shown
    dialogs.whileMessageShown = [&](const ScriptedDialogs::Shown& shown) { boxes.emplace_back(shown.title, Keyed()); };
    struct Click {
        const char* what;
        std::function<void()> give;
        bool beeps = true;  // a typed code and Tab ask for nothing: no check runs until the send ends
    };
    const Click clicks[] = {
        {"a refused code left with Tab",
         [&] {
             QLineEdit* lock = Box("NewLockSet");
             lock->setFocus();
             QTest::keyClicks(lock, QStringLiteral("12345"));
             QTest::keyClick(lock, Qt::Key_Tab);
         },
         false},
        {"Send", [&] { QTest::mouseClick(Button("cmdSend"), Qt::LeftButton); }},
        {"Save", [&] { QTest::mouseClick(Button("cmdSave"), Qt::LeftButton); }},
        {"Record", [&] { QTest::mouseClick(Button("cmdRecord"), Qt::LeftButton); }},
        {"Cancel Changes", [&] { QTest::mouseClick(Button("cmdCancel"), Qt::LeftButton); }},
        {"Close", [&] { QTest::mouseClick(Button("cmdClose"), Qt::LeftButton); }},
        {"Escape", [&] { QTest::keyClick(&window, Qt::Key_Escape); }},
        {"the window's close button", [&] { window.close(); }},
    };
    int plays = 0;
    audio.whilePlaying = [&] {
        if (++plays != 1) return;
        ASSERT_TRUE(Keyed());
        for (const Click& click : clicks) {
            SCOPED_TRACE(click.what);
            const std::size_t before = dialogs.Transcript().size();
            click.give();
            EXPECT_EQ(boxes.size(), 1u) << "a box showed";
            ASSERT_EQ(dialogs.Transcript().size(), before + (click.beeps ? 1 : 0));
            if (click.beeps) {
                EXPECT_EQ(dialogs.Transcript().back().kind, "beep");
            }
            EXPECT_TRUE(window.isVisible());
        }
    };
    Button("cmdSend")->click();
    audio.whilePlaying = nullptr;
    dialogs.whileMessageShown = nullptr;
    EXPECT_EQ(boxes, (std::vector<std::pair<std::string, bool>>{{"UPDATE CONTROLLER", false}}));
    EXPECT_EQ(plays, 4) << "the unlock, the new code, its lock and the closing lock";
    EXPECT_EQ(Box("CurrentPortUnlock(2)")->text(), QStringLiteral("9876"));
    EXPECT_TRUE(keying.EndsWithTheLinesClearedThenClosed());
    EXPECT_TRUE(window.isVisible());
}

// The same window with the real boxes of the Qt adapter, each closed with
// Enter as soon as it is up; the titles of the boxes shown are kept.
class frmUnlockRealBoxTest : public ::testing::Test, protected AccessCodeWorld {
protected:
    QtDialogs realDialogs;
    LinkSeams realSeams{cable, keying, audio, clock, clock, realDialogs};
    frmUnlock window{config, realSeams, settings};
    QTimer closer;
    std::vector<std::string> shown;

    void SetUp() override {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        closer.setInterval(5);
        QObject::connect(&closer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) return;
            shown.push_back(box->windowTitle().toStdString());
            QTest::keyClick(box, Qt::Key_Return);
        });
        closer.start();
    }
    QLineEdit* Box(const char* name) const { return window.findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QPushButton* Button(const char* name) const { return window.findChild<QPushButton*>(QString::fromLatin1(name)); }
};

// A click on a button while the box in focus holds a code its rule refuses:
// the rule is shown once, by the box's own check as the focus leaves it; the
// focus stays in the box and the button does nothing more.
TEST_F(frmUnlockRealBoxTest, AButtonClickedPastARefusedCodeShowsTheRuleOnceAndDoesNothing) {
    const std::string before = ReadFileBytes(config.DatFileName);
    QLineEdit* lock = Box("NewLockSet");
    ASSERT_NE(lock, nullptr);
    for (const char* button : {"cmdSend", "cmdSave", "cmdRecord"}) {
        SCOPED_TRACE(button);
        // Closing a real box hands the activation back to the window.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        lock->setFocus();
        lock->setText(QStringLiteral("12345"));
        ASSERT_TRUE(lock->hasFocus());
        shown.clear();
        QTest::mouseClick(Button(button), Qt::LeftButton);
        QTest::qWait(30);  // a second box would be up by now
        EXPECT_EQ(shown, std::vector<std::string>{"Lock Code"});
        EXPECT_EQ(window.focusWidget(), lock) << "the focus stays in the box";
        EXPECT_FALSE(Button(button)->isDown());
        EXPECT_EQ(lock->text(), QStringLiteral("12345"));
    }
    EXPECT_TRUE(Lines().empty()) << "nothing was sent";
    EXPECT_EQ(ReadFileBytes(config.DatFileName), before);
    EXPECT_EQ(config.NewLock, "");
    EXPECT_EQ(config.Lock, "#");

    // Once the code is valid the same click does its work.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    lock->setFocus();
    lock->setText(QStringLiteral("*9"));
    shown.clear();
    QTest::mouseClick(Button("cmdRecord"), Qt::LeftButton);
    QTest::qWait(30);
    EXPECT_EQ(config.Lock, "*9");
}

}  // namespace
}  // namespace qm740::testing
