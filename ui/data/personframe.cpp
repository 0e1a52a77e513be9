#include "ui/data/personframe.h"

#include "ui/data/personpicker.h"
#include "ui/kit/controls.h"
#include "ui/kit/hintbutton.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace rytmo {

PersonFrame::PersonFrame(const QString &buttonCaption, const Names &names, QWidget *parent)
    : QGroupBox(QStringLiteral("氏名・生年月日"), parent)
{
    nameLabel = placed<QLabel>(this, names.nameLabel, 120, 480, 1335, 315, QStringLiteral("氏名"));
    txtName = placed<QLineEdit>(this, names.name, 1560, 420, 2175, 405);
    birthDayLabel = placed<QLabel>(
        this, names.birthDayLabel, 120, 900, 1335, 315, QStringLiteral("生年月日"));
    txtBirthDay = placed<QLineEdit>(this, names.birthDay, 1560, 840, 2175, 405);
    button = placed<HintButton>(this, names.button, 3840, 420, 735, 795, buttonCaption);
    // A screen reader names each field by the label beside it.
    nameLabel->setBuddy(txtName);
    birthDayLabel->setBuddy(txtBirthDay);
}

void PersonFrame::pickPersonOnClick(SharedState &state)
{
    connect(button, &QPushButton::clicked, this, [this, &state] {
        // Nothing picked leaves the fields as they are.
        if (const auto person = askPerson(state, window())) {
            txtName->setText(person->name);
            txtBirthDay->setText(person->birthDate);
        }
    });
}

} // namespace rytmo
