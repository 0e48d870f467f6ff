#include "platform/qt/FrameExtents.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qtguiglobal.h>

#if defined(QM740_HAVE_XCB) && QT_CONFIG(xcb)
#define QM740_ASK_X11 1
#endif

#if QM740_ASK_X11
#include <cstdlib>
#include <cstring>
#include <memory>

#include <QDeadlineTimer>
#include <QWindow>
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>
#endif

namespace qm740 {

#if QM740_ASK_X11
namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using OwnConnection = std::unique_ptr<xcb_connection_t, Disconnect>;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The 32-bit values of a window's property of `type`, or none. A window
// that is gone gives none too: its error is taken here, not left among
// the events.
Reply<xcb_get_property_reply_t> Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name,
                                         xcb_atom_t type, uint32_t longs) {
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, type, 0, longs), &error));
    std::free(error);
    if (!reply || reply->type != type || reply->format != 32) return nullptr;
    return reply;
}

std::optional<uint32_t> FirstValue(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name,
                                   xcb_atom_t type) {
    const auto reply = Property(connection, window, name, type, 1);
    if (!reply || reply->value_len < 1) return std::nullopt;
    return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
}

// A window manager runs when the root window names its check window and
// that window, still there, names itself. What the root window lists as
// supported outlives a window manager that crashed or was killed; its check
// window goes with it.
bool WindowManagerRuns(xcb_connection_t* connection, xcb_window_t root) {
    const xcb_atom_t check = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
    if (check == XCB_ATOM_NONE) return false;
    const auto named = FirstValue(connection, root, check, XCB_ATOM_WINDOW);
    return named && *named != XCB_WINDOW_NONE && FirstValue(connection, *named, check, XCB_ATOM_WINDOW) == named;
}

bool WindowManagerAnswers(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t request) {
    if (!WindowManagerRuns(connection, root)) return false;
    const auto supported = Property(connection, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 1024);
    if (!supported) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
    for (uint32_t i = 0; i < supported->value_len; ++i)
        if (atoms[i] == request) return true;
    return false;
}

xcb_connection_t* QtConnection() {
    const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t Root(xcb_connection_t* connection) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return screen ? screen->root : xcb_window_t{XCB_WINDOW_NONE};
}

// Whether `window` on this connection is this program's (Qt marks every
// window with the process id): a connection of our own reaches the display
// Qt uses only when both took it from the same DISPLAY.
bool OursOnThisDisplay(xcb_connection_t* connection, xcb_window_t window) {
    const auto pid = FirstValue(connection, window, Atom(connection, "_NET_WM_PID"), XCB_ATOM_CARDINAL);
    return pid && *pid == static_cast<uint32_t>(::getpid());
}

// The frame the window manager has set on `window`, converted from the
// window system's device pixels into the window's own units, or none yet.
std::optional<QMargins> FrameSet(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents,
                                 qreal devicePixelRatio) {
    const auto reply = Property(connection, window, extents, XCB_ATOM_CARDINAL, 4);
    if (!reply || reply->value_len != 4) return std::nullopt;
    // left, right, top, bottom; rounded as Qt rounds the frame it reports
    // once the window shows.
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    const qreal scale = 1.0 / devicePixelRatio;
    auto units = [scale](uint32_t pixels) { return qRound(static_cast<qreal>(pixels) * scale); };
    return QMargins(units(v[0]), units(v[2]), units(v[1]), units(v[3]));
}

// Waits until `window`'s property `name` changes, or the deadline passes.
bool PropertyChanges(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name,
                     const QDeadlineTimer& deadline) {
    for (;;) {
        while (const Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection)}) {
            if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) continue;
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
            if (change->window == window && change->atom == name) return true;
        }
        if (xcb_connection_has_error(connection)) return false;
        const qint64 left = deadline.remainingTime();
        if (left == 0) return false;
        pollfd readable{xcb_get_file_descriptor(connection), POLLIN, 0};
        if (::poll(&readable, 1, static_cast<int>(left)) == 0) return false;
    }
}

}  // namespace

std::optional<QMargins> FrameExtentsBeforeShow(QWidget& window, int waitMs) {
    xcb_connection_t* qtConnection = QtConnection();
    if (!qtConnection) return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const QWindow* handle = window.windowHandle();
    if (!handle) return std::nullopt;
    // The answer comes as an event, and Qt's connection hands its events to
    // Qt's own loop: a connection of our own waits for it. A round trip on
    // Qt's connection first, so that the server has made the window (and
    // marked it) before the other connection asks about it.
    std::free(xcb_get_input_focus_reply(qtConnection, xcb_get_input_focus(qtConnection), nullptr));
    const OwnConnection own(xcb_connect(nullptr, nullptr));
    xcb_connection_t* connection = own.get();
    if (xcb_connection_has_error(connection)) return std::nullopt;
    const xcb_window_t root = Root(connection);
    const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
    if (root == XCB_WINDOW_NONE || request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE ||
        !WindowManagerAnswers(connection, root, request) || !OursOnThisDisplay(connection, id))
        return std::nullopt;
    const uint32_t changes = XCB_EVENT_MASK_PROPERTY_CHANGE;
    if (const Reply<xcb_generic_error_t> error{
            xcb_request_check(connection, xcb_change_window_attributes_checked(connection, id, XCB_CW_EVENT_MASK, &changes))})
        return std::nullopt;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        if (auto frame = FrameSet(connection, id, extents, handle->devicePixelRatio())) return frame;
        if (!PropertyChanges(connection, id, extents, deadline)) return std::nullopt;
    }
}

// Asked on Qt's own connection: only replies are waited for, no event.
bool FrameMayComeLater() {
    xcb_connection_t* connection = QtConnection();
    if (!connection) return false;
    const xcb_window_t root = Root(connection);
    return root != XCB_WINDOW_NONE && WindowManagerRuns(connection, root);
}

#else

std::optional<QMargins> FrameExtentsBeforeShow(QWidget&, int) { return std::nullopt; }

// Where the window manager cannot be asked, a window on X11 is taken to
// be framed later, as on a desktop.
bool FrameMayComeLater() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

#endif

}  // namespace qm740
