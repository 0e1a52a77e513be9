#include "ui/charts/boboset.h"

#include "core/dates.h"
#include "core/sharedstate.h"
#include "ui/data/personpicker.h"
#include "ui/kit/fonts.h"
#include "ui/kit/hintbutton.h"
#include "ui/kit/messagebox.h"
#include "ui/kit/panel3d.h"
#include "ui/kit/twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace rytmo {

namespace {

const QString Caption = QStringLiteral("バイオ－バイオ設定");
const QString FrameCaption = QStringLiteral("氏名・生年月日");

QString unreadableDate(const QString &field, const QString &text)
{
    return field + QStringLiteral("の「") + text + QStringLiteral("」は日付として読めません。");
}

} // namespace

BoBioSet::BoBioSet(SharedState &state, QWidget *parent)
    : QDialog(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("BoBioSet"));
    setWindowTitle(Caption);
    setClientSizeTwips(this, 6630, 2940);

    Frame2 = new QGroupBox(FrameCaption, this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    placeTwips(Frame2, 120, 120, 4695, 1335);
    Frame1 = new QGroupBox(FrameCaption, this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(Frame1, 120, 1500, 4695, 1335);

    const std::array<QGroupBox *, 2> frames { Frame2, Frame1 };
    const std::array<QString, 2> nameLabels { QStringLiteral("Label1"), QStringLiteral("Label4") };
    const std::array<QString, 2> birthLabels { QStringLiteral("Label2"), QStringLiteral("Label3") };
    std::array<QLabel *, 4> labels {};
    for (int i = 0; i < 2; ++i) {
        QGroupBox *frame = frames[std::size_t(i)];
        auto *nameLabel = new QLabel(QStringLiteral("氏名"), frame);
        nameLabel->setObjectName(nameLabels[std::size_t(i)]);
        placeTwips(nameLabel, 120, 480, 1335, 315);
        auto *birthLabel = new QLabel(QStringLiteral("生年月日"), frame);
        birthLabel->setObjectName(birthLabels[std::size_t(i)]);
        placeTwips(birthLabel, 120, 900, 1335, 315);
        labels[std::size_t(2 * i)] = nameLabel;
        labels[std::size_t(2 * i + 1)] = birthLabel;

        auto *name = new QLineEdit(frame);
        name->setObjectName(QStringLiteral("txtName%1").arg(i));
        placeTwips(name, 1560, 420, 2175, 405);
        txtName[std::size_t(i)] = name;

        auto *birth = new QLineEdit(frame);
        birth->setObjectName(QStringLiteral("txtBirthDay%1").arg(i));
        placeTwips(birth, 1560, 840, 2175, 405);
        txtBirthDay[std::size_t(i)] = birth;

        auto *get = new QPushButton(QStringLiteral("参照"), frame);
        get->setObjectName(QStringLiteral("cmndGetName%1").arg(i));
        // Enter anywhere in the dialog means OK, not the focused button.
        get->setAutoDefault(false);
        placeTwips(get, 3840, 420, 735, 795);
        cmndGetName[std::size_t(i)] = get;
        connect(get, &QPushButton::clicked, this, [this, i] { pick(i); });
    }
    Label1 = labels[0];
    Label2 = labels[1];
    Label4 = labels[2];
    Label3 = labels[3];

    cmndOK = new HintButton(QStringLiteral("ＯＫ"), this);
    cmndOK->setObjectName(QStringLiteral("cmndOK"));
    cmndOK->setDefault(true);
    placeTwips(cmndOK, 5040, 120, 855, 495);
    connect(cmndOK, &QPushButton::clicked, this, &BoBioSet::ok);

    cmndEnd = new HintButton(QStringLiteral("Cancel"), this);
    cmndEnd->setObjectName(QStringLiteral("cmndEnd"));
    placeTwips(cmndEnd, 5040, 720, 855, 495);
    connect(cmndEnd, &QPushButton::clicked, this, &BoBioSet::reject);

    Panel3D1 = new Panel3D(QStringLiteral("表示日"), this);
    Panel3D1->setObjectName(QStringLiteral("Panel3D1"));
    placeTwips(Panel3D1, 5040, 1500, 1455, 495);

    txtBioDate = new QLineEdit(this);
    txtBioDate->setObjectName(QStringLiteral("txtBioDate"));
    txtBioDate->setFont(MsMinchoFont());
    placeTwips(txtBioDate, 5040, 1980, 1455, 495);

    txtBioDate->setText(FormatDate(m_state.today()));
    txtName[0]->setText(m_state.UserName);
    txtBirthDay[0]->setText(m_state.UserBirthDate);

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
    for (const Field &field : fields) {
        if (ParseDate(field.edit->text()))
            continue;
        showMessage(this, unreadableDate(field.name, field.edit->text()), Caption,
            MessageIcon::Exclamation);
        field.edit->setFocus();
        field.edit->selectAll();
        return false;
    }
    return true;
}

void BoBioSet::ok()
{
    if (!datesReadable())
        return;
    m_state.ChartDate = txtBioDate->text();
    accept();
}

void BoBioSet::pick(int person)
{
    PickPerson(m_state, this, txtName[std::size_t(person)], txtBirthDay[std::size_t(person)]);
}

} // namespace rytmo
