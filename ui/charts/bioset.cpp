/*
 * Collects a name, a birth date and the day or month to chart. The option buttons choose the view
 * through selectView, which also refills the date field. accept checks the entries and copies them
 * to the shared state, while reject empties the date field. askBiorhythm then reads an empty field
 * as no chart, and otherwise builds its request from the shared state.
 */
#include "ui/charts/bioset.h"

#include "core/dates.h"
#include "core/messages.h"
#include "core/sharedstate.h"
#include "ui/data/personframe.h"
#include "ui/kit/controls.h"
#include "ui/kit/hintbutton.h"
#include "ui/kit/messagebox.h"
#include "ui/kit/panel3d.h"
#include "ui/kit/twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

namespace rytmo {

namespace {

const QString Caption = QStringLiteral("バイオリズム設定");

} // namespace

BioSet::BioSet(SharedState &state, QWidget *parent)
    : QDialog(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("BioSet"));
    setWindowTitle(Caption);
    setClientSizeTwips(this, 6030, 3075);
    setBackColour(this, QColor(192, 192, 192));

    placePersonFrame(this, 240, 120, QStringLiteral("参照"), { Frame2, "Frame2" },
        { Label1, "Label1" }, { txtName, "txtName" }, { Label2, "Label2" },
        { txtBirthDay, "txtBirthDay" }, { cmndGetName, "cmndGetName" });
    pickPersonOnClick(m_state, cmndGetName, txtName, txtBirthDay);

    Frame1 = placed<QGroupBox>(this, "Frame1", 240, 1620, 5655, 1335, QStringLiteral("表示期間"));
    optBio[0] = placed<OptionButton3D>(
        Frame1, "optBio0", 120, 300, 2655, 435, QStringLiteral("指定日中心２週間"));
    optBio[1]
        = placed<OptionButton3D>(Frame1, "optBio1", 120, 780, 2655, 435, QStringLiteral("指定月"));
    Panel3D1 = placed<Panel3D>(
        Frame1, "Panel3D1", 3480, 240, 2055, 495, QStringLiteral("指定日または月"));
    txtBioDate = placed<QLineEdit>(Frame1, "txtBioDate", 3480, 720, 2055, 495);
    Panel3D1->setBuddy(txtBioDate); // the field's name for a screen reader

    cmndOK = placed<HintButton>(this, "cmndOK", 5040, 120, 855, 495, QStringLiteral("ＯＫ"));
    cmndOK->setDefault(true); // Enter in a text box is OK
    cmndEnd = placed<HintButton>(this, "cmndEnd", 5040, 720, 855, 495, QStringLiteral("Cancel"));

    connect(cmndOK, &QPushButton::clicked, this, &BioSet::accept);
    connect(cmndEnd, &QPushButton::clicked, this, &BioSet::reject);
    for (int i = 0; i < 2; ++i) {
        // Selecting an option from code runs its action too, so loading
        // below fills the date field.
        connect(optBio[std::size_t(i)], &QAbstractButton::toggled, this, [this, i](bool on) {
            if (on)
                selectView(i);
        });
    }

    centreOnScreen(this);
    txtName->setText(m_state.settings.UserName);
    txtBirthDay->setText(m_state.settings.UserBirthDate);
    txtBioDate->clear();
    // The field stays disabled until selectView enables it, which the next line triggers through
    // the toggled connection made above.
    txtBioDate->setEnabled(false);
    optBio[0]->setChecked(true);
}

// Replaces whatever was typed with today's date for view 0 or the current month for view 1, so
// switching options discards an edited date.
void BioSet::selectView(int view)
{
    m_view = view;
    const QDate today = m_state.today();
    txtBioDate->setText(view == 0 ? FormatDate(today) : FormatMonth(today));
    txtBioDate->setEnabled(true);
}

// Closes the dialog only when the entries pass; on a problem it returns before QDialog::accept and
// the dialog stays open. With an empty date field the checks are skipped, yet the shared state is
// still written.
void BioSet::accept()
{
    const QString day = txtBioDate->text();
    // In the month view the typed text is converted to a date text first, and that converted text
    // is what gets checked and stored. The messages below quote the text as typed.
    const QString chartDate = m_view == 0 ? day : MonthDateText(day);

    // An empty date field is the caller's "no chart"; nothing to check then.
    if (!day.isEmpty()) {
        // Problems are gathered so that one message lists them all, while first keeps the earliest
        // bad field. If both dates are unreadable, the message has a line for each and the focus
        // goes to the birth date.
        QStringList problems;
        QLineEdit *first = nullptr;
        if (!ParseDate(txtBirthDay->text())) {
            problems << (txtBirthDay->text().isEmpty()
                    ? NoBirthDateText()
                    : UnreadableDateText(QStringLiteral("生年月日の"), txtBirthDay->text()));
            first = txtBirthDay;
        }
        if (!ParseDate(chartDate)) {
            problems << (m_view == 0
                    ? UnreadableDateText(QStringLiteral("指定日の"), day)
                    : UnreadableDateText(QStringLiteral("指定月の"), day, QStringLiteral("年月")));
            if (!first)
                first = txtBioDate;
        }
        if (!problems.isEmpty()) {
            showMessage(this, problems.join(u'\n'), Caption, MessageIcon::Exclamation);
            first->setFocus();
            first->selectAll();
            return;
        }
    }

    // Nothing is stored before this point, so a rejected entry leaves the shared state as it was.
    m_state.SubjectName = txtName->text();
    m_state.SubjectBirthDate = txtBirthDay->text();
    m_state.ChartDate = chartDate;
    m_state.ChartSpan = m_view;
    QDialog::accept();
}

void BioSet::reject()
{
    // The emptied field is how askBiorhythm learns of the cancel, since it ignores the result of
    // exec.
    txtBioDate->clear();
    QDialog::reject();
}

std::optional<BiorhythmRequest> askBiorhythm(SharedState &state, QWidget *parent)
{
    BioSet dialog(state, parent);
    dialog.exec();
    if (dialog.txtBioDate->text().isEmpty())
        return std::nullopt;
    return BiorhythmRequest { state.SubjectName, state.SubjectBirthDate, state.ChartDate,
        state.ChartSpan };
}

} // namespace rytmo
