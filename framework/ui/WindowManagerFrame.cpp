/*
 * Finds out how wide a frame an X11 window manager puts around a window, and gives it as Qt
 * margins. Extents reads the frame property once. Expect tries that first, then sends a request to
 * the root window and polls the same property until it appears or the time is up. Both need a
 * window that already has its platform handle, and without an X11 connection both give nothing.
 * Replies from xcb are malloc'ed memory, so they pass through Own, which frees them on every way
 * out.
 */
#include "framework/ui/WindowManagerFrame.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

xcb_connection_t *Connection() {
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return nullptr;
    auto *x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

template <class Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply> Owned<Reply> Own(Reply *reply) {
    return Owned<Reply>(reply, &std::free);
}

// The 0 lets the server create a name it does not know yet, so XCB_ATOM_NONE comes back only when
// the request itself fails.
xcb_atom_t Atom(xcb_connection_t *c, const char *name) {
    auto reply = Own(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(qstrlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

struct Atoms {
    xcb_atom_t supported = XCB_ATOM_NONE;
    xcb_atom_t extents = XCB_ATOM_NONE;
    xcb_atom_t request = XCB_ATOM_NONE;
};

// Interned once: the program has one display.
const Atoms &KnownAtoms(xcb_connection_t *c) {
    static const Atoms atoms{Atom(c, "_NET_SUPPORTED"), Atom(c, "_NET_FRAME_EXTENTS"),
                             Atom(c, "_NET_REQUEST_FRAME_EXTENTS")};
    return atoms;
}

xcb_window_t RootOf(xcb_connection_t *c, xcb_window_t window) {
    auto tree = Own(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    return tree ? tree->root : xcb_window_t(XCB_WINDOW_NONE);
}

// Whether the window manager that runs now takes the question: asked each
// time, since a window manager may start or change while the program runs.
bool TakesTheQuestion(xcb_connection_t *c, xcb_window_t root) {
    const Atoms &atoms = KnownAtoms(c);
    auto reply = Own(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, atoms.supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto *supported = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    // The length is in bytes and an atom takes four: 40 bytes are 10 atoms.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        if (supported[i] == atoms.request)
            return true;
    return false;
}

std::optional<QMargins> ReadExtents(xcb_connection_t *c, xcb_window_t window) {
    auto reply = Own(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, KnownAtoms(c).extents, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    // A window without the property gives a reply of format 0, which ends here too; 16 bytes are
    // the four values read below.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    // Left, right, top, bottom, in the display's pixels.
    const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    // QMargins takes left, top, right, bottom, so the middle two values change places: 4, 5, 30, 6
    // becomes left 4, top 30, right 5, bottom 6.
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

// The margins in the window's own pixels (a scaled screen divides them).
QMargins InWindowPixels(const QMargins &m, const QWindow *window) {
    const qreal ratio = window->devicePixelRatio();
    if (ratio <= 0 || ratio == 1.0)
        return m;
    // Each side is rounded by itself: at a ratio of 2, a top of 37 becomes 18.5 and then 19.
    return QMargins(qRound(m.left() / ratio), qRound(m.top() / ratio), qRound(m.right() / ratio),
                    qRound(m.bottom() / ratio));
}

} // namespace

namespace WindowManagerFrame {

std::optional<QMargins> Extents(const QWindow *window) {
    xcb_connection_t *c = Connection();
    // The handle is tested before winId is called, because winId would create the platform window
    // as a side effect.
    if (!c || !window || !window->handle())
        return std::nullopt;
    const std::optional<QMargins> extents = ReadExtents(c, xcb_window_t(window->winId()));
    if (!extents)
        return std::nullopt;
    return InWindowPixels(*extents, window);
}

std::optional<QMargins> Expect(const QWindow *window, int waitMs) {
    if (std::optional<QMargins> known = Extents(window))
        return known;
    xcb_connection_t *c = Connection();
    if (!c || !window || !window->handle())
        return std::nullopt;
    const xcb_window_t id = xcb_window_t(window->winId());
    const xcb_window_t root = RootOf(c, id);
    // Without this test, a window manager that ignores the request would cost the caller the whole
    // of waitMs.
    if (root == XCB_WINDOW_NONE || !TakesTheQuestion(c, root))
        return std::nullopt;
    xcb_client_message_event_t ask{};
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = id;
    ask.type = KnownAtoms(c).request;
    // The event goes to the root window with the substructure masks, which is where a window
    // manager listens; the window meant is named inside the event.
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&ask));
    xcb_flush(c);
    // The window manager answers by setting the property, usually within a
    // millisecond; a busy one may take longer, and the window is then kept
    // on the screen once its frame comes instead.
    QElapsedTimer waited;
    waited.start();
    while (true) {
        // The property is read before the clock is checked, so even a waitMs of 0 gets one look.
        if (std::optional<QMargins> answer = ReadExtents(c, id))
            return InWindowPixels(*answer, window);
        if (waited.elapsed() >= waitMs)
            return std::nullopt;
        // This blocks the calling thread. The answer is fetched by a direct request, so no event
        // loop has to run meanwhile.
        QThread::msleep(2);
    }
}

} // namespace WindowManagerFrame
