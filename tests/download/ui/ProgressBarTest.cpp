// The progress window of the captures and decoders, offscreen.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "download/ui/ProgressBar.h"

namespace qm740 {
namespace {

// One flag for each of the four labels. The brace lists below depend on this order: {false, true,
// false, false} means the controller label alone.
struct Shown {
    bool downloading, controller, ap, rtc;
};

// Asks isVisibleTo(&window), which tells whether a label would show with the window, so the answer
// does not depend on the window being on screen. The labels are found by object name, and the
// result must list them in the order of Shown.
Shown Labels(const ProgressBar& window) {
    auto visible = [&](const char* name) {
        return window.findChild<QLabel*>(QString::fromLatin1(name))->isVisibleTo(&window);
    };
    return {visible("lblDownloading"), visible("lblDecodeController"), visible("lblDecodeAP"),
            visible("lblDecodingRTC")};
}

TEST(ProgressBarWindow, ACaptureShowsItsCaptionBarAndEscape) {
    QWidget parent;
    ProgressBar window(&parent);
    EXPECT_EQ(window.windowTitle(), "Download From QM-740");
    EXPECT_EQ(window.windowModality(), Qt::WindowModal);
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Label1"))->text(), "Please Wait");
    auto* bar = window.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    auto* cancel = window.findChild<QPushButton*>(QStringLiteral("Cancel"));
    // Stops here if either widget is missing, since the pointers are used without a check from now
    // on.
    ASSERT_TRUE(bar && cancel);
    EXPECT_EQ(cancel->text(), "&Escape");

    window.ShowCapture("Downloading From QM740", 4546);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Downloading From QM740");
    const Shown labels = Labels(window);
    EXPECT_TRUE(labels.downloading);
    EXPECT_FALSE(labels.controller || labels.ap || labels.rtc);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 4546);
    EXPECT_EQ(bar->value(), 0);
    window.SetProgressValue(12);
    EXPECT_EQ(bar->value(), 12);

    // Pressing the button only raises the flag. The window stays open until the capture notices it
    // and calls HideProgress.
    EXPECT_FALSE(window.DownloadCancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_TRUE(window.DownloadCancel);
    // The Escape key is the button too, and does not close the window.
    window.DownloadCancel = false;
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.DownloadCancel);
    EXPECT_TRUE(window.isVisible());

    window.HideProgress();
    EXPECT_FALSE(window.isVisible());
}

// All three decoders go through one loop, with the same window reused, so a label left over from
// the previous step would show up as a failure.
TEST(ProgressBarWindow, ADecoderShowsItsLabelAloneWithoutBarOrEscape) {
    QWidget parent;
    ProgressBar window(&parent);
    struct Case {
        const char* caption;
        DownloadStep step;
        Shown labels;
    };
    for (const Case& c : {Case{"Decoding ERAM", DownloadStep::DecodeController, {false, true, false, false}},
                          Case{"Decode RTC", DownloadStep::DecodeRTC, {false, false, false, true}},
                          Case{"Decode AP", DownloadStep::DecodeAP, {false, false, true, false}}}) {
        // A capture is shown first, so that its label, bar and button are there for ShowDecoding
        // to take away.
        window.ShowCapture("Downloading From RTC", 70);
        window.ShowDecoding(c.caption, c.step);
        EXPECT_EQ(window.windowTitle(), c.caption);
        const Shown labels = Labels(window);
        EXPECT_EQ(labels.downloading, c.labels.downloading) << c.caption;
        EXPECT_EQ(labels.controller, c.labels.controller) << c.caption;
        EXPECT_EQ(labels.ap, c.labels.ap) << c.caption;
        EXPECT_EQ(labels.rtc, c.labels.rtc) << c.caption;
        EXPECT_FALSE(window.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"))->isVisible());
        // A cancel now would stop the next capture: Escape does nothing.
        window.DownloadCancel = false;
        QTest::keyClick(&window, Qt::Key_Escape);
        // Closing the window is a second way to ask for a cancel, and it must leave the flag down
        // just like the key.
        window.close();
        EXPECT_FALSE(window.DownloadCancel) << c.caption;
        EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("Cancel"))->isEnabled());
    }
}

}  // namespace
}  // namespace qm740
