#pragma once

// The 3-D panel: a raised, bevelled caption area with its own colours, used
// for headings, result lines and labels on coloured windows; and the 3-D
// option button, a radio button on such a background.

#include <QColor>
#include <QLabel>
#include <QRadioButton>

namespace rytmo {

class Panel3D : public QLabel
{
    Q_OBJECT
public:
    explicit Panel3D(const QString &caption = {}, QWidget *parent = nullptr);

    void setColours(const QColor &background, const QColor &foreground = Qt::black);
    QColor background() const { return m_background; }
    QColor foreground() const { return m_foreground; }

private:
    QColor m_background { 192, 192, 192 };
    QColor m_foreground { Qt::black };
};

class OptionButton3D : public QRadioButton
{
    Q_OBJECT
public:
    explicit OptionButton3D(const QString &caption = {}, QWidget *parent = nullptr);

protected:
    // The whole option area takes the click, not only the indicator and
    // the caption as a plain radio button does.
    bool hitButton(const QPoint &pos) const override;
};

// The 16 colours that colour numbers refer to (0 black ... 15 white).
QColor paletteColour(int number);

} // namespace rytmo
