#include "platform/qt/WindowPlacement.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QEvent>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>
#include <QTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include "platform/qt/FrameExtents.h"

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

// Whether a shown window without a frame, `frame`, is to wait for one: a
// window manager frames a window a moment after it shows, and one brought
// in without its frame would be left with a title bar or bottom edge out of
// reach. Where nothing frames the windows, the window is brought in as it
// is, without one.
bool FrameYetToCome(const QMargins& frame) { return frame.isNull() && FrameMayComeLater(); }

bool IsNormal(const QWidget& window) {
    return !(window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

// Brings a window's frame within the available area once the window
// manager has framed it and shown it (where none runs, once it shows
// without a frame): where the frame was not known before the window showed,
// or where the window manager placed the window itself, the title bar or
// the bottom edge, with the buttons along it, could be out of reach. Looks
// once, then goes: the user may later drag the window partly out of view.
//
// Looks when the window is first on the screen (one started minimised: when
// it is restored). One first shown maximised is left alone: what the window
// system tells while it returns to normal (its state, its place, its frame)
// arrives piecemeal and in no fixed order, and a size and place worked out
// from half of it would override the window manager's own. The frame known
// ahead is what brings that window in.
class FrameKeeper : public QObject {
public:
    explicit FrameKeeper(QWidget& window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
        WatchNativeWindow();
    }

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show: WatchNativeWindow(); break;
            case QEvent::Expose:
            case QEvent::Move:
            case QEvent::Resize: Look(); break;
            default: break;
        }
        return false;
    }

private:
    // Being framed moves nothing when the window manager keeps the inside
    // where it was asked to be: only the native window sees it, exposed.
    void WatchNativeWindow() {
        if (QWindow* handle = window_.windowHandle(); handle && handle != watched_) {
            handle->installEventFilter(this);
            watched_ = handle;
        }
    }

    void Look() {
        if (done_ || !watched_ || !watched_->isExposed()) return;
        if (!IsNormal(window_)) return Go();
        const QMargins frame = FrameMargins(window_);
        if (FrameYetToCome(frame)) return;
        Go();
        const QRect inside = window_.geometry();
        // Whether the place was saved or the window manager chose it, the
        // frame is brought in whole.
        const QRect fitted = WithinArea(inside, frame, AvailableArea(inside), {true, true, true});
        if (fitted != inside) window_.setGeometry(fitted);
    }

    void Go() {
        done_ = true;
        deleteLater();
    }

    QWidget& window_;
    QWindow* watched_ = nullptr;
    bool done_ = false;
};

// Keeps a shown window's whole frame within the available area whenever
// the program makes the window larger (a file opens, a tab, a font or the
// screen asks for more room), and whenever the window comes back to the
// screen: out of its maximised, minimised or full-screen state, or back from
// another workspace or from being hidden. The window manager returns such a
// window to its old place at the size it has now: one that grew meanwhile
// would reach past the screen's edge. The frame is moved in first, then
// shrunk to the area as far as the window's least size allows; what the
// window holds scrolls beyond that. A place or size the user gives by
// dragging comes from the window system and is left alone.
//
// A look is due from such a change until the window is shown in its normal
// state with its frame, or without one where nothing frames it. After
// growing, it is taken on the next turn of the event loop, once the layouts
// that grew the window are done. Coming back, what the window system tells
// (the state, the frame, the size, the place) arrives piecemeal and in no
// fixed order, and while the window manager animates the window's return
// its place is not yet the one it returns to; nothing tells when it is done.
// So the look waits until the window system has said nothing more about the
// window for a moment.
class AreaKeeper : public QObject {
public:
    static constexpr const char* kName = "qm740AreaKeeper";

    explicit AreaKeeper(QWidget& window) : QObject(&window), window_(window) {
        setObjectName(QLatin1String(kName));
        settled_.setSingleShot(true);
        settled_.setInterval(kSettleMs);
        connect(&settled_, &QTimer::timeout, this, [this] { Look(); });
        window.installEventFilter(this);
        WatchNativeWindow();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == watched_) {
            if (event->type() == QEvent::Expose) Exposed();
            return false;
        }
        switch (event->type()) {
            case QEvent::Show: WatchNativeWindow(); break;
            case QEvent::Resize: {
                const auto* resize = static_cast<const QResizeEvent*>(event);
                if (!event->spontaneous() && (resize->size().width() > resize->oldSize().width() ||
                                              resize->size().height() > resize->oldSize().height()))
                    Grew();
                else
                    Told();
                break;
            }
            case QEvent::WindowStateChange:
                if (static_cast<const QWindowStateChangeEvent*>(event)->oldState() & kAway) returning_ = true;
                Told();
                break;
            case QEvent::Move: Told(); break;
            default: break;
        }
        return false;
    }

private:
    static constexpr Qt::WindowStates kAway = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
    // How long the window system stays silent once a window is back: the
    // window managers' animations take a fraction of this.
    static constexpr int kSettleMs = 400;

    void WatchNativeWindow() {
        if (QWindow* handle = window_.windowHandle(); handle && handle != watched_) {
            handle->installEventFilter(this);
            watched_ = handle;
            exposed_ = handle->isExposed();
            everExposed_ = everExposed_ || exposed_;
        }
    }

    // Exposed again after it was on the screen before: back from another
    // workspace, from being minimised or hidden. (The first showing is the
    // frame keeper's.)
    void Exposed() {
        const bool exposed = watched_->isExposed();
        if (exposed && !exposed_ && everExposed_) returning_ = true;
        everExposed_ = everExposed_ || exposed;
        exposed_ = exposed;
        Told();
    }

    void Grew() {
        grown_ = true;
        if (returning_ || queued_) return;
        queued_ = true;
        QMetaObject::invokeMethod(this, [this] { queued_ = false; if (!returning_) Look(); }, Qt::QueuedConnection);
    }

    // Another piece of the window's return.
    void Told() {
        if (returning_) settled_.start();
        else if (grown_) Grew();
    }

    void Look() {
        const QWindow* handle = window_.windowHandle();
        if (!window_.isVisible() || !IsNormal(window_) || !handle || !handle->isExposed()) return;
        const QMargins frame = FrameMargins(window_);
        if (FrameYetToCome(frame)) return;
        grown_ = returning_ = false;
        const QRect inside = window_.geometry();
        const QRect fitted = WithinArea(inside, frame, AvailableArea(inside), {true, true, true});
        if (fitted == inside) return;
        window_.setGeometry(fitted);
        // A least size the layouts worked out for the larger size it had
        // (maximised) can keep the window from shrinking; once they have
        // caught up with the new size, once more.
        if (window_.size() != fitted.size() && !again_) {
            again_ = true;
            Grew();
        } else {
            again_ = false;
        }
    }

    QWidget& window_;
    QWindow* watched_ = nullptr;
    QTimer settled_;
    bool exposed_ = false, everExposed_ = false;
    // A look is due: after growing, or coming back.
    bool grown_ = false, returning_ = false;
    bool queued_ = false, again_ = false;
};

}  // namespace

QMargins FrameMargins(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

QRect WithinArea(QRect rect, const QMargins& frame, const QRect& area, SavedParts saved) {
    if (area.isEmpty()) return rect;
    const QRect room = area.marginsRemoved(frame);
    if (saved.width) rect.setWidth(std::min(rect.width(), room.width()));
    if (saved.height) rect.setHeight(std::min(rect.height(), room.height()));
    if (saved.place) {
        if (rect.width() <= room.width() && rect.right() > room.right()) rect.moveRight(room.right());
        if (rect.height() <= room.height() && rect.bottom() > room.bottom()) rect.moveBottom(room.bottom());
        if (rect.left() < room.left()) rect.moveLeft(room.left());
        if (rect.top() < room.top()) rect.moveTop(room.top());
    }
    return rect;
}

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
    if (const auto w = pixels(saved.width); w && *w >= 1 && *w <= 2L * desktop.width())
        rect.setWidth(static_cast<int>(*w));
    if (const auto h = pixels(saved.height); h && *h >= 1 && *h <= 2L * desktop.height())
        rect.setHeight(static_cast<int>(*h));
    // Without a saved place the window system places the window, as on a
    // first start. The place is that of the window's inside, as written.
    // A place on no screen (one unplugged since) would open the window where
    // nobody can see it.
    const auto top = pixels(saved.top), left = pixels(saved.left);
    if (top || left) {
        rect.moveLeft(static_cast<int>(left.value_or(rect.left())));
        rect.moveTop(static_cast<int>(top.value_or(rect.top())));
    }
    const bool placed = (top || left) && IsOnAScreen(rect);
    // The size shrinks to the screen whether saved or designed: on a small
    // screen, or a desktop that scales its text, the designed size too may
    // be larger than the room there.
    const SavedParts fit{true, true, placed};
    // Fitted with the frame known ahead, the size and place the window
    // shows with are already right; that is also where the window manager
    // returns a window shown maximised to. (A running window manager
    // answers within a millisecond; the wait bounds what one that hangs
    // costs each window, with room for a busy machine.)
    std::optional<QMargins> frame;
    if (window.isVisible()) {
        frame = FrameMargins(window);
    } else {
        constexpr int kFrameAnswerMs = 500;
        frame = FrameExtentsBeforeShow(window, kFrameAnswerMs);
    }
    const QRect fitted =
        WithinArea(rect, frame.value_or(QMargins()), AvailableArea(rect), fit);
    if (placed) {
        window.setGeometry(fitted);
    } else {
        window.resize(fitted.size());
    }
    if (!window.isVisible()) new FrameKeeper(window);
    if (!window.findChild<QObject*>(QLatin1String(AreaKeeper::kName), Qt::FindDirectChildrenOnly))
        new AreaKeeper(window);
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
