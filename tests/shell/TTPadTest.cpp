// The touch-tone pad window: buttons, keys, Tx, Rx, Clear and Close.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "shell/TTPad.h"
#include "support/LinkTestBench.h"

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

    Button(QStringLiteral("TxSet"))->click();
    ASSERT_TRUE(keying.IsOpen());
    Button(QStringLiteral("Exit"))->click();
    EXPECT_FALSE(pad.isVisible());
    EXPECT_FALSE(keying.IsOpen()) << "the transmitter stayed keyed after the pad closed";
    EXPECT_EQ(keying.Written(), "");
}

}  // namespace
}  // namespace qm740::testing
