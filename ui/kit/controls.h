#pragma once

// Building a window's controls: each is a named child placed in twips.

#include "ui/kit/twips.h"

#include <QAnyStringView>
#include <QColor>

#include <utility>

class QWidget;

namespace rytmo {

// Makes the child control W(args..., parent), gives it its objectName and
// places it at a rectangle given in twips.
template <class W, class... Args>
W *placed(
    QWidget *parent, QAnyStringView name, int left, int top, int width, int height, Args &&...args)
{
    auto *widget = new W(std::forward<Args>(args)..., parent);
    widget->setObjectName(name);
    placeTwips(widget, left, top, width, height);
    return widget;
}

// Fills the widget's background with colour (the window colour of its palette).
void setBackColour(QWidget *widget, const QColor &colour);

} // namespace rytmo
