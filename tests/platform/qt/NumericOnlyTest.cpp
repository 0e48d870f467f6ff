/*
 * Checks that SetNumericOnly() makes a line edit drop typed non-digits while text set by the
 * program and Backspace still work, with an untouched box for comparison.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "platform/qt/NumericOnly.h"

namespace qm740 {
namespace {

TEST(NumericOnly, TypedNonDigitsAreRefused) {
    QLineEdit box;
    SetNumericOnly(&box);
    SetNumericOnly(&box);  // the editors call it at every change
    QTest::keyClicks(&box, "12a-3 .4");
    EXPECT_EQ(box.text().toStdString(), "1234");
}

TEST(NumericOnly, OnlyTypingIsFilteredSoAShownWordCanBeErased) {
    QLineEdit box;
    SetNumericOnly(&box);
    box.setText("NONE");
    box.setFocus();
    box.end(false);
    // One Backspace for each letter of NONE; the x typed afterwards is dropped, leaving 15.
    for (int i = 0; i < 4; ++i) QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClicks(&box, "1x5");
    EXPECT_EQ(box.text().toStdString(), "15");
}

TEST(NumericOnly, WithoutItEverythingIsTaken) {
    QLineEdit box;
    QTest::keyClicks(&box, "1a");
    EXPECT_EQ(box.text().toStdString(), "1a");
}

}  // namespace
}  // namespace qm740
