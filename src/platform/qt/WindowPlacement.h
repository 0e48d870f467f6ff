#pragma once
#include <QMargins>
#include <QRect>

#include "platform/WindowGeometry.h"

class QWidget;

namespace qm740 {

// Which of a window's size and place the settings file gave.
struct SavedParts {
    bool width = false, height = false, place = false;
};

// The frame around a top-level window as the window system has it now: none
// until the window manager has framed it (and none on a platform without
// frames). The window's own figure, not the one the widget keeps from its
// last move or resize: a frame that comes without the window moving, as when
// it is framed, shows at once.
QMargins FrameMargins(const QWidget& window);

// A window's inside at `rect`, its frame as far as `frame` reaches beyond it,
// brought within `area` as far as the parts saved allow: a saved width or
// height shrinks to fit, a saved place moves in. A window wider or taller
// than the area keeps its left or top edge in it.
QRect WithinArea(QRect rect, const QMargins& frame, const QRect& area, SavedParts saved);

// Puts a window where the settings file says (twips in the file, pixels on
// the screen). Each value that is missing or could not show a window keeps
// the designed one; a place on no screen is not restored; a saved size or
// place is brought within the screen's available area, frame and all (a
// window not shown yet, whose frame is still unknown, is brought in again
// once it shows with one); the state is applied last, on top of the size and
// place. From then on, whenever the program makes the window larger, and
// whenever the window comes back to the screen (out of its maximised,
// minimised or full-screen state, from another workspace or from being
// hidden), its frame is brought within the available area again.
void ApplyWindowGeometry(QWidget& window, const WindowGeometry& saved, const QRect& designed);

// The size and place the window returns to (also when it is maximised or
// minimised), in twips, and its state, as the settings file keeps them.
ExitGeometry CurrentWindowGeometry(const QWidget& window);

}  // namespace qm740
