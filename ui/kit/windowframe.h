#pragma once

// What the window manager may offer on a window's frame. Qt's window flags
// cannot say "a title bar and nothing else": with no button hint set, the
// X11 window gets every function (close, minimise, maximise). This layer
// says it to the window manager directly where the window system is X11.

#include <QMargins>

class QWidget;

namespace rytmo {

// A window of fixed size offers no maximise; its other buttons stay.
// Changes the flags only when they differ, so a visible window is never
// hidden by it.
void offerNoMaximise(QWidget *window);

// A title bar only: no close, minimise or maximise, on X11 also for the
// window manager's own menu, on every native window the widget gets (a
// closed window that is shown again gets a new one). Call before the
// window is first shown.
void titleBarOnly(QWidget *window);

// The frame the window manager puts around window: left, top, right and
// bottom, in pixels. Before the window is first shown it is asked of the
// window manager (_NET_REQUEST_FRAME_EXTENTS), so the window can be placed
// with its frame before it appears; none without a window manager that
// answers, or off X11.
QMargins frameMargins(QWidget *window);

} // namespace rytmo
