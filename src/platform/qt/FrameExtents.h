#pragma once
#include <optional>

#include <QMargins>

class QWidget;

namespace qm740 {

// The frame (title bar and borders) the window manager will put around a
// top-level window that is not shown yet, where it can say so ahead: on X11,
// a window manager that answers _NET_REQUEST_FRAME_EXTENTS. Nothing on other
// window systems, without such a window manager, or when it does not answer
// within `waitMs`; the frame then becomes known only once the window shows.
// Creates the window's native window.
std::optional<QMargins> FrameExtentsBeforeShow(QWidget& window, int waitMs);

}  // namespace qm740
