#include "ui/data/bnamelst.h"

#include "core/messages.h"
#include "core/personline.h"
#include "core/settings.h"
#include "core/sharedstate.h"
#include "core/textutils.h"
#include "ui/data/personframe.h"
#include "ui/kit/commandbutton.h"
#include "ui/kit/controls.h"
#include "ui/kit/fonts.h"
#include "ui/kit/hintbutton.h"
#include "ui/kit/messagebox.h"
#include "ui/kit/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>

namespace rytmo {

namespace {
const QString Caption = QStringLiteral("ネームリスト");
const QString ColumnHeader = QStringLiteral(" No  氏　　名　　　　　　　　生年月日");

// The columns are counted in bytes, and the font draws a half-width
// character at exactly half a full-width one only when the full width is
// a whole, even number of pixels; otherwise rounded advances drift apart
// between the header and lines of other mixes.
QFont columnFont()
{
    QFont font = msMinchoFont();
    font.setPixelSize(14);
    font.setKerning(false);
    return font;
}
} // namespace

BNameLst::BNameLst(SharedState &state, QWidget *parent)
    : QDialog(parent)
    , m_state(state)
    , m_edited(state.settings)
{
    setObjectName(QStringLiteral("BNameLst"));
    setWindowTitle(Caption);
    setClientSizeTwips(this, 5835, 5010);
    setBackColour(this, QColor(192, 192, 192));

    lstName = placed<QListWidget>(this, "lstName", 120, 540, 4695, 2910);
    lstName->setSelectionMode(QAbstractItemView::SingleSelection);
    lstName->setSortingEnabled(false);
    lstName->setFont(columnFont());
    lstName->setTextElideMode(Qt::ElideNone);
    lstName->setAccessibleName(QStringLiteral("ネームリスト"));

    Label3 = placed<QLabel>(this, "Label3", 120, 180, 4695, 315, ColumnHeader);
    Label3->setFont(columnFont());
    // Start the header's text where the list draws its lines: inside the
    // list's frame and the item's text margin.
    const int textMargin
        = lstName->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lstName) + 1;
    Label3->setIndent(lstName->frameWidth() + textMargin);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignBottom);

    cmndOK = placed<HintButton>(this, "cmndOK", 4920, 120, 855, 435, QStringLiteral("ＯＫ"));
    cmndEnd = placed<HintButton>(this, "cmndEnd", 4920, 660, 855, 435, QStringLiteral("Cancel"));
    cmndDel = placed<CommandButton>(this, "cmndDel", 4920, 1860, 855, 435, QStringLiteral("削除"));

    lblResponce = placed<QLabel>(this, "lblResponce", 4920, 2700, 855, 315);
    lblResponce->hide();

    placePersonFrame(this, 120, 3600, QStringLiteral("追加"), { Frame2, "Frame2" },
        { Label4, "Label4" }, { txtName, "txtName" }, { Label5, "Label5" },
        { txtBirthDay, "txtBirthDay" }, { cmndAdd, "cmndAdd" });

    connect(cmndOK, &QPushButton::clicked, this, &BNameLst::accept);
    connect(cmndEnd, &QPushButton::clicked, this, &BNameLst::reject);
    connect(cmndDel, &QPushButton::clicked, this, &BNameLst::deletePerson);
    connect(cmndAdd, &QPushButton::clicked, this, &BNameLst::addPerson);

    QWidget *order[] = { lstName, cmndOK, cmndEnd, cmndDel, txtName, txtBirthDay, cmndAdd };
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    loadList();
    centreOnScreen(this);
}

QStringList BNameLst::lines() const
{
    QStringList texts;
    for (int row = 0; row < lstName->count(); ++row)
        texts.append(lstName->item(row)->text());
    return texts;
}

void BNameLst::loadList()
{
    lstName->clear();
    lblResponce->clear();
    lstName->addItem(
        FormatPersonLine(QStringLiteral("1"), m_edited.UserName, m_edited.UserBirthDate));
    // A line keeps the number of its slot, so an empty slot leaves a gap.
    for (int slot = 1; slot <= m_edited.personSlotCount(); ++slot) {
        const QString &entry = m_edited.PersonList.at(slot - 1);
        if (!entry.isEmpty())
            lstName->addItem(PersonNumberField(QString::number(slot + 1)) + u' ' + entry);
    }
}

void BNameLst::addPerson()
{
    const QString line = FormatPersonLine(
        QString::number(lstName->count() + 1), GetWord(txtName->text(), 1), txtBirthDay->text());
    // A person the settings file could no longer hold is refused now, not
    // at OK: the file's reader would refuse the file, and every person
    // with it.
    QStringList entries;
    for (int row = 1; row < lstName->count(); ++row)
        entries.append(PersonEntry(lstName->item(row)->text()));
    entries.append(PersonEntry(line));
    if (!PersonListFits(m_edited, entries)) {
        showMessage(this, PersonListFullMessage(), cmndAdd->text(), MessageIcon::Exclamation);
        return;
    }
    lstName->addItem(line);
}

void BNameLst::deletePerson()
{
    int removed = -1;
    for (int row = 0; row < lstName->count(); ++row) {
        if (lstName->item(row)->isSelected()) {
            removed = row;
            break;
        }
    }
    if (removed < 0)
        return;
    if (removed == 0) {
        showMessage(this, OwnEntryKeptMessage(), QStringLiteral("削除"), MessageIcon::Exclamation);
        return;
    }
    delete lstName->takeItem(removed);
    // The list would select the next line by itself; OK would then hand
    // over, and another 削除 delete, a person the user never picked.
    lstName->clearSelection();
    for (int row = removed; row < lstName->count(); ++row) {
        QListWidgetItem *item = lstName->item(row);
        item->setText(PersonNumberField(QString::number(row + 1)) + item->text().mid(3));
    }
}

void BNameLst::accept()
{
    QStringList entries;
    for (int row = 1; row < lstName->count(); ++row)
        entries.append(PersonEntry(lstName->item(row)->text()));
    if (entries.isEmpty())
        entries.append(QString());

    // The shared settings change only once the file holds them.
    m_edited.PersonList = entries;
    const Result<void> saved = WriteSettings(m_state, m_edited, m_edited.personSlotCount());
    if (!saved) {
        showMessage(this, SettingsNotWrittenMessage(m_state, saved.failure()), Caption,
            MessageIcon::Exclamation);
        return;
    }
    m_state.settings = m_edited;

    QString picked;
    for (int row = 0; row < lstName->count(); ++row) {
        if (lstName->item(row)->isSelected()) {
            picked = lstName->item(row)->text();
            break;
        }
    }
    lblResponce->setText(picked);
    QDialog::accept();
}

void BNameLst::reject()
{
    lblResponce->clear();
    QDialog::reject();
}

} // namespace rytmo
