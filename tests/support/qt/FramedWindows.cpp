/*
 * Waits until the window manager has framed, placed or maximised a test window, and changes what
 * the root window says about that manager or sends it requests. The waits poll through
 * QTest::qWaitFor, which keeps the event loop running so that Qt takes in the window manager's
 * reports. The X11 half talks over Qt's own connection, and without QM740_HAVE_XCB its requests
 * return false and its scope objects change nothing. Those scope objects save a root property on
 * construction and write it back on destruction, so the application must outlive them.
 */
#include "support/qt/FramedWindows.h"

#include <algorithm>
#include <array>
#include <sstream>

#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "platform/qt/WindowPlacement.h"

#if defined(QM740_HAVE_XCB)
#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>
#endif

namespace qm740::testing {
namespace {


// A widget has no window handle until its native window is created, hence the null check first.
bool Exposed(const QWidget& window) { return window.windowHandle() && window.windowHandle()->isExposed(); }

// The state is printed as Qt's flag bits: 0 normal, 1 minimised, 2 maximised, 4 full screen, added
// together when several hold.
std::string Describe(const QWidget& window) {
    const QRect frame = FrameOf(window), inside = window.geometry();
    const QMargins m = FrameMargins(window);
    std::ostringstream text;
    text << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height() << ", inside "
         << inside.x() << "," << inside.y() << " " << inside.width() << "x" << inside.height() << ", margins "
         << m.left() << "/" << m.top() << "/" << m.right() << "/" << m.bottom() << ", state "
         << static_cast<int>(window.windowState()) << (Exposed(window) ? "" : ", not exposed");
    return text.str();
}

std::string Describe(const QRect& r) {
    std::ostringstream text;
    text << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    return text.str();
}

}  // namespace

bool WindowsGetFrames() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

QRect FrameOf(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    // Before the native window exists, the widget's own figure is the one to be had.
    return handle ? handle->frameGeometry() : window.frameGeometry();
}

QMargins NormalFrame() {
    // The static runs this once per program and keeps a failure too: after one timed-out wait,
    // later calls return null margins at once instead of waiting again.
    static const QMargins frame = [] {
        QWidget plain;
        plain.resize(200, 100);
        plain.show();
        // Exposure alone is not enough, since a window can be on screen before Qt has heard of its
        // frame.
        if (!QTest::qWaitFor([&] { return Exposed(plain) && !FrameMargins(plain).isNull(); }, kWindowManagerMs))
            return QMargins();
        return FrameMargins(plain);
    }();
    return frame;
}

::testing::AssertionResult FrameComesTo(const QWidget& window, const QRect& expected) {
    // Capturing by reference is sound because the wait ends before this call returns.
    return FrameComesTo(window, [&] { return expected; });
}

::testing::AssertionResult FrameComesTo(const QWidget& window, const std::function<QRect()>& expected) {
    // Learnt before the wait starts, so the first call's plain window does not use up this
    // window's time.
    const QMargins normal = NormalFrame();
    if (normal.isNull()) return ::testing::AssertionFailure() << "the window manager frames no window";
    // Judged only with the frame of the normal state: a window leaving its
    // maximised state is told so before its frame and place change.
    const bool there = QTest::qWaitFor(
        [&] {
            // The expected frame comes last, so it is worked out only once the state and margins
            // are right.
            return Exposed(window) && !(window.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) &&
                   FrameMargins(window) == normal && FrameOf(window) == expected();
        },
        kWindowManagerMs);
    if (there) return ::testing::AssertionSuccess();
    // Both rectangles are taken anew after the time-out, so they may differ from those of the last
    // look.
    return ::testing::AssertionFailure() << "expected the frame at " << Describe(expected()) << "; "
                                         << Describe(window);
}

::testing::AssertionResult ComesMaximised(const QWidget& window, const QRect& area) {
    const bool there = QTest::qWaitFor(
        [&] {
            // The margins need only be present, not equal to the normal ones, as a window manager
            // may frame a maximised window differently.
            return Exposed(window) && window.isMaximized() && !FrameMargins(window).isNull() && FrameOf(window) == area;
        },
        kWindowManagerMs);
    if (there) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected maximised over " << Describe(area) << "; " << Describe(window);
}

#if defined(QM740_HAVE_XCB)
namespace {

// Null when Qt runs on a platform other than xcb, even in a build with XCB, so callers check it.
// Qt owns the connection; it must not be closed here.
xcb_connection_t* Connection() {
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    // The 0 (only_if_exists) makes the server create an unknown atom, so NONE comes back only when
    // the request itself fails. Each call is a round trip.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

xcb_window_t Root(xcb_connection_t* connection) { return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root; }

void SetSupported(xcb_connection_t* connection, const std::vector<uint32_t>& atoms) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, Root(connection), Atom(connection, "_NET_SUPPORTED"),
                        XCB_ATOM_ATOM, 32, static_cast<uint32_t>(atoms.size()), atoms.data());
    // Read back: once the server answers, every later read sees the change.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

}  // namespace
#endif

FrameUntoldAhead::FrameUntoldAhead() {
#if defined(QM740_HAVE_XCB)
    xcb_connection_t* connection = Connection();
    if (!connection) return;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, Root(connection), Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096),
        nullptr);
    if (!reply) return;
    const auto* atoms = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    // A missing property answers with format 0 and gives an empty list. The atoms lie inside the
    // reply, so they are copied before it is freed.
    const std::vector<uint32_t> listed(atoms, atoms + (reply->format == 32 ? reply->value_len : 0));
    std::free(reply);
    const uint32_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    std::vector<uint32_t> kept;
    for (const uint32_t atom : listed)
        if (atom != request) kept.push_back(atom);
    // Nothing was taken out, so the property stays as it is and listed_ stays empty, which tells
    // the destructor to write nothing.
    if (kept.size() == listed.size()) return;
    SetSupported(connection, kept);
    listed_ = listed;
#endif
}

FrameUntoldAhead::~FrameUntoldAhead() {
#if defined(QM740_HAVE_XCB)
    // Writes back the whole saved list in its old order, replacing whatever the property holds by
    // then.
    if (xcb_connection_t* connection = Connection(); connection && Hidden()) SetSupported(connection, listed_);
#endif
}

#if defined(QM740_HAVE_XCB)
namespace {

void SetCheckWindow(xcb_connection_t* connection, xcb_window_t on, uint32_t named) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, on, Atom(connection, "_NET_SUPPORTING_WM_CHECK"),
                        XCB_ATOM_WINDOW, 32, 1, &named);
    // The round trip ensures the server has handled the change, and the requests sent before it,
    // on return.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

}  // namespace
#endif

WindowManagerSeemsGone::WindowManagerSeemsGone(bool checkWindowThere) {
#if defined(QM740_HAVE_XCB)
    xcb_connection_t* connection = Connection();
    if (!connection) return;
    const xcb_window_t root = Root(connection);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, root, Atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    // Without a check window original_ stays 0, so Replaced() is false and the destructor leaves
    // the root alone.
    if (reply && reply->format == 32 && reply->value_len == 1)
        original_ = *static_cast<const uint32_t*>(xcb_get_property_value(reply));
    std::free(reply);
    if (!original_) return;
    standIn_ = xcb_generate_id(connection);
    // An input-only window has no depth or pixels, and this one is never mapped, so nothing
    // appears on screen.
    xcb_create_window(connection, 0, standIn_, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    standInThere_ = checkWindowThere;
    if (checkWindowThere) {
        SetCheckWindow(connection, standIn_, root);
    } else {
        // The id belongs to this client, so the root can go on naming it while no window answers
        // to it.
        xcb_destroy_window(connection, standIn_);
    }
    SetCheckWindow(connection, root, standIn_);
#else
    (void)checkWindowThere;
#endif
}

WindowManagerSeemsGone::~WindowManagerSeemsGone() {
#if defined(QM740_HAVE_XCB)
    xcb_connection_t* connection = Connection();
    if (!connection || !Replaced()) return;
    SetCheckWindow(connection, Root(connection), original_);
    if (standInThere_) xcb_destroy_window(connection, standIn_);
    xcb_flush(connection);
#endif
}

#if defined(QM740_HAVE_XCB)
namespace {

// A client message to the root window, as pagers and taskbars send them to
// the window manager; the source in the messages' fields is a pager's (2),
// as for a user's request, or a normal application's (1).
bool AskWindowManager(xcb_window_t about, const char* type, std::array<uint32_t, 5> data) {
    // True means the message was sent, not that the window manager obeyed; a test still has to
    // wait for the effect.
    xcb_connection_t* connection = Connection();
    if (!connection) return false;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = about;
    message.type = Atom(connection, type);
    std::copy(data.begin(), data.end(), message.data.data32);
    // The event goes to the root whichever window it is about: the window manager listens there
    // for substructure redirection.
    xcb_send_event(connection, 0, Root(connection), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    // XCB buffers requests, and nothing here waits for a reply that would push this one out.
    xcb_flush(connection);
    return true;
}

// winId() creates the native window if there is none yet.
xcb_window_t Id(const QWidget& window) { return static_cast<xcb_window_t>(window.winId()); }

// Runs while a caller's argument list is built, before AskWindowManager tests the connection, so
// it needs its own check.
uint32_t AtomOf(const char* name) { return Connection() ? Atom(Connection(), name) : 0; }

// _NET_WM_STATE's actions.
constexpr uint32_t kRemove = 0, kAdd = 1;
constexpr uint32_t kFromApplication = 1, kFromPager = 2;
constexpr uint32_t kIconicState = 3;

}  // namespace
#endif

bool AskWindowManagerToUnmaximise(const QWidget& window) {
#if defined(QM740_HAVE_XCB)
    // One message can carry two states, so height and width are restored together.
    return AskWindowManager(Id(window), "_NET_WM_STATE",
                            {kRemove, AtomOf("_NET_WM_STATE_MAXIMIZED_VERT"), AtomOf("_NET_WM_STATE_MAXIMIZED_HORZ"),
                             kFromApplication, 0});
#else
    (void)window;
    return false;
#endif
}

bool AskWindowManagerToMinimise(const QWidget& window) {
#if defined(QM740_HAVE_XCB)
    return AskWindowManager(Id(window), "WM_CHANGE_STATE", {kIconicState, 0, 0, 0, 0});
#else
    (void)window;
    return false;
#endif
}

bool AskWindowManagerToActivate(const QWidget& window) {
#if defined(QM740_HAVE_XCB)
    // No time stamp (CurrentTime) and no window of ours active.
    return AskWindowManager(Id(window), "_NET_ACTIVE_WINDOW", {kFromPager, 0, 0, 0, 0});
#else
    (void)window;
    return false;
#endif
}

bool AskWindowManagerForFullScreen(const QWidget& window, bool on) {
#if defined(QM740_HAVE_XCB)
    return AskWindowManager(Id(window), "_NET_WM_STATE",
                            {on ? kAdd : kRemove, AtomOf("_NET_WM_STATE_FULLSCREEN"), 0, kFromPager, 0});
#else
    (void)window;
    (void)on;
    return false;
#endif
}

bool AskWindowManagerToClose(const QWidget& window) {
#if defined(QM740_HAVE_XCB)
    // No time stamp (CurrentTime).
    return AskWindowManager(Id(window), "_NET_CLOSE_WINDOW", {0, kFromPager, 0, 0, 0});
#else
    (void)window;
    return false;
#endif
}

bool AskWindowManagerToShowWorkspace(int index) {
#if defined(QM740_HAVE_XCB)
    xcb_connection_t* connection = Connection();
    // The root stands in for a window here, as the request concerns the whole screen; the test
    // before it keeps Root() from a null connection.
    return connection &&
           AskWindowManager(Root(connection), "_NET_CURRENT_DESKTOP", {static_cast<uint32_t>(index), 0, 0, 0, 0});
#else
    (void)index;
    return false;
#endif
}

}  // namespace qm740::testing
