/*
 * Shows the splash window, checks its label texts and its running timer, then fires the timer
 * handler by hand and expects one callback and the window's deletion.
 */
#include "shell/Splash.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace qm740 {
namespace {

// An absent label yields "(missing)", so the comparison fails with readable text instead of
// dereferencing null.
QString LabelText(QWidget* w, const char* name) {
    auto* label = w->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("(missing)");
}

TEST(SplashTest, ShowsTheVersionAndProductAndHandsOverToTheMainWindow) {
    int shown = 0;
    QPointer<Splash> splash = new Splash([&] { ++shown; });
    splash->show();
    EXPECT_EQ(LabelText(splash, "lblVersion"), "Version 7.6.52");
    EXPECT_EQ(LabelText(splash, "lblProductName"), "MVK");
    EXPECT_EQ(LabelText(splash, "lblCompanyProduct"), "QM740 Programmer");
    EXPECT_EQ(LabelText(splash, "lblPlatform"), "XP/Vista/Win7/8/8.1/10");
    auto* timer = splash->findChild<QTimer*>(QStringLiteral("Timer1"));
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->interval(), 2000);
    EXPECT_TRUE(timer->isActive());

    // Called directly, so the test needn't wait out the 2000 ms interval.
    splash->Timer1_Timer();
    EXPECT_EQ(shown, 1);
    // No event loop runs here, so a deferred delete takes effect only when sent explicitly; the
    // QPointer then reads null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(splash);  // unloaded once the main window is up
}

}  // namespace
}  // namespace qm740
