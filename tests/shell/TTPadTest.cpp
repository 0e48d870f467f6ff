// The touch-tone pad window: buttons, keys, Tx, Rx, Clear and Close.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/qt/QtAudioOut.h"
#include "platform/qt/QtWaiter.h"
#include "shell/TTPad.h"
#include "support/LinkTestBench.h"
#include "support/PadCloseMoments.h"
#include "support/qt/FramedWindows.h"
#include "support/qt/OtherXClient.h"
#include "support/qt/SoundServer.h"

namespace qm740::testing {
namespace {

class TTPadTest : public ::testing::Test, protected LinkTestBench {
protected:
    LinkSettings settings{0, 150, 1, 0, 4, 0};  // COM4 keys by DTR
    Configuration codes;
    TTPad pad{Seams(), settings, codes};

    void SetUp() override { pad.show(); }
    void TearDown() override {
        EXPECT_TRUE(dialogs.AllAnswered());
        EXPECT_TRUE(cable.Events().empty()) << "the pad touched the cable port";
    }
    QPushButton* Button(const QString& name) const { return pad.findChild<QPushButton*>(name); }
    std::string Display() const {
        return pad.findChild<QLineEdit*>(QStringLiteral("txtNum"))->text().toStdString();
    }
};

TEST_F(TTPadTest, ButtonsShowTheirCaptionsInOrderAndClearEmptiesTheDisplay) {
    for (int index : {1, 10, 12}) Button(QStringLiteral("cmdNum(%1)").arg(index))->click();
    EXPECT_EQ(Display(), "10#");
    EXPECT_EQ(pad.Pad().Link().TokenLog(), (std::vector<std::string>{"1", "0", "#"}));
    QTest::keyClick(&pad, Qt::Key_5);
    EXPECT_EQ(Display(), "10#5");
    EXPECT_EQ(audio.played.size(), 4u);
    Button(QStringLiteral("Clear"))->click();
    EXPECT_EQ(Display(), "");
}

// Presses made while a tone plays (the sound card lets window events run)
// show at once and wait their turn: the display reads in the order pressed,
// each character is there before its tone starts, and no play begins inside
// another.
TEST_F(TTPadTest, PressesDuringAPlayShowAtOnceAndPlayInTurn) {
    std::vector<std::string> shownAtPlay;
    int depth = 0;
    int deepest = 0;
    int plays = 0;
    audio.whilePlaying = [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        shownAtPlay.push_back(Display());
        // Quick clicks and a key land during the first two plays.
        if (++plays == 1) {
            QTest::mouseClick(Button(QStringLiteral("cmdNum(2)")), Qt::LeftButton);
            QTest::mouseClick(Button(QStringLiteral("cmdNum(3)")), Qt::LeftButton);
            EXPECT_EQ(Display(), "123") << "a press waited for the tone before it to be shown";
        } else if (plays == 2) {
            QTest::mouseClick(Button(QStringLiteral("cmdNum(13)")), Qt::LeftButton);
            QTest::keyClick(&pad, Qt::Key_5);
        }
        --depth;
    };
    QTest::mouseClick(Button(QStringLiteral("cmdNum(1)")), Qt::LeftButton);

    EXPECT_EQ(Display(), "123A5");
    EXPECT_EQ(deepest, 1) << "a tone started inside another's play";
    EXPECT_EQ(pad.Pad().Link().TokenLog(), (std::vector<std::string>{"1", "2", "3", "A", "5"}));
    EXPECT_EQ(shownAtPlay, (std::vector<std::string>{"1", "123", "123A5", "123A5", "123A5"}));
}

// The texts the display was painted with, in order.
class PaintedTexts : public QObject {
public:
    explicit PaintedTexts(QLineEdit* display) : display_(display) { display->installEventFilter(this); }
    std::vector<std::string> texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == display_ && event->type() == QEvent::Paint) texts.push_back(display_->text().toStdString());
        return false;
    }

private:
    QLineEdit* display_;
};

// A sound device slow to open holds each play without letting window events
// run. The display must be painted with every press before its play returns,
// keys typed during the first play included.
TEST_F(TTPadTest, EveryPressIsPaintedBeforeItsTonePlays) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pad));
    auto* display = pad.findChild<QLineEdit*>(QStringLiteral("txtNum"));
    PaintedTexts painted(display);
    std::vector<std::string> paintedAtPlay;
    audio.whilePlaying = [&] {
        paintedAtPlay.push_back(painted.texts.empty() ? "(not painted)" : painted.texts.back());
        if (paintedAtPlay.size() > 1) return;
        for (const char* key : {"2", "3", "4", "5", "6", "7", "8"}) {
            QTest::keyClicks(&pad, QString::fromLatin1(key));
            EXPECT_EQ(painted.texts.empty() ? "" : painted.texts.back(), Display()) << "typed " << key;
        }
    };
    QTest::mouseClick(Button(QStringLiteral("cmdNum(1)")), Qt::LeftButton);

    EXPECT_EQ(paintedAtPlay, (std::vector<std::string>{"1", "12345678", "12345678", "12345678", "12345678",
                                                       "12345678", "12345678", "12345678"}));
}

TEST_F(TTPadTest, KeysTypedOnAFocusedButtonPlayInsteadOfPressingIt) {
    QPushButton* seven = Button(QStringLiteral("cmdNum(7)"));
    seven->setFocus();
    QTest::keyClicks(seven, QStringLiteral("A b"));
    EXPECT_EQ(Display(), "A b") << "every character is shown, only A plays";
    EXPECT_EQ(audio.played.size(), 1u);
}

TEST_F(TTPadTest, TxKeysRxReleasesAndCloseAfterTxReleasesToo) {
    Button(QStringLiteral("TxSet"))->click();
    ASSERT_TRUE(keying.IsOpen());
    EXPECT_EQ(keying.ComNumber(), 4);
    EXPECT_TRUE(keying.Dtr());
    Button(QStringLiteral("RxSet"))->click();
    EXPECT_FALSE(keying.IsOpen());
    EXPECT_FALSE(keying.Dtr()) << "Rx left the keying line set";

    Button(QStringLiteral("TxSet"))->click();
    ASSERT_TRUE(keying.IsOpen());
    Button(QStringLiteral("Exit"))->click();
    EXPECT_FALSE(pad.isVisible());
    EXPECT_FALSE(keying.IsOpen()) << "the transmitter stayed keyed after the pad closed";
    EXPECT_FALSE(keying.Dtr()) << "the keying line stayed set after the pad closed";
    EXPECT_EQ(keying.Written(), "");
}

// The keying port opened, the chosen line high with it: when, each time.
std::vector<std::int64_t> KeyedAtMs(const SimSerialPort& keying) {
    std::vector<std::int64_t> at;
    for (const auto& event : keying.Events())
        if (event.kind == SimSerialPort::EventKind::Open) at.push_back(event.atMs);
    return at;
}

// Tx keys, then waits the key-up delay: keys typed or clicked right after it
// (during its wait, which runs window events) or queued behind a tone with
// it start no sooner than the delay after the keying line rose.
TEST_F(TTPadTest, TonesAfterTxStartNoSoonerThanTheKeyUpDelayAfterTheKeying) {
    struct Case {
        const char* what;
        bool txDuringATone;
    };
    for (const Case& c : {Case{"Tx then keys typed at once", false}, Case{"Tx clicked during a tone then keys", true}}) {
        SCOPED_TRACE(c.what);
        LinkTestBench bench;
        bench.audio.timedBy = &bench.clock;
        TTPad window(bench.Seams(), settings, codes);
        window.show();
        auto button = [&window](const QString& name) { return window.findChild<QPushButton*>(name); };
        auto* display = window.findChild<QLineEdit*>(QStringLiteral("txtNum"));
        bool typed = false;
        bench.clock.whileSleeping = [&] {
            if (typed || !bench.keying.IsOpen()) return;
            typed = true;
            QTest::keyClicks(display, QStringLiteral("12"));
        };
        std::vector<bool> keyedAtPlay;
        bench.audio.whilePlaying = [&] {
            keyedAtPlay.push_back(bench.keying.IsOpen() && bench.keying.Dtr());
            if (keyedAtPlay.size() == 1 && c.txDuringATone) {
                QTest::mouseClick(button(QStringLiteral("TxSet")), Qt::LeftButton);
                QTest::mouseClick(button(QStringLiteral("cmdNum(3)")), Qt::LeftButton);
            }
        };
        QTest::mouseClick(button(c.txDuringATone ? QStringLiteral("cmdNum(9)") : QStringLiteral("TxSet")),
                          Qt::LeftButton);

        const std::vector<bool> expectedKeyed = c.txDuringATone ? std::vector<bool>{false, true, true, true}
                                                                : std::vector<bool>{true, true};
        EXPECT_EQ(keyedAtPlay, expectedKeyed);
        const std::vector<std::int64_t> keyedAt = KeyedAtMs(bench.keying);
        ASSERT_EQ(keyedAt.size(), 1u);
        ASSERT_EQ(bench.audio.startsMs.size(), keyedAtPlay.size());
        for (std::size_t i = 0; i < keyedAtPlay.size(); ++i) {
            if (!keyedAtPlay[i]) continue;
            EXPECT_GE(bench.audio.startsMs[i] - keyedAt.front(), settings.TxTemp)
                << "tone " << i + 1 << " started before the key-up delay had passed";
        }
        EXPECT_EQ(display->text().toStdString(), c.txDuringATone ? "9312" : "12");
        window.Exit_Click();
        EXPECT_TRUE(bench.dialogs.AllAnswered());
    }
}

// Whether the transmitter was keyed each time the window hid.
class HideWatch : public QObject {
public:
    HideWatch(QWidget& window, const SimSerialPort& keying) : keying_(keying) { window.installEventFilter(this); }
    std::vector<bool> keyedAtHide;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) keyedAtHide.push_back(keying_.IsOpen() || keying_.Dtr());
        return false;
    }

private:
    const SimSerialPort& keying_;
};

// Whether the window system asked the window to close.
class WindowSystemClose : public QObject {
public:
    explicit WindowSystemClose(QWidget& window) { window.installEventFilter(this); }
    bool asked = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close && event->spontaneous()) asked = true;
        return false;
    }
};

// As a click on the title bar's close button: the window manager is asked
// to close the window and asks the window in turn; returns once it has.
void CloseThroughTheWindowManager(TTPad& window) {
    WindowSystemClose close(window);
    ASSERT_TRUE(AskWindowManagerToClose(window));
    EXPECT_TRUE(QTest::qWaitFor([&close] { return close.asked; }, kWindowManagerMs))
        << "the window manager did not pass the close on to the pad";
}

// A close asked for while a tone plays or Tx's key-up delay runs, by any of
// the window's ways, the window manager's too, waits with the window up: the
// tone ends whole on the air (the controller would take a cut one for a
// digit), the keys still waiting are dropped, the transmitter is released,
// and only then does the window go, with the result the close asked for. A
// second close meanwhile is that one. Nothing plays or keys after.
TEST_F(TTPadTest, ACloseWhileBusyIsTakenOnceTheToneOrTheDelayHasEndedAndTheTransmitterIsReleased) {
    struct Way {
        const char* name;
        void (*close)(TTPad&);
        int result;
    };
    const Way escape{"Escape",
                     [](TTPad& w) { QTest::keyClick(w.findChild<QLineEdit*>(QStringLiteral("txtNum")), Qt::Key_Escape); },
                     QDialog::Rejected};
    const Way closeButton{
        "the Close button",
        [](TTPad& w) { QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Exit")), Qt::LeftButton); },
        QDialog::Accepted};
    const Way closeCall{"close()", [](TTPad& w) { w.close(); }, QDialog::Rejected};
    const Way titleBar{"the title bar's close, through the window manager", CloseThroughTheWindowManager,
                       QDialog::Rejected};
    std::vector<Way> ways{escape, closeButton, closeCall};
    if (WindowsGetFrames()) ways.push_back(titleBar);
    using At = PadCloseAt;
    for (const Way& way : ways) {
        // The second close asks for the other result: the first one's stands.
        const Way& second = way.result == QDialog::Rejected ? closeButton : escape;
        for (const PadCloseMoment& moment : PadCloseMoments()) {
            SCOPED_TRACE(std::string(way.name) + ", " + moment.name);
            LinkTestBench bench;
            TTPad window(bench.Seams(), settings, codes);
            window.show();
            // The window manager takes requests only for a window it manages.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            HideWatch hides(window, bench.keying);
            int finished = 0;
            QObject::connect(&window, &QDialog::finished, [&finished] { ++finished; });
            auto button = [&window](const QString& name) { return window.findChild<QPushButton*>(name); };

            bool asked = false;
            bool upAfterTheRequest = false;
            std::size_t playsAtRequest = 0;
            std::size_t keyingEventsAtRequest = 0;
            auto askToClose = [&] {
                if (asked) return;
                asked = true;
                playsAtRequest = bench.audio.played.size();
                keyingEventsAtRequest = bench.keying.Events().size();
                way.close(window);
                upAfterTheRequest = window.isVisible();
                second.close(window);
            };
            std::optional<bool> keyedAtToneEnd;
            StagePadClose(bench, moment.at,
                          {[&] { QTest::mouseClick(button(QStringLiteral("cmdNum(2)")), Qt::LeftButton); },
                           [&] { QTest::mouseClick(button(QStringLiteral("cmdNum(3)")), Qt::LeftButton); }, askToClose,
                           [&] { return bench.keying.IsOpen() && bench.keying.Dtr(); }},
                          keyedAtToneEnd);
            QTest::mouseClick(button(QStringLiteral("TxSet")), Qt::LeftButton);
            if (moment.at != At::KeyUpDelay) QTest::mouseClick(button(QStringLiteral("cmdNum(1)")), Qt::LeftButton);
            QCoreApplication::processEvents();

            ASSERT_TRUE(asked) << "the close was never asked for";
            EXPECT_TRUE(upAfterTheRequest) << "the window went in the middle of the pad's work";
            if (moment.at == At::KeyedTone) {
                EXPECT_EQ(keyedAtToneEnd, true) << "the tone was cut by the release";
            }
            EXPECT_FALSE(window.isVisible()) << "the close was lost";
            EXPECT_EQ(hides.keyedAtHide, std::vector<bool>{false}) << "the window went before the release";
            EXPECT_EQ(finished, 1);
            EXPECT_EQ(window.result(), way.result);
            EXPECT_EQ(window.Pad().Link().TokenLog(), moment.heard);
            EXPECT_EQ(bench.audio.played.size(), playsAtRequest) << "a tone played after the close was asked for";
            EXPECT_EQ(bench.keying.Events().size() - keyingEventsAtRequest, 3u)
                << "the keying port was touched after the close was asked for, not only released";
            EXPECT_TRUE(bench.keying.EndsWithTheLinesClearedThenClosed());
            EXPECT_TRUE(bench.dialogs.AllAnswered());
        }
    }
}

// The program's sound card, watched: `beforeTone` runs as each tone is about
// to sound.
class WatchedAudio : public AudioOut {
public:
    explicit WatchedAudio(AudioOut& real) : real_(real) {}
    std::function<void()> beforeTone;
    int deepest = 0;

    bool PlayWav(const std::vector<std::uint8_t>& wavImage) override {
        deepest = std::max(deepest, ++depth_);
        if (beforeTone) beforeTone();
        const bool played = real_.PlayWav(wavImage);
        --depth_;
        return played;
    }
    void Stop() override { real_.Stop(); }
    bool PlayWavFile(const std::string& path) override { return real_.PlayWavFile(path); }

private:
    AudioOut& real_;
    int depth_ = 0;
};

// The pad as a user meets it: on an X server with a window manager, keys
// pressed on the keyboard (through the server), tones played by the sound
// server, the screen seen by another client.
class TTPadOnScreenTest : public ::testing::Test {
protected:
    VirtualClock portClock;
    SimSerialPort cable{portClock};
    SimSerialPort keying{portClock};
    ScriptedDialogs dialogs;
    QtWaiter waiter;
    QtClock clock;
    QtAudioOut sound;
    WatchedAudio audio{sound};
    LinkSettings settings{0, 150, 1, 0, 4, 0};
    Configuration codes;
    // Tones long enough to tell a key shown while one sounds from a key
    // shown once it has ended, on a loaded machine too.
    LinkTiming timing = [] {
        LinkTiming longTones;
        longTones.toneMs = 2000;
        return longTones;
    }();

    void SetUp() override {
        if (const std::string why = OtherXClientUnavailable(); !why.empty()) GTEST_SKIP() << why;
        if (const std::string why = NoNullSinkOutput(); !why.empty()) GTEST_SKIP() << why;
    }
    LinkSeams Seams() { return {cable, keying, audio, waiter, clock, dialogs}; }
};

// The screen shows the display as the pad now paints it: the pad's own
// rendering of the display's place, its frame and the dialog around it.
bool ScreenShows(const QLineEdit& display) {
    const auto screen = GrabScreenThroughServer(QRect(display.mapToGlobal(QPoint(0, 0)), display.size()));
    if (!screen) return false;
    QWidget* window = display.window();
    const QImage painted = window->grab(QRect(display.mapTo(window, QPoint(0, 0)), display.size())).toImage();
    // Pixel by pixel: the grab comes as a PNG with a palette, and images
    // with different palettes never compare equal as images.
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            if (qRgb(qRed(screen->pixel(x, y)), qGreen(screen->pixel(x, y)), qBlue(screen->pixel(x, y))) !=
                qRgb(qRed(painted.pixel(x, y)), qGreen(painted.pixel(x, y)), qBlue(painted.pixel(x, y))))
                return false;
    return true;
}

// Each key is on the screen before its tone sounds, and a key pressed while
// a tone sounds is on the screen while it sounds: not only once the tone has
// ended, nor only when some later input wakes the program (this is the last
// key, none comes after it).
TEST_F(TTPadOnScreenTest, EachKeyIsOnTheScreenBeforeItsToneAndAKeyPressedDuringAToneWhileItSounds) {
    SoundServerLock alone;
    TTPad pad(Seams(), settings, codes, nullptr, timing);
    pad.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pad));
    auto* display = pad.findChild<QLineEdit*>(QStringLiteral("txtNum"));
    auto shown = [display] { return display->text().toStdString(); };

    std::vector<std::string> onScreenAtTone;
    QElapsedTimer sinceToneStart;
    std::optional<qint64> starOnScreenAtMs;
    // Looks for the "*" while the first tone sounds (timers run then).
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        const qint64 at = sinceToneStart.elapsed();
        if (shown() != "1*" || !ScreenShows(*display)) return;
        starOnScreenAtMs = at;
        look.stop();
    });
    audio.beforeTone = [&] {
        // Nothing here runs the program's event loop: the grab sees what
        // the program sent to the server before the tone, and no more.
        onScreenAtTone.push_back(ScreenShows(*display) ? shown() : "(not on the screen) " + shown());
        if (onScreenAtTone.size() > 1) return;
        EXPECT_TRUE(PressKeyThroughServer("asterisk"));
        sinceToneStart.start();
        look.start();
    };

    ASSERT_TRUE(PressKeyThroughServer("1"));
    const bool bothPlayed = QTest::qWaitFor([&] { return pad.Pad().Link().TokenLog().size() == 2; },
                                            2 * (timing.toneMs + QtAudioOut::kStallMs));
    look.stop();

    EXPECT_EQ(onScreenAtTone, (std::vector<std::string>{"1", "1*"})) << "each key is on the screen as its tone starts";
    if (starOnScreenAtMs)
        EXPECT_LT(*starOnScreenAtMs, timing.toneMs) << "the key pressed during the tone showed only once it had ended";
    else
        ADD_FAILURE() << "the key pressed during the tone never showed; the display reads \"" << shown() << "\"";
    EXPECT_EQ(audio.deepest, 1) << "a tone started inside another's play";
    EXPECT_TRUE(bothPlayed) << "the key pressed during the last tone never played";
    EXPECT_EQ(pad.Pad().Link().TokenLog(), (std::vector<std::string>{"1", "*"}));
    EXPECT_TRUE(dialogs.AllAnswered());
}

}  // namespace
}  // namespace qm740::testing
