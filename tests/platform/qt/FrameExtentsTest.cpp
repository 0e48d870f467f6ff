// The frame a window manager tells before a window shows, on the X server
// with its window manager.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>

#include "platform/qt/FrameExtents.h"
#include "support/qt/FramedWindows.h"

namespace qm740 {
namespace {

constexpr int kLongAnswerMs = 5000;

// In the window's own units, as Qt gives the frame once the window shows:
// on a desktop that scales, fewer than the window system's device pixels.
TEST(FrameExtents, ToldAheadAsTheWindowHasItOnceShown) {
    if (!testing::WindowsGetFrames())
        GTEST_SKIP() << "windows get no frames on " << QGuiApplication::platformName().toStdString();
    const QMargins shown = testing::NormalFrame();
    ASSERT_FALSE(shown.isNull()) << "the window manager frames no window";
    QWidget window;
    window.resize(200, 100);
    const auto ahead = FrameExtentsBeforeShow(window, kLongAnswerMs);
    ASSERT_TRUE(ahead.has_value()) << "the window manager told no frame ahead";
    EXPECT_EQ(*ahead, shown) << "ahead " << ahead->left() << "/" << ahead->top() << "/" << ahead->right() << "/"
                             << ahead->bottom() << ", shown " << shown.left() << "/" << shown.top() << "/"
                             << shown.right() << "/" << shown.bottom();
}

// A window manager that has gone leaves what it supported on the root
// window; its check window goes with it. Nothing is asked then, and nothing
// waited for.
TEST(FrameExtents, NotAskedOfAWindowManagerThatHasGone) {
    if (!testing::WindowsGetFrames())
        GTEST_SKIP() << "windows get no frames on " << QGuiApplication::platformName().toStdString();
    struct Case {
        const char* what;
        bool checkWindowThere;
    };
    const Case cases[] = {
        {"its check window gone", false},
        {"its check window's id now another window's", true},
    };
    for (const Case& c : cases) {
        const testing::WindowManagerSeemsGone gone(c.checkWindowThere);
        ASSERT_TRUE(gone.Replaced()) << "the window manager names no check window";
        QWidget window;
        QElapsedTimer took;
        took.start();
        EXPECT_FALSE(FrameExtentsBeforeShow(window, kLongAnswerMs).has_value()) << c.what;
        EXPECT_LT(took.elapsed(), 1000) << c.what;
    }
    // And asked again once it runs.
    QWidget window;
    EXPECT_TRUE(FrameExtentsBeforeShow(window, kLongAnswerMs).has_value());
}

}  // namespace
}  // namespace qm740
