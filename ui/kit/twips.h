#pragma once

// Window geometry is designed in twips (1440 per inch). At 96 dpi a
// device-independent pixel is 15 twips; Qt's high-dpi scaling does the rest.

#include <QRect>
#include <QSize>

class QWidget;

namespace rytmo {

constexpr int TwipsPerPixel = 15;

constexpr int twips(int t)
{
    return (t + (t >= 0 ? TwipsPerPixel / 2 : -TwipsPerPixel / 2)) / TwipsPerPixel;
}

constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

constexpr QSize twipsSize(int width, int height)
{
    return QSize(twips(width), twips(height));
}

// Places a control at a rectangle given in twips.
void placeTwips(QWidget *widget, int left, int top, int width, int height);

// Gives a window a fixed client area in twips; a window of fixed size offers
// no maximise.
void setClientSizeTwips(QWidget *window, int width, int height);

// left = (screen width - window width) / 2, likewise top, on the screen the
// window is on (the primary screen before it is shown); the window's width
// and height are those of its frame, where a window manager puts one.
void centreOnScreen(QWidget *window);

} // namespace rytmo
