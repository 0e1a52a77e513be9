/*
 * Handles the right press itself, so the button neither goes down nor clicks.
 */
#include "ui/kit/hintbutton.h"

#include "ui/kit/messagebox.h"

#include <QMouseEvent>

namespace rytmo {

HintButton::HintButton(const QString &caption, QWidget *parent)
    : CommandButton(caption, parent)
{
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
    // Emitted first, since showMessage returns only after its box is closed. An empty hint gives
    // no signal.
    Q_EMIT hintShown();
    showMessage(this, m_hint, hintTitle(), MessageIcon::Information);
}

} // namespace rytmo
