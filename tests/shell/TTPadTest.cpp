// The touch-tone pad window: buttons, keys, Tx, Rx, Clear and Close.
#include <gtest/gtest.h>

#include <algorithm>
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
