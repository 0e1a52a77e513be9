#include "ui/kit/hintbutton.h"

#include "ui/kit/messagebox.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace rytmo {

HintButton::HintButton(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
{
    setAutoDefault(false);
}

void HintButton::setHint(const QString &text, const QString &title)
{
    m_hint = text;
    m_hintTitle = title;
}

void HintButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton) {
        QPushButton::mousePressEvent(event);
        return;
    }
    event->accept();
    if (m_hint.isEmpty())
        return;
    Q_EMIT hintShown();
    showMessage(this, m_hint, hintTitle(), MessageIcon::Information);
}

void HintButton::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace rytmo
