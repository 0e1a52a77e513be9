#pragma once

// The "氏名・生年月日" frame of the request dialogs and the person list: a
// name field and a birth-date field, each with its label, and one button
// beside them. The controls are the window's own: placePersonFrame makes
// them into the window's members under the names the window gives.

#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace rytmo {

class SharedState;

// A member of the window and the objectName its control gets.
template <class W> struct NamedControl
{
    W *&member;
    const char *name;
};

// The frame at (left, top) in twips on window, with its controls. Enter in
// the frame's fields is the window's default button; Enter on the focused
// button is this one.
void placePersonFrame(QWidget *window, int left, int top, const QString &buttonCaption,
    NamedControl<QGroupBox> frame, NamedControl<QLabel> nameLabel, NamedControl<QLineEdit> name,
    NamedControl<QLabel> birthDayLabel, NamedControl<QLineEdit> birthDay,
    NamedControl<QPushButton> button);

// Makes button open the person list and put the line picked into name and
// birthDay; nothing picked leaves them as they are.
void pickPersonOnClick(
    SharedState &state, QPushButton *button, QLineEdit *name, QLineEdit *birthDay);

} // namespace rytmo
