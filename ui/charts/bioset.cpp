#include "ui/charts/bioset.h"

#include "core/dates.h"
#include "core/sharedstate.h"
#include "ui/data/personpicker.h"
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

QString unreadable(const QString &field, const QString &text, const QString &what)
{
    return field + QStringLiteral("の「") + text + QStringLiteral("」は") + what
           + QStringLiteral("として読めません。");
}

} // namespace

BioSet::BioSet(SharedState &state, QWidget *parent)
    : QDialog(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("BioSet"));
    setWindowTitle(Caption);
    setClientSizeTwips(this, 6030, 3075);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);

    Frame2 = new QGroupBox(QStringLiteral("氏名・生年月日"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    placeTwips(Frame2, 240, 120, 4695, 1335);
    Label1 = new QLabel(QStringLiteral("氏名"), Frame2);
    Label1->setObjectName(QStringLiteral("Label1"));
    placeTwips(Label1, 120, 480, 1335, 315);
    txtName = new QLineEdit(Frame2);
    txtName->setObjectName(QStringLiteral("txtName"));
    placeTwips(txtName, 1560, 420, 2175, 405);
    Label2 = new QLabel(QStringLiteral("生年月日"), Frame2);
    Label2->setObjectName(QStringLiteral("Label2"));
    placeTwips(Label2, 120, 900, 1335, 315);
    txtBirthDay = new QLineEdit(Frame2);
    txtBirthDay->setObjectName(QStringLiteral("txtBirthDay"));
    placeTwips(txtBirthDay, 1560, 840, 2175, 405);
    cmndGetName = new QPushButton(QStringLiteral("参照"), Frame2);
    cmndGetName->setObjectName(QStringLiteral("cmndGetName"));
    cmndGetName->setAutoDefault(false);
    placeTwips(cmndGetName, 3840, 420, 735, 795);

    Frame1 = new QGroupBox(QStringLiteral("表示期間"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(Frame1, 240, 1620, 5655, 1335);
    optBio[0] = new OptionButton3D(QStringLiteral("指定日中心２週間"), Frame1);
    optBio[0]->setObjectName(QStringLiteral("optBio0"));
    placeTwips(optBio[0], 120, 300, 2655, 435);
    optBio[1] = new OptionButton3D(QStringLiteral("指定月"), Frame1);
    optBio[1]->setObjectName(QStringLiteral("optBio1"));
    placeTwips(optBio[1], 120, 780, 2655, 435);
    Panel3D1 = new Panel3D(QStringLiteral("指定日または月"), Frame1);
    Panel3D1->setObjectName(QStringLiteral("Panel3D1"));
    placeTwips(Panel3D1, 3480, 240, 2055, 495);
    txtBioDate = new QLineEdit(Frame1);
    txtBioDate->setObjectName(QStringLiteral("txtBioDate"));
    placeTwips(txtBioDate, 3480, 720, 2055, 495);

    cmndOK = new HintButton(QStringLiteral("ＯＫ"), this);
    cmndOK->setObjectName(QStringLiteral("cmndOK"));
    placeTwips(cmndOK, 5040, 120, 855, 495);
    cmndOK->setDefault(true); // Enter in a text box is OK
    cmndEnd = new HintButton(QStringLiteral("Cancel"), this);
    cmndEnd->setObjectName(QStringLiteral("cmndEnd"));
    placeTwips(cmndEnd, 5040, 720, 855, 495);

    connect(cmndOK, &QPushButton::clicked, this, &BioSet::accept);
    connect(cmndEnd, &QPushButton::clicked, this, &BioSet::reject);
    connect(cmndGetName, &QPushButton::clicked, this, &BioSet::pickPerson);
    for (int i = 0; i < 2; ++i) {
        // Selecting an option from code runs its action too, so loading
        // below fills the date field.
        connect(optBio[std::size_t(i)], &QAbstractButton::toggled, this, [this, i](bool on) {
            if (on)
                selectView(i);
        });
    }

    centreOnScreen(this);
    txtName->setText(m_state.UserName);
    txtBirthDay->setText(m_state.UserBirthDate);
    txtBioDate->clear();
    txtBioDate->setEnabled(false);
    optBio[0]->setChecked(true);
}

void BioSet::selectView(int view)
{
    m_view = view;
    const QDate today = m_state.today();
    txtBioDate->setText(view == 0 ? FormatDate(today) : FormatMonth(today));
    txtBioDate->setEnabled(true);
}

void BioSet::pickPerson()
{
    PickPerson(m_state, this, txtName, txtBirthDay);
}

void BioSet::accept()
{
    const QString day = txtBioDate->text();
    const QString chartDate = m_view == 0 ? day : day + QStringLiteral("/01");

    // An empty date field is the caller's "no chart"; nothing to check then.
    if (!day.isEmpty()) {
        QStringList problems;
        QLineEdit *first = nullptr;
        if (!ParseDate(txtBirthDay->text())) {
            problems << (txtBirthDay->text().isEmpty()
                             ? QStringLiteral("生年月日が入力されていません。")
                             : unreadable(QStringLiteral("生年月日"), txtBirthDay->text(),
                                          QStringLiteral("日付")));
            first = txtBirthDay;
        }
        if (!ParseDate(chartDate)) {
            problems << (m_view == 0 ? unreadable(QStringLiteral("指定日"), day, QStringLiteral("日付"))
                                     : unreadable(QStringLiteral("指定月"), day, QStringLiteral("年月")));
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

    m_state.SubjectName = txtName->text();
    m_state.SubjectBirthDate = txtBirthDay->text();
    m_state.ChartDate = chartDate;
    m_state.ChartSpan = m_view;
    QDialog::accept();
}

void BioSet::reject()
{
    txtBioDate->clear();
    QDialog::reject();
}

} // namespace rytmo
