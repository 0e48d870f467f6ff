#include "platform/qt/FrameExtents.h"

#include <QWidget>
#include <QtGui/qtguiglobal.h>

#if defined(QM740_HAVE_XCB) && QT_CONFIG(xcb)
#define QM740_ASK_X11 1
#endif

#if QM740_ASK_X11
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include <QDeadlineTimer>
#include <QGuiApplication>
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

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The 32-bit values of a window's property of `type`, or none.
Reply<xcb_get_property_reply_t> Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name,
                                         xcb_atom_t type, uint32_t longs) {
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, type, 0, longs), nullptr));
    if (!reply || reply->type != type || reply->format != 32) return nullptr;
    return reply;
}

bool WindowManagerAnswers(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t request) {
    const auto supported = Property(connection, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 1024);
    if (!supported) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
    for (uint32_t i = 0; i < supported->value_len; ++i)
        if (atoms[i] == request) return true;
    return false;
}

}  // namespace

std::optional<QMargins> FrameExtentsBeforeShow(QWidget& window, int waitMs) {
    const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return std::nullopt;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
    if (!screen || request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE ||
        !WindowManagerAnswers(connection, screen->root, request))
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    // The window manager sets the property in answer, at once when it is
    // not busy. Qt's own connection reads the events, so the property is
    // read again until it is there, not waited for as an event.
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        if (const auto reply = Property(connection, id, extents, XCB_ATOM_CARDINAL, 4); reply && reply->value_len == 4) {
            // left, right, top, bottom
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
            return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                            static_cast<int>(v[3]));
        }
        if (deadline.hasExpired()) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

#else

std::optional<QMargins> FrameExtentsBeforeShow(QWidget&, int) { return std::nullopt; }

#endif

}  // namespace qm740
