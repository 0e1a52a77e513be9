#pragma once

// The "氏名・生年月日" frame of the request dialogs and the person list: a
// name field and a birth-date field, each with its label, and one button
// beside them. The window places the frame and names its controls; the
// controls are the window's own fields, reached through the members here.

#include <QGroupBox>

class QLabel;
class QLineEdit;
class QPushButton;

namespace rytmo {

class SharedState;

class PersonFrame : public QGroupBox
{
    Q_OBJECT
public:
    // The objectNames of the frame's controls, as the window calls them.
    struct Names
    {
        QString nameLabel;
        QString name;
        QString birthDayLabel;
        QString birthDay;
        QString button;
    };

    PersonFrame(const QString &buttonCaption, const Names &names, QWidget *parent = nullptr);

    // Makes the button open the person list and put the line picked into
    // txtName and txtBirthDay.
    void pickPersonOnClick(SharedState &state);

    QLabel *nameLabel = nullptr;
    QLineEdit *txtName = nullptr;
    QLabel *birthDayLabel = nullptr;
    QLineEdit *txtBirthDay = nullptr;
    // Enter in the frame's fields is the window's default button; Enter on
    // the focused button is this one.
    QPushButton *button = nullptr;
};

} // namespace rytmo
