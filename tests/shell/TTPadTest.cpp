// The touch-tone pad window: buttons, keys, Tx, Rx, Clear and Close.
#include <gtest/gtest.h>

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
