#include "ui/data/ryrelset.h"

#include "core/messages.h"
#include "core/pointtables.h"
#include "core/sharedstate.h"
#include "files/correlationfile.h"
#include "files/scoreimport.h"
#include "ui/data/correlationgrid.h"
#include "ui/data/getfile.h"
#include "ui/data/personframe.h"
#include "ui/kit/controls.h"
#include "ui/kit/fonts.h"
#include "ui/kit/hintbutton.h"
#include "ui/kit/messagebox.h"
#include "ui/kit/panel3d.h"
#include "ui/kit/twips.h"

#include <QApplication>
#include <QGroupBox>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

namespace rytmo {

namespace {

const QString Caption = QStringLiteral("相関データ設定");
const QString ConfirmTitle = QStringLiteral("相関図作成");
const QString ChartTitle = QStringLiteral("相関図");
const QString AnyFile = QStringLiteral("*.*");
const QString ScoreFiles = QStringLiteral("*.dat");

QString lines(const QStringList &parts)
{
    return parts.join(u'\n');
}

// The hourglass while the score files are read; restored on every way out.
class BusyPointer
{
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
};

} // namespace

RYRelSet::RYRelSet(SharedState &state, QWidget *parent)
    : QDialog(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("RYRelSet"));
    setWindowTitle(Caption);
    setClientSizeTwips(this, 6000, 3315);
    setBackColour(this, QColor(192, 192, 192));

    placePersonFrame(this, 120, 120, QStringLiteral("参照"), { Frame2, "Frame2" },
        { Label1, "Label1" }, { txtName, "txtName" }, { Label2, "Label2" },
        { txtBirthDay, "txtBirthDay" }, { cmndGetName, "cmndGetName" });
    pickPersonOnClick(m_state, cmndGetName, txtName, txtBirthDay);

    cmndOK = placed<HintButton>(this, "cmndOK", 4920, 120, 855, 435, QStringLiteral("ＯＫ"));
    cmndEnd = placed<HintButton>(this, "cmndEnd", 4920, 660, 855, 435, QStringLiteral("Cancel"));
    cmndInput = placed<HintButton>(this, "cmndInput", 120, 1680, 615, 435, QStringLiteral("入力"));
    cmndRead = placed<HintButton>(this, "cmndRead", 720, 1680, 615, 435, QStringLiteral("読込"));
    cmndAdd = placed<HintButton>(this, "cmndAdd", 1320, 1680, 615, 435, QStringLiteral("追加"));
    cmndDel = placed<HintButton>(this, "cmndDel", 1920, 1680, 615, 435, QStringLiteral("削除"));
    cmndTitle = placed<HintButton>(this, "cmndTitle", 2520, 1680, 615, 435, m_table.titleCaption());
    cmndOut = placed<HintButton>(this, "cmndOut", 3120, 1680, 615, 435, QStringLiteral("登録"));
    for (HintButton *b : { cmndOK, cmndAdd, cmndDel, cmndTitle, cmndOut })
        b->setEnabled(false);

    cmndAdd->setHint(lines({ QStringLiteral("データ表の現在行に１行追加します。"),
        QStringLiteral("ただし、第１～２行には追加できません。") }));
    cmndDel->setHint(lines({ QStringLiteral("データ表の現在行を削除します。"),
        QStringLiteral("ただし、第１～２行は削除できません。") }));
    cmndEnd->setHint(lines({ QStringLiteral("この画面を終了します。") }));
    cmndInput->setHint(lines({ QStringLiteral("バイオリズムとの関係をグラフ表示するデータを"),
        QStringLiteral("手入力します。"),
        QStringLiteral("☆データ項目数（列数）は、１０個以下固定です。"),
        QStringLiteral("　第２行目にイベント名が記入されている列が有効です。"),
        QStringLiteral("☆データ数（行数）は、２０００個以下にしてください。"),
        QStringLiteral("　［追加］［削除］ボタンで追加、削除できます。") }));
    cmndOK->setHint(lines({ QStringLiteral("この画面を終了し、相関図を表示します。"), QString(),
        QStringLiteral("☆グラフを表示する前にデータを「登録」して"),
        QStringLiteral("　ください。「登録」しないと、せっかく作成"),
        QStringLiteral("　したデータが消えてしまいます。") }));
    cmndOut->setHint(lines({ QStringLiteral("作成したデータをファイルに格納します。") }));
    cmndRead->setHint(lines({ QStringLiteral("バイオリズムとの関係をグラフ表示するデータを"),
        QStringLiteral("ファイルから読込みます。"), QString(),
        QStringLiteral("☆このプログラムで「登録」したファイルと、"),
        QStringLiteral("　拙作Scorvel（ゴルフスコア管理プログラム）"),
        QStringLiteral("　で作成したVorna.dat、Qesti.dat が対象です。") }));
    // Titled with the caption it shows at the time, "２行" or "１行".
    cmndTitle->setHint(lines({ QStringLiteral("表の行タイトルを、１行<->２行に切替えます。") }));

    optFiles
        = placed<QGroupBox>(this, "optFiles", 120, 2160, 5655, 675, QStringLiteral("読込ファイル"));
    optFile[0] = placed<OptionButton3D>(
        optFiles, "optFile0", 120, 300, 2535, 315, QStringLiteral("相関データファイル"));
    optFile[1] = placed<OptionButton3D>(
        optFiles, "optFile1", 2760, 300, 2775, 315, QStringLiteral("Scorvel データファイル"));

    pnlRmk = placed<Panel3D>(this, "pnlRmk", 120, RemarkTopTwips, 5655, RemarkHeightTwips,
        QStringLiteral("［入力］/［読込］ボタンをクリックしてください"));

    m_grid.reset(placed<CorrelationGrid>(this, "grdRel", 120, 2940, 4215, 3675, m_table));
    grdRel = m_grid.get();
    grdRel->hide();

    txtInput = placed<QLineEdit>(this, "txtInput", 2760, 5400, 495, 405);
    txtInput->setFont(msMinchoFont(12));
    txtInput->hide();
    txtInput->installEventFilter(this);

    connect(cmndOK, &QPushButton::clicked, this, &RYRelSet::confirm);
    connect(cmndEnd, &QPushButton::clicked, this, &RYRelSet::reject);
    connect(cmndInput, &QPushButton::clicked, this, &RYRelSet::inputTable);
    connect(cmndRead, &QPushButton::clicked, this, &RYRelSet::readFile);
    connect(cmndAdd, &QPushButton::clicked, this, &RYRelSet::addRow);
    connect(cmndDel, &QPushButton::clicked, this, &RYRelSet::deleteRow);
    connect(cmndTitle, &QPushButton::clicked, this, &RYRelSet::toggleTitle);
    connect(cmndOut, &QPushButton::clicked, this, &RYRelSet::saveFile);
    connect(grdRel, &CorrelationGrid::cellPicked, this, &RYRelSet::cellPicked);
    connect(grdRel, &CorrelationGrid::scrolled, this, [this] { placeEditor(false); });
    for (int i = 0; i < 2; ++i) {
        // Selecting an option from code runs its action too.
        connect(optFile[std::size_t(i)], &QAbstractButton::toggled, this, [this, i](bool on) {
            if (on)
                ReadMode = i;
        });
    }

    centreOnScreen(this);
    txtName->setText(m_state.settings.UserName);
    txtBirthDay->setText(m_state.settings.UserBirthDate);
    pnlItemNum.clear();
    pnlDataNum.clear();
    optFile[0]->setChecked(true);
}

RYRelSet::~RYRelSet() = default;

void RYRelSet::inputTable()
{
    m_table.input();
    showSetUpTable();
    enableTableButtons();
    pnlRmk->setText(QStringLiteral("イベント名と日付－その日のイベントの値を入力してください"));
    const TableGeometry g
        = SetupGeometry(m_table.Cols(), m_table.Rows(), TwipsPerPixel, TwipsPerPixel);
    placeTwips(pnlRmk, 120, RemarkTopTwips, g.tableWidth, RemarkHeightTwips);
    pnlRmk->show();
    centreOnScreen(this);
    placeEditor(true);
}

void RYRelSet::readFile()
{
    if (ReadMode == 0)
        loadCorrelationFile();
    else
        importScoreFiles();
}

void RYRelSet::loadCorrelationFile()
{
    const QString name = ChooseFile(m_state, this, LoadChooserTitle(), AnyFile);
    if (name.isEmpty())
        return;
    const Result<CorrelationFileContents> loaded = LoadCorrelationFile(name);
    if (!loaded) {
        showMessage(this, OpenFailedMessage(name, loaded.reason()), cmndRead->text(),
            MessageIcon::Exclamation);
        return;
    }
    pnlItemNum = loaded->itemNumText;
    pnlDataNum = loaded->dataNumText;
    loadTable(loaded->nCols, loaded->nRows, loaded->tableText);
}

void RYRelSet::importScoreFiles()
{
    const QString name = ChooseFile(m_state, this, ScoreChooserTitle(), ScoreFiles);
    if (name.isEmpty())
        return;
    const Result<ScoreImport> imported = [&] {
        BusyPointer busy;
        return ImportScoreFiles(name);
    }();
    if (!imported) {
        showMessage(this, imported.reason(), cmndRead->text(), MessageIcon::Exclamation);
        return;
    }
    pnlItemNum = QString::number(imported->nCols);
    pnlDataNum = QString::number(imported->rounds);
    loadTable(imported->nCols, imported->nRows, imported->tableText);
    // Without Qesti.Dat no round has a value: say why, once the table is in.
    if (!imported->warning.isEmpty())
        showMessage(this, imported->warning, cmndRead->text(), MessageIcon::Exclamation);
}

void RYRelSet::loadTable(int nCols, int nRows, const QString &text)
{
    const SetupOutcome outcome = m_table.LoadTableText(nCols, nRows, text);
    if (outcome == SetupOutcome::RefusedWithMessage) {
        showMessage(
            this, CorrelationLimitMessage(), CorrelationDataTitle(), MessageIcon::Exclamation);
        return;
    }
    if (outcome != SetupOutcome::Done)
        return;
    showSetUpTable();
    enableTableButtons();
    pnlRmk->hide();
    centreOnScreen(this);
    placeEditor(true);
}

void RYRelSet::showSetUpTable()
{
    // One screen pixel is the width of a grid line.
    const TableGeometry g
        = SetupGeometry(m_table.Cols(), m_table.Rows(), TwipsPerPixel, TwipsPerPixel);
    setClientSizeTwips(this, g.windowWidth, g.windowHeight);
    placeTwips(grdRel, g.tableLeft, g.tableTop, g.tableWidth, g.tableHeight);
    grdRel->show();
    grdRel->reload();
}

void RYRelSet::enableTableButtons()
{
    for (HintButton *b : { cmndDel, cmndAdd, cmndOut, cmndTitle, cmndOK, cmndEnd })
        b->setEnabled(true);
}

void RYRelSet::saveFile()
{
    const QString name = ChooseFile(m_state, this, SaveChooserTitle(), AnyFile);
    if (name.isEmpty())
        return;
    m_table.makePlain();
    const Result<void> saved = SaveCorrelationFile(name, m_table);
    // A save always leaves one fixed row, whatever the toggle shows.
    m_table.setOneFixedRow();
    grdRel->reload();
    placeEditor(false);
    if (saved)
        showMessage(this, SavedMessage(name), CorrelationDataTitle(), MessageIcon::Information);
    else
        showMessage(this, SaveFailedMessage(name, saved.reason()), CorrelationDataTitle(),
            MessageIcon::Exclamation);
}

void RYRelSet::addRow()
{
    if (!m_table.addRow())
        return;
    grdRel->reload();
    placeEditor(true);
}

void RYRelSet::deleteRow()
{
    if (!m_table.deleteRow())
        return;
    grdRel->reload();
    placeEditor(true);
}

void RYRelSet::toggleTitle()
{
    const CellPos before = m_table.currentCell();
    m_table.toggleTitle();
    cmndTitle->setText(m_table.titleCaption());
    grdRel->reload();
    placeEditor(!(m_table.currentCell() == before));
}

void RYRelSet::confirm()
{
    if (showMessage(this, ChartOfUnsavedDataQuestion(), ConfirmTitle, MessageIcon::Question,
            QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // Built, and a bad date refused, here, while the window still holds the
    // table: after it, and a table never saved, were gone it would be too late.
    PointTablesResult built = BuildPointTables(m_table, txtBirthDay->text());
    if (built.outcome == PointTablesOutcome::BadDate) {
        showMessage(this, UnreadableDateMessage(built), ChartTitle, MessageIcon::Exclamation);
        return;
    }
    m_built = std::move(built);
    pnlItemNum = QString::number(m_table.Cols());
    // The chart window copies every cell, title cells included.
    m_table.makePlain();
    grdRel->reload();
    txtInput->hide();
    m_state.SubjectName = txtName->text();
    m_state.SubjectBirthDate = txtBirthDay->text();
    QDialog::accept();
}

void RYRelSet::reject()
{
    pnlItemNum.clear();
    QDialog::reject();
}

std::optional<CorrelationRequest> askCorrelation(SharedState &state, QWidget *parent)
{
    RYRelSet dialog(state, parent);
    dialog.exec();
    // The close box is Cancel too.
    if (dialog.pnlItemNum.isEmpty())
        return std::nullopt;
    // The point tables hold all the chart needs of the table.
    return CorrelationRequest { state.SubjectName, state.SubjectBirthDate, dialog.m_built };
}

void RYRelSet::cellPicked(int row, int col)
{
    if (m_table.setCurrentCell(row, col)) {
        grdRel->showCurrent();
        placeEditor(true);
        return;
    }
    // A title cell never becomes current: the editor keeps its cell and text.
    grdRel->showCurrent();
    placeEditor(false);
    if (txtInput->isVisible())
        txtInput->setFocus();
}

void RYRelSet::commitEditor()
{
    const CellPos stored = m_table.currentCell();
    m_table.enter(txtInput->text());
    grdRel->cellChanged(stored.row, stored.col);
    grdRel->showCurrent();
    placeEditor(true);
}

void RYRelSet::placeEditor(bool takeText)
{
    const CellPos current = m_table.currentCell();
    if (takeText) {
        // Text still being composed belongs to the cell the editor leaves:
        // the input method would otherwise show it again, and commit it,
        // in the next cell, since the editor stays the same widget.
        QGuiApplication::inputMethod()->reset();
        QInputMethodEvent dropComposition;
        QCoreApplication::sendEvent(txtInput, &dropComposition);
        txtInput->setText(m_table.cell(current.row, current.col));
    }
    const QRect cell = grdRel->isVisible() ? grdRel->cellRect(current.row, current.col) : QRect();
    if (cell.isEmpty() || m_table.Rows() == 0) {
        // Hidden with the focus, the editor would pass it on to the name
        // field, and keys typed after a scroll would replace the name. The
        // grid holds it (and ignores the keys) until the cell is back.
        if (txtInput->hasFocus())
            grdRel->setFocus();
        txtInput->hide();
        return;
    }
    txtInput->setGeometry(QRect(grdRel->pos() + cell.topLeft(), cell.size()));
    txtInput->raise();
    txtInput->show();
    if (!takeText && grdRel->hasFocus())
        txtInput->setFocus();
    if (takeText) {
        txtInput->setFocus();
        txtInput->selectAll();
    }
}

bool RYRelSet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtInput && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            commitEditor();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RYRelSet::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace rytmo
