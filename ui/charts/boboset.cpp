/*
 * Builds the two-person dialog, checks its dates on OK and turns its fields into a request. The
 * constructor fills in the day and the first person, and the person buttons can overwrite either
 * pair of fields. On OK the dates are checked before the day goes to the shared state and the
 * dialog closes. askTwoPersons then reads the persons from the closed dialog and the day from the
 * shared state.
 */
#include "ui/charts/boboset.h"

#include "core/dates.h"
#include "core/messages.h"
#include "core/sharedstate.h"
#include "ui/data/personframe.h"
#include "ui/kit/controls.h"
#include "ui/kit/fonts.h"
#include "ui/kit/hintbutton.h"
#include "ui/kit/messagebox.h"
#include "ui/kit/panel3d.h"
#include "ui/kit/twips.h"

#include <QLineEdit>
#include <QPushButton>

namespace rytmo {

namespace {

const QString Caption = QStringLiteral("バイオ－バイオ設定");

} // namespace

BoBioSet::BoBioSet(SharedState &state, QWidget *parent)
    : QDialog(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("BoBioSet"));
    setWindowTitle(Caption);
    setClientSizeTwips(this, 6630, 2940);

    const QString pickCaption = QStringLiteral("参照");
    placePersonFrame(this, 120, 120, pickCaption, { Frame2, "Frame2" }, { Label1, "Label1" },
        { txtName[0], "txtName0" }, { Label2, "Label2" }, { txtBirthDay[0], "txtBirthDay0" },
        { cmndGetName[0], "cmndGetName0" });
    placePersonFrame(this, 120, 1500, pickCaption, { Frame1, "Frame1" }, { Label4, "Label4" },
        { txtName[1], "txtName1" }, { Label3, "Label3" }, { txtBirthDay[1], "txtBirthDay1" },
        { cmndGetName[1], "cmndGetName1" });
    for (std::size_t i = 0; i < 2; ++i)
        pickPersonOnClick(m_state, cmndGetName[i], txtName[i], txtBirthDay[i]);

    cmndOK = placed<HintButton>(this, "cmndOK", 5040, 120, 855, 495, QStringLiteral("ＯＫ"));
    cmndOK->setDefault(true);
    connect(cmndOK, &QPushButton::clicked, this, &BoBioSet::ok);

    cmndEnd = placed<HintButton>(this, "cmndEnd", 5040, 720, 855, 495, QStringLiteral("Cancel"));
    connect(cmndEnd, &QPushButton::clicked, this, &BoBioSet::reject);

    Panel3D1 = placed<Panel3D>(this, "Panel3D1", 5040, 1500, 1455, 495, QStringLiteral("表示日"));
    txtBioDate = placed<QLineEdit>(this, "txtBioDate", 5040, 1980, 1455, 495);
    Panel3D1->setBuddy(txtBioDate); // the field's name for a screen reader
    txtBioDate->setFont(msMinchoFont());

    // Only the first person is prefilled, so OK pressed at once, with the second birth date still
    // empty, closes the dialog and yields no request.
    txtBioDate->setText(FormatDate(m_state.today()));
    txtName[0]->setText(m_state.settings.UserName);
    txtBirthDay[0]->setText(m_state.settings.UserBirthDate);

    centreOnScreen(this);
}

void BoBioSet::reject()
{
    for (int i = 0; i < 2; ++i) {
        txtName[std::size_t(i)]->clear();
        txtBirthDay[std::size_t(i)]->clear();
    }
    QDialog::reject();
}

bool BoBioSet::datesReadable()
{
    // With a birth date missing no chart follows, so nothing is checked, not even the day. For
    // example, with only the first date filled, OK still stores the day and closes, and
    // askTwoPersons returns no request at i = 1.
    if (txtBirthDay[0]->text().isEmpty() || txtBirthDay[1]->text().isEmpty())
        return true;
    struct Field
    {
        QLineEdit *edit;
        QString name;
    };
    const std::array<Field, 3> fields { {
        { txtBirthDay[0], QStringLiteral("１人目の生年月日") },
        { txtBirthDay[1], QStringLiteral("２人目の生年月日") },
        { txtBioDate, QStringLiteral("表示日") },
    } };
    // Stops at the first unreadable date, in the order of the array, so the user gets one message
    // at a time with that field selected for retyping.
    for (const Field &field : fields) {
        if (ParseDate(field.edit->text()))
            continue;
        showMessage(this, UnreadableDateText(field.name + u'の', field.edit->text()), Caption,
            MessageIcon::Exclamation);
        field.edit->setFocus();
        field.edit->selectAll();
        return false;
    }
    return true;
}

void BoBioSet::ok()
{
    // Must come before the store: a failed check leaves ChartDate as it was and the dialog open.
    if (!datesReadable())
        return;
    m_state.ChartDate = txtBioDate->text();
    accept();
}

std::optional<TwoPersonRequest> askTwoPersons(SharedState &state, QWidget *parent)
{
    BoBioSet dialog(state, parent);
    // The result of exec is not needed, since the fields carry the outcome. They can still be read
    // here because the dialog lives until this function returns.
    dialog.exec();
    TwoPersonRequest request;
    for (std::size_t i = 0; i < 2; ++i) {
        request.persons[i] = { dialog.txtName[i]->text(), dialog.txtBirthDay[i]->text() };
        if (request.persons[i].birthDate.isEmpty())
            return std::nullopt;
    }
    // Reached only with both birth dates filled, so after Cancel an older ChartDate is not picked
    // up.
    request.chartDate = state.ChartDate;
    return request;
}

} // namespace rytmo
