#include "ui/data/ryrelset.h"

#include "core/messages.h"
#include "core/pointtables.h"
#include "core/sharedstate.h"
#include "files/correlationfile.h"
#include "files/droppedfile.h"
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

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QGroupBox>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStringList>
#include <QTableView>

#include <algorithm>
#include <climits>

namespace rytmo {

namespace {

const QString Caption = QStringLiteral("相関データ設定");
const QString ConfirmTitle = QStringLiteral("相関図作成");
const QString ChartTitle = QStringLiteral("相関図");
const QString AnyFile = QStringLiteral("*.*");
const QString ScoreFiles = QStringLiteral("*.dat");
const QString CopyTableText = QStringLiteral("表をコピー");

QString lines(const QStringList &parts)
{
    return parts.join(u'\n');
}

// Which of a text box's standard menu entries action is: "edit-paste",
// "edit-copy", "edit-undo" or none. Newer Qt names them so; Qt 6.4 only
// gives them its own texts, in the language of its translation.
QString standardActionName(const QAction *action)
{
    if (!action->objectName().isEmpty())
        return action->objectName();
    const QString text = action->text().section(u'\t', 0, 0);
    if (text == QLineEdit::tr("&Paste"))
        return QStringLiteral("edit-paste");
    if (text == QLineEdit::tr("&Copy"))
        return QStringLiteral("edit-copy");
    if (text == QLineEdit::tr("&Undo"))
        return QStringLiteral("edit-undo");
    return {};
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
    // Its own menu with the paste rerouted (editorMenu).
    txtInput->setContextMenuPolicy(Qt::CustomContextMenu);
    // Files dropped on the text boxes load too; their own drop takes text.
    for (QLineEdit *box : { txtName, txtBirthDay })
        box->installEventFilter(this);
    setAcceptDrops(true);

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
    connect(grdRel, &CorrelationGrid::blockPicked, this, &RYRelSet::markBlock);
    connect(grdRel, &CorrelationGrid::menuRequested, this, &RYRelSet::gridMenu);
    connect(grdRel, &CorrelationGrid::keyPressed, this, [this](QKeyEvent *key) {
        if (tableKey(key, false))
            key->accept();
    });
    connect(txtInput, &QWidget::customContextMenuRequested, this, &RYRelSet::editorMenu);
    // Typing starts on the editor's cell alone.
    connect(txtInput, &QLineEdit::textEdited, this, [this] {
        if (m_table.hasBlock()) {
            m_table.clearBlock();
            grdRel->showCurrent();
        }
    });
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
    loadCorrelationFile(name);
}

void RYRelSet::loadCorrelationFile(const QString &name)
{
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
    importScoreFiles(name);
}

void RYRelSet::importScoreFiles(const QString &name)
{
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
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (drop->mimeData()->hasUrls()) {
            // Not the text box's own drop of the addresses as text.
            if (event->type() == QEvent::DragEnter)
                dragEnterEvent(static_cast<QDragEnterEvent *>(event));
            else if (event->type() == QEvent::DragMove)
                dragMoveEvent(static_cast<QDragMoveEvent *>(event));
            else
                dropEvent(drop);
            return true;
        }
        if (watched == txtInput && event->type() == QEvent::Drop
            && IsCellBlockText(drop->mimeData()->text())) {
            // Dropped cells are pasted, as from the clipboard, once the
            // drop is over (a refusal's message would hold up its source).
            drop->acceptProposedAction();
            const QString text = drop->mimeData()->text();
            QMetaObject::invokeMethod(
                this, [this, text] { pasteBlockText(text); }, Qt::QueuedConnection);
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == txtInput && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            commitEditor();
            return true;
        }
        if (watched == txtInput && tableKey(key, true))
            return true;
        break;
    }
    case QEvent::MouseButtonPress:
        // A click into the editor leaves the block for the editor's cell;
        // the right button keeps it for the menu's コピー.
        if (watched == txtInput && m_table.hasBlock()
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_table.clearBlock();
            grdRel->showCurrent();
        }
        break;
    case QEvent::MouseMove: {
        // A drag from the editor out over other cells marks a block, as a
        // drag from the cell; inside it, it selects the editor's text.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint pos = mouse->position().toPoint();
        if (watched == txtInput && mouse->buttons().testFlag(Qt::LeftButton)
            && (m_table.hasBlock() || !txtInput->rect().contains(pos))) {
            grdRel->dragFromCurrent(grdRel->mapFrom(this, txtInput->mapTo(this, pos)));
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        // The middle button pastes the X selection.
        if (watched == txtInput
            && static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton) {
            const QString text = QGuiApplication::clipboard()->text(QClipboard::Selection);
            if (IsCellBlockText(text)) {
                pasteBlockText(text);
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

bool RYRelSet::tableKey(QKeyEvent *key, bool inEditor)
{
    if (key->matches(QKeySequence::Copy)) {
        if (m_table.hasBlock()) {
            copyMarked();
            return true;
        }
        if (inEditor)
            return false; // the editor's selected text
        // The grid's own copy would take the cell as shown, cut short.
        const CellPos at = m_table.currentCell();
        QGuiApplication::clipboard()->setText(m_table.cell(at.row, at.col));
        return true;
    }
    if (key->matches(QKeySequence::Paste) && inEditor) {
        const QString text = QGuiApplication::clipboard()->text();
        if (!IsCellBlockText(text))
            return false; // into the editor, as typed
        pasteBlockText(text);
        return true;
    }
    if (key->matches(QKeySequence::Undo)) {
        if (inEditor && txtInput->isUndoAvailable())
            return false;
        if (!m_table.canUndoPaste())
            return false;
        undoPaste();
        return true;
    }
    // Shift+arrow moves the block's other corner. Up and down are no keys of
    // a one-line editor; left and right select its text once it has been
    // typed into or its text is no longer selected whole, as a spreadsheet
    // cell being edited.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier)
        return false;
    int rows = 0;
    int cols = 0;
    switch (key->key()) {
    case Qt::Key_Up:
        rows = -1;
        break;
    case Qt::Key_Down:
        rows = 1;
        break;
    case Qt::Key_Left:
        cols = -1;
        break;
    case Qt::Key_Right:
        cols = 1;
        break;
    default:
        return false;
    }
    const bool asPlaced = !txtInput->isModified() && txtInput->selectedText() == txtInput->text();
    if (cols != 0 && inEditor && !m_table.hasBlock() && !asPlaced)
        return false;
    m_table.extendBlock(rows, cols);
    grdRel->showCurrent();
    grdRel->showBlockEnd();
    return true;
}

void RYRelSet::markBlock(int row, int col)
{
    m_table.setBlockEnd({ row, col });
    grdRel->showCurrent();
}

void RYRelSet::copyMarked()
{
    QGuiApplication::clipboard()->setText(m_table.markedText());
}

void RYRelSet::copyTable()
{
    QGuiApplication::clipboard()->setText(m_table.wholeText());
}

void RYRelSet::pasteBlockText(const QString &text)
{
    // Measured before it is split: a block that cannot fit is refused
    // without making its cells.
    const BlockShape shape = CellBlockShape(text);
    const BlockRoom room = m_table.pasteRoom();
    if (room.rows == 0)
        return; // no cell to paste at
    const bool fits = shape.rows <= room.rows && shape.cols <= room.cols;
    switch (fits ? m_table.pasteBlock(CellBlock(text)) : PasteOutcome::TooLarge) {
    case PasteOutcome::Done:
        grdRel->reload();
        placeEditor(true);
        break;
    case PasteOutcome::TooLarge: {
        const auto count = [](qsizetype n) { return int(std::min<qsizetype>(n, INT_MAX)); };
        showMessage(this, PasteTooLargeMessage(count(shape.rows), count(shape.cols), room),
            CorrelationDataTitle(), MessageIcon::Exclamation);
        break;
    }
    case PasteOutcome::CellTooLong:
        showMessage(
            this, PasteCellTooLongMessage(), CorrelationDataTitle(), MessageIcon::Exclamation);
        break;
    case PasteOutcome::NotACell:
        break;
    }
}

void RYRelSet::undoPaste()
{
    if (!m_table.undoPaste())
        return;
    grdRel->reload();
    placeEditor(true);
}

void RYRelSet::editorMenu(const QPoint &pos)
{
    const std::unique_ptr<QMenu> menu(txtInput->createStandardContextMenu());
    for (QAction *action : menu->actions()) {
        const QString name = standardActionName(action);
        if (name == u"edit-paste") {
            action->disconnect(txtInput);
            connect(action, &QAction::triggered, this, [this] {
                const QString text = QGuiApplication::clipboard()->text();
                if (IsCellBlockText(text))
                    pasteBlockText(text);
                else
                    txtInput->paste();
            });
        } else if (name == u"edit-copy" && m_table.hasBlock()) {
            action->disconnect(txtInput);
            action->setEnabled(true);
            connect(action, &QAction::triggered, this, &RYRelSet::copyMarked);
        } else if (name == u"edit-undo" && !txtInput->isUndoAvailable() && m_table.canUndoPaste()) {
            action->disconnect(txtInput);
            action->setEnabled(true);
            connect(action, &QAction::triggered, this, &RYRelSet::undoPaste);
        }
    }
    menu->addSeparator();
    menu->addAction(CopyTableText, this, &RYRelSet::copyTable);
    menu->exec(txtInput->mapToGlobal(pos));
}

void RYRelSet::gridMenu(const QPoint &pos)
{
    QMenu menu(this);
    menu.addAction(CopyTableText, this, &RYRelSet::copyTable);
    menu.exec(pos);
}

bool RYRelSet::takesFiles(const QMimeData *mime) const
{
    // Not while a message or the chooser is open over the window.
    const QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != this)
        return false;
    return DroppedFileOf(mime->urls()).outcome != DropOutcome::NotFiles;
}

void RYRelSet::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

void RYRelSet::dragMoveEvent(QDragMoveEvent *event)
{
    if (!takesFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void RYRelSet::dropEvent(QDropEvent *event)
{
    if (!takesFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Loaded once the drop is over: its messages would hold up the program
    // the files came from.
    const QList<QUrl> urls = event->mimeData()->urls();
    QMetaObject::invokeMethod(
        this, [this, urls] { loadDropped(urls); }, Qt::QueuedConnection);
}

void RYRelSet::loadDropped(const QList<QUrl> &urls)
{
    const DroppedFile drop = DroppedFileOf(urls);
    switch (drop.outcome) {
    case DropOutcome::NotFiles:
        return;
    case DropOutcome::SeveralFiles:
        showMessage(this, SeveralFilesDroppedMessage(), cmndRead->text(), MessageIcon::Exclamation);
        return;
    case DropOutcome::Folder:
        showMessage(
            this, FolderDroppedMessage(drop.path), cmndRead->text(), MessageIcon::Exclamation);
        return;
    case DropOutcome::OneFile:
        break;
    }
    // As the read button with the chooser's name.
    if (ReadMode == 0)
        loadCorrelationFile(drop.path);
    else
        importScoreFiles(drop.path);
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
