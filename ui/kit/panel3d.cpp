/*
 * Panel and option button paint their own background from the palette's Window colour, which shows
 * because both turn on autoFillBackground. The panel's colours can change later through
 * setColours; the option button's are set once, in its constructor.
 */
#include "ui/kit/panel3d.h"

#include <array>

namespace rytmo {

Panel3D::Panel3D(const QString &caption, QWidget *parent)
    : QLabel(caption, parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    // The members already hold their grey and black defaults here; this call carries them into the
    // palette.
    setColours(m_background, m_foreground);
}

void Panel3D::setColours(const QColor &background, const QColor &foreground)
{
    m_background = background;
    m_foreground = foreground;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::WindowText, foreground);
    setPalette(pal);
}

OptionButton3D::OptionButton3D(const QString &caption, QWidget *parent)
    : QRadioButton(caption, parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
}

bool OptionButton3D::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

QColor paletteColour(int number)
{
    // The position is the colour number, so the order must stay: 4 is dark red, 12 bright red.
    static const std::array<QColor, 16> colours { {
        { 0, 0, 0 },
        { 0, 0, 128 },
        { 0, 128, 0 },
        { 0, 128, 128 },
        { 128, 0, 0 },
        { 128, 0, 128 },
        { 128, 128, 0 },
        { 192, 192, 192 },
        { 128, 128, 128 },
        { 0, 0, 255 },
        { 0, 255, 0 },
        { 0, 255, 255 },
        { 255, 0, 0 },
        { 255, 0, 255 },
        { 255, 255, 0 },
        { 255, 255, 255 },
    } };
    // Out-of-range numbers take the nearer end, -3 giving black and 20 white, so at() cannot
    // throw.
    return colours.at(std::size_t(qBound(0, number, 15)));
}

} // namespace rytmo
