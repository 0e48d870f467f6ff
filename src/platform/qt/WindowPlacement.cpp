#include "platform/qt/WindowPlacement.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace qm740 {
namespace {

bool IsOnAScreen(const QRect& rect) {
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(rect)) return true;
    return false;
}

// The extent of all screens together.
QSize DesktopSize() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->availableVirtualGeometry().size() : QSize(1024, 768);
}

// The available area (without taskbars and docks) of the screen a window at
// `rect` opens on: the screen under its middle, else the primary one.
QRect AvailableArea(const QRect& rect) {
    const QScreen* screen = QGuiApplication::screenAt(rect.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The saved size and place as far as they fit the available area (the
// window's frame counted, once the window system has given it one): a size
// from a larger screen would put the window's edges, and the buttons along
// them, out of reach even when maximised and restored again. A place keeps
// its left and top edges when the window is wider or taller than the area.
QRect WithinArea(QRect rect, const QWidget& window, bool widthSaved, bool heightSaved, bool placeSaved) {
    const QRect area = AvailableArea(rect);
    if (area.isEmpty()) return rect;
    const QRect frame = window.frameGeometry(), inside = window.geometry();
    const QMargins margins(inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
                           frame.bottom() - inside.bottom());
    const QRect room = area.marginsRemoved(margins);
    if (widthSaved) rect.setWidth(std::min(rect.width(), room.width()));
    if (heightSaved) rect.setHeight(std::min(rect.height(), room.height()));
    if (placeSaved) {
        if (rect.width() <= room.width() && rect.right() > room.right()) rect.moveRight(room.right());
        if (rect.height() <= room.height() && rect.bottom() > room.bottom()) rect.moveBottom(room.bottom());
        if (rect.left() < room.left()) rect.moveLeft(room.left());
        if (rect.top() < room.top()) rect.moveTop(room.top());
    }
    return rect;
}

}  // namespace

void ApplyWindowGeometry(QWidget& window, const WindowGeometry& saved, const QRect& designed) {
    QRect rect = designed;
    constexpr long kFarthest = 100000;
    auto pixels = [](const std::optional<double>& twips) -> std::optional<long> {
        if (!twips || !std::isfinite(*twips)) return std::nullopt;
        const double px = *twips / kTwipsPerPixel;
        if (px <= -kFarthest || px >= kFarthest) return std::nullopt;
        return std::lround(px);
    };
    // A window may be somewhat larger than the screens (dragged partly out
    // of view), but a size many times the whole desktop is a damaged value:
    // such a window could not even be drawn.
    const QSize desktop = DesktopSize();
    bool widthSaved = false, heightSaved = false;
    if (const auto w = pixels(saved.width); w && *w >= 1 && *w <= 2L * desktop.width()) {
        rect.setWidth(static_cast<int>(*w));
        widthSaved = true;
    }
    if (const auto h = pixels(saved.height); h && *h >= 1 && *h <= 2L * desktop.height()) {
        rect.setHeight(static_cast<int>(*h));
        heightSaved = true;
    }
    // Without a saved place the window system places the window, as on a
    // first start. The place is that of the window's inside, as written.
    // A place on no screen (one unplugged since) would open the window where
    // nobody can see it.
    const auto top = pixels(saved.top), left = pixels(saved.left);
    if (top || left) {
        rect.moveLeft(static_cast<int>(left.value_or(rect.left())));
        rect.moveTop(static_cast<int>(top.value_or(rect.top())));
    }
    if ((top || left) && IsOnAScreen(rect)) {
        window.setGeometry(WithinArea(rect, window, widthSaved, heightSaved, true));
    } else {
        window.resize(WithinArea(rect, window, widthSaved, heightSaved, false).size());
    }
    if (saved.state) {
        switch (*saved.state) {
            case 1: window.setWindowState(Qt::WindowMinimized); break;
            case 2: window.setWindowState(Qt::WindowMaximized); break;
            default: window.setWindowState(Qt::WindowNoState); break;
        }
    }
}

ExitGeometry CurrentWindowGeometry(const QWidget& window) {
    const QRect normal =
        (window.isMaximized() || window.isMinimized()) ? window.normalGeometry() : window.geometry();
    ExitGeometry g;
    g.width = normal.width() * kTwipsPerPixel;
    g.height = normal.height() * kTwipsPerPixel;
    g.top = normal.top() * kTwipsPerPixel;
    g.left = normal.left() * kTwipsPerPixel;
    g.state = window.isMinimized() ? 1 : window.isMaximized() ? 2 : 0;
    return g;
}

}  // namespace qm740
