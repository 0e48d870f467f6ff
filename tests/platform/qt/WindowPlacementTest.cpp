#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "platform/qt/WindowPlacement.h"
#include "support/qt/FramedWindows.h"

namespace qm740 {
namespace {

using testing::FrameOf;
using testing::kWindowManagerMs;
using testing::NormalFrame;

// A 1366x768 screen less a 40-pixel taskbar, and a desktop window frame: a
// 31-pixel title bar, 8-pixel borders.
const QRect kArea(0, 0, 1366, 728);
const QMargins kFrame(8, 31, 8, 8);

TEST(WindowPlacement, TheWholeFrameIsBroughtWithinTheArea) {
    struct Case {
        const char* what;
        QRect inside;
        SavedParts saved;
        QRect expected;
    };
    const Case cases[] = {
        {"a size as large as the screen", QRect(8, 31, 1366, 728), {true, true, true}, QRect(8, 31, 1350, 689)},
        {"a place under the title bar's room", QRect(100, 0, 800, 600), {true, true, true}, QRect(100, 31, 800, 600)},
        {"a place past the bottom right", QRect(700, 300, 800, 600), {true, true, true}, QRect(558, 120, 800, 600)},
        {"a place past the top left", QRect(-50, -20, 800, 600), {false, false, true}, QRect(8, 31, 800, 600)},
        {"an unsaved place keeps where it is", QRect(900, 500, 1366, 728), {true, true, false},
         QRect(900, 500, 1350, 689)},
        {"an unsaved size keeps its size", QRect(0, 0, 1400, 900), {false, false, true}, QRect(8, 31, 1400, 900)},
        {"a frame that fits is left alone", QRect(8, 31, 1350, 689), {true, true, true}, QRect(8, 31, 1350, 689)},
    };
    for (const Case& c : cases) {
        const QRect fitted = WithinArea(c.inside, kFrame, kArea, c.saved);
        EXPECT_EQ(fitted, c.expected) << c.what << ": " << fitted.x() << "," << fitted.y() << " " << fitted.width()
                                      << "x" << fitted.height();
        if (c.saved.width && c.saved.height && c.saved.place) {
            EXPECT_TRUE(kArea.contains(fitted.marginsAdded(kFrame))) << c.what;
        }
    }
}

// The frame is unknown until the window shows; once it shows with one, the
// title bar and the borders are within the available area too, not only the
// inside.
TEST(WindowPlacement, OnceShownTheWholeFrameIsWithinTheScreen) {
    if (!testing::WindowsGetFrames())
        GTEST_SKIP() << "windows get no frames on " << QGuiApplication::platformName().toStdString();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* what;
        QRect saved;
    };
    const Case cases[] = {
        {"the inside as large as the screen", area},
        {"too large", QRect(area.left() + 10, area.top() + 10, area.width() + 300, area.height() + 200)},
        {"at the bottom right corner", QRect(area.right() - 399, area.bottom() - 299, 400, 300)},
        {"at the top left corner", QRect(area.topLeft(), QSize(400, 300))},
    };
    for (const Case& c : cases) {
        const auto twips = [](int pixels) { return pixels * kTwipsPerPixel; };
        WindowGeometry saved;
        saved.width = twips(c.saved.width());
        saved.height = twips(c.saved.height());
        saved.top = twips(c.saved.top());
        saved.left = twips(c.saved.left());
        QWidget window;
        ApplyWindowGeometry(window, saved, QRect(100, 100, 300, 200));
        window.show();
        // Only with the window framed could the check fail; the window
        // manager frames it, and may move it, some time after it shows.
        const QMargins frame = NormalFrame();
        ASSERT_FALSE(frame.isNull()) << "the window manager frames no window";
        const bool within = QTest::qWaitFor(
            [&] {
                return window.windowHandle()->isExposed() && window.windowHandle()->frameMargins() == frame &&
                       area.contains(FrameOf(window));
            },
            kWindowManagerMs);
        const QRect at = FrameOf(window);
        EXPECT_TRUE(within) << c.what << ": " << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
    }
}

}  // namespace
}  // namespace qm740
