#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include <QMargins>
#include <QRect>

class QWidget;

namespace qm740::testing {

// How long the window manager may take to frame, place, maximise or restore
// a window in a test. Every wait ends as soon as the window is there; only a
// window that never gets there waits this long. Generous: the test programs
// run side by side on a loaded machine.
inline constexpr int kWindowManagerMs = 15000;

// Whether windows get frames from a window manager here (an X server with
// one, as tools/with-x-server.sh starts); Qt's offscreen platform has none.
bool WindowsGetFrames();

// The frame of a shown window as the window system has it now, title bar
// included. (The widget's own figure is brought up to date only when the
// window moves or resizes, not when the window manager frames it.)
QRect FrameOf(const QWidget& window);

// The frame the window manager gives an ordinary window in its normal
// state, learnt once from a plain window shown for it; null when no frame
// came within kWindowManagerMs.
QMargins NormalFrame();

// Waits until `window`, shown, is in its normal state, framed as an
// ordinary window and its frame is `expected`; the failure tells where the
// frame was instead.
::testing::AssertionResult FrameComesTo(const QWidget& window, const QRect& expected);
// The same, with the frame expected worked out afresh at each look, from
// what the window asks for once its layouts have settled.
::testing::AssertionResult FrameComesTo(const QWidget& window, const std::function<QRect()>& expected);

// Waits until `window`, shown, is maximised by the window manager with its
// frame filling `area`.
::testing::AssertionResult ComesMaximised(const QWidget& window, const QRect& area);

// While one lives, the window manager seems to have gone, as one that
// crashed or was killed: what it claims stays on the root window, but the
// check window the root names (_NET_SUPPORTING_WM_CHECK) is gone, or, with
// `checkWindowThere`, is there but does not name itself (an id another
// program got since). The window manager itself still runs and answers.
class WindowManagerSeemsGone {
public:
    explicit WindowManagerSeemsGone(bool checkWindowThere);
    ~WindowManagerSeemsGone();
    WindowManagerSeemsGone(const WindowManagerSeemsGone&) = delete;
    WindowManagerSeemsGone& operator=(const WindowManagerSeemsGone&) = delete;
    // Whether the root window named a check window, now replaced.
    bool Replaced() const { return original_ != 0; }

private:
    uint32_t original_ = 0;
    uint32_t standIn_ = 0;
    bool standInThere_ = false;
};

// Ask the window manager to change a shown window as the user does through
// it (Qt learns of each change from the window manager only); false where
// there is no X11 connection to ask through.
// Out of its maximised state, as the title-bar button or a double click on
// the title bar does.
bool AskWindowManagerToUnmaximise(const QWidget& window);
// Minimised, as the title-bar button does.
bool AskWindowManagerToMinimise(const QWidget& window);
// Brought to the front and restored if minimised, as a click on its entry in
// a taskbar does.
bool AskWindowManagerToActivate(const QWidget& window);
// Into or out of full screen, as a window manager's key or menu does.
bool AskWindowManagerForFullScreen(const QWidget& window, bool on);
// Closed, as the title bar's close button does: the window manager asks the
// window to close itself (WM_DELETE_WINDOW), which it may refuse.
bool AskWindowManagerToClose(const QWidget& window);
// Shows workspace `index` (from 0), as a pager does: the windows on the
// others are taken off the screen.
bool AskWindowManagerToShowWorkspace(int index);

// While one lives, the window manager seems unable to tell a window's frame
// before the window shows, as some cannot: it no longer lists
// _NET_REQUEST_FRAME_EXTENTS among what it supports (the root window's
// _NET_SUPPORTED, which every client of this test's own X server reads).
class FrameUntoldAhead {
public:
    FrameUntoldAhead();
    ~FrameUntoldAhead();
    FrameUntoldAhead(const FrameUntoldAhead&) = delete;
    FrameUntoldAhead& operator=(const FrameUntoldAhead&) = delete;
    // Whether the window manager listed it and no longer does.
    bool Hidden() const { return !listed_.empty(); }

private:
    std::vector<uint32_t> listed_;
};

}  // namespace qm740::testing
