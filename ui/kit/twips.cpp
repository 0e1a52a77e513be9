#include "ui/kit/twips.h"

#include "ui/kit/windowframe.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace rytmo {

void placeTwips(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(twipsRect(left, top, width, height));
}

void setClientSizeTwips(QWidget *window, int width, int height)
{
    window->setFixedSize(twipsSize(width, height));
    if (window->isWindow())
        offerNoMaximise(window);
}

void centreOnScreen(QWidget *window)
{
    QScreen *screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The window with its frame: the one the window manager has put around
    // it, or, before it has, the one it will put.
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    const QMargins frame = outer != inner && outer.contains(inner)
        ? QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
            outer.right() - inner.right(), outer.bottom() - inner.bottom())
        : frameMargins(window);
    const QSize size = inner.size().grownBy(frame);
    const QPoint frameTopLeft(area.x() + (area.width() - size.width()) / 2,
        area.y() + (area.height() - size.height()) / 2);
    // Placed by its client area: what a move means for a window the window
    // manager has not framed yet is not settled until it has.
    window->setGeometry(QRect(frameTopLeft + QPoint(frame.left(), frame.top()), inner.size()));
}

} // namespace rytmo
