#pragma once

// Every message the program shows goes through showMessage, so that texts,
// titles, icons and buttons are uniform and tests can read them back from
// the box (objectName "rytmoMessage").

#include <QMessageBox>
#include <QString>

namespace rytmo {

enum class MessageIcon { None, Information, Exclamation, Question };

// Modal; lines of text are separated by "\n". Returns the button pressed
// (Ok, Yes or No); closing the box counts as its escape button.
QMessageBox::StandardButton showMessage(QWidget *parent, const QString &text, const QString &title,
    MessageIcon icon = MessageIcon::Information,
    QMessageBox::StandardButtons buttons = QMessageBox::Ok);

} // namespace rytmo
