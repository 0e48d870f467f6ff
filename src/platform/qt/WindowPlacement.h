#pragma once
#include <QRect>

#include "platform/WindowGeometry.h"

class QWidget;

namespace qm740 {

// Puts a window where the settings file says (twips in the file, pixels on
// the screen). Each value that is missing or could not show a window keeps
// the designed one; a place on no screen is not restored; a saved size or
// place is brought within the screen's available area; the state is applied
// last, on top of the size and place.
void ApplyWindowGeometry(QWidget& window, const WindowGeometry& saved, const QRect& designed);

// The size and place the window returns to (also when it is maximised or
// minimised), in twips, and its state, as the settings file keeps them.
ExitGeometry CurrentWindowGeometry(const QWidget& window);

}  // namespace qm740
