#include "ui/kit/windowframe.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace rytmo {

namespace {

// The Motif window-manager hints, as window managers read them.
constexpr uint32_t HintFunctions = 1;
constexpr uint32_t HintDecorations = 2;
constexpr uint32_t FunctionMove = 4;
constexpr uint32_t DecorationBorder = 2;
constexpr uint32_t DecorationTitle = 8;

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie
        = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t result = reply->atom;
    std::free(reply);
    return result;
}

} // namespace

void offerNoMaximise(QWidget *window)
{
    Qt::WindowFlags flags = window->windowFlags();
    if (!(flags & Qt::CustomizeWindowHint)) {
        // Without the customise hint the window system adds its defaults,
        // maximise among them; name the ones to keep instead.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint;
        if ((flags & Qt::WindowType_Mask) == Qt::Window)
            flags |= Qt::WindowMinimizeButtonHint;
    }
    flags &= ~Qt::WindowMaximizeButtonHint;
    if (flags != window->windowFlags())
        window->setWindowFlags(flags);
}

namespace {

const char *const TitleBarOnlyHintsName = "titleBarOnlyHints";

void writeTitleBarOnlyHints(QWidget *window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const xcb_atom_t hintsAtom = atom(connection, "_MOTIF_WM_HINTS");
    if (hintsAtom == XCB_ATOM_NONE)
        return;
    // Qt writes its hints when it creates the native window; these replace
    // them before the window is mapped.
    const uint32_t hints[5] = { HintFunctions | HintDecorations, FunctionMove,
        DecorationBorder | DecorationTitle, 0, 0 };
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->internalWinId()),
        hintsAtom, hintsAtom, 32, 5, hints);
    xcb_flush(connection);
}

// Closing a window destroys its native window, and showing it again makes
// a new one with Qt's own hints: the hints go on every native window the
// widget gets, as soon as Qt has made it.
class TitleBarOnlyHints : public QObject
{
public:
    explicit TitleBarOnlyHints(QWidget *window)
        : QObject(window)
    {
        setObjectName(QLatin1String(TitleBarOnlyHintsName));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WinIdChange) {
            auto *window = static_cast<QWidget *>(watched);
            if (window->internalWinId())
                writeTitleBarOnlyHints(window);
        }
        return false;
    }
};

} // namespace

void titleBarOnly(QWidget *window)
{
    window->setWindowFlags((window->windowFlags() & Qt::WindowType_Mask) | Qt::CustomizeWindowHint
        | Qt::WindowTitleHint);
    if (!window->findChild<QObject *>(
            QLatin1String(TitleBarOnlyHintsName), Qt::FindDirectChildrenOnly))
        new TitleBarOnlyHints(window);
    if (window->internalWinId())
        writeTitleBarOnlyHints(window);
}

namespace {

// Longest wait for the window manager's answer (openbox takes a few
// milliseconds, more on a busy machine); one that does not answer in time
// is not asked again.
constexpr int FrameAnswerWaitMs = 500;

struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};
using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, FreeReply>;

PropertyReply property(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t name,
    xcb_atom_t type, uint32_t length)
{
    return PropertyReply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, type, 0, length), nullptr));
}

// Whether the window manager running now lists wanted in _NET_SUPPORTED.
bool supportedByWindowManager(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t wanted)
{
    const PropertyReply supported
        = property(connection, root, atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 4096);
    if (!supported || supported->type != XCB_ATOM_ATOM || supported->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(supported.get()));
    const int count = xcb_get_property_value_length(supported.get()) / 4;
    return std::find(atoms, atoms + count, wanted) != atoms + count;
}

// _NET_FRAME_EXTENTS of window (left, right, top, bottom), when it is set.
std::optional<QMargins> frameExtents(
    xcb_connection_t *connection, xcb_window_t window, xcb_atom_t extentsAtom)
{
    const PropertyReply extents = property(connection, window, extentsAtom, XCB_ATOM_CARDINAL, 4);
    if (!extents || extents->type != XCB_ATOM_CARDINAL || extents->format != 32
        || xcb_get_property_value_length(extents.get()) != 16)
        return std::nullopt;
    const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(extents.get()));
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

} // namespace

QMargins frameMargins(QWidget *window)
{
    if (!window->isWindow())
        return {};
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return {};
    static bool windowManagerAnswers = true;
    const xcb_atom_t extentsAtom = atom(connection, "_NET_FRAME_EXTENTS");
    const xcb_atom_t requestAtom = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    if (!windowManagerAnswers || extentsAtom == XCB_ATOM_NONE || requestAtom == XCB_ATOM_NONE
        || !supportedByWindowManager(connection, root, requestAtom))
        return {};

    // The window manager frames the window as it is: its type and hints
    // are on the X window from its making on.
    const auto id = xcb_window_t(window->winId());
    if (const auto known = frameExtents(connection, id, extentsAtom))
        return *known;
    xcb_client_message_event_t request {};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = requestAtom;
    xcb_send_event(connection, 0, root,
        XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
        reinterpret_cast<const char *>(&request));
    xcb_flush(connection);
    // Qt reads the connection's events; the answer is a property to look at.
    QElapsedTimer waited;
    waited.start();
    do {
        if (const auto answered = frameExtents(connection, id, extentsAtom))
            return *answered;
        QThread::msleep(1);
    } while (waited.elapsed() < FrameAnswerWaitMs);
    windowManagerAnswers = false;
    return {};
}

} // namespace rytmo
