#pragma once
#include <optional>
#include <string>

#include <QImage>
#include <QRect>

namespace qm740::testing {

// What another program on the same X server does and sees: keys pressed
// through the server (xdotool, as a keyboard would) and the screen as the
// server holds it (ImageMagick's import). Being other clients, neither
// flushes what this program has drawn but not yet sent: a grab shows what a
// user would see at that moment.

// Why these cannot run here (no X server, a tool missing), or empty.
std::string OtherXClientUnavailable();

// Presses and releases a key (an X key name: "2", "asterisk", "Return") in
// the focused window; returns once the server has taken it.
bool PressKeyThroughServer(const std::string& keyName);

// The screen's pixels inside `area` (global coordinates), as the X server
// holds them now; nothing when the grab failed.
std::optional<QImage> GrabScreenThroughServer(const QRect& area);

}  // namespace qm740::testing
