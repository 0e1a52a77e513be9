#include "ui/kit/windowframe.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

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

} // namespace rytmo
