/*
 * Colours a widget through its own palette; without autoFillBackground a plain child would not
 * paint it.
 */
#include "ui/kit/controls.h"

#include <QPalette>
#include <QWidget>

namespace rytmo {

void setBackColour(QWidget *widget, const QColor &colour)
{
    widget->setAutoFillBackground(true);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, colour);
    widget->setPalette(pal);
}

} // namespace rytmo
