#pragma once
#include <optional>

#include <QMargins>

class QWidget;

namespace qm740 {

// The frame (title bar and borders) the window manager will put around a
// top-level window that is not shown yet, in the window's own units (device
// pixels divided by its device pixel ratio), where it can say so ahead: on
// X11, a running window manager that answers _NET_REQUEST_FRAME_EXTENTS.
// Nothing on other window systems, without such a window manager (also one
// that has gone, whose claims linger on the root window), or when it does
// not answer within `waitMs`; the frame then becomes known only once the
// window shows. Creates the window's native window.
std::optional<QMargins> FrameExtentsBeforeShow(QWidget& window, int waitMs);

// Whether a shown window that has no frame yet may still get one: on X11,
// where a running window manager frames each window a moment after it is
// mapped. Not where none runs (also one that has gone, whose claims linger
// on the root window): nothing frames a window there, ever. Not on other
// window systems, which know a window's frame as it shows.
bool FrameMayComeLater();

}  // namespace qm740
