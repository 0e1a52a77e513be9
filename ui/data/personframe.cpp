/*
 * Builds a name and birth-date frame inside a window and wires its button to the person list.
 * placePersonFrame fills the window's control pointers. pickPersonOnClick copies such pointers, so
 * for these controls it has to run second.
 */
#include "ui/data/personframe.h"

#include "ui/data/personpicker.h"
#include "ui/kit/controls.h"
#include "ui/kit/hintbutton.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace rytmo {

void placePersonFrame(QWidget *window, int left, int top, const QString &buttonCaption,
    NamedControl<QGroupBox> frame, NamedControl<QLabel> nameLabel, NamedControl<QLineEdit> name,
    NamedControl<QLabel> birthDayLabel, NamedControl<QLineEdit> birthDay,
    NamedControl<QPushButton> button)
{
    QGroupBox *box = placed<QGroupBox>(
        window, frame.name, left, top, 4695, 1335, QStringLiteral("氏名・生年月日"));
    // NamedControl comes by value but holds a reference, so this sets the window's own pointer.
    frame.member = box;
    nameLabel.member
        = placed<QLabel>(box, nameLabel.name, 120, 480, 1335, 315, QStringLiteral("氏名"));
    name.member = placed<QLineEdit>(box, name.name, 1560, 420, 2175, 405);
    birthDayLabel.member
        = placed<QLabel>(box, birthDayLabel.name, 120, 900, 1335, 315, QStringLiteral("生年月日"));
    birthDay.member = placed<QLineEdit>(box, birthDay.name, 1560, 840, 2175, 405);
    button.member = placed<HintButton>(box, button.name, 3840, 420, 735, 795, buttonCaption);
    // A screen reader names each field by the label beside it.
    nameLabel.member->setBuddy(name.member);
    birthDayLabel.member->setBuddy(birthDay.member);
}

void pickPersonOnClick(
    SharedState &state, QPushButton *button, QLineEdit *name, QLineEdit *birthDay)
{
    // The button is also the context object, so the connection ends with it; state is captured by
    // reference and must outlive the button.
    QObject::connect(button, &QPushButton::clicked, button, [&state, button, name, birthDay] {
        if (const auto person = askPerson(state, button->window())) {
            name->setText(person->name);
            birthDay->setText(person->birthDate);
        }
    });
}

} // namespace rytmo
