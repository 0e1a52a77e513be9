/*
 * Turns Enter on the focused button into a click, leaving other keys to QPushButton.
 */
#include "ui/kit/commandbutton.h"

#include <QKeyEvent>

namespace rytmo {

CommandButton::CommandButton(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
{
    setAutoDefault(false);
}

void CommandButton::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Keypad Enter carries KeypadModifier, so that flag is ignored; Ctrl+Enter still falls
    // through.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace rytmo
