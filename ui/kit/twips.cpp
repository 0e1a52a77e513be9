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
    const QSize frame = window->frameGeometry().size();
    const QSize size = frame.isValid() && frame.width() >= window->width() ? frame : window->size();
    window->move(area.x() + (area.width() - size.width()) / 2,
        area.y() + (area.height() - size.height()) / 2);
}

} // namespace rytmo
