/*
 * Checks the window for entering, loading and saving correlation data by driving it the way a user
 * does. Most tests build a Window fixture, fill the table through the cell editor, a chooser or a
 * drop, then compare the dialog's table, its current cell and the shown widgets. Modal windows are
 * answered by a ModalScript: expectations are queued before the action that opens them, and done()
 * is checked afterwards. Slots ending in _data supply the rows for the slot of the same name. Two
 * rules run through the tests: the editor lies over the current cell and shows its text, and a
 * refused action leaves the table as it was.
 */
#include "core/correlationtable.h"
#include "core/fileaccess.h"
#include "core/paths.h"
#include "core/personline.h"
#include "files/correlationfile.h"
#include "files/droppedfile.h"
#include "files/scoreimport.h"
#include "tests/support/bytes.h"
#include "tests/support/scorerecords.h"
#include "tests/support/specialfiles.h"
#include "tests/support/testsupport.h"
#include "ui/data/bnamelst.h"
#include "ui/data/correlationgrid.h"
#include "ui/data/getfile.h"
#include "ui/data/ryrelset.h"
#include "ui/kit/hintbutton.h"
#include "ui/kit/panel3d.h"
#include "ui/kit/twips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

#include <cerrno>
#include <functional>
#include <memory>

using namespace rytmo;
using rytmo::test::control;
using rytmo::test::fullRound;
using rytmo::test::halfRound;
using rytmo::test::ModalScript;
using rytmo::test::ProgramDir;
using rytmo::test::SeenMessage;
using rytmo::test::writeRecords;

namespace {

// The person stored in the settings before the dialog is built. The name and birth-date fields
// start with these values, so a test can also see from them that stray keys or dropped files did
// not land there.
const QString OwnName = QStringLiteral("鈴木");
const QString OwnBirth = QStringLiteral("55/05/05");

// Message and hint texts are compared with their line breaks, so the expected text is listed line
// by line and put together here. An empty entry gives a blank line.
QString joined(const QStringList &lines)
{
    return lines.join(u'\n');
}

// Counts the Enter key presses that reach the object it filters.
class KeySpy : public QObject
{
public:
    int enterKeys = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Watches presses and not releases, so one keystroke counts once. Both the main Return key
        // and the keypad Enter count.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                ++enterKeys;
        }
        // The spy must not change what it watches: returning false lets the event go on to the
        // filtered object as if no filter were there.
        return false;
    }
};

// Fixture of one shown dialog with a program directory and state of its own. Two fixtures in one
// test therefore do not share settings or table, which the round-trip tests use to read a file
// back in a fresh window.
struct Window
{
    Window()
    {
        // The settings come before the dialog is made, because its constructor fills the two
        // fields from them; layout() finds the texts there without showing the window.
        program.state.settings.UserName = OwnName;
        program.state.settings.UserBirthDate = OwnBirth;
        dialog = std::make_unique<RYRelSet>(program.state);
        dialog->show();
        // Focus checks need an active window. Activation may take effect later, so tests that
        // depend on focus also wait with qWaitForWindowActive.
        dialog->activateWindow();
    }

    RYRelSet &operator*() { return *dialog; }
    RYRelSet *operator->() { return dialog.get(); }

    // Declared before dialog so that it is destroyed after it: the dialog works on program.state
    // itself, not on a copy. Tests change the state after construction, and the dialog writes the
    // confirmed person back to it.
    ProgramDir program;
    std::unique_ptr<RYRelSet> dialog;
};

// The scrolling part of the grid. It is indexed with the table's own row numbers, so index(4, 0)
// is table row 4 even though the fixed rows are drawn by another view.
QTableView *dataView(RYRelSet &dialog)
{
    return control<QTableView>(dialog, "dataRows");
}

// Scrolls the cell into view and clicks it.
void clickCell(RYRelSet &dialog, int row, int col)
{
    // The fixed rows have a view of their own. With one fixed row, a click on row 0 must go to
    // fixedRows and one on row 1 to dataRows; with two, both rows belong to fixedRows.
    QTableView *view = row < dialog.table().fixedRows() ? control<QTableView>(dialog, "fixedRows")
                                                        : control<QTableView>(dialog, "dataRows");
    const QModelIndex index = view->model()->index(row, col);
    // Scrolling has to come before visualRect, whose result depends on the scroll position. The
    // last rows of a fresh 12-row table lie below the view, and a click at their unscrolled place
    // would miss.
    view->scrollTo(index);
    const QRect rect = view->visualRect(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

// Types into the cell editor and, with enter, presses Enter. Japanese
// text arrives as an input method would commit it.
void type(RYRelSet &dialog, const QString &text, bool enter = true)
{
    // Sends the keys straight to the editor, so this works without an active window. Tests about
    // where the focus goes use press or the test::user helpers instead, which go through the
    // window.
    auto *txtInput = control<QLineEdit>(dialog, "txtInput");
    test::typeText(txtInput, text);
    // Without Enter the text stays in the editor and the table does not have it yet. Tests of
    // dropped typing and of undo depend on this half-finished state.
    if (enter)
        QTest::keyClick(txtInput, Qt::Key_Return);
}

// Gives positions such as "(1, 2)" for failure messages; namesRowThroughEnter also compares these
// strings directly.
QString where(const CellPos &p)
{
    return QStringLiteral("(%1, %2)").arg(p.row).arg(p.col);
}

// The editor covers exactly the drawn cell of the current cell and shows
// its text.
bool editorOverCurrent(RYRelSet &dialog, QString *why)
{
    // The checks go from coarse to fine, and the first that fails describes itself in why. The
    // last one compares the editor with the stored cell, so this holds only while no typing is
    // waiting for Enter.
    const CellPos c = dialog.table().currentCell();
    auto *grdRel = control<CorrelationGrid>(dialog, "grdRel");
    const QRect cell = grdRel->cellRect(c.row, c.col);
    // cellRect is relative to the grid, while the editor is a sibling of the grid in the dialog.
    // Adding the grid's position brings both into the dialog's coordinates.
    const QRect expected(grdRel->pos() + cell.topLeft(), cell.size());
    // cellRect is empty for a cell that is not wholly in view. No editor position could then be
    // right, so this is reported before any geometry is compared.
    if (cell.isEmpty()) {
        *why = QStringLiteral("current cell %1 is not in view").arg(where(c));
        return false;
    }
    auto *txtInput = control<QLineEdit>(dialog, "txtInput");
    // A hidden widget keeps its last geometry, so comparing positions alone would let a hidden
    // editor pass.
    if (!txtInput->isVisible()) {
        *why = QStringLiteral("editor hidden");
        return false;
    }
    // Exact equality, no tolerance: an editor off by one pixel would cover a grid line or leave a
    // strip of the cell showing.
    if (txtInput->geometry() != expected) {
        *why = QStringLiteral("editor at %1,%2 %3x%4, cell %5 at %6,%7 %8x%9")
                   .arg(txtInput->x())
                   .arg(txtInput->y())
                   .arg(txtInput->width())
                   .arg(txtInput->height())
                   .arg(where(c))
                   .arg(expected.x())
                   .arg(expected.y())
                   .arg(expected.width())
                   .arg(expected.height());
        return false;
    }
    if (txtInput->text() != dialog.table().cell(c.row, c.col)) {
        *why = QStringLiteral("editor shows \"%1\", cell holds \"%2\"")
                   .arg(txtInput->text(), dialog.table().cell(c.row, c.col));
        return false;
    }
    return true;
}

// A macro and not a function, because QVERIFY2 returns from the function it stands in: a failure
// has to end the test itself and be reported at the test's line. The do-while makes it one
// statement, usable after an if without braces.
#define VERIFY_EDITOR(dialog)                                                                      \
    do {                                                                                           \
        QString why;                                                                               \
        QVERIFY2(editorOverCurrent(dialog, &why), qPrintable(why));                                \
    } while (false)

// Runs from the top row down and includes the title rows. Callers that want the data rows alone
// drop the first two with mid(2).
QStringList column(const CorrelationTable &t, int col)
{
    QStringList cells;
    for (int r = 0; r < t.Rows(); ++r)
        cells.append(t.cell(r, col));
    return cells;
}

// Writes a correlation data file of rows rows (2 title rows) with event
// names in columns 2 and 3 and a date and two values per data row.
void writeTable(const QString &path, int rows)
{
    // SetupTable takes the columns first, then the rows. With rows = 30 the data rows are 2 to 29:
    // row 2 gets 95/07/02, 52 and 88, row 29 gets 95/07/29, 79 and 61. The row number doubles as
    // the day, so each data row can be told from the others.
    CorrelationTable t;
    t.SetupTable(12, rows);
    t.setCell(1, 2, QStringLiteral("国語"));
    t.setCell(1, 3, QStringLiteral("数学"));
    for (int r = 2; r < rows; ++r) {
        t.setCell(r, 1, QStringLiteral("95/07/%1").arg(r, 2, 10, QLatin1Char('0')));
        t.setCell(r, 2, QString::number(50 + r));
        t.setCell(r, 3, QString::number(90 - r));
    }
    const Result<void> saved = SaveCorrelationFile(path, t);
    // Inside a helper this records the failure and leaves just the helper. The test is marked
    // failed, but its code goes on after the call.
    QVERIFY2(saved.ok(), qPrintable(saved.reason()));
}

// Presses keys in the window as a user does: to its focus widget, through
// the window.
void press(RYRelSet &dialog, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    test::userKey(&dialog, key, modifiers);
}

// Puts text on the clipboard and pastes it into the editor with Ctrl+V.
void pasteText(RYRelSet &dialog, const QString &text)
{
    // The text stays on the clipboard after the paste. A test that checks the clipboard later has
    // to set its own content after its last call of this.
    QApplication::clipboard()->setText(text);
    // press sends the key to the window's focus widget. A button clicked just before may hold the
    // focus, and Ctrl+V would then not reach the editor.
    control<QLineEdit>(dialog, "txtInput")->setFocus();
    press(dialog, Qt::Key_V, Qt::ControlModifier);
}

// Once a menu opens, picks its entry whose text (before the shortcut)
// is text, as a user does: the entry made active, then Return. picked
// says whether there was one; a menu without it is closed.
void pickFromMenu(const QString &text, bool *picked)
{
    *picked = false;
    // Queued before the click that opens the menu, because that click may not return until the
    // menu is closed: the timer then fires in the menu's own event loop. picked is written later,
    // so the caller's variable has to live until the pick is done.
    QTimer::singleShot(0, [text, picked] {
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction *action : menu->actions()) {
            // A menu text can carry its shortcut after a tab: "&Paste" followed by a tab and
            // "Ctrl+V" is cut to "&Paste". A disabled entry counts as not found, since Return on
            // it would do nothing.
            if (action->text().section(u'\t', 0, 0) == text && action->isEnabled()) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                *picked = true;
                return;
            }
        }
        // A menu left open would keep its event loop running and hold up the test. Closed here, it
        // leaves picked false, and the caller's check on picked fails.
        menu->close();
    });
}

// A drag of mime over target and its drop there, as the toolkit delivers
// them; whether the drag was taken (and so the drop made).
bool dropOn(QWidget *target, const QMimeData *mime)
{
    // The middle of the widget serves for both events, since a drop comes where the drag last was.
    const QPoint pos = target->rect().center();
    // The enter event has to come first: by accepting it a widget agrees to take the drop. Qt
    // offers a drag that a child turns down to its parents, so a drop aimed at a field can end
    // with the window.
    QDragEnterEvent enter(pos, Qt::CopyAction, mime, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    // A drag that nobody takes gets no drop event, as on a real desktop. dropRefused tells a web
    // address, which is not taken, from files that are taken and then refused with a message.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(pos), Qt::CopyAction, mime, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

bool dropFiles(QWidget *target, const QStringList &paths)
{
    // Files are dragged as file URLs, the form in which a file manager hands them over; plain path
    // strings would look like text dropped on a field.
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    // May live on the stack: sendEvent delivers at once, so both events have been handled before
    // this goes out of scope.
    QMimeData mime;
    mime.setUrls(urls);
    return dropOn(target, &mime);
}

// Loads a correlation data file through the read button.
bool loadThroughWindow(RYRelSet &dialog, const QString &path)
{
    // The expectation is in place before the click, since the chooser opens during the click and
    // has to be answered there. The result says whether the chooser came; what was loaded is for
    // the caller to check.
    ModalScript script;
    script.expect<Getfile>(LoadChooserTitle(), test::choose(path));
    control<HintButton>(dialog, "cmndRead")->click();
    return script.done();
}

} // namespace

// Qt Test runs the private slots one after another and takes a slot ending in _data as the source
// of rows for its namesake. No state is kept in the class: each test builds its own window, so the
// tests do not depend on their order.
class TestRYRelSet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void layout_data();
    void layout();
    void opening();
    void optionsSelectReadMode();
    void input();
    void inputDropsFormerTable();
    void enterNavigation_data();
    void enterNavigation();
    void namesRowThroughEnter();
    void clickDropsTyping();
    void clickDropsComposition();
    void typingAfterScrollStaysInTable();
    void saveKeepsEventNamesInView();
    void enterWrapShowsEventNames_data();
    void enterWrapShowsEventNames();
    void noSliverUnderFixedRows_data();
    void noSliverUnderFixedRows();
    void titleCellNeverCurrent();
    void addAndDelete_data();
    void addAndDelete();
    void toggleKeepsTitleRowsInView();
    void okQuestion_data();
    void okQuestion();
    void cancelEmptiesResult_data();
    void cancelEmptiesResult();
    void escapeKeepsWindow();
    void saveLoadRoundTrip();
    void saveLeavesOneFixedRow();
    void saveFailure();
    void pastedCellsReadBackAsShown();
    void pasteRefused_data();
    void pasteRefused();
    void undoAfterPaste_data();
    void undoAfterPaste();
    void editorUndoGoesFirst();
    void editorMenu_data();
    void editorMenu();
    void cellsDroppedOnEditor();
    void shiftArrows();
    void dropRefused_data();
    void dropRefused();
    void patternLeftInPathBox_data();
    void patternLeftInPathBox();
    void importWithPatternLeftInPathBox();
    void loadProblems_data();
    void loadProblems();
    void importThreeRounds();
    void importWithoutHalfRoundFile();
    void importProblems_data();
    void importProblems();
    void pickPersonFillsFields();
    void hints_data();
    void hints();
};

void TestRYRelSet::layout_data()
{
    // One row per control: its object name, the name of the widget it must sit in, its place
    // within that parent in twips, and the text it shows.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("twipsGeometry");
    QTest::addColumn<QString>("caption");

    // Uses the control's name for the data row too, so a failing row names the control at once.
    const auto row = [](const char *name, const char *parent, QRect g, const QString &caption) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << g
                            << caption;
    };
    // Positions count from the parent's corner, not the window's. Label1 at (120, 480) in Frame2,
    // which is itself at (120, 120), lies 240 by 600 twips into the window.
    row("Frame2", "RYRelSet", QRect(120, 120, 4695, 1335), QStringLiteral("氏名・生年月日"));
    row("Label1", "Frame2", QRect(120, 480, 1335, 315), QStringLiteral("氏名"));
    row("Label2", "Frame2", QRect(120, 900, 1335, 315), QStringLiteral("生年月日"));
    row("txtName", "Frame2", QRect(1560, 420, 2175, 405), OwnName);
    row("txtBirthDay", "Frame2", QRect(1560, 840, 2175, 405), OwnBirth);
    row("cmndGetName", "Frame2", QRect(3840, 420, 735, 795), QStringLiteral("参照"));
    row("cmndOK", "RYRelSet", QRect(4920, 120, 855, 435), QStringLiteral("ＯＫ"));
    row("cmndEnd", "RYRelSet", QRect(4920, 660, 855, 435), QStringLiteral("Cancel"));
    row("cmndInput", "RYRelSet", QRect(120, 1680, 615, 435), QStringLiteral("入力"));
    row("cmndRead", "RYRelSet", QRect(720, 1680, 615, 435), QStringLiteral("読込"));
    row("cmndAdd", "RYRelSet", QRect(1320, 1680, 615, 435), QStringLiteral("追加"));
    row("cmndDel", "RYRelSet", QRect(1920, 1680, 615, 435), QStringLiteral("削除"));
    row("cmndTitle", "RYRelSet", QRect(2520, 1680, 615, 435), QStringLiteral("２行"));
    row("cmndOut", "RYRelSet", QRect(3120, 1680, 615, 435), QStringLiteral("登録"));
    row("optFiles", "RYRelSet", QRect(120, 2160, 5655, 675), QStringLiteral("読込ファイル"));
    row("optFile0", "optFiles", QRect(120, 300, 2535, 315), QStringLiteral("相関データファイル"));
    row("optFile1", "optFiles", QRect(2760, 300, 2775, 315),
        QStringLiteral("Scorvel データファイル"));
    row("pnlRmk", "RYRelSet", QRect(120, 2940, 5655, 495),
        QStringLiteral("［入力］/［読込］ボタンをクリックしてください"));
    // The table and its editor have no caption. For the grid none of the casts in layout() fits
    // and the text stays empty; the editor is a line edit that is still empty.
    row("grdRel", "RYRelSet", QRect(120, 2940, 4215, 3675), QString());
    row("txtInput", "RYRelSet", QRect(2760, 5400, 495, 405), QString());
}

void TestRYRelSet::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, twipsGeometry);
    QFETCH(QString, caption);
    ProgramDir program;
    program.state.settings.UserName = OwnName;
    program.state.settings.UserBirthDate = OwnBirth;
    // Built but not shown, so geometry, parents and texts must be settled by the constructor
    // alone.
    RYRelSet dialog(program.state);

    QWidget *w = control<QWidget>(dialog, name);
    // Checked before the geometry, because the same coordinates in another parent would put the
    // control somewhere else.
    QCOMPARE(w->parentWidget()->objectName(), parent);
    // The expected rectangle goes through the same twips conversion as the dialog's own layout, so
    // rounding to pixels cannot make the two differ.
    QCOMPARE(w->geometry(),
        twipsRect(
            twipsGeometry.x(), twipsGeometry.y(), twipsGeometry.width(), twipsGeometry.height()));
    // Each kind of widget keeps its text under another name. The first cast that fits decides, and
    // a widget of none of these kinds compares as empty.
    QString text;
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        text = b->text();
    else if (auto *l = qobject_cast<QLabel *>(w))
        text = l->text();
    else if (auto *e = qobject_cast<QLineEdit *>(w))
        text = e->text();
    else if (auto *g = qobject_cast<QGroupBox *>(w))
        text = g->title();
    QCOMPARE(text, caption);
}

void TestRYRelSet::opening()
{
    // Made before the window and given nothing to expect, so a message box that came up during
    // construction or showing would be noticed too.
    ModalScript script;
    Window window;
    RYRelSet &dialog = *window;
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.objectName(), QStringLiteral("RYRelSet"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("相関データ設定"));
    // The small size is for a window without a table. Input or a load makes it wider and,
    // depending on the number of rows, higher.
    QCOMPARE(dialog.size(), twipsSize(6000, 3315));
    QCOMPARE(dialog.palette().color(QPalette::Window), QColor(192, 192, 192));

    // The element type is spelled out because the list mixes HintButton and QPushButton pointers,
    // from which the compiler cannot deduce a common type. The next list has HintButton pointers
    // alone and needs no such help.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *> {
             control<HintButton>(dialog, "cmndEnd"), control<HintButton>(dialog, "cmndInput"),
             control<HintButton>(dialog, "cmndRead"), control<QPushButton>(dialog, "cmndGetName") })
        QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
    // These five work on a table, and none exists yet. input() finds the same five enabled once
    // there is one.
    for (QAbstractButton *b : { control<HintButton>(dialog, "cmndOK"),
             control<HintButton>(dialog, "cmndAdd"), control<HintButton>(dialog, "cmndDel"),
             control<HintButton>(dialog, "cmndTitle"), control<HintButton>(dialog, "cmndOut") })
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    QVERIFY(control<OptionButton3D>(dialog, "optFile0")->isChecked());
    QVERIFY(!control<OptionButton3D>(dialog, "optFile1")->isChecked());
    // The mode number follows the checked option: 0 reads a correlation data file, 1 imports score
    // files.
    QCOMPARE(dialog.readMode(), 0);
    QVERIFY(control<Panel3D>(dialog, "pnlRmk")->isVisible());
    QVERIFY(!control<CorrelationGrid>(dialog, "grdRel")->isVisible());
    QVERIFY(!control<QLineEdit>(dialog, "txtInput")->isVisible());
    // The counts stay empty until a load or a confirmed OK fills them. An empty itemNum is also
    // what a cancelled window leaves behind.
    QVERIFY(dialog.itemNum().isEmpty());
    QVERIFY(dialog.dataNum().isEmpty());
    QCOMPARE(dialog.table().Rows(), 0);
    QVERIFY(script.done());
}

void TestRYRelSet::optionsSelectReadMode()
{
    Window window;
    RYRelSet &dialog = *window;
    auto *optFile1 = control<OptionButton3D>(dialog, "optFile1");
    QTest::mouseClick(optFile1, Qt::LeftButton, {}, QPoint(8, optFile1->height() / 2));
    QVERIFY(optFile1->isChecked());
    QCOMPARE(dialog.readMode(), 1);
    auto *optFile0 = control<OptionButton3D>(dialog, "optFile0");
    QTest::mouseClick(optFile0, Qt::LeftButton, {}, QPoint(8, optFile0->height() / 2));
    // Neither option is unchecked by hand: checking one must clear the other, or readMode would
    // have two candidates.
    QVERIFY(!optFile1->isChecked());
    QCOMPARE(dialog.readMode(), 0);
}

void TestRYRelSet::input()
{
    ModalScript script;
    Window window;
    RYRelSet &dialog = *window;
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Builds an empty table at once, without a chooser or a question.
    control<HintButton>(dialog, "cmndInput")->click();

    const CorrelationTable &t = dialog.table();
    // Twelve rows are two title rows and ten data rows. Twelve columns are the row number, the
    // date and ten events.
    QCOMPARE(t.Rows(), 12);
    QCOMPARE(t.Cols(), 12);
    // Starts on the first event name. A loaded table starts on (1, 1) instead.
    QCOMPARE(t.currentCell(), (CellPos { 1, 2 }));
    // Row numbers are padded on the left to four characters, so "  10" lines up under "   9". Row
    // r carries the number r - 1; the two title rows are left out here.
    QStringList numbers = column(t, 0).mid(2);
    QCOMPARE(numbers,
        QStringList(
            { "   1", "   2", "   3", "   4", "   5", "   6", "   7", "   8", "   9", "  10" }));
    // The buttons that need a table are enabled now, and Cancel stays so.
    for (QAbstractButton *b :
        { control<HintButton>(dialog, "cmndOK"), control<HintButton>(dialog, "cmndEnd"),
            control<HintButton>(dialog, "cmndAdd"), control<HintButton>(dialog, "cmndDel"),
            control<HintButton>(dialog, "cmndTitle"), control<HintButton>(dialog, "cmndOut") })
        QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));

    // 12 x 12: the table is as wide as its columns plus the scroll bar, as
    // high as the window allows; the window grows to its limit.
    QCOMPARE(dialog.size(), twipsSize(9500, 8000));
    auto *grdRel = control<CorrelationGrid>(dialog, "grdRel");
    // The width adds up from the columns: 11 x 635 + 1515 = 8500 twips, 250 for the scroll bar and
    // 15 more make 8765. The top lies below the remark panel, which ends at 2940 + 495 = 3435.
    QCOMPARE(grdRel->geometry(), twipsRect(120, 3520, 8765, 3760));
    QVERIFY(grdRel->isVisible());
    auto *pnlRmk = control<Panel3D>(dialog, "pnlRmk");
    QCOMPARE(
        pnlRmk->text(), QStringLiteral("イベント名と日付－その日のイベントの値を入力してください"));
    QCOMPARE(pnlRmk->geometry(), twipsRect(120, 2940, 8765, 495));
    QVERIFY(pnlRmk->isVisible());

    // The editor sits on (1, 2), empty, with the focus.
    VERIFY_EDITOR(dialog);
    // Inside the cell's grid lines: 620 and 525 twips, to the pixel its
    // edges round to.
    auto *txtInput = control<QLineEdit>(dialog, "txtInput");
    QCOMPARE(txtInput->size(), QSize(42, 35));
    // Waits, because the focus may settle a few events after the click has returned.
    QTRY_VERIFY(txtInput->hasFocus());

    // The grid: sizes from twips, no headers, vertical scrolling only, the
    // Mincho font, title cells grey and never selectable.
    QTableView *view = dataView(dialog);
    QVERIFY(view->horizontalHeader()->isHidden());
    QVERIFY(view->verticalHeader()->isHidden());
    QCOMPARE(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // There has to be something to scroll: rows of 420 twips and a names row of 540 make 11 x 420
    // + 540 = 5160, more than the 3760 the table is high.
    QVERIFY(view->verticalScrollBar()->maximum() > 0);
    QCOMPARE(view->font().pointSize(), 12);
    QVERIFY(view->font().families().contains(QStringLiteral("IPAMincho")));
    // Each cell its designed size and one grid line (15 twips): columns
    // of 635 twips end where their sum rounds to, 42 or 43 pixels on; the
    // twelve of them fill the width beside the scroll bar.
    QCOMPARE(view->columnWidth(0), 42);
    // The date column is the one wider column; 1515 twips include its grid line like the others.
    QCOMPARE(view->columnWidth(1), twips(1515));
    QCOMPARE(view->columnWidth(2), 43);
    QCOMPARE(view->columnWidth(11), 43);
    int columns = 0;
    for (int c = 0; c < 12; ++c)
        columns += view->columnWidth(c);
    // The sum is held to one rounding of the whole width, so rounding errors must not pile up. At
    // 15 twips a pixel, 8500 come to 567 pixels; eleven columns cut to 42 each and 101 for the
    // date would give 563 and leave a gap beside the scroll bar.
    QCOMPARE(columns, twips(11 * 635 + 1515));
    // What the 250 twips for the scroll bar leave beside a narrower one.
    const int left = view->viewport()->width() - columns;
    QVERIFY2(left >= 0 && left <= 3, qPrintable(QString::number(left)));
    auto *fixedRows = control<QTableView>(dialog, "fixedRows");
    // Row 0 is measured in the view that draws it; the scrolling view keeps it hidden. Row 1, with
    // the event names, is higher than the others.
    QCOMPARE(fixedRows->rowHeight(0), twips(420));
    QCOMPARE(view->rowHeight(1), twips(540));
    QCOMPARE(view->rowHeight(11), twips(420));
    // Both views show the same table, so the row drawn by fixedRows must be hidden here or it
    // would appear twice. Row 1 scrolls with the data as long as one row is fixed.
    QVERIFY(view->isRowHidden(0));
    QVERIFY(!view->isRowHidden(1));
    QCOMPARE(fixedRows->height(), twips(420));

    QAbstractItemModel *model = view->model();
    // Asks the model for the colour and not the screen, so cells scrolled out of view can be
    // checked as well.
    const auto background = [model](int r, int c) {
        return model->data(model->index(r, c), Qt::BackgroundRole).value<QBrush>().color();
    };
    // Grey marks the title cells: row 0 and column 0. Row 1 is white here because it becomes a
    // title row only with two fixed rows; toggleKeepsTitleRowsInView sees it turn grey.
    QCOMPARE(background(0, 5), QColor(192, 192, 192));
    QCOMPARE(background(6, 0), QColor(192, 192, 192));
    QCOMPARE(background(1, 5), QColor(Qt::white));
    QCOMPARE(background(6, 5), QColor(Qt::white));
    // Without this flag the view cannot take a title cell into a selection, whether by mouse or by
    // keys.
    QVERIFY(!(model->flags(model->index(6, 0)) & Qt::ItemIsSelectable));
    QVERIFY(!(model->flags(model->index(0, 3)) & Qt::ItemIsSelectable));
    QVERIFY(model->flags(model->index(1, 3)) & Qt::ItemIsSelectable);
    QCOMPARE(model->data(model->index(4, 0)).toString(), QStringLiteral("   3"));
    QCOMPARE(model->data(model->index(1, 1)).toString(), QStringLiteral("日付＼ｲﾍﾞﾝﾄ"));
    QVERIFY(script.done());
}

void TestRYRelSet::inputDropsFormerTable()
{
    Window window;
    RYRelSet &dialog = *window;
    auto *cmndInput = control<HintButton>(dialog, "cmndInput");
    // Puts one text in the names row and one in the date column, so both kinds of cell can show
    // whether anything of the old table is left.
    cmndInput->click();
    type(dialog, QStringLiteral("国語"));
    clickCell(dialog, 4, 1);
    type(dialog, QStringLiteral("95/07/27"));
    QCOMPARE(dialog.table().cell(1, 2), QStringLiteral("国語"));
    QCOMPARE(dialog.table().cell(4, 1), QStringLiteral("95/07/27"));

    // A second press starts over without asking: both texts are gone, the row numbers are there
    // again and the editor is back on (1, 2).
    cmndInput->click();
    QVERIFY(dialog.table().cell(1, 2).isEmpty());
    QVERIFY(dialog.table().cell(4, 1).isEmpty());
    QCOMPARE(dialog.table().cell(4, 0), QStringLiteral("   3"));
    QCOMPARE(dialog.table().currentCell(), (CellPos { 1, 2 }));
    VERIFY_EDITOR(dialog);
}

void TestRYRelSet::enterNavigation_data()
{
    // names says how many event columns are named before the move under test: 2 names fill columns
    // 2 and 3. The rest is where Enter is pressed, with what text, and where it must lead.
    QTest::addColumn<int>("names"); // event names typed first, from column 2 on
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("nextRow");
    QTest::addColumn<int>("nextCol");

    // In the names row the typed text decides: a name goes on to the next column, an empty one
    // ends the names and leads to (2, 1).
    QTest::newRow("a name moves to the next column") << 0 << 1 << 2 << "体重" << 1 << 3;
    QTest::newRow("an empty name starts the data rows") << 0 << 1 << 2 << "" << 2 << 1;
    // From the date column Enter goes to column 2. From a value, the name above the current column
    // decides: columns 2 and 3 are named here, so (3, 2) goes on to (3, 3), while (3, 4) goes to
    // the next row's date.
    QTest::newRow("a date moves to the first event") << 2 << 3 << 1 << "95/07/27" << 3 << 2;
    QTest::newRow("a value of a named event moves on") << 2 << 3 << 2 << "80" << 3 << 3;
    QTest::newRow("a value under no name goes to the next row") << 2 << 3 << 4 << "7" << 4 << 1;
    // Ten names fill columns 2 to 11, so column 11 is named and yet has no neighbour: Enter goes
    // on to the next row's date, as it does under no name.
    QTest::newRow("last column goes to the next row") << 10 << 5 << 11 << "1" << 6 << 1;
    // There is no row after 11, so the way leads back to the first data row, (2, 1), and not into
    // the title rows.
    QTest::newRow("last column of the last row") << 10 << 11 << 11 << "9" << 2 << 1;
    // No column is named and the row is the last one, but the date column looks at neither.
    QTest::newRow("a date always moves to column 2") << 0 << 11 << 1 << "99/01/01" << 11 << 2;
    QTest::newRow("last row under no name") << 0 << 11 << 5 << "3" << 2 << 1;
}

void TestRYRelSet::enterNavigation()
{
    QFETCH(int, names);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(int, nextRow);
    QFETCH(int, nextCol);
    ModalScript script;
    Window window;
    RYRelSet &dialog = *window;
    control<HintButton>(dialog, "cmndInput")->click();
    // Each Enter moves one column to the right, so the names land in columns 2, 3 and so on. After
    // the tenth the editor stands on (2, 1).
    for (int i = 0; i < names; ++i)
        type(dialog, QStringLiteral("E%1").arg(i + 1));

    clickCell(dialog, row, col);
    QCOMPARE(dialog.table().currentCell(), (CellPos { row, col }));
    VERIFY_EDITOR(dialog);
    KeySpy spy;
    // A key press that a widget leaves unhandled goes on to its parents. Watching the dialog
    // therefore shows whether Enter got past the editor, where it could set off a dialog button.
    dialog.installEventFilter(&spy);
    type(dialog, typed);

    QCOMPARE(dialog.table().cell(row, col), typed);
    QCOMPARE(dialog.table().currentCell(), (CellPos { nextRow, nextCol }));
    VERIFY_EDITOR(dialog);
    auto *txtInput = control<QLineEdit>(dialog, "txtInput");
    // The text of the new cell comes selected, so the next key replaces it instead of adding to
    // it.
    QCOMPARE(txtInput->selectedText(), txtInput->text());
    // The editor swallows Enter: the window never sees it.
    QCOMPARE(spy.enterKeys, 0);
    QVERIFY(script.done());
}

void TestRYRelSet::namesRowThroughEnter()
{
    Window window;
    RYRelSet &dialog = *window;
    control<HintButton>(dialog, "cmndInput")->click();
    // Positions are noted before each name is typed, so the list shows where the names went: from
    // (1, 2) to (1, 11).
    QStringList visited;
    for (int i = 1; i <= 10; ++i) {
        visited.append(where(dialog.table().currentCell()));
        type(dialog, QStringLiteral("E%1").arg(i));
    }
    QCOMPARE(visited.first(), QStringLiteral("(1, 2)"));
    QCOMPARE(visited.last(), QStringLiteral("(1, 11)"));
    // The tenth name fills the last column, and its Enter starts the data rows.
    QCOMPARE(dialog.table().currentCell(), (CellPos { 2, 1 }));
    // Name E1 went into column 2, so column c holds E(c - 1).
    for (int c = 2; c < 12; ++c)
        QCOMPARE(dialog.table().cell(1, c), QStringLiteral("E%1").arg(c - 1));
    // The shown cells follow the table.
    QAbstractItemModel *model = dataView(dialog)->model();
    QCOMPARE(model->data(model->index(1, 11)).toString(), QStringLiteral("E10"));
    VERIFY_EDITOR(dialog);
}

void TestRYRelSet::clickDropsTyping()
{
    ModalScript script;
    Window window;
    RYRelSet &dialog = *window;
    control<HintButton>(dialog, "cmndInput")->click();
    // Fills the cell that is clicked again later. Its "77" shows that the editor then takes the
    // text of the new cell and not the dropped typing.
    clickCell(dialog, 3, 4);
    type(dialog, QStringLiteral("77"));
    clickCell(dialog, 1, 2);
    type(dialog, QStringLiteral("未確定"), false);
    auto *txtInput = control<QLineEdit>(dialog, "txtInput");
    QCOMPARE(txtInput->text(), QStringLiteral("未確定"));

    // Leaving a cell by a click does not store what was typed; Enter does. (1, 2) stays empty and
    // the editor shows the stored text of (3, 4), selected.
    clickCell(dialog, 3, 4);
    QVERIFY(dialog.table().cell(1, 2).isEmpty());
    QCOMPARE(dialog.table().currentCell(), (CellPos { 3, 4 }));
    QCOMPARE(txtInput->text(), QStringLiteral("77"));
    QCOMPARE(txtInput->selectedText(), QStringLiteral("77"));
    VERIFY_EDITOR(dialog);
    QVERIFY(script.done());
}

// Stands in for a Japanese input method on the cell editor, which the
// offscreen platform does not have: it holds its composition (preedit)
// until the editor's composition is dropped, shows it again when the
// editor gets the focus back, as an input method does for a field it
// still composes in, and turns Enter into the commit of what it holds.
class ComposingInputMethod : public QObject
{
public:
    explicit ComposingInputMethod(QLineEdit *editor)
        : m_editor(editor)
    {
        // A filter sees an event before the editor does, which lets it take Enter away while
        // something is being composed.
        editor->installEventFilter(this);
    }

    void compose(const QString &text)
    {
        // The text goes in as preedit, with the cursor behind its last character and no commit
        // string. The editor draws it, but its text() does not change.
        QInputMethodEvent event(text, { { QInputMethodEvent::Cursor, int(text.size()), 1, {} } });
        QCoreApplication::sendEvent(m_editor, &event);
    }

    // What is being composed, or empty. Kept up to date by the filter from the events the editor
    // gets, including those sent by compose.
    QString held;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::InputMethod:
            // An event that commits or cancels has an empty preedit, so this clears held without a
            // separate case for it.
            held = static_cast<QInputMethodEvent *>(event)->preeditString();
            return false;
        case QEvent::FocusIn:
            // compose sends an input method event that comes back through this filter and sets
            // held to the same text, so nothing is lost. Without this step a composition that was
            // merely hidden would not show up again over the next cell.
            if (!held.isEmpty())
                compose(held);
            return false;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // With nothing held, Enter is an ordinary key and the editor gets it. Other keys pass
            // in either case.
            if (held.isEmpty() || (key != Qt::Key_Return && key != Qt::Key_Enter))
                return false;
            // The commit event carries no preedit, so held is empty once it is sent. Enter itself
            // is swallowed: the first Enter ends the composition, and it takes a second one to
            // store the cell.
            QInputMethodEvent commit;
            commit.setCommitString(held);
            QCoreApplication::sendEvent(m_editor, &commit);
            return true;
        }
        default:
            return false;
        }
    }

private:
    // Not owned. The test creates this object after the window, so it is destroyed first and the
    // pointer stays valid for its whole life.
    QLineEdit *m_editor;
};

// Text still being composed belongs to the cell it was typed in: a click on
// another cell drops it, so it neither shows up in the editor over the new
// cell nor gets stored there by Enter.
void TestRYRelSet::clickDropsComposition()
{
    ModalScript script;
    Window window;
    RYRelSet &dialog = *window;
    // The focus checks below use QGuiApplication::focusObject, which needs an active window.
    QVERIFY(QTest::qWaitForWindowActive(window.dialog.get()));
    control<HintButton>(dialog, "cmndInput")->click();
    QTableView *view = control<QTableView>(dialog, "dataRows");
    // Does not scroll, unlike clickCell: rows 2 and 3 are in view right after the input button.
    auto cellCentre = [view](int row, int col) {
        return view->visualRect(view->model()->index(row, col)).center();
    };
    // Gives the cell that is clicked later a text of its own, through real clicks and keys.
    test::userClick(view->viewport(), cellCentre(3, 4));
    test::userKeys(&dialog, QStringLiteral("77"));
    test::userKey(&dialog, Qt::Key_Return);
    QCOMPARE(dialog.table().cell(3, 4), QStringLiteral("77"));

    auto *txtInput = control<QLineEdit>(dialog, "txtInput");
    ComposingInputMethod im(txtInput);
    test::userClick(view->viewport(), cellCentre(2, 2));
    QCOMPARE(QGuiApplication::focusObject(), txtInput);
    im.compose(QStringLiteral("みかくてい"));
    // text() leaves out what is still being composed, so it cannot tell whether the composition
    // goes away. A picture of the editor is kept for that and compared after the click.
    QCOMPARE(txtInput->text(), QString());
    const QImage composing = txtInput->grab().toImage();

    test::userClick(view->viewport(), cellCentre(3, 4));
    QCOMPARE(dialog.table().currentCell(), (CellPos { 3, 4 }));
    QCOMPARE(txtInput->text(), QStringLiteral("77"));
    QCOMPARE(txtInput->selectedText(), QStringLiteral("77"));
    QVERIFY(txtInput->grab().toImage() != composing);

    // Two presses on purpose. A composition still held would be committed by the first and stored
    // by the second; with none left, the first stores 77 again and moves on to (4, 1), and the
    // second passes that empty cell.
    test::userKey(&dialog, Qt::Key_Return);
    test::userKey(&dialog, Qt::Key_Return);
    QCOMPARE(dialog.table().cell(3, 4), QStringLiteral("77"));
    QVERIFY(dialog.table().cell(2, 2).isEmpty());
    // The input method was told of the drop too. Otherwise it would bring the text back the next
    // time the editor gets the focus.
    QCOMPARE(im.held, QString());
    QVERIFY(script.done());
}

// Turns the mouse wheel over widget by notches (negative: down).
static void turnWheel(QWidget *widget, int notches)
{
    const QPointF at = QRectF(widget->rect()).center();
    // One notch is 120 units of angle. The pixel delta is left empty so that the angle counts, and
    // a negative angle turns the wheel towards the user, which scrolls down.
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
}

// The wheel scrolls the editor's cell out of view and back: keys typed
// meanwhile never reach the name or birth-date field, and the editor takes
// the keys again once its cell is back.
void TestRYRelSet::typingAfterScrollStaysInTable()
{
    ModalScript script; // no window is expected
    Window window;
    RYRelSet &dialog = *window;
    QVERIFY(QTest::qWaitForWindowActive(window.dialog.get()));
    test::userClick(control<HintButton>(dialog, "cmndInput"));
    auto *txtInput = control<QLineEdit>(dialog, "txtInput");
    QCOMPARE(QGuiApplication::focusObject(), txtInput);
    QTableView *view = dataView(dialog);

    // The editor is on row 1, the first row that scrolls, so one notch is enough to take its cell
    // out of view.
    turnWheel(view->viewport(), -1);
    QVERIFY(view->verticalScrollBar()->value() > 0);
    // Hiding a widget that has the focus makes Qt pass the focus on to another one. The keys that
    // follow could then end up in a text field of the window, which the next checks rule out.
    QVERIFY(!txtInput->isVisible());
    test::userKeys(&dialog, QStringLiteral("80"));
    auto *txtName = control<QLineEdit>(dialog, "txtName");
    QCOMPARE(txtName->text(), OwnName);
    QCOMPARE(control<QLineEdit>(dialog, "txtBirthDay")->text(), OwnBirth);

    turnWheel(view->viewport(), 1);
    QCOMPARE(view->verticalScrollBar()->value(), 0);
    VERIFY_EDITOR(dialog);
    // No click comes before this, so the editor must have taken the focus back by itself. The
    // stored text is "math" and not "80math": the keys typed while the cell was away are gone.
    test::userKeys(&dialog, QStringLiteral("math"));
    test::userKey(&dialog, Qt::Key_Return);
    QCOMPARE(dialog.table().cell(1, 2), QStringLiteral("math"));
    QCOMPARE(txtName->text(), OwnName);
    QVERIFY(script.done());
}

void TestRYRelSet::titleCellNeverCurrent()
{
    Window window;
    RYRelSet &dialog = *window;
    control<HintButton>(dialog, "cmndInput")->click();
    clickCell(dialog, 4, 3);
    // Left without Enter, so the test can tell a cell that was kept from one that was left and
    // entered again: the latter would have lost the 12.
    type(dialog, QStringLiteral("12"), false);

    clickCell(dialog, 6, 0); // the number column
    QCOMPARE(dialog.table().currentCell(), (CellPos { 4, 3 }));
    // The view has a current index of its own, which the click may have moved. It has to be put
    // back as well, or view and table would disagree.
    QCOMPARE(dataView(dialog)->currentIndex(), dataView(dialog)->model()->index(4, 3));
    // The cell was not left, so the typing stays.
    auto *txtInput = control<QLineEdit>(dialog, "txtInput");
    QCOMPARE(txtInput->text(), QStringLiteral("12"));
    QVERIFY(txtInput->isVisible());

    // Row 0 is drawn by the other view, so this click takes a different way into the grid than the
    // one on the number column.
    clickCell(dialog, 0, 5); // the column numbers
    QCOMPARE(dialog.table().currentCell(), (CellPos { 4, 3 }));
    QCOMPARE(txtInput->text(), QStringLiteral("12"));
}

void TestRYRelSet::addAndDelete_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<QStringList>("dates"); // column 1 from row 2 on

    // The dates that addAndDelete types before the button is pressed: d1 in row 2 up to d10 in row
    // 11, so row r holds d(r - 1).
    const QStringList all { "d1", "d2", "d3", "d4", "d5", "d6", "d7", "d8", "d9", "d10" };
    // Row 5 holds d4. The new row goes in above it and the current cell keeps its position, so it
    // now stands on the empty row.
    QTest::newRow("add on row 5") << 5 << 1 << "cmndAdd" << 1 << 13 << 5
                                  << QStringList { "d1", "d2", "d3", "", "d4", "d5", "d6", "d7",
                                         "d8", "d9", "d10" };
    QTest::newRow("add twice on row 2")
        << 2 << 3 << "cmndAdd" << 2 << 14 << 2 << (QStringList { "", "" } + all);
    // The title rows take no new row: the table stays at 12 rows, and nothing is reported either.
    QTest::newRow("add on the event-name row") << 1 << 3 << "cmndAdd" << 1 << 12 << 1 << all;
    // Row 5 with d4 goes and the rows below move up; the current cell stays in row 5, which now
    // holds d5.
    QTest::newRow("delete row 5") << 5 << 3 << "cmndDel" << 1 << 11 << 5
                                  << QStringList { "d1", "d2", "d3", "d5", "d6", "d7", "d8", "d9",
                                         "d10" };
    // With row 11 gone its number is no longer valid, so the current cell moves up to row 10, the
    // new last one.
    QTest::newRow("delete the last row") << 11 << 2 << "cmndDel" << 1 << 11 << 10 << all.mid(0, 9);
    QTest::newRow("delete on the event-name row") << 1 << 4 << "cmndDel" << 1 << 12 << 1 << all;
    // Twelve presses on row 2: nine take away d1 to d9 and bring 12 rows down to 3, the remaining
    // three do nothing. One data row is left, holding d10.
    QTest::newRow("delete stops at three rows")
        << 2 << 1 << "cmndDel" << 12 << 3 << 2 << QStringList { "d10" };
}

void TestRYRelSet::addAndDelete()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, button);
    QFETCH(int, presses);
    QFETCH(int, rows);
    QFETCH(int, currentRow);
    QFETCH(QStringList, dates);
    ModalScript script;
    Window window;
    RYRelSet &dialog = *window;
    control<HintButton>(dialog, "cmndInput")->click();
    // Enter after a date moves to column 2 of the same row, so the next date needs its own click.
    for (int r = 2; r < 12; ++r) {
        clickCell(dialog, r, 1);
        type(dialog, QStringLiteral("d%1").arg(r - 1));
    }

    clickCell(dialog, row, col);
    auto *b = control<HintButton>(dialog, button);
    for (int i = 0; i < presses; ++i)
        b->click();

    const CorrelationTable &t = dialog.table();
    QCOMPARE(t.Rows(), rows);
    // Row and column: adding or deleting a row must not move the current cell sideways.
    QCOMPARE(t.currentCell(), (CellPos { currentRow, col }));
    QCOMPARE(column(t, 1).mid(2), dates);
    QStringList numbers;
    // The numbers are made anew for the rows there are, without gaps: row r shows r - 1, whether
    // it is old or new.
    for (int r = 2; r < rows; ++r)
        numbers.append(RowNumberText(r - 1));
    QCOMPARE(column(t, 0).mid(2), numbers);
    // The grid shows the table as it is now.
    QAbstractItemModel *model = dataView(dialog)->model();
    QCOMPARE(model->rowCount(), rows);
    // The last row has index rows - 1 and, with two title rows above the data, the number rows -
    // 2. For 13 rows that is row 12 with number 11.
    QCOMPARE(model->data(model->index(rows - 1, 0)).toString(), RowNumberText(rows - 2));
    VERIFY_EDITOR(dialog);
    QVERIFY(script.done());
}

void TestRYRelSet::toggleKeepsTitleRowsInView()
{
    ModalScript script;
    Window window;
    RYRelSet &dialog = *window;
    // Thirty rows, far more than fit, so that the scrolling below has room to pass row 10.
    const QString path = window.program.path(QStringLiteral("thirty.dat"));
    writeTable(path, 30);
    QVERIFY(loadThroughWindow(dialog, path));
    QCOMPARE(dialog.table().Rows(), 30);
    // A loaded table starts on row 1. That row is about to become a title row, which cannot hold
    // the current cell, so the toggle has to move it.
    QCOMPARE(dialog.table().currentCell(), (CellPos { 1, 1 }));
    CorrelationGrid *grid = control<CorrelationGrid>(dialog, "grdRel");
    QTableView *view = control<QTableView>(*grid, "dataRows");

    // Two fixed rows: the current cell leaves row 1, rows 0 and 1 stand
    // above the scrolling rows.
    auto *cmndTitle = control<HintButton>(dialog, "cmndTitle");
    cmndTitle->click();
    // The button shows what the next press would give, not what is set now: with two fixed rows it
    // offers one.
    QCOMPARE(cmndTitle->text(), QStringLiteral("１行"));
    QCOMPARE(dialog.table().fixedRows(), 2);
    QCOMPARE(dialog.table().currentCell(), (CellPos { 2, 1 }));
    VERIFY_EDITOR(dialog);
    QCOMPARE(control<QTableView>(*grid, "fixedRows")->height(), twips(420) + twips(540));
    // These two rectangles are kept and compared after scrolling: equal rectangles mean that the
    // rows stood still.
    const QRect corner = grid->cellRect(0, 0);
    const QRect name = grid->cellRect(1, 2);
    QVERIFY(!corner.isEmpty());
    QVERIFY(!name.isEmpty());
    QCOMPARE(grid->firstScrollRow(), 2);
    QVERIFY(grid->cellRect(2, 2).top() > name.bottom());

    // The view may settle its position later, so the check waits for the first visible row to
    // change.
    view->scrollToBottom();
    QTRY_VERIFY(grid->firstScrollRow() > 10);
    QCOMPARE(grid->cellRect(0, 0), corner);
    QCOMPARE(grid->cellRect(1, 2), name);
    // Row 2 has scrolled away. It must not be drawn behind the fixed rows, and no rectangle may be
    // given for it.
    QVERIFY(grid->cellRect(2, 1).isEmpty());
    QVERIFY(!control<QLineEdit>(dialog, "txtInput")->isVisible()); // its cell scrolled away
    const QRect last = grid->cellRect(29, 2);
    QVERIFY(!last.isEmpty());
    QVERIFY(last.top() > name.bottom());
    // Row 1 is a title row now, with the same grey and the same missing selection as row 0.
    QAbstractItemModel *model = view->model();
    QCOMPARE(model->data(model->index(1, 3), Qt::BackgroundRole).value<QBrush>().color(),
        QColor(192, 192, 192));
    QVERIFY(!(model->flags(model->index(1, 3)) & Qt::ItemIsSelectable));

    // Back to one fixed row: row 1 scrolls with the data again.
    cmndTitle->click();
    QCOMPARE(cmndTitle->text(), QStringLiteral("２行"));
    QCOMPARE(dialog.table().fixedRows(), 1);
    view->scrollToBottom();
    QTRY_VERIFY(grid->firstScrollRow() > 10);
    QCOMPARE(grid->cellRect(0, 0), corner);
    // With one fixed row the event names are out of view at the bottom, while the corner in row 0
    // has not moved.
    QVERIFY(grid->cellRect(1, 2).isEmpty());
    view->scrollToTop();
    QTRY_COMPARE(grid->firstScrollRow(), 1);
    // The current cell is still (2, 1), the one the first toggle chose, and the editor is shown
    // over it again at the top.
    VERIFY_EDITOR(dialog);
    QVERIFY(script.done());
}

// Rows of a test that runs with one and with two fixed rows.
static void fixedRowModes()
{
    // Called from a _data slot, so the column and the rows go into the table of the test being
    // prepared.
    QTest::addColumn<bool>("twoFixedRows");
    QTest::newRow("one fixed row") << false;
    QTest::newRow("two fixed rows") << true;
}

// The title rows (row 0, and the event names in row 1) are in view, whole,
// right above the data rows.
#define VERIFY_TITLES_IN_VIEW(grid)                                                                \
    do {                                                                                           \
        const QRect corner = (grid)->cellRect(0, 0);                                               \
        const QRect names = (grid)->cellRect(1, 2);                                                \
        QVERIFY2(!corner.isEmpty(), "row 0 is not wholly in view");                                \
        QVERIFY2(!names.isEmpty(), "the event-name row is not wholly in view");                    \
        QVERIFY(names.top() > corner.bottom());                                                    \
    } while (false)

void TestRYRelSet::saveKeepsEventNamesInView()
{
    ModalScript script;
    Window window;
    RYRelSet &dialog = *window;
    // The clicks and keys in this test go through the window, which has to be active for them.
    QVERIFY(QTest::qWaitForWindowActive(window.dialog.get()));
    test::userClick(control<HintButton>(dialog, "cmndInput"));
    // Two fixed rows are needed at the start, because saving brings the table back to one and it
    // is that change the test looks at.
    test::userClick(control<HintButton>(dialog, "cmndTitle"));
    QCOMPARE(dialog.table().fixedRows(), 2);
    auto *grdRel = control<CorrelationGrid>(dialog, "grdRel");
    VERIFY_TITLES_IN_VIEW(grdRel);

    // Two windows come one after the other: the chooser, then the message that the file was
    // stored. The expectations are queued in that order.
    script.expect<Getfile>(test::choose(window.program.path(QStringLiteral("a.dat"))));
    script.expect<QMessageBox>(test::answer(QMessageBox::Ok));
    test::userClick(control<HintButton>(dialog, "cmndOut"));
    QVERIFY(script.done());
    QCOMPARE(dialog.table().fixedRows(), 1);
    // Row 1 has just moved from the fixed view to the scrolling one. It must be at the top there,
    // or the event names would vanish although nobody scrolled.
    VERIFY_TITLES_IN_VIEW(grdRel);
    VERIFY_EDITOR(dialog);
    QVERIFY(script.done());
}

void TestRYRelSet::enterWrapShowsEventNames_data()
{
    fixedRowModes();
}

// Enter in the last row goes back to (2, 1): the table scrolls up to show
// it, and the event names above it.
void TestRYRelSet::enterWrapShowsEventNames()
{
    QFETCH(bool, twoFixedRows);
    ModalScript script;
    Window window;
    RYRelSet &dialog = *window;
    QVERIFY(QTest::qWaitForWindowActive(window.dialog.get()));
    test::userClick(control<HintButton>(dialog, "cmndInput"));
    if (twoFixedRows)
        test::userClick(control<HintButton>(dialog, "cmndTitle"));
    QTableView *view = control<QTableView>(dialog, "dataRows");
    // The way back is taken from the last row, since Enter starts again at the top from there and
    // nowhere else in the data.
    const int last = dialog.table().Rows() - 1;
    // Column 2 has no event name, so Enter goes on to the next row.
    const QModelIndex lastRow = view->model()->index(last, 2);
    view->scrollTo(lastRow);
    test::userClick(view->viewport(), view->visualRect(lastRow).center());
    QCOMPARE(dialog.table().currentCell(), (CellPos { last, 2 }));
    auto *grdRel = control<CorrelationGrid>(dialog, "grdRel");
    QVERIFY(grdRel->cellRect(1, 2).isEmpty() || twoFixedRows); // scrolled down to it
    test::userKeys(&dialog, QStringLiteral("5"));
    test::userKey(&dialog, Qt::Key_Return);
    QCOMPARE(dialog.table().currentCell(), (CellPos { 2, 1 }));
    // Scrolling just far enough to show (2, 1) would not do with one fixed row: the event names in
    // row 1 would stay hidden above it.
    VERIFY_TITLES_IN_VIEW(grdRel);
    VERIFY_EDITOR(dialog);
    QVERIFY(script.done());
}

void TestRYRelSet::noSliverUnderFixedRows_data()
{
    fixedRowModes();
}

// Step by step down to the end of a long table: the first scrolling row in
// view always starts right under the fixed rows, and at the end the last
// row is whole.
void TestRYRelSet::noSliverUnderFixedRows()
{
    QFETCH(bool, twoFixedRows);
    ModalScript script;
    Window window;
    RYRelSet &dialog = *window;
    const QString path = window.program.path(QStringLiteral("thirty.dat"));
    // A long table gives many scroll positions, and with them many chances for a row to be cut off
    // under the fixed ones.
    writeTable(path, 30);
    QVERIFY(loadThroughWindow(dialog, path));
    if (twoFixedRows)
        test::userClick(control<HintButton>(dialog, "cmndTitle"));
    CorrelationGrid *grid = control<CorrelationGrid>(dialog, "grdRel");
    QTableView *fixed = control<QTableView>(*grid, "fixedRows");
    QScrollBar *bar = control<QTableView>(*grid, "dataRows")->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    // The lower edge of the fixed rows in the grid's coordinates, the same that cellRect uses, so
    // the two can be compared.
    const int fixedBottom = fixed->mapTo(grid, QPoint(0, fixed->height())).y();
    // Ends at the bottom of the bar. The limit of 40 steps keeps a bar that does not move from
    // looping for ever, and is enough for 30 rows.
    for (int step = 0; step <= 40 && bar->value() < bar->maximum(); ++step) {
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        const int first = grid->firstScrollRow();
        // An empty rectangle means that the row is not wholly in view, so it also catches a first
        // row cut off at its upper edge.
        const QRect top = grid->cellRect(first, 1);
        QVERIFY2(!top.isEmpty(),
            qPrintable(
                QStringLiteral("row %1, first in view, is cut at step %2").arg(first).arg(step)));
        // One pixel is allowed, the width of a grid line; more would let a strip of another row or
        // of background show.
        QVERIFY2(top.top() - fixedBottom <= 1,
            qPrintable(QStringLiteral("a gap above row %1 at step %2").arg(first).arg(step)));
    }
    // Tells a loop that reached the bottom from one that ran into its step limit.
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY2(!grid->cellRect(29, 1).isEmpty(), "the last row is not whole at the end");
    QVERIFY(script.done());
}

void TestRYRelSet::okQuestion_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("No keeps everything") << false;
    QTest::newRow("Yes confirms") << true;
}

void TestRYRelSet::okQuestion()
{
    QFETCH(bool, yes);
    ModalScript script;
    Window window;
    RYRelSet &dialog = *window;
    // Another person stands in the program's state beforehand, so both outcomes can be seen: No
    // must keep this one, Yes must replace it.
    window.program.state.SubjectName = QStringLiteral("前の人");
    window.program.state.SubjectBirthDate = QStringLiteral("40/01/01");
    control<HintButton>(dialog, "cmndInput")->click();
    type(dialog, QStringLiteral("国語"));
    // Changes the fields without Enter or any button; they are read when the question is answered
    // with Yes.
    control<QLineEdit>(dialog, "txtName")->setText(QStringLiteral("佐藤"));
    control<QLineEdit>(dialog, "txtBirthDay")->setText(QStringLiteral("80/02/29"));
    // Asking the question must not alter the table, whatever the answer. Its full text is compared
    // right after the message.
    const QString before = dialog.table().tableText();

    SeenMessage message;
    script.expect<QMessageBox>(test::answer(yes ? QMessageBox::Yes : QMessageBox::No, &message));
    control<HintButton>(dialog, "cmndOK")->click();
    QVERIFY(script.done());
    QVERIFY(message.seen);
    const SeenMessage &seen = message;
    QCOMPARE(seen.title, QStringLiteral("相関図作成"));
    QCOMPARE(seen.icon, QMessageBox::Question);
    // The line breaks of the message are fixed and fall in the middle of words, so they are part
    // of what is compared.
    QCOMPARE(seen.text,
        joined({ "このまま、グラフを表示しますか？", "", "データを「登録」していないときは、グラフ",
            "を表示する前に「登録」してください。「登", "録」しないと、せっかく作成したデータが消",
            "えてしまいます。" }));
    QCOMPARE(dialog.table().tableText(), before);

    // No takes the user back to where he was: window open, one row fixed, no result filled in, the
    // person unchanged and the editor over its cell.
    if (!yes) {
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.itemNum().isEmpty());
        QCOMPARE(dialog.table().fixedRows(), 1);
        QCOMPARE(window.program.state.SubjectName, QStringLiteral("前の人"));
        QCOMPARE(window.program.state.SubjectBirthDate, QStringLiteral("40/01/01"));
        VERIFY_EDITOR(dialog);
    } else {
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The number of columns as plain digits, made on OK. After a load it is the line from the
        // file, with its blanks.
        QCOMPARE(dialog.itemNum(), QStringLiteral("12"));
        QCOMPARE(window.program.state.SubjectName, QStringLiteral("佐藤"));
        QCOMPARE(window.program.state.SubjectBirthDate, QStringLiteral("80/02/29"));
        // The hidden window still holds the whole table, now plain.
        QCOMPARE(dialog.table().Rows(), 12);
        QCOMPARE(dialog.table().cell(1, 2), QStringLiteral("国語"));
        QCOMPARE(dialog.table().fixedRows(), 0);
        QCOMPARE(dialog.table().fixedCols(), 0);
    }
    QVERIFY(script.done());
}

void TestRYRelSet::cancelEmptiesResult_data()
{
    // The close box has to do the same as Cancel. Without handling of its own it could leave the
    // counts of an earlier load in place.
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cancel button") << false;
    QTest::newRow("close box") << true;
}

void TestRYRelSet::cancelEmptiesResult()
{
    QFETCH(bool, closeBox);
    ModalScript script;
    Window window;
    RYRelSet &dialog = *window;
    window.program.state.SubjectName = QStringLiteral("前の人");
    // A load leaves line 1 of the file in pnlItemNum.
    const QString path = window.program.path(QStringLiteral("t.dat"));
    // Five rows in the file: two title rows and three data rows. The file's count takes in the
    // title rows, so dataNum reads 5 further down.
    writeTable(path, 5);
    QVERIFY(loadThroughWindow(dialog, path));
    // The blanks come from the file, whose count lines have one on each side of the number.
    QCOMPARE(dialog.itemNum(), QStringLiteral(" 12 "));
    QCOMPARE(dialog.dataNum(), QStringLiteral(" 5 "));

    if (closeBox)
        dialog.close();
    else
        control<HintButton>(dialog, "cmndEnd")->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Empty again although the load had filled it: after a cancel no count may be left that looks
    // like a result. The table itself stays.
    QVERIFY(dialog.itemNum().isEmpty());
    QCOMPARE(window.program.state.SubjectName, QStringLiteral("前の人"));
    QCOMPARE(dialog.table().Rows(), 5);
    QVERIFY(script.done());
}

void TestRYRelSet::escapeKeepsWindow()
{
    Window window;
    RYRelSet &dialog = *window;
    control<HintButton>(dialog, "cmndInput")->click();
    type(dialog, QStringLiteral("国語"));
    // Escape is sent to the editor and then to the dialog itself. A QDialog closes on Escape
    // unless told otherwise, and the typed table would be lost with it.
    QTest::keyClick(control<QLineEdit>(dialog, "txtInput"), Qt::Key_Escape);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.table().cell(1, 2), QStringLiteral("国語"));
}

void TestRYRelSet::saveLoadRoundTrip()
{
    ModalScript script;
    Window window;
    RYRelSet &dialog = *window;
    control<HintButton>(dialog, "cmndInput")->click();
    // Names, then rows of dates and values, all through the editor.
    type(dialog, QStringLiteral("国語"));
    type(dialog, QStringLiteral("数学"));
    // An empty third name ends the names, so columns 2 and 3 are the named ones and the next cell
    // is (2, 1).
    type(dialog, QString());
    QCOMPARE(dialog.table().currentCell(), (CellPos { 2, 1 }));
    // Row 2 gets 95/07/12, 14 and 2.5; row 11 gets 95/07/21, 77 and 11.5. The empty fourth entry
    // leads to the next date, and after row 11 back to (2, 1).
    for (int r = 2; r < 12; ++r) {
        type(dialog, QStringLiteral("95/07/%1").arg(r + 10));
        type(dialog, QString::number(r * 7));
        type(dialog, QStringLiteral("%1.5").arg(r));
        type(dialog, QString()); // column 4 has no name: on to the next row
    }
    // A text far to the right under no event name. It has to survive saving and loading just like
    // the cells in use.
    clickCell(dialog, 4, 9);
    type(dialog, QStringLiteral("余白"));
    // A copy, so the comparison after loading does not depend on what saving does to the dialog's
    // table.
    const CorrelationTable saved = dialog.table();
    QCOMPARE(saved.cell(11, 3), QStringLiteral("11.5"));

    // The file name is Japanese as well, which tests the path on its way through chooser, message
    // and file access.
    const QString path = window.program.path(QStringLiteral("相関.dat"));
    test::ChooserAnswer chooser;
    // The chooser's answer also notes the caption and pattern it was opened with; both are checked
    // after the save.
    script.expect<Getfile>(test::choose(path, &chooser));
    SeenMessage message;
    script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &message));
    control<HintButton>(dialog, "cmndOut")->click();
    QVERIFY(script.done());
    QCOMPARE(chooser.caption, QStringLiteral("相関データファイル名（登録）"));
    QCOMPARE(chooser.pattern, QStringLiteral("*.*"));
    QVERIFY(message.seen);
    QCOMPARE(
        message.text, QStringLiteral("ファイル ") + path + QStringLiteral(" に\n格納しました。"));
    QCOMPARE(message.title, QStringLiteral("相関データ"));
    QCOMPARE(message.icon, QMessageBox::Information);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The first line of the file is the column count, with a blank on each side and a CR LF line
    // end. Loading hands this text on unchanged as itemNum.
    QCOMPARE(file.readLine(), QByteArray(" 12 \r\n"));

    // A fresh window reads every cell back, the title cells included.
    Window other;
    RYRelSet &loaded = *other;
    // A script for the second window, so the expectations of saving and of loading stay apart.
    ModalScript loading;
    test::ChooserAnswer loadingChooser;
    loading.expect<Getfile>(test::choose(path, &loadingChooser));
    control<HintButton>(loaded, "cmndRead")->click();
    QVERIFY(loading.done());
    QCOMPARE(loadingChooser.caption, QStringLiteral("相関データファイル名（読込）"));
    QCOMPARE(loadingChooser.pattern, QStringLiteral("*.*"));
    const CorrelationTable &t = loaded.table();
    QCOMPARE(t.Rows(), saved.Rows());
    QCOMPARE(t.Cols(), saved.Cols());
    // Goes through every cell and names the first that differs, which says more than comparing two
    // long texts.
    for (int r = 0; r < t.Rows(); ++r) {
        for (int c = 0; c < t.Cols(); ++c)
            QVERIFY2(t.cell(r, c) == saved.cell(r, c),
                qPrintable(QStringLiteral("(%1, %2): \"%3\" != \"%4\"")
                               .arg(r)
                               .arg(c)
                               .arg(t.cell(r, c), saved.cell(r, c))));
    }
    // Loading starts on (1, 1), not on (1, 2) as the input button does.
    QCOMPARE(t.currentCell(), (CellPos { 1, 1 }));
    QCOMPARE(t.fixedRows(), 1);
    QCOMPARE(loaded.itemNum(), QStringLiteral(" 12 "));
    QCOMPARE(loaded.dataNum(), QStringLiteral(" 12 "));
    // The remark panel asks the user to type or load; with a table loaded it is gone. The load
    // problems use this the other way round, to show that nothing was loaded.
    QVERIFY(!control<Panel3D>(loaded, "pnlRmk")->isVisible());
    QVERIFY(control<HintButton>(loaded, "cmndOK")->isEnabled());
    QCOMPARE(loaded.size(), twipsSize(9500, 8000));
    VERIFY_EDITOR(loaded);
    QCOMPARE(control<QLineEdit>(loaded, "txtInput")->selectedText(), QStringLiteral("日付＼ｲﾍﾞﾝﾄ"));
    QVERIFY(script.done());
}

void TestRYRelSet::saveLeavesOneFixedRow()
{
    ModalScript script;
    Window window;
    RYRelSet &dialog = *window;
    control<HintButton>(dialog, "cmndInput")->click();
    auto *cmndTitle = control<HintButton>(dialog, "cmndTitle");
    cmndTitle->click();
    QCOMPARE(dialog.table().fixedRows(), 2);

    script.expect<Getfile>(test::choose(window.program.path(QStringLiteral("a.dat"))));
    script.expect<QMessageBox>(test::answer(QMessageBox::Ok));
    auto *cmndOut = control<HintButton>(dialog, "cmndOut");
    cmndOut->click();
    QVERIFY(script.done());
    QCOMPARE(dialog.table().fixedRows(), 1);
    // Saving sets the fixed rows back to one but leaves the caption of the toggle alone, so it
    // still offers one row.
    QCOMPARE(cmndTitle->text(), QStringLiteral("１行"));
    QVERIFY(!dataView(dialog)->isRowHidden(1));
    VERIFY_EDITOR(dialog);

    // Because of that caption the next press goes to one fixed row, where the table already is:
    // the number stays 1 and the caption alone changes. Another press then gives two rows again.
    cmndTitle->click();
    QCOMPARE(dialog.table().fixedRows(), 1);
    QCOMPARE(cmndTitle->text(), QStringLiteral("２行"));

    // A cancelled chooser saves nothing and leaves the rows as they are.
    cmndTitle->click();
    ModalScript cancelled;
    // An empty path stands for a cancelled chooser. The check on fixedRows that follows shows that
    // the return to one row belongs to a real save.
    cancelled.expect<Getfile>(test::choose(QString()));
    cmndOut->click();
    QVERIFY(cancelled.done());
    QCOMPARE(dialog.table().fixedRows(), 2);
    QVERIFY(script.done());
}

void TestRYRelSet::saveFailure()
{
    ModalScript script;
    Window window;
    RYRelSet &dialog = *window;
    control<HintButton>(dialog, "cmndInput")->click();
    // The folder in this path is not created, so the file cannot be opened for writing.
    const QString path = window.program.path(QStringLiteral("無い/相関.dat"));

    script.expect<Getfile>(test::choose(path));
    SeenMessage message;
    script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &message));
    control<HintButton>(dialog, "cmndOut")->click();
    QVERIFY(script.done());
    QVERIFY(message.seen);
    const SeenMessage &seen = message;
    // Compared by its start, since more text may follow that is not at issue here.
    QVERIFY2(seen.text.startsWith(QStringLiteral("ファイル ") + path
                 + QStringLiteral(" に\n格納できませんでした！！！")),
        qPrintable(seen.text));
    QVERIFY(!seen.text.contains(QStringLiteral("格納しました")));
    QCOMPARE(seen.title, QStringLiteral("相関データ"));
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QVERIFY(!QFile::exists(path));
    // The table and its one fixed row are as before; a failed save does not disturb them.
    QCOMPARE(dialog.table().fixedRows(), 1);
    QVERIFY(script.done());
}

// Cells copied from a spreadsheet reach the editor with their tabs and line
// ends. The cell shows and keeps each as a blank, so the saved file reads
// back as the table on screen: same rows, same cells.
void TestRYRelSet::pastedCellsReadBackAsShown()
{
    ModalScript script;
    Window window;
    RYRelSet &dialog = *window;
    QTest::mouseClick(control<HintButton>(dialog, "cmndInput"), Qt::LeftButton);
    QCOMPARE(dialog.table().currentCell(), (CellPos { 1, 2 }));
    // Each block fills cells from the editor's, which stays current; Enter
    // then goes on from there.
    const auto paste = [&](const QString &text) {
        // Sends Ctrl+V and Enter to the editor itself. The paste leaves the current cell where the
        // block began, so this Enter moves on from the block's first cell.
        QApplication::clipboard()->setText(text);
        auto *txtInput = control<QLineEdit>(dialog, "txtInput");
        QTest::keyClick(txtInput, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(txtInput, Qt::Key_Return);
    };
    paste(QStringLiteral("国語\t数学")); // (1, 2) and (1, 3), on to (1, 3)
    type(dialog, QStringLiteral("英語")); // (1, 3), on to (1, 4)
    type(dialog, QString()); // no name: on to (2, 1)
    // A single cell with a line end behind it is one cell and not two rows: the line end closes
    // the row and must not clear the cell below.
    paste(QStringLiteral("95/07/27\r\n")); // a cell copied with its line end
    paste(QStringLiteral("70\n80")); // (2, 2) and (3, 2)
    paste(QStringLiteral("60\r")); // (2, 3)

    const CorrelationTable &t = dialog.table();
    QCOMPARE(t.cell(1, 2), QStringLiteral("国語"));
    // The paste had put another text here; typing over it shows that a pasted cell can be changed
    // like any other.
    QCOMPARE(t.cell(1, 3), QStringLiteral("英語"));
    QCOMPARE(t.cell(2, 1), QStringLiteral("95/07/27"));
    QCOMPARE(t.cell(2, 2), QStringLiteral("70"));
    QCOMPARE(t.cell(3, 2), QStringLiteral("80"));
    QCOMPARE(t.cell(2, 3), QStringLiteral("60"));
    // Column 3 has a name, so Enter after the last paste went one column on, to (2, 4).
    QCOMPARE(t.currentCell(), (CellPos { 2, 4 }));
    QStringList shown;
    QAbstractItemModel *model = dataView(dialog)->model();
    // Collects what the grid shows, row by row. The file is later compared with this and not with
    // the table, since the promise is about what the user sees.
    for (int r = 0; r < t.Rows(); ++r) {
        for (int c = 0; c < t.Cols(); ++c)
            shown << model->index(r, c).data().toString();
    }
    // Cell (r, c) stands at r x 12 + c in the flat list, so (1, 2) is entry 14.
    QCOMPARE(shown.at(1 * 12 + 2), QStringLiteral("国語"));
    // A shown cell must not itself count as a block of cells, or the file would split it into
    // several when it is read back.
    for (const QString &cell : std::as_const(shown))
        QVERIFY2(!IsCellBlockText(cell), qPrintable(cell));

    const QString path = window.program.path(QStringLiteral("貼付.dat"));
    ModalScript saving;
    saving.expect<Getfile>(test::choose(path));
    SeenMessage savingMessage;
    saving.expect<QMessageBox>(test::answer(QMessageBox::Ok, &savingMessage));
    QTest::mouseClick(control<HintButton>(dialog, "cmndOut"), Qt::LeftButton);
    QVERIFY(saving.done());
    QCOMPARE(savingMessage.text,
        QStringLiteral("ファイル ") + path + QStringLiteral(" に\n格納しました。"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Two count lines, twelve rows, and the empty piece that split leaves behind the last line
    // end.
    QCOMPARE(lines.size(), 2 + 12 + 1); // the last CR LF ends the last line
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        // One CR per line and at its end: a CR left inside a cell would be a line end in the wrong
        // place.
        QVERIFY2(lines.at(i).endsWith('\r') && lines.at(i).count('\r') == 1,
            qPrintable(QStringLiteral("line %1").arg(i + 1)));
        // Twelve cells need eleven tabs between them. The two count lines in front have no cells.
        if (i >= 2)
            QCOMPARE(lines.at(i).count('\t'), 11);
    }

    Window other;
    RYRelSet &loaded = *other;
    ModalScript loading;
    loading.expect<Getfile>(test::choose(path));
    QTest::mouseClick(control<HintButton>(loaded, "cmndRead"), Qt::LeftButton);
    QVERIFY(loading.done());
    QCOMPARE(loaded.table().Rows(), t.Rows());
    QCOMPARE(loaded.table().Cols(), t.Cols());
    QStringList back;
    for (int r = 0; r < loaded.table().Rows(); ++r) {
        for (int c = 0; c < loaded.table().Cols(); ++c)
            back << loaded.table().cell(r, c);
    }
    // Both lists run row by row, so equality covers the order of the cells as well as their
    // content.
    QCOMPARE(back, shown);
    QVERIFY(script.done());
}

void TestRYRelSet::patternLeftInPathBox_data()
{
    QTest::addColumn<bool>("save"); // 登録, else 読込
    QTest::newRow("登録") << true;
    QTest::newRow("読込") << false;
}

// OK in the chooser without picking a file hands back the directory and the
// pattern. That is no file name: 登録 writes nothing and 読込 reads nothing,
// even where a file of that very name exists (older copies wrote one).
void TestRYRelSet::patternLeftInPathBox()
{
    QFETCH(bool, save);
    ModalScript script;
    Window window;
    RYRelSet &dialog = *window;
    const QString data = window.program.path(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(data));
    // The chooser starts in this directory and puts its pattern behind it, so an untouched path
    // box holds the directory, a slash and the pattern.
    window.program.state.settings.DataDir = data;
    const QString pattern = data + QStringLiteral("/*.*");
    const QString old = window.program.path(QStringLiteral("data/old.dat"));
    writeTable(old, 4);
    // The file is written under an ordinary name and then renamed, so that a valid table lies
    // under exactly the name the chooser will hand back.
    QVERIFY(QFile::rename(old, pattern));
    const QByteArray strayBytes = test::readAll(pattern);
    QVERIFY(strayBytes.startsWith(" 12 \r\n 4 \r\n"));
    // The list of the folder, hidden files included, shows later that no other file was left
    // behind, such as one begun during a save.
    const QStringList entries = QDir(data).entryList(QDir::AllEntries | QDir::Hidden);

    // A typed table gives saving something to write and gives loading something it could destroy.
    QTest::mouseClick(control<HintButton>(dialog, "cmndInput"), Qt::LeftButton);
    type(dialog, QStringLiteral("国語"));
    const QString typed = dialog.table().tableText();

    test::ChooserAnswer chooser;
    // Confirms the chooser with the path box as it stands.
    script.expect<Getfile>(test::chooseAsShown(&chooser));
    SeenMessage message;
    script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &message));
    QTest::mouseClick(
        save ? control<HintButton>(dialog, "cmndOut") : control<HintButton>(dialog, "cmndRead"),
        Qt::LeftButton);
    QVERIFY(script.done());
    QCOMPARE(chooser.fullPath, pattern);
    QVERIFY(message.seen);
    const SeenMessage &seen = message;
    if (save) {
        // Both ways give the same reason; the message around it and the title tell which one was
        // tried.
        QCOMPARE(seen.text, SaveFailedMessage(pattern, FailureReason(FailureCause::PatternName)));
        QCOMPARE(seen.title, QStringLiteral("相関データ"));
    } else {
        QCOMPARE(seen.text, OpenFailedMessage(pattern, FailureReason(FailureCause::PatternName)));
        QCOMPARE(seen.title, QStringLiteral("読込"));
    }
    QCOMPARE(seen.icon, QMessageBox::Warning);

    QFile stray(pattern);
    QVERIFY(stray.open(QIODevice::ReadOnly));
    // Byte for byte the same, so the refused save did not write to the file either.
    QCOMPARE(stray.readAll(), strayBytes);
    QCOMPARE(QDir(data).entryList(QDir::AllEntries | QDir::Hidden), entries);
    QCOMPARE(dialog.table().tableText(), typed);
    QCOMPARE(dialog.table().Rows(), 12);
    QCOMPARE(dialog.table().fixedRows(), 1);
    // A load would have filled this from the first line of the file; empty, it shows that the file
    // was not taken in.
    QVERIFY(dialog.itemNum().isEmpty());
    VERIFY_EDITOR(dialog);
    QVERIFY(script.done());
}

// The import takes only the directory of what the chooser hands back, so
// the pattern left in the path box does as well as a picked file.
void TestRYRelSet::importWithPatternLeftInPathBox()
{
    ModalScript script;
    Window window;
    RYRelSet &dialog = *window;
    const QString dir = window.program.path(QStringLiteral("score"));
    QVERIFY(QDir().mkpath(dir));
    window.program.state.settings.DataDir = dir;
    // Two rounds in one file and the three halves they refer to in the other. The import reads
    // both files from the same directory.
    QVERIFY(writeRecords(dir + QStringLiteral("/Vorna.Dat"),
        { fullRound(2, 0, "96/04/01", 1), fullRound(1, 0, "96/04/08", 3) }));
    QVERIFY(writeRecords(dir + QStringLiteral("/Qesti.Dat"),
        { halfRound("36", "45", "18", "1", "2"), halfRound("36", "41", "16", "0", "1"),
            halfRound("36", "50", "20", "2", "0") }));

    auto *optFile1 = control<OptionButton3D>(dialog, "optFile1");
    QTest::mouseClick(optFile1, Qt::LeftButton, {}, QPoint(8, optFile1->height() / 2));
    test::ChooserAnswer chooser;
    script.expect<Getfile>(test::chooseAsShown(&chooser));
    QTest::mouseClick(control<HintButton>(dialog, "cmndRead"), Qt::LeftButton);
    QVERIFY(script.done());
    // The import looks for *.dat, while correlation files are chosen with *.*.
    QCOMPARE(chooser.fullPath, dir + QStringLiteral("/*.dat"));
    const CorrelationTable &t = dialog.table();
    // Two title rows and one row for each of the two rounds.
    QCOMPARE(t.Rows(), 4);
    QCOMPARE(column(t, 1), QStringList({ "        No", "日付＼ｲﾍﾞﾝﾄ", "96/04/01", "96/04/08" }));
    QCOMPARE(QStringList({ t.cell(2, 2), t.cell(2, 3), t.cell(2, 4), t.cell(2, 5) }),
        QStringList({ "86", "34", "1", "3" }));
    QVERIFY(script.done());
}

void TestRYRelSet::loadProblems_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("message"); // start of the message, empty: none
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("special"); // a kind of makeSpecialFile, or none
    QTest::addColumn<bool>("drop"); // dropped on the name field, else read with 読込

    // A file dropped on the window gives what 読込 gives for its name.
    for (const bool drop : { false, true }) {
        // Each case is run twice, by button and by drop. The prefix keeps the row names apart.
        const auto rowName = [drop](const QString &name) -> QString {
            return (drop ? QStringLiteral("dropped: ") : QStringLiteral("読込: ")) + name;
        };

        const QString limit = joined(
            { "データの項目数は１０個以下", "データ数は３５０個以下", "としてください。" });
        // A drop has no chooser that could be cancelled, so this case is left to the button.
        if (!drop)
            QTest::newRow(qPrintable(rowName(QStringLiteral("chooser cancelled"))))
                << QByteArray() << true << QString() << QString() << QString() << drop;
        // The reason in Japanese, whatever the system's language.
        const QString openFailed = QStringLiteral("ファイル %1 を\n開けませんでした！！！\n");
        // With neither content nor a special kind nothing is created, so the path leads nowhere.
        // The %1 in the message is filled with that path by the test.
        QTest::newRow(qPrintable(rowName(QStringLiteral("no such file"))))
            << QByteArray() << false << openFailed + FailureReason(FailureCause::NotFound)
            << QStringLiteral("読込") << QString() << drop;
        // One row too many: 350 data rows and 2 title rows make 352. The columns work alike in the
        // next case: 10 events, date and row number make 12, so 13 are refused.
        QTest::newRow(qPrintable(rowName(QStringLiteral("353 rows"))))
            << QByteArray(" 12 \r\n 353 \r\n") << false << limit << QStringLiteral("相関データ")
            << QString() << drop;
        QTest::newRow(qPrintable(rowName(QStringLiteral("13 columns"))))
            << QByteArray("13\r\n5\r\n") << false << limit << QStringLiteral("相関データ")
            << QString() << drop;
        // A count of zero, or one that is no number, gives no message at all: the load ends and
        // the former table stays.
        QTest::newRow(qPrintable(rowName(QStringLiteral("zero rows"))))
            << QByteArray(" 12 \r\n 0 \r\n") << false << QString() << QString() << QString()
            << drop;
        QTest::newRow(qPrintable(rowName(QStringLiteral("not a number"))))
            << QByteArray("abc\r\n5\r\n") << false << QString() << QString() << QString() << drop;
        // Neither waits nor fills the memory: the open-failure message with its
        // reason.
        for (const QString &kind : { QStringLiteral("fifo"), QStringLiteral("link to a fifo"),
                 QStringLiteral("link to /dev/zero") })
            QTest::newRow(qPrintable(rowName(kind)))
                << QByteArray() << false << openFailed + FailureReason(FailureCause::NotRegularFile)
                << QStringLiteral("読込") << kind << drop;
        // The file is made to measure from CorrelationFileCap, so the case keeps its meaning if
        // that limit changes.
        QTest::newRow(qPrintable(rowName(QStringLiteral("over the cap"))))
            << QByteArray() << false << openFailed + FailureReason(FailureCause::OverCap)
            << QStringLiteral("読込") << QStringLiteral("over the cap") << drop;
        // The test makes this link itself; the other special kinds come from makeSpecialFile.
        QTest::newRow(qPrintable(rowName(QStringLiteral("a link to itself"))))
            << QByteArray() << false << openFailed + FailureReason(FailureCause::LinkLoop)
            << QStringLiteral("読込") << QStringLiteral("link loop") << drop;
        // A cell no real file has: refused before the grid lays it out.
        const QByteArray titles("  \xef\xbc\xbc\t         No\t1\r\n  No\t\t\r\n");
        // The header promises 3 columns and 3 rows, and the titles fill two of the rows. The long
        // text is therefore cell (2, 2), one character over the 32767 that a cell may have.
        QTest::newRow(qPrintable(rowName(QStringLiteral("a cell of 32 768 characters"))))
            << QByteArray(" 3 \r\n 3 \r\n") + titles + "   1\t95/07/27\t" + QByteArray(32768, '9')
                + "\r\n"
            << false << openFailed + FailureReason(FailureCause::OverlongCell)
            << QStringLiteral("読込") << QString() << drop;
        QTest::newRow(qPrintable(rowName(QStringLiteral("a cell of 16 MB"))))
            << QByteArray(" 3 \r\n 3 \r\n") + titles + "   1\t95/07/27\t"
                + QByteArray(16 * 1000 * 1000, 'x') + "\r\n"
            << false << openFailed + FailureReason(FailureCause::OverlongCell)
            << QStringLiteral("読込") << QString() << drop;
        // The table is complete after three rows, and the long line comes as a fourth. It is
        // refused all the same: the check covers the lines behind the table too.
        QTest::newRow(qPrintable(rowName(QStringLiteral("a long cell in a line beyond the table"))))
            << QByteArray(" 3 \r\n 3 \r\n") + titles + "   1\t95/07/27\t80\r\n"
                + QByteArray(40000, 'x') + "\r\n"
            << false << openFailed + FailureReason(FailureCause::OverlongCell)
            << QStringLiteral("読込") << QString() << drop;
    }
}

void TestRYRelSet::loadProblems()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, cancel);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QString, special);
    QFETCH(bool, drop);
    ModalScript script;
    Window window;
    RYRelSet &dialog = *window;
    // A table with a text in it, so that a load which goes wrong has something to damage. Text and
    // window size are noted for the comparison at the end.
    control<HintButton>(dialog, "cmndInput")->click();
    type(dialog, QStringLiteral("国語"));
    const QString before = dialog.table().tableText();
    const QSize size = dialog.size();

    const QString path = window.program.path(QStringLiteral("in.dat"));
    // A link that points to itself cannot be followed to any file.
    if (special == u"link loop")
        QVERIFY(QFile::link(path, path));
    else if (!special.isEmpty())
        QVERIFY(test::makeSpecialFile(path, special, CorrelationFileCap));
    // Written as raw bytes, since the cases depend on exact line ends and on counts that saving
    // would not write.
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY2(file.write(content) == content.size(), qPrintable(file.errorString()));
    }
    SeenMessage shown;
    if (!drop)
        script.expect<Getfile>(test::choose(cancel ? QString() : path));
    if (!message.isEmpty())
        script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &shown));
    // The file is dropped on the name field because a text field accepts drops of its own and
    // could put the path in as text. The window has to get it instead.
    if (drop)
        QVERIFY(dropFiles(
            control<QLineEdit>(dialog, "txtName"), { path })); // passed on, not taken as a name
    else
        control<HintButton>(dialog, "cmndRead")->click();
    // Without a message the script lets none come.
    QVERIFY(script.done());

    if (!message.isEmpty()) {
        QVERIFY(shown.seen);
        // Messages about opening name the file; the one about the size limits has no place for a
        // path and is taken as it is.
        const QString expected = message.contains(u'%') ? message.arg(path) : message;
        QVERIFY2(shown.text.startsWith(expected), qPrintable(shown.text));
        QCOMPARE(shown.title, title);
        QCOMPARE(shown.icon, QMessageBox::Warning);
    }
    QCOMPARE(control<QLineEdit>(dialog, "txtName")->text(), OwnName);
    QCOMPARE(dialog.table().tableText(), before);
    QCOMPARE(dialog.table().Rows(), 12);
    QCOMPARE(dialog.size(), size);
    // A successful load hides this panel, so seeing it confirms that the table from the input
    // button is still in use.
    QVERIFY(control<Panel3D>(dialog, "pnlRmk")->isVisible());
    QVERIFY(script.done());
}

void TestRYRelSet::importThreeRounds()
{
    ModalScript script;
    Window window;
    RYRelSet &dialog = *window;
    const QString dir = window.program.path(QStringLiteral("score"));
    QVERIFY(QDir().mkpath(dir));
    // Four rounds and five halves. The one dated 96/04/08 differs in its second argument and must
    // not appear in the table, which therefore gets three data rows.
    QVERIFY(writeRecords(dir + QStringLiteral("/Vorna.Dat"),
        { fullRound(2, 0, "96/04/01", 1), fullRound(2, 1, "96/04/08", 3),
            fullRound(2, 0, "96/05/12", 3), fullRound(1, 0, "96/06/30", 5) }));
    QVERIFY(writeRecords(dir + QStringLiteral("/Qesti.Dat"),
        { halfRound("36", "45", "18", "1", "2"), halfRound("36", "41", "16", "0", "1"),
            halfRound("35", "45", "18", "1", "2"), halfRound("35", "41", "16", "0", "1"),
            halfRound("36", "50", "20", "2", "0") }));

    auto *optFile1 = control<OptionButton3D>(dialog, "optFile1");
    QTest::mouseClick(optFile1, Qt::LeftButton, {}, QPoint(8, optFile1->height() / 2));
    test::ChooserAnswer chooser;
    script.expect<Getfile>(test::choose(dir + QStringLiteral("/Vorna.Dat"), &chooser));
    control<HintButton>(dialog, "cmndRead")->click();
    QVERIFY(script.done());
    QCOMPARE(chooser.caption, QStringLiteral("Vorna･Qesti ﾃﾞｨﾚｸﾄﾘ名（読込）"));
    QCOMPARE(chooser.pattern, QStringLiteral("*.dat"));
    // The import may show a wait cursor, and it must not be left behind. importProblems checks the
    // same after a failure.
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    const CorrelationTable &t = dialog.table();
    QCOMPARE(t.Rows(), 5);
    QCOMPARE(t.Cols(), 12);
    // Imported row numbers are plain digits, without the padding that the input button gives them.
    QCOMPARE(column(t, 0), QStringList({ "＼", "No", "1", "2", "3" }));
    QCOMPARE(column(t, 1),
        QStringList({ "        No", "日付＼ｲﾍﾞﾝﾄ", "96/04/01", "96/05/12", "96/06/30" }));
    QCOMPARE(t.cell(1, 2), QStringLiteral("スコア"));
    QCOMPARE(t.cell(1, 5), QStringLiteral("ペナ"));
    QVERIFY(t.cell(1, 6).isEmpty());
    QCOMPARE(t.cell(0, 11), QStringLiteral("10"));
    // Sums over the first two halves: 45 + 41 = 86, 18 + 16 = 34, 1 + 0 = 1 and 2 + 1 = 3.
    QCOMPARE(QStringList({ t.cell(2, 2), t.cell(2, 3), t.cell(2, 4), t.cell(2, 5) }),
        QStringList({ "86", "34", "1", "3" }));
    // The two halves are 45 and 41 again, but with 35 each in front instead of 36: 86 x 72 / 70 =
    // 88.457..., so the score is brought to a base of 72. The single half in the next row gives 50
    // x 72 / 36 = 100.
    QCOMPARE(t.cell(3, 2), QStringLiteral("88.4571428571429"));
    QCOMPARE(t.cell(4, 2), QStringLiteral("100"));
    QCOMPARE(dialog.itemNum(), QStringLiteral("12"));
    // The import counts the rounds, 3 for a table of 5 rows, whereas the count from a saved file
    // includes the title rows.
    QCOMPARE(dialog.dataNum(), QStringLiteral("3"));
    QCOMPARE(t.currentCell(), (CellPos { 1, 1 }));
    // Five rows fit: the table is only as high as they are.
    QCOMPARE(control<CorrelationGrid>(dialog, "grdRel")->geometry(),
        twipsRect(120, 3520, 8765, 4 * 405 + 525 + 5 * 15 + 15));
    QCOMPARE(dialog.size(), twipsSize(9500, 6630));
    // The rows fit, so there is nothing to scroll.
    QCOMPARE(dataView(dialog)->verticalScrollBar()->maximum(), 0);
    VERIFY_EDITOR(dialog);
    QVERIFY(script.done());
}

void TestRYRelSet::importWithoutHalfRoundFile()
{
    ModalScript script;
    Window window;
    RYRelSet &dialog = *window;
    const QString dir = window.program.path(QStringLiteral("score"));
    QVERIFY(QDir().mkpath(dir));
    // Just the file of full rounds is written; the file with the halves is missing.
    QVERIFY(writeRecords(dir + QStringLiteral("/Vorna.Dat"), { fullRound(2, 0, "96/04/01", 1) }));

    auto *optFile1 = control<OptionButton3D>(dialog, "optFile1");
    QTest::mouseClick(optFile1, Qt::LeftButton, {}, QPoint(8, optFile1->height() / 2));
    // The pattern in place of a file name is enough, as the import takes the directory alone.
    script.expect<Getfile>(test::choose(dir + QStringLiteral("/*.dat")));
    SeenMessage message;
    script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &message));
    control<HintButton>(dialog, "cmndRead")->click();
    QVERIFY(script.done());
    // The table is what the rounds give (its two title rows), and the
    // message says which file was missing, and why.
    QVERIFY(message.seen);
    QCOMPARE(message.text,
        QStringLiteral("ファイル ") + dir
            + QStringLiteral("/Qesti.Dat を\n開けませんでした！！！\n")
            + FailureReason(FailureCause::NotFound));
    QCOMPARE(message.title, QStringLiteral("読込"));
    QCOMPARE(message.icon, QMessageBox::Warning);
    // The round has no halves to add up and gets no row. The table still comes, with its two title
    // rows and a count of 0.
    QCOMPARE(dialog.table().Rows(), 2);
    QCOMPARE(dialog.table().cell(1, 2), QStringLiteral("スコア"));
    QVERIFY(control<CorrelationGrid>(dialog, "grdRel")->isVisible());
    QCOMPARE(dialog.dataNum(), QStringLiteral("0"));
    QVERIFY(script.done());
}

void TestRYRelSet::importProblems_data()
{
    QTest::addColumn<QString>(
        "chosen"); // relative to the program directory; "" is the name "Vorna.Dat"
    QTest::addColumn<QString>("message");

    // A bare file name has no directory in which the import could look for its files.
    QTest::newRow("no directory part")
        << QString() << QStringLiteral("ディレクトリの指定が変です？？？");
    // The folder exists but is empty, which gives a message of its own. With one of the two files
    // present there is a table, as importWithoutHalfRoundFile shows.
    QTest::newRow("no score files")
        << QStringLiteral("empty/*.dat") << QStringLiteral("ファイルが無いか、データがありません");
}

void TestRYRelSet::importProblems()
{
    QFETCH(QString, chosen);
    QFETCH(QString, message);
    ModalScript script;
    Window window;
    RYRelSet &dialog = *window;
    QVERIFY(QDir().mkpath(window.program.path(QStringLiteral("empty"))));
    // Set directly, since clicking the option is not the point here; the next line makes sure the
    // mode followed.
    control<OptionButton3D>(dialog, "optFile1")->setChecked(true);
    QCOMPARE(dialog.readMode(), 1);

    script.expect<Getfile>(
        test::choose(chosen.isEmpty() ? QStringLiteral("Vorna.Dat") : window.program.path(chosen)));
    SeenMessage shown;
    script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &shown));
    control<HintButton>(dialog, "cmndRead")->click();
    QVERIFY(script.done());
    QVERIFY(shown.seen);
    QCOMPARE(shown.text, message);
    QCOMPARE(shown.title, QStringLiteral("読込"));
    QCOMPARE(shown.icon, QMessageBox::Warning);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // No earlier table was made in this test, so a failed import must leave the window as it
    // opened: no grid, no count and OK still disabled.
    QCOMPARE(dialog.table().Rows(), 0);
    QVERIFY(!control<CorrelationGrid>(dialog, "grdRel")->isVisible());
    QVERIFY(dialog.itemNum().isEmpty());
    QVERIFY(!control<HintButton>(dialog, "cmndOK")->isEnabled());
    QVERIFY(script.done());
}

void TestRYRelSet::pickPersonFillsFields()
{
    ModalScript script;
    Window window;
    RYRelSet &dialog = *window;
    // The list holds one person, different from the one already in the fields.
    window.program.state.settings.PersonList = { PersonEntry(FormatPersonLine(
        QStringLiteral("1"), QStringLiteral("佐藤"), QStringLiteral("80/02/29"))) };

    // The one person stands in row 1 of the list window, so the row in front of him is not a
    // person from the settings.
    script.expect<BNameLst>([](BNameLst &list) {
        control<QListWidget>(list, "lstName")->setCurrentRow(1);
        control<HintButton>(list, "cmndOK")->click();
    });
    auto *cmndGetName = control<QPushButton>(dialog, "cmndGetName");
    cmndGetName->click();
    QVERIFY(script.done());
    auto *txtName = control<QLineEdit>(dialog, "txtName");
    QCOMPARE(txtName->text(), QStringLiteral("佐藤"));
    QCOMPARE(control<QLineEdit>(dialog, "txtBirthDay")->text(), QStringLiteral("80/02/29"));

    // Closing the list without a choice leaves the fields as the first choice filled them.
    ModalScript cancelled;
    cancelled.expect<BNameLst>([](BNameLst &list) { list.close(); });
    cmndGetName->click();
    QVERIFY(cancelled.done());
    QCOMPARE(txtName->text(), QStringLiteral("佐藤"));
    QVERIFY(script.done());
}

void TestRYRelSet::hints_data()
{
    // title is the caption of the button at that moment. It changes for the toggle button alone,
    // which therefore has a row for each caption.
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("toggled");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    QTest::newRow("cmndAdd") << "cmndAdd" << false << "追加"
                             << joined({ "データ表の現在行に１行追加します。",
                                    "ただし、第１～２行には追加できません。" });
    QTest::newRow("cmndDel") << "cmndDel" << false << "削除"
                             << joined({ "データ表の現在行を削除します。",
                                    "ただし、第１～２行は削除できません。" });
    QTest::newRow("cmndEnd") << "cmndEnd" << false << "Cancel"
                             << "この画面を終了します。";
    QTest::newRow("cmndInput") << "cmndInput" << false << "入力"
                               << joined({ "バイオリズムとの関係をグラフ表示するデータを",
                                      "手入力します。",
                                      "☆データ項目数（列数）は、１０個以下固定です。",
                                      "　第２行目にイベント名が記入されている列が有効です。",
                                      "☆データ数（行数）は、２０００個以下にしてください。",
                                      "　［追加］［削除］ボタンで追加、削除できます。" });
    QTest::newRow("cmndOK") << "cmndOK" << false << "ＯＫ"
                            << joined({ "この画面を終了し、相関図を表示します。", "",
                                   "☆グラフを表示する前にデータを「登録」して",
                                   "　ください。「登録」しないと、せっかく作成",
                                   "　したデータが消えてしまいます。" });
    QTest::newRow("cmndOut") << "cmndOut" << false << "登録"
                             << "作成したデータをファイルに格納します。";
    QTest::newRow("cmndRead") << "cmndRead" << false << "読込"
                              << joined({ "バイオリズムとの関係をグラフ表示するデータを",
                                     "ファイルから読込みます。", "",
                                     "☆このプログラムで「登録」したファイルと、",
                                     "　拙作Scorvel（ゴルフスコア管理プログラム）",
                                     "　で作成したVorna.dat、Qesti.dat が対象です。" });
    QTest::newRow("cmndTitle") << "cmndTitle" << false << "２行"
                               << "表の行タイトルを、１行<->２行に切替えます。";
    QTest::newRow("cmndTitle toggled") << "cmndTitle" << true << "１行"
                                       << "表の行タイトルを、１行<->２行に切替えます。";
}

void TestRYRelSet::hints()
{
    QFETCH(QString, button);
    QFETCH(bool, toggled);
    QFETCH(QString, title);
    QFETCH(QString, text);
    ModalScript script;
    Window window;
    RYRelSet &dialog = *window;
    control<HintButton>(dialog, "cmndInput")->click(); // enables every button
    clickCell(dialog, 5, 3);
    // Gives the table a text, so a button that did its work by mistake would show in the
    // comparison: deleting a row, for one, would change it.
    type(dialog, QStringLiteral("42"));
    if (toggled)
        control<HintButton>(dialog, "cmndTitle")->click();
    const QString before = dialog.table().tableText();
    // Noted after the preparations, since the typing and the toggle move the current cell and
    // change the fixed rows.
    const CellPos current = dialog.table().currentCell();
    const int fixedRows = dialog.table().fixedRows();

    auto *b = control<HintButton>(dialog, button);
    SeenMessage message;
    script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &message));
    // A press of the right button shows the hint; the left one does the button's work.
    test::rightPress(b);
    QVERIFY(script.done());
    QVERIFY(message.seen);
    QCOMPARE(message.title, title);
    QCOMPARE(message.text, text);
    QCOMPARE(message.icon, QMessageBox::Information);

    // The button did not do its work.
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.table().tableText(), before);
    QCOMPARE(dialog.table().currentCell(), current);
    QCOMPARE(dialog.table().fixedRows(), fixedRows);
    QVERIFY(dialog.itemNum().isEmpty());
    QVERIFY(script.done());
}

void TestRYRelSet::pasteRefused_data()
{
    // row and col are the cell the paste starts from. How much room is left depends on it, and the
    // message states that room.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("message");
    // From column 11 of 12 there is one column left, and from row 2 there are 2000 - 2 = 1998
    // rows. The two columns do not fit, so nothing is pasted, not even the first.
    QTest::newRow("past the last column")
        << 2 << 11 << QStringLiteral("1\t2")
        << QStringLiteral("貼り付ける表（1 行 2 列）が大きすぎます。\n"
                          "このセルからは 1998 行 1 列まで貼り付けられます。");
    // From row 11 there is room for 2000 - 11 = 1989 rows, and from column 1 for 12 - 1 = 11
    // columns. The block has 1990 rows, one too many.
    QTest::newRow("past the add button's 2000 rows")
        << 11 << 1 << QStringLiteral("1\n").repeated(1990)
        << QStringLiteral("貼り付ける表（1990 行 1 列）が大きすぎます。\n"
                          "このセルからは 1989 行 11 列まで貼り付けられます。");
    // The size of the block is fine here, one row by two columns; its second cell is one character
    // over the limit.
    QTest::newRow("a cell longer than the editor holds")
        << 3 << 2 << QStringLiteral("1\t") + QString(32768, u'9')
        << QStringLiteral("32767 文字を超える長さのセルは貼り付けられません。");
}

void TestRYRelSet::pasteRefused()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, block);
    QFETCH(QString, message);
    ModalScript script;
    Window window;
    RYRelSet &dialog = *window;
    control<HintButton>(dialog, "cmndInput")->click();
    type(dialog, QStringLiteral("国語"));
    clickCell(dialog, row, col);
    // Left without Enter, so the test can also see that a refused paste does not touch the editor.
    type(dialog, QStringLiteral("typed"), false);
    const QString before = dialog.table().tableText();

    SeenMessage shown;
    script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &shown));
    pasteText(dialog, block);
    QVERIFY(script.done());
    QCOMPARE(shown.title, QStringLiteral("相関データ"));
    QCOMPARE(shown.icon, QMessageBox::Warning);
    QCOMPARE(shown.text, message);
    // Nothing changed, not even what was being typed.
    QCOMPARE(dialog.table().tableText(), before);
    QCOMPARE(dialog.table().Rows(), 12);
    QCOMPARE(dataView(dialog)->model()->rowCount(), 12);
    QCOMPARE(dialog.table().currentCell(), (CellPos { row, col }));
    QCOMPARE(control<QLineEdit>(dialog, "txtInput")->text(), QStringLiteral("typed"));
    // A refused paste leaves no undo step, or the next Ctrl+Z would take back something that did
    // not happen.
    QVERIFY(!dialog.table().canUndoPaste());
}

void TestRYRelSet::undoAfterPaste_data()
{
    // What the user does between the paste and Ctrl+Z.
    QTest::addColumn<QString>("between");
    QTest::addColumn<bool>("undone");
    // The paste can be taken back as long as the cells are as it left them: moving about, fixing
    // rows or an Enter that changes nothing does no harm. Changing a cell or adding a row gives
    // the step up, since the older state no longer fits.
    QTest::newRow("nothing") << "" << true;
    QTest::newRow("Enter, the editor as it came") << "enter" << true;
    QTest::newRow("another cell clicked") << "click" << true;
    QTest::newRow("the title toggle") << "toggle" << true;
    QTest::newRow("a cell typed into and Enter") << "typed" << false;
    QTest::newRow("追加") << "add" << false;
}

void TestRYRelSet::undoAfterPaste()
{
    QFETCH(QString, between);
    QFETCH(bool, undone);
    ModalScript script;
    Window window;
    RYRelSet &dialog = *window;
    control<HintButton>(dialog, "cmndInput")->click();
    type(dialog, QStringLiteral("国語"));
    type(dialog, QStringLiteral("数学"));
    clickCell(dialog, 10, 2);
    const QString before = dialog.table().tableText();
    // Three rows from row 10 of 12: one row more.
    pasteText(dialog, QStringLiteral("71\t61\r\n72\t62\r\n73\t63\r\n"));
    // The block covers rows 10, 11 and 12. Row 12 did not exist, so the table grows to 13 rows,
    // and undo has to take the new row away again.
    QCOMPARE(dialog.table().Rows(), 13);
    QCOMPARE(dialog.table().cell(12, 3), QStringLiteral("63"));
    VERIFY_EDITOR(dialog);

    if (between == u"enter") {
        press(dialog, Qt::Key_Return);
    } else if (between == u"click") {
        clickCell(dialog, 4, 5);
    } else if (between == u"toggle") {
        control<HintButton>(dialog, "cmndTitle")->click();
    } else if (between == u"typed") {
        // Replaces the 71 that the paste put under the editor.
        type(dialog, QStringLiteral("99"));
    } else if (between == u"add") {
        control<HintButton>(dialog, "cmndAdd")->click();
    }
    // State before Ctrl+Z. In the cases where nothing may be undone, the table has to stay exactly
    // like this.
    const QString after = dialog.table().tableText();
    const int rowsAfter = dialog.table().Rows();
    // The button or the click in between may have moved the focus, and Ctrl+Z goes to the widget
    // that has it.
    control<QLineEdit>(dialog, "txtInput")->setFocus();
    press(dialog, Qt::Key_Z, Qt::ControlModifier);

    if (undone) {
        QCOMPARE(dialog.table().tableText(), before);
        QCOMPARE(dialog.table().Rows(), 12);
        QCOMPARE(dataView(dialog)->model()->rowCount(), 12);
        // The current cell goes back to where the paste began, even when another cell was clicked
        // since. That cell was empty before, and so is the editor.
        QCOMPARE(dialog.table().currentCell(), (CellPos { 10, 2 }));
        VERIFY_EDITOR(dialog);
        QCOMPARE(control<QLineEdit>(dialog, "txtInput")->text(), QString());
    } else {
        QCOMPARE(dialog.table().tableText(), after);
        QCOMPARE(dialog.table().Rows(), rowsAfter);
    }
    // Once only.
    press(dialog, Qt::Key_Z, Qt::ControlModifier);
    // The first Ctrl+Z used up the step, so a second one neither brings the paste back nor goes
    // further.
    QCOMPARE(dialog.table().tableText(), undone ? before : after);
    QVERIFY(script.done());
}

void TestRYRelSet::editorUndoGoesFirst()
{
    ModalScript script;
    Window window;
    RYRelSet &dialog = *window;
    control<HintButton>(dialog, "cmndInput")->click();
    clickCell(dialog, 2, 2);
    const QString before = dialog.table().tableText();
    // One row of two cells, from (2, 2). The editor stands on the first and shows its 71.
    pasteText(dialog, QStringLiteral("71\t61\n"));
    const QString pasted = dialog.table().tableText();
    QCOMPARE(control<QLineEdit>(dialog, "txtInput")->text(), QStringLiteral("71"));
    // Typing that is still open in the editor, on top of a paste already in the table: two things
    // that Ctrl+Z could take back.
    type(dialog, QStringLiteral("x9"), false);
    QVERIFY(control<QLineEdit>(dialog, "txtInput")->isUndoAvailable());
    // Ctrl+Z undoes the typing first, a step at a time; the table stays
    // pasted until the editor has nothing left to undo.
    int steps = 0;
    // How many steps the editor makes of the typing is left to it; the limit of ten keeps the loop
    // from running on.
    while (control<QLineEdit>(dialog, "txtInput")->isUndoAvailable() && steps < 10) {
        press(dialog, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(dialog.table().tableText(), pasted);
        ++steps;
    }
    QCOMPARE(control<QLineEdit>(dialog, "txtInput")->text(), QStringLiteral("71"));
    // The editor has nothing left to undo, so this press reaches the paste and both cells are
    // empty again.
    press(dialog, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(dialog.table().tableText(), before);
    QCOMPARE(control<QLineEdit>(dialog, "txtInput")->text(), QString());
    QVERIFY(script.done());
}

void TestRYRelSet::editorMenu_data()
{
    // The entry of the editor's menu, what the clipboard holds before, and
    // what the table and the clipboard hold after.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("before"); // "paste": a block pasted first, "block": one marked
    QTest::addColumn<QString>("cells"); // (2, 2) and (2, 3) after, joined by "|"
    QTest::addColumn<QString>("copied");
    // The entries come from the standard menu of a QLineEdit, so their texts are asked for in the
    // same way and match whatever translation is in use.
    const QString paste = QLineEdit::tr("&Paste");
    // The tab makes the text a block, so the menu's paste fills cells of the table. The plain 5 of
    // the next case goes into the editor and leaves the table alone.
    QTest::newRow("paste, cells") << paste << "5\t6\n"
                                  << ""
                                  << "5|6"
                                  << "5\t6\n";
    QTest::newRow("paste, plain text") << paste << "5"
                                       << ""
                                       << "71|61"
                                       << "5";
    // With a block marked, copy takes the cells and not the editor's text: tabs between cells and
    // a line end after each row.
    QTest::newRow("copy, a block marked") << QLineEdit::tr("&Copy") << "other"
                                          << "block"
                                          << "71|61"
                                          << "71\t61\n72\t62\n";
    // The second paste had put 1 and 2 over 71 and 61; undo brings those back and leaves the
    // clipboard alone.
    QTest::newRow("undo, after a paste") << QLineEdit::tr("&Undo") << "other"
                                         << "paste"
                                         << "71|61"
                                         << "other";
    // "whole" stands for the text of the whole table, which the test asks the table for.
    QTest::newRow("the whole table") << QStringLiteral("表をコピー") << "other"
                                     << ""
                                     << "71|61"
                                     << "whole";
}

void TestRYRelSet::editorMenu()
{
    QFETCH(QString, entry);
    QFETCH(QString, clipboard);
    QFETCH(QString, before);
    QFETCH(QString, cells);
    QFETCH(QString, copied);
    ModalScript script;
    Window window;
    RYRelSet &dialog = *window;
    control<HintButton>(dialog, "cmndInput")->click();
    clickCell(dialog, 2, 2);
    // The four cells that the cases start from: 71 and 61 in row 2, 72 and 62 in row 3.
    pasteText(dialog, QStringLiteral("71\t61\n72\t62\n"));
    if (before == u"paste") {
        pasteText(dialog, QStringLiteral("1\t2\n"));
        QCOMPARE(dialog.table().cell(2, 2), QStringLiteral("1"));
    } else if (before == u"block") {
        // A click with Shift marks from the current cell (2, 2) to the one clicked, (3, 3): the
        // same four cells.
        QTest::mouseClick(dataView(dialog)->viewport(), Qt::LeftButton, Qt::ShiftModifier,
            dataView(dialog)->visualRect(dataView(dialog)->model()->index(3, 3)).center());
        QVERIFY(dialog.table().hasBlock());
    }
    // Comes after the pastes above, which put their own text on the clipboard.
    QApplication::clipboard()->setText(clipboard);

    bool picked = false;
    // Has to be armed before the right click, which opens the menu.
    pickFromMenu(entry, &picked);
    test::userClick(control<QLineEdit>(dialog, "txtInput"), QPoint(-1, -1), Qt::RightButton);
    QTRY_VERIFY(picked);
    // The entry may do its work while the menu closes, so the checks wait until the menu is gone.
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);

    const CorrelationTable &t = dialog.table();
    QCOMPARE(t.cell(2, 2) + u'|' + t.cell(2, 3), cells);
    // The plain text is in the editor and not yet in the table, where (2, 2) still holds 71 until
    // Enter.
    if (clipboard == u"5")
        QCOMPARE(control<QLineEdit>(dialog, "txtInput")->text(), QStringLiteral("5"));
    QCOMPARE(QApplication::clipboard()->text(), copied == u"whole" ? t.wholeText() : copied);
    // The copy of the whole table includes the title row and the row numbers, not just the data.
    if (copied == u"whole")
        QVERIFY(t.wholeText().startsWith(QStringLiteral("  ＼\t         No\t1\t2\t")));
    QVERIFY(script.done());
}

void TestRYRelSet::cellsDroppedOnEditor()
{
    ModalScript script;
    Window window;
    RYRelSet &dialog = *window;
    control<HintButton>(dialog, "cmndInput")->click();
    clickCell(dialog, 3, 2);
    // Cells dragged from a spreadsheet: pasted as from the clipboard.
    QMimeData cells;
    cells.setText(QStringLiteral("1\t2\r\n3\t4\r\n"));
    QVERIFY(dropOn(control<QLineEdit>(dialog, "txtInput"), &cells));
    // Waits, since the cells may be filled after the drop event has returned. The last cell of the
    // block is looked at first; once it is there, the others are too.
    QTRY_COMPARE(dialog.table().cell(4, 3), QStringLiteral("4"));
    QCOMPARE(dialog.table().cell(3, 2), QStringLiteral("1"));
    QVERIFY(dialog.table().canUndoPaste());
    VERIFY_EDITOR(dialog);
    // Plain text goes into the editor, as before.
    QMimeData word;
    word.setText(QStringLiteral("55"));
    QVERIFY(dropOn(control<QLineEdit>(dialog, "txtInput"), &word));
    // Where in the text the 55 ends up depends on the drop position, so its presence is all that
    // is asked for.
    QVERIFY(control<QLineEdit>(dialog, "txtInput")->text().contains(QStringLiteral("55")));
    // Like typing, text dropped into the editor reaches the table with Enter and not before.
    QCOMPARE(dialog.table().cell(3, 2), QStringLiteral("1"));
    QVERIFY(script.done());
}

void TestRYRelSet::shiftArrows()
{
    ModalScript script;
    Window window;
    RYRelSet &dialog = *window;
    control<HintButton>(dialog, "cmndInput")->click();
    // The editor as it came: Shift+arrows mark cells.
    clickCell(dialog, 3, 2);
    // From (3, 2) one to the right and one down: the block ends at (4, 3) and covers 2 x 2 = 4
    // cells.
    press(dialog, Qt::Key_Right, Qt::ShiftModifier);
    press(dialog, Qt::Key_Down, Qt::ShiftModifier);
    QVERIFY(dialog.table().hasBlock());
    QCOMPARE(dialog.table().blockEnd(), (CellPos { 4, 3 }));
    QCOMPARE(dataView(dialog)->selectionModel()->selectedIndexes().size(), 4);
    // Typed into, Shift+Left and Right select its text; Up and Down still
    // mark cells, and then Left and Right too.
    clickCell(dialog, 5, 2);
    // A click on a cell gives up the block, in the table and in the view's selection alike.
    QVERIFY(!dialog.table().hasBlock());
    QCOMPARE(dataView(dialog)->selectionModel()->selectedIndexes().size(), 0);
    type(dialog, QStringLiteral("12"), false);
    press(dialog, Qt::Key_Left, Qt::ShiftModifier);
    QVERIFY(!dialog.table().hasBlock());
    // The cursor stood behind the 12, so Shift+Left selects the 2 and marks no cell.
    QCOMPARE(control<QLineEdit>(dialog, "txtInput")->selectedText(), QStringLiteral("2"));
    // Up marks from (5, 2) to (4, 2). Now that a block is there, Left widens it to (4, 1) instead
    // of selecting text.
    press(dialog, Qt::Key_Up, Qt::ShiftModifier);
    press(dialog, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(dialog.table().blockEnd(), (CellPos { 4, 1 }));
    // Typing leaves the block for the editor's cell alone.
    type(dialog, QStringLiteral("3"), false);
    QVERIFY(!dialog.table().hasBlock());
    QVERIFY(script.done());
}

void TestRYRelSet::dropRefused_data()
{
    // Each refusal is tried in both read modes, because the rules for what may be dropped are the
    // same for both.
    QTest::addColumn<int>("readMode");
    QTest::addColumn<QStringList>("names"); // in the program folder
    QTest::addColumn<QString>("message"); // empty: the drag is not taken
    const QString several = QStringLiteral("ドロップできるファイルは１つだけです。\n"
                                           "ファイルを１つだけドロップしてください。");
    const QString folder = QStringLiteral("フォルダ %1 は\n"
                                          "読み込めません。ファイルをドロップしてください。");
    for (int mode : { 0, 1 }) {
        const QString kind
            = mode == 0 ? QStringLiteral("correlation file: ") : QStringLiteral("score files: ");
        QTest::newRow(qPrintable(kind + u"a folder")) << mode << QStringList { "score" } << folder;
        QTest::newRow(qPrintable(kind + u"two files"))
            << mode << QStringList { "a.dat", "score/Vorna.Dat" } << several;
        // "https:" is a marker and not a file name: the test turns it into a web address. Such a
        // drag is not taken at all, so no message belongs to it.
        QTest::newRow(qPrintable(kind + u"a web address"))
            << mode << QStringList { "https:" } << QString();
    }
}

void TestRYRelSet::dropRefused()
{
    QFETCH(int, readMode);
    QFETCH(QStringList, names);
    QFETCH(QString, message);
    ModalScript script;
    Window window;
    RYRelSet &dialog = *window;
    const QString dir = window.program.path(QStringLiteral("score"));
    QVERIFY(QDir().mkpath(dir));
    // The files in the list really exist, so a refusal comes from the kind or number of things
    // dropped and not from a missing file.
    QVERIFY(writeRecords(dir + QStringLiteral("/Vorna.Dat"), { fullRound(2, 0, "96/04/01", 1) }));
    writeTable(window.program.path(QStringLiteral("a.dat")), 5);
    control<HintButton>(dialog, "cmndInput")->click();
    type(dialog, QStringLiteral("国語"));
    // Finds the option by its base name and index, the same control that other tests call
    // optFile1.
    if (readMode == 1)
        QTest::mouseClick(control<OptionButton3D>(dialog, "optFile", 1), Qt::LeftButton, {},
            QPoint(8, control<OptionButton3D>(dialog, "optFile", 1)->height() / 2));
    QCOMPARE(dialog.readMode(), readMode);
    const QString before = dialog.table().tableText();

    QMimeData mime;
    QList<QUrl> urls;
    for (const QString &name : names)
        urls.append(name == u"https:" ? QUrl(QStringLiteral("https://example.com/a.dat"))
                                      : QUrl::fromLocalFile(window.program.path(name)));
    mime.setUrls(urls);
    SeenMessage shown;
    if (!message.isEmpty())
        script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &shown));
    // A drag of local files is taken even when it is refused afterwards, because the message comes
    // from the drop. The web address is turned down at the start, so no drop follows.
    QCOMPARE(dropOn(&dialog, &mime), !message.isEmpty());
    QVERIFY(script.done());
    if (!message.isEmpty()) {
        QCOMPARE(shown.title, QStringLiteral("読込"));
        QCOMPARE(shown.icon, QMessageBox::Warning);
        // The message about a folder names it with its full path; the one about several files has
        // no place for a path.
        QCOMPARE(shown.text, message.contains(u'%') ? message.arg(dir) : message);
    }
    QCOMPARE(dialog.table().tableText(), before);
    QCOMPARE(dialog.table().Rows(), 12);
    // A load would have hidden this panel, so the table of the input button is still the current
    // one.
    QVERIFY(control<Panel3D>(dialog, "pnlRmk")->isVisible());
}

// Provides main with a QApplication, which the widgets need, and runs the slots of the class. The
// class is declared in a .cpp file, so its moc output has to be included below or the Q_OBJECT
// parts would be missing at link time.
QTEST_MAIN(TestRYRelSet)
#include "tst_ryrelset.moc"
