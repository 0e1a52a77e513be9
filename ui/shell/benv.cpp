/*
 * Carries the settings from the saved file through a working copy and four text boxes back to the
 * file. The constructor reads the file into the shared settings, copies those to m_edited and
 * fills the boxes from the copy. The directory and printer buttons change the copy first and then
 * the box beside them. accept() starts from the copy but takes the four visible values from the
 * boxes, so what a box shows wins over what the copy holds.
 */
#include "ui/shell/benv.h"

#include "core/dates.h"
#include "core/messages.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/sharedstate.h"
#include "ui/charts/biopri.h"
#include "ui/data/getfile.h"
#include "ui/kit/controls.h"
#include "ui/kit/hintbutton.h"
#include "ui/kit/messagebox.h"
#include "ui/kit/panel3d.h"
#include "ui/kit/twips.h"

#include <QLineEdit>

#include <utility>

namespace rytmo {

namespace {
const QString Caption = QStringLiteral("動作環境");
const QString AnyFile = QStringLiteral("*.*");
} // namespace

BEnv::BEnv(SharedState &state, QWidget *parent)
    : QDialog(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("BEnv"));
    setWindowTitle(Caption);
    setClientSizeTwips(this, 5295, 3600);
    setBackColour(this, QColor(0, 64, 0));

    cmndOK = placed<HintButton>(this, "cmndOK", 3120, 120, 975, 375, QStringLiteral("OK"));
    cmndCancel
        = placed<HintButton>(this, "cmndCancel", 4200, 120, 975, 375, QStringLiteral("Cancel"));
    pnlName = placed<Panel3D>(this, "pnlName", 120, 600, 1935, 435, QStringLiteral("氏名"));
    txtName = placed<QLineEdit>(this, "txtName", 2160, 630, 3015, 405);
    pnlBirthDay
        = placed<Panel3D>(this, "pnlBirthDay", 120, 1080, 1935, 435, QStringLiteral("生年月日"));
    txtBirthDay = placed<QLineEdit>(this, "txtBirthDay", 2160, 1080, 3015, 435);
    // This panel and the next overlap by 15 twips (2160 + 1335 = 3495 against 3480), one pixel,
    // and together they end at 5175 like the boxes above.
    Panel3D3 = placed<Panel3D>(this, "Panel3D3", 2160, 1560, 1335, 435, QStringLiteral("記入例"));
    pnlBirthrmk = placed<Panel3D>(this, "pnlBirthrmk", 3480, 1560, 1695, 435, QString());
    cmndDataDir = placed<HintButton>(
        this, "cmndDataDir", 120, 2580, 1935, 435, QStringLiteral("データﾃﾞｨﾚｸﾄﾘ"));
    txtDataDir = placed<QLineEdit>(this, "txtDataDir", 2160, 2580, 3015, 435);
    cmndPri = placed<HintButton>(this, "cmndPri", 120, 3060, 1935, 435, QStringLiteral("プリンタ"));
    txtPriMode = placed<QLineEdit>(this, "txtPriMode", 2160, 3060, 3015, 435);
    // Names a screen reader announces for the fields.
    pnlName->setBuddy(txtName);
    pnlBirthDay->setBuddy(txtBirthDay);
    txtDataDir->setAccessibleName(QStringLiteral("データディレクトリ"));
    txtPriMode->setAccessibleName(QStringLiteral("プリンタ"));
    // One character more than a value may have: a longer text (a long
    // line of the file, a paste) is refused at OK with a message instead
    // of being cut short without a word.
    for (QLineEdit *field : { txtName, txtBirthDay, txtDataDir, txtPriMode })
        field->setMaxLength(SettingsValueMax + 1);

    connect(cmndOK, &QPushButton::clicked, this, &BEnv::accept);
    connect(cmndCancel, &QPushButton::clicked, this, &BEnv::reject);
    connect(cmndDataDir, &QPushButton::clicked, this, &BEnv::chooseDataDir);
    connect(cmndPri, &QPushButton::clicked, this, &BEnv::choosePrinterMode);

    // Values changed in memory since the last save are discarded here.
    ReadSettings(m_state);
    // Copied after the read, so settings with no box here, such as the person list, go into the
    // next save as they were read.
    m_edited = m_state.settings;
    txtName->setText(m_edited.UserName);
    txtBirthDay->setText(m_edited.UserBirthDate);
    txtDataDir->setText(m_edited.DataDir);
    txtPriMode->setText(m_edited.PrinterMode);
    pnlBirthrmk->setText(FormatDate(m_state.today()));
}

void BEnv::showEvent(QShowEvent *event)
{
    centreOnScreen(this);
    QDialog::showEvent(event);
}

// An empty answer leaves the box untouched. accept() reads the box, so OK still saves the
// directory shown there although the copy's is now empty.
void BEnv::chooseDataDir()
{
    // Emptied first, so the chooser starts in the fallback directory.
    m_edited.DataDir.clear();
    m_edited.DataDir = ChooseFile(
        m_state, this, QStringLiteral("データディレクトリ名"), AnyFile, m_edited.DataDir);
    update();
    if (m_edited.DataDir.isEmpty())
        return;
    QString dir = m_edited.DataDir;
    if (dir.endsWith(AnyFile))
        dir.chop(AnyFile.size());
    txtDataDir->setText(WithSeparator(dir));
}

void BEnv::choosePrinterMode()
{
    // Its OK sets the copy's PrinterMode, which the next opening starts from.
    askPrintStyle(m_edited, this);
    const QString &mode = m_edited.PrinterMode;
    // A mode other than these two empties the box, and OK then saves the empty text whatever the
    // copy still holds.
    const bool known = mode == u"モノクロ" || mode == u"カラー";
    txtPriMode->setText(known ? mode : QString());
}

void BEnv::accept()
{
    const std::pair<QLineEdit *, QString> fields[] = {
        { txtName, QStringLiteral("氏名") },
        { txtBirthDay, QStringLiteral("生年月日") },
        { txtDataDir, QStringLiteral("データディレクトリ") },
        { txtPriMode, QStringLiteral("プリンタ") },
    };
    for (const auto &[field, name] : fields) {
        // A box takes one character over the limit at most, so SettingsValueMax characters pass
        // and one more stops here, before anything is written. The first such field in this order
        // gets the focus.
        if (field->text().size() > SettingsValueMax) {
            showMessage(this, ValueTooLongMessage(name), Caption, MessageIcon::Exclamation);
            field->setFocus();
            return;
        }
    }
    const QString dataDir = UsableDataDir(txtDataDir->text(), FallbackDataDir(m_state));

    // A second copy, so a failed write leaves m_edited as it was too and OK can be pressed again.
    Settings edited = m_edited;
    edited.UserName = txtName->text();
    edited.UserBirthDate = txtBirthDay->text();
    edited.DataDir = dataDir;
    edited.PrinterMode = txtPriMode->text();

    // The shared settings change only once the file holds them.
    const Result<void> saved = WriteSettings(m_state, edited, edited.personSlotCount());
    if (!saved) {
        showMessage(this, SettingsNotWrittenMessage(m_state, saved.failure()), Caption,
            MessageIcon::Exclamation);
        return;
    }
    m_state.settings = edited;
    txtDataDir->setText(dataDir);
    // The base class call ends the dialog; an unqualified accept() would enter this override
    // again.
    QDialog::accept();
}

} // namespace rytmo
