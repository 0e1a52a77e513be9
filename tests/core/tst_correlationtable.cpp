/*
 * Exercises the correlation table through its public calls: set-up, typing, adding and deleting
 * rows, loading, pasting, undoing and marking. Rows 0 and 1 hold titles and event names, columns 0
 * and 1 row numbers and dates, so the values start at (2, 2). Many tests start from a prepared 12
 * x 12 table, place the current cell, where typing, row changes and pastes act, and compare a text
 * snapshot with an earlier one. The current cell, the fixed rows, the toggle caption, the pending
 * undo and the marked block are not part of that snapshot and are checked on their own.
 */
#include "core/correlationtable.h"

#include <QTest>

using namespace rytmo;

namespace {

// The size comes first, as in "12x12|", so tables of different shape do not compare equal. Current
// cell, fixed rows and marked block are left out.
QString cellsOf(const CorrelationTable &t)
{
    return QString::number(t.Rows()) + u'x' + QString::number(t.Cols()) + u'|' + t.tableText();
}

// As text a failed comparison prints both coordinates.
QString posText(CellPos p)
{
    return QStringLiteral("(%1, %2)").arg(p.row).arg(p.col);
}

// A 12 x 12 input table with event names in columns 2 .. 1 + names and a
// value in every data cell of those columns.
CorrelationTable inputTable(int names)
{
    // names may run from 0 to 10, as the event columns are 2 to 11.
    CorrelationTable t;
    // Leaves the current cell at (1, 2), and the setCell() calls below do not move it. A test that
    // wants to add, delete or paste in the data rows has to call setCurrentCell() first.
    t.input();
    for (int c = 2; c < 2 + names; ++c)
        t.setCell(1, c, QStringLiteral("E%1").arg(c));
    // Row 2 gets 95/07/12 and row 11 gets 95/07/21. Each value names its own place, such as "4-3"
    // in row 4, column 3, so a shifted cell shows at once.
    for (int r = 2; r < t.Rows(); ++r) {
        t.setCell(r, 1, QStringLiteral("95/07/%1").arg(r + 10));
        for (int c = 2; c < 2 + names; ++c)
            t.setCell(r, c, QStringLiteral("%1-%2").arg(r).arg(c));
    }
    return t;
}

} // namespace

// Needed for the enum columns of the data tables. The macros stand outside the unnamed namespace
// because they must be at global scope.
Q_DECLARE_METATYPE(rytmo::SetupOutcome)
Q_DECLARE_METATYPE(rytmo::PasteOutcome)

class TestCorrelationTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void messages();
    void input();
    void inputClearsFormerData();
    void enter_data();
    void enter();
    void enterKeepsOneCell_data();
    void enterKeepsOneCell();
    void addRow();
    void addIgnored_data();
    void addIgnored();
    void deleteMiddleRow();
    void deleteLastRowMovesCurrent();
    void deleteIgnored_data();
    void deleteIgnored();
    void titleToggle();
    void setupLimits_data();
    void setupLimits();
    void setupKeepsDataCells();
    void smallTables_data();
    void smallTables();
    void loadPartialFill();
    void loadLimitsChangeNothing();
    void loadIgnoresExtraLinesAndPieces();
    void tableTextRoundTrip();
    void currentCellClicks_data();
    void currentCellClicks();
    void geometry_data();
    void geometry();
    void cellBlock_data();
    void cellBlock();
    void blockText();
    void pasteBlock_data();
    void pasteBlock();
    void pasteRefusals();
    void undoPaste_data();
    void undoPaste();
    void undoPasteOnce();
    void blockMarking();
    void blockDropped_data();
    void blockDropped();
};

void TestCorrelationTable::messages()
{
    // The limits in the message count data only. With the two title columns and two title rows
    // they match the 12 x 352 table that setupLimits() accepts.
    QCOMPARE(CorrelationLimitMessage(),
        QStringLiteral("データの項目数は１０個以下\nデータ数は３５０個以下\nとしてください。"));
    QCOMPARE(CorrelationDataTitle(), QStringLiteral("相関データ"));
    // Numbers are right-aligned to four characters. 1999 is the largest that can occur: the table
    // grows to 2000 rows, and row r carries the number r - 1.
    QCOMPARE(RowNumberText(1), QStringLiteral("   1"));
    QCOMPARE(RowNumberText(350), QStringLiteral(" 350"));
    QCOMPARE(RowNumberText(1999), QStringLiteral("1999"));
    // The size of the block comes first, then the largest size that would fit, each as rows before
    // columns.
    QCOMPARE(PasteTooLargeMessage(5, 3, { 4, 2 }),
        QStringLiteral("貼り付ける表（5 行 3 列）が大きすぎます。\n"
                       "このセルからは 4 行 2 列まで貼り付けられます。"));
    QCOMPARE(PasteCellTooLongMessage(),
        QStringLiteral("32767 文字を超える長さのセルは貼り付けられません。"));
}

void TestCorrelationTable::input()
{
    CorrelationTable t;
    t.input();
    QCOMPARE(t.Rows(), 12);
    QCOMPARE(t.Cols(), 12);
    QCOMPARE(t.cell(0, 0), QStringLiteral("  ＼"));
    QCOMPARE(t.cell(0, 1), QStringLiteral("         No"));
    for (int c = 2; c < 12; ++c)
        QCOMPARE(t.cell(0, c), QString::number(c - 1));
    QCOMPARE(t.cell(1, 0), QStringLiteral("  No"));
    QCOMPARE(t.cell(1, 1), QStringLiteral("日付＼ｲﾍﾞﾝﾄ"));
    // Three spaces before one digit and two before two digits: row 2 holds "   1", row 11 holds "
    // 10".
    for (int r = 2; r < 12; ++r)
        QCOMPARE(t.cell(r, 0), QString(QString(r - 1 < 10 ? 3 : 2, u' ') + QString::number(r - 1)));
    // Starts at row 1, so the event names must be empty as well as the values.
    for (int r = 1; r < 12; ++r) {
        for (int c = 2; c < 12; ++c)
            QVERIFY2(t.cell(r, c).isEmpty(), qPrintable(posText({ r, c })));
    }
    QCOMPARE(posText(t.currentCell()), posText({ 1, 2 }));
    QCOMPARE(t.fixedRows(), 1);
    QCOMPARE(t.fixedCols(), 1);
    QCOMPARE(t.titleCaption(), QStringLiteral("２行"));
}

void TestCorrelationTable::inputClearsFormerData()
{
    CorrelationTable t;
    // LoadTableText() and SetupTable() take columns before rows, while cell positions are row
    // before column. This makes 20 rows of 3 columns: higher and narrower than the input table, so
    // input() has to cut rows and add columns.
    QCOMPARE(t.LoadTableText(3, 20, QStringLiteral("a\tb\tc\rd\te\tf\r1\t95/01/01\t7\r")),
        SetupOutcome::Done);
    for (int r = 0; r < 20; ++r)
        t.setCell(r, 1, QStringLiteral("x"));
    t.input();
    QCOMPARE(t.Rows(), 12);
    QCOMPARE(t.Cols(), 12);
    // Column 1 is included because it was filled with "x" in each row above and no title is
    // written there from row 2 on.
    for (int r = 2; r < 12; ++r) {
        for (int c = 1; c < 12; ++c)
            QVERIFY2(t.cell(r, c).isEmpty(), qPrintable(posText({ r, c }) + t.cell(r, c)));
    }
    QCOMPARE(t.cell(0, 2), QStringLiteral("1"));
    QCOMPARE(t.cell(1, 2), QString());
}

void TestCorrelationTable::enter_data()
{
    // The rows spell out where Enter leads. From a date cell or a column with an event name it
    // goes one cell right, otherwise to column 1 of the next row, and from the last row back to
    // row 2.
    QTest::addColumn<int>("names"); // event names in columns 2 .. 1 + names
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("nextRow");
    QTest::addColumn<int>("nextCol");

    // The name is stored before the next cell is chosen: column 2 had no name, gets one now, and
    // so the cell moves right. With nothing typed, as in the next row, it leaves for (2, 1).
    QTest::newRow("name typed in (1,2)") << 0 << 1 << 2 << "国語" << 1 << 3;
    QTest::newRow("empty name in (1,2)") << 0 << 1 << 2 << "" << 2 << 1;
    QTest::newRow("name row, next column unnamed") << 1 << 1 << 3 << "" << 2 << 1;
    QTest::newRow("name row, last column") << 10 << 1 << 11 << "E" << 2 << 1;
    QTest::newRow("date cell goes to first event") << 2 << 5 << 1 << "95/07/27" << 5 << 2;
    QTest::newRow("named column goes right") << 3 << 3 << 2 << "86" << 3 << 3;
    QTest::newRow("column without name") << 2 << 5 << 4 << "9" << 6 << 1;
    // The column just left decides, not the one ahead. Column 3 is named, so Enter goes on to the
    // unnamed column 4, and from there, as in the row before, to the next line.
    QTest::newRow("last named before unnamed") << 2 << 5 << 3 << "9" << 5 << 4;
    QTest::newRow("last column") << 10 << 5 << 11 << "9" << 6 << 1;
    // Wraps to the first data row instead of adding a row.
    QTest::newRow("last column, last row") << 10 << 11 << 11 << "9" << 2 << 1;
    QTest::newRow("unnamed column, last row") << 2 << 11 << 6 << "9" << 2 << 1;
    QTest::newRow("date cell, no events at all") << 0 << 4 << 1 << "95/07/27" << 4 << 2;
}

void TestCorrelationTable::enter()
{
    QFETCH(int, names);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(int, nextRow);
    QFETCH(int, nextCol);

    CorrelationTable t = inputTable(names);
    QVERIFY(t.setCurrentCell(row, col));
    // The returned position and the new current cell must agree, so both are checked.
    const CellPos next = t.enter(typed);
    QCOMPARE(t.cell(row, col), typed);
    QCOMPARE(posText(next), posText({ nextRow, nextCol }));
    QCOMPARE(posText(t.currentCell()), posText({ nextRow, nextCol }));
}

void TestCorrelationTable::enterKeepsOneCell_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("names copied from a spreadsheet")
        << 1 << 2 << QStringLiteral("国語\t数学") << QStringLiteral("国語 数学");
    // Each tab, CR or LF turns into a space of its own, so CR LF leaves two. Nothing is trimmed or
    // merged.
    QTest::newRow("a value with its CR LF")
        << 3 << 2 << QStringLiteral("70\r\n") << QStringLiteral("70  ");
    QTest::newRow("a whole row") << 4 << 1 << QStringLiteral("95/07/27\t70\t80\n")
                                 << QStringLiteral("95/07/27 70 80 ");
    QTest::newRow("a bare CR") << 5 << 3 << QStringLiteral("1\r2") << QStringLiteral("1 2");
}

// A tab or line break stored as it was typed would split the cell in the
// table text, shift the rest of its row and add rows.
void TestCorrelationTable::enterKeepsOneCell()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(QString, stored);

    CorrelationTable t = inputTable(3);
    QVERIFY(t.setCurrentCell(row, col));
    t.enter(typed);
    QCOMPARE(t.cell(row, col), stored);
    // Separators stand between rows and between cells: 12 rows need 11 CRs, and 12 columns need 11
    // tabs in each row.
    QCOMPARE(t.tableText().count(u'\r'), 11);
    QCOMPARE(t.tableText().count(u'\t'), 12 * 11);
    CorrelationTable copy;
    // Loading the text into a fresh table proves that the cell boundaries survived, beyond the
    // mere number of separators.
    QCOMPARE(copy.LoadTableText(t.Cols(), t.Rows(), t.tableText()), SetupOutcome::Done);
    QCOMPARE(cellsOf(copy), cellsOf(t));
}

void TestCorrelationTable::addRow()
{
    CorrelationTable t = inputTable(2);
    const QString oldRow5 = t.cell(5, 1) + t.cell(5, 2);
    const QString oldLast = t.cell(11, 1);
    QVERIFY(t.setCurrentCell(5, 3));
    // The new row goes in at the current row and pushes that one down, so the old row 5 is found
    // at 6 and the old row 11 at 12.
    QVERIFY(t.addRow());
    QCOMPARE(t.Rows(), 13);
    QCOMPARE(t.Cols(), 12);
    for (int c = 1; c < 12; ++c)
        QVERIFY2(t.cell(5, c).isEmpty(), qPrintable(posText({ 5, c })));
    QCOMPARE(t.cell(6, 1) + t.cell(6, 2), oldRow5);
    QCOMPARE(t.cell(12, 1), oldLast);
    // Numbers follow the position, not the data: after the insertion column 0 is counted afresh
    // from row 2.
    for (int r = 2; r < 13; ++r)
        QCOMPARE(t.cell(r, 0), RowNumberText(r - 1));
    QCOMPARE(t.cell(12, 0), QStringLiteral("  11"));
    // The position stays, which puts the user on the new empty row.
    QCOMPARE(posText(t.currentCell()), posText({ 5, 3 }));
    // Titles are not renumbered.
    QCOMPARE(t.cell(1, 0), QStringLiteral("  No"));
}

void TestCorrelationTable::addIgnored_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("currentRow"); // -1: the current cell the set-up left

    QTest::newRow("row 1") << 12 << 1;
    QTest::newRow("after input, name row") << 12 << -1;
    QTest::newRow("2000 rows") << 2000 << 5;
}

void TestCorrelationTable::addIgnored()
{
    QFETCH(int, rows);
    QFETCH(int, currentRow);

    CorrelationTable t;
    t.input();
    while (t.Rows() < rows) {
        // The current cell starts in the event-name row, where addRow() refuses. Without this move
        // the loop could not grow the table.
        QVERIFY(t.setCurrentCell(2, 1));
        QVERIFY(t.addRow());
    }
    if (currentRow >= 0)
        QVERIFY(t.setCurrentCell(currentRow, 2));
    const QString before = cellsOf(t);
    const CellPos current = t.currentCell();
    // A refusal must leave cells and current cell as they were. Rows are not added from row 1, nor
    // beyond 2000 rows.
    QVERIFY(!t.addRow());
    QCOMPARE(cellsOf(t), before);
    QCOMPARE(posText(t.currentCell()), posText(current));
}

void TestCorrelationTable::deleteMiddleRow()
{
    CorrelationTable t = inputTable(1);
    const QString row6 = t.cell(6, 1);
    QVERIFY(t.setCurrentCell(5, 2));
    QVERIFY(t.deleteRow());
    QCOMPARE(t.Rows(), 11);
    // The rows below move up and are renumbered, so the current cell stays at (5, 2) but now
    // stands on the former row 6.
    QCOMPARE(t.cell(5, 1), row6);
    for (int r = 2; r < 11; ++r)
        QCOMPARE(t.cell(r, 0), RowNumberText(r - 1));
    QCOMPARE(posText(t.currentCell()), posText({ 5, 2 }));
}

void TestCorrelationTable::deleteLastRowMovesCurrent()
{
    CorrelationTable t = inputTable(1);
    const QString row10 = t.cell(10, 1);
    QVERIFY(t.setCurrentCell(11, 2));
    QVERIFY(t.deleteRow());
    QCOMPARE(t.Rows(), 11);
    QCOMPARE(t.cell(10, 1), row10);
    // Row 11 no longer exists, so the current cell steps up to the new last row and keeps its
    // column.
    QCOMPARE(posText(t.currentCell()), posText({ 10, 2 }));
    // Reading outside the table gives an empty string, so callers need no range check before
    // cell().
    QCOMPARE(t.cell(-1, 0), QString());
    QCOMPARE(t.cell(11, 1), QString());
}

void TestCorrelationTable::deleteIgnored_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("currentRow");

    // Two title rows and one data row: the last data row cannot be deleted.
    QTest::newRow("3 rows") << 3 << 2;
    QTest::newRow("row 1") << 12 << 1;
    QTest::newRow("2 rows") << 2 << 1;
}

void TestCorrelationTable::deleteIgnored()
{
    QFETCH(int, rows);
    QFETCH(int, currentRow);

    CorrelationTable t;
    QCOMPARE(t.SetupTable(12, rows), SetupOutcome::Done);
    // Puts text in the last row so that a wrongly deleted row would show in the snapshot.
    t.setCell(rows - 1, 1, QStringLiteral("95/07/27"));
    QVERIFY(t.setCurrentCell(currentRow, 2));
    const QString before = cellsOf(t);
    QVERIFY(!t.deleteRow());
    QCOMPARE(cellsOf(t), before);
    QCOMPARE(t.currentCell().row, currentRow);
}

void TestCorrelationTable::titleToggle()
{
    CorrelationTable t;
    t.input(); // current (1, 2)
    QCOMPARE(t.titleCaption(), QStringLiteral("２行"));
    QCOMPARE(t.fixedRows(), 1);

    // The event names become fixed, and a current cell standing on them is moved down to row 2 in
    // the same column.
    t.toggleTitle();
    QCOMPARE(t.titleCaption(), QStringLiteral("１行"));
    QCOMPARE(t.fixedRows(), 2);
    QCOMPARE(posText(t.currentCell()), posText({ 2, 2 }));
    QVERIFY(!t.setCurrentCell(1, 3)); // event names are frozen
    QVERIFY(t.setCurrentCell(4, 3));

    // Saving makes the table plain for a moment and then fixes one row; the
    // caption stays.
    t.makePlain();
    QCOMPARE(t.fixedRows(), 0);
    QCOMPARE(t.fixedCols(), 0);
    t.setOneFixedRow();
    QCOMPARE(t.fixedRows(), 1);
    QCOMPARE(t.fixedCols(), 1);
    QCOMPARE(t.titleCaption(), QStringLiteral("１行"));

    // One row is fixed already, yet the toggle leaves one fixed and changes the caption. The
    // caption decides what the toggle does, not the number of fixed rows, because a save resets
    // the rows and not the caption.
    t.toggleTitle();
    QCOMPARE(t.fixedRows(), 1);
    QCOMPARE(t.titleCaption(), QStringLiteral("２行"));
    QCOMPARE(posText(t.currentCell()), posText({ 4, 3 }));
    QVERIFY(t.setCurrentCell(1, 3));

    // A set-up also fixes one row without touching the caption.
    t.toggleTitle();
    QCOMPARE(t.SetupTable(12, 12), SetupOutcome::Done);
    QCOMPARE(t.fixedRows(), 1);
    QCOMPARE(t.titleCaption(), QStringLiteral("１行"));
}

void TestCorrelationTable::setupLimits_data()
{
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<SetupOutcome>("outcome");

    QTest::newRow("13 columns") << 13 << 12 << SetupOutcome::RefusedWithMessage;
    QTest::newRow("353 rows") << 12 << 353 << SetupOutcome::RefusedWithMessage;
    // Too many columns or rows is tested before too few, so a request wrong both ways still brings
    // up the message.
    QTest::newRow("13 columns, 0 rows") << 13 << 0 << SetupOutcome::RefusedWithMessage;
    QTest::newRow("0 columns, 400 rows") << 0 << 400 << SetupOutcome::RefusedWithMessage;
    QTest::newRow("0 columns") << 0 << 12 << SetupOutcome::RefusedSilently;
    QTest::newRow("0 rows") << 12 << 0 << SetupOutcome::RefusedSilently;
    QTest::newRow("negative") << -1 << -1 << SetupOutcome::RefusedSilently;
    // The largest table a set-up allows: 10 events and 350 rows of data plus the titles. Adding
    // rows afterwards may go further, up to 2000.
    QTest::newRow("12 x 352") << 12 << 352 << SetupOutcome::Done;
    QTest::newRow("1 x 1") << 1 << 1 << SetupOutcome::Done;
}

void TestCorrelationTable::setupLimits()
{
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(SetupOutcome, outcome);

    CorrelationTable t = inputTable(3);
    QVERIFY(t.setCurrentCell(4, 3));
    // Fixes a second row, so that the refused cases can show that the fixed rows are left alone. A
    // set-up that succeeds goes back to one.
    t.toggleTitle();
    const QString before = cellsOf(t);
    QCOMPARE(t.SetupTable(cols, rows), outcome);
    if (outcome == SetupOutcome::Done) {
        QCOMPARE(t.Rows(), rows);
        QCOMPARE(t.Cols(), cols);
        QCOMPARE(t.fixedRows(), 1);
    } else {
        QCOMPARE(cellsOf(t), before);
        QCOMPARE(posText(t.currentCell()), posText({ 4, 3 }));
        QCOMPARE(t.fixedRows(), 2);
    }
}

void TestCorrelationTable::setupKeepsDataCells()
{
    CorrelationTable t = inputTable(3);
    t.setCell(0, 5, QStringLiteral("x"));
    // Narrower and longer at once: columns 6 to 11 are lost, rows 12 to 19 are new. Dates and
    // values inside both sizes stay, whereas titles, row numbers and event names are written anew.
    QCOMPARE(t.SetupTable(6, 20), SetupOutcome::Done);
    QCOMPARE(t.Rows(), 20);
    QCOMPARE(t.Cols(), 6);
    QCOMPARE(t.cell(4, 1), QStringLiteral("95/07/14"));
    QCOMPARE(t.cell(4, 3), QStringLiteral("4-3"));
    QCOMPARE(t.cell(0, 5), QStringLiteral("4")); // titles are rewritten
    QCOMPARE(t.cell(1, 2), QString()); // event names emptied
    QCOMPARE(t.cell(15, 1), QString());
    QCOMPARE(t.cell(19, 0), QStringLiteral("  18"));
    QCOMPARE(t.cell(4, 6), QString()); // beyond the new width
    // A set-up leaves the current cell on the first date cell, unlike input(), which goes to the
    // first event name.
    QCOMPARE(posText(t.currentCell()), posText({ 2, 1 }));
}

void TestCorrelationTable::smallTables_data()
{
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<int>("currentCol");

    // The usual start (2, 1) is pulled back to the last row or column where the table is too
    // small: (0, 0) for 1 x 1, (2, 0) for one column, (1, 1) for two rows.
    QTest::newRow("1 x 1") << 1 << 1 << "  ＼" << 0 << 0;
    QTest::newRow("1 column") << 1 << 4 << "  ＼\r  No\r   1\r   2" << 2 << 0;
    QTest::newRow("2 rows") << 3 << 2 << "  ＼\t         No\t1\r  No\t日付＼ｲﾍﾞﾝﾄ\t" << 1 << 1;
    QTest::newRow("2 x 3") << 2 << 3 << "  ＼\t         No\r  No\t日付＼ｲﾍﾞﾝﾄ\r   1\t" << 2 << 1;
}

void TestCorrelationTable::smallTables()
{
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(QString, text);
    QFETCH(int, currentRow);
    QFETCH(int, currentCol);

    CorrelationTable t;
    QCOMPARE(t.SetupTable(cols, rows), SetupOutcome::Done);
    QCOMPARE(t.tableText(), text);
    QCOMPARE(posText(t.currentCell()), posText({ currentRow, currentCol }));

    // Nothing a user can do reaches outside the table.
    for (int i = 0; i < 5; ++i) {
        const CellPos p = t.enter(QStringLiteral("v"));
        QVERIFY2(p.row >= 0 && p.row < rows && p.col >= 0 && p.col < cols, qPrintable(posText(p)));
    }
    t.toggleTitle();
    QVERIFY(t.currentCell().row < rows);
    // The results are not checked because they depend on the size of the case. What counts is that
    // the current cell stays inside.
    t.addRow();
    t.deleteRow();
    QVERIFY(t.currentCell().row < t.Rows());
    // The text holds 3 x 3 cells, more than each of these tables has in at least one direction,
    // and the surplus must be dropped.
    QCOMPARE(t.LoadTableText(cols, rows, QStringLiteral("a\tb\tc\rd\te\tf\rg\th\ti\r")),
        SetupOutcome::Done);
    QCOMPARE(t.cell(0, 0), QStringLiteral("a"));
    QVERIFY(t.currentCell().row < rows && t.currentCell().col < cols);
}

void TestCorrelationTable::loadPartialFill()
{
    CorrelationTable t = inputTable(4); // 12 x 12 with data
    // Three lines: two short title lines and one data line of three cells.
    const QString text = QStringLiteral("c0\tc1\tc2\rn0\tn1\tスコア\tパット\r1\t95/07/27\t86\r");
    // Loading first does a set-up and then writes the cells the text reaches. The expectations
    // below therefore mix three sources: loaded text, fresh titles and old data.
    QCOMPARE(t.LoadTableText(12, 12, text), SetupOutcome::Done);
    QCOMPARE(t.cell(0, 0), QStringLiteral("c0"));
    QCOMPARE(t.cell(0, 2), QStringLiteral("c2"));
    QCOMPARE(t.cell(0, 3), QStringLiteral("2")); // written by the set-up, not reached
    QCOMPARE(t.cell(1, 0), QStringLiteral("n0"));
    QCOMPARE(t.cell(1, 3), QStringLiteral("パット"));
    QCOMPARE(t.cell(1, 4), QString()); // the set-up emptied the name, the text did not reach it
    QCOMPARE(t.cell(2, 0), QStringLiteral("1"));
    QCOMPARE(t.cell(2, 1), QStringLiteral("95/07/27"));
    QCOMPARE(t.cell(2, 2), QStringLiteral("86"));
    QCOMPARE(t.cell(2, 3), QStringLiteral("2-3")); // kept
    QCOMPARE(t.cell(3, 0), QStringLiteral("   2")); // kept (renumbered by the set-up)
    QCOMPARE(t.cell(3, 1), QStringLiteral("95/07/13"));
    QCOMPARE(t.cell(11, 5), QStringLiteral("11-5"));
    // After a load the current cell is (1, 1), a third starting place beside those of input() and
    // SetupTable().
    QCOMPARE(posText(t.currentCell()), posText({ 1, 1 }));
    QCOMPARE(t.fixedRows(), 1);
    QCOMPARE(t.fixedCols(), 1);
}

void TestCorrelationTable::loadLimitsChangeNothing()
{
    CorrelationTable t = inputTable(2);
    const QString before = cellsOf(t);
    // Refusal comes before anything is written, so even the first cell of the text must not
    // arrive.
    QCOMPARE(t.LoadTableText(12, 353, QStringLiteral("a\tb\r")), SetupOutcome::RefusedWithMessage);
    QCOMPARE(t.LoadTableText(0, 12, QStringLiteral("a\tb\r")), SetupOutcome::RefusedSilently);
    QCOMPARE(cellsOf(t), before);
    QCOMPARE(posText(t.currentCell()), posText({ 1, 2 }));
}

void TestCorrelationTable::loadIgnoresExtraLinesAndPieces()
{
    CorrelationTable t;
    // CR LF ends a line like CR alone; an empty line fills column 0 only.
    const QString text = QStringLiteral("a\tb\tc\tEXTRA\r\nd\te\tf\r\rh\ti\tj\rBEYOND\tX\r");
    QCOMPARE(t.LoadTableText(3, 4, text), SetupOutcome::Done);
    // Four pieces in a 3-column row lose the last, and the fifth line finds no row. The empty line
    // overwrites the number the set-up had written in row 2, column 0.
    QCOMPARE(t.tableText(), QStringLiteral("a\tb\tc\rd\te\tf\r\t\t\rh\ti\tj"));
}

void TestCorrelationTable::tableTextRoundTrip()
{
    CorrelationTable t = inputTable(10);
    // An empty cell and one with a full-width and a trailing space: both must come back exactly,
    // with no trimming and no lost separator.
    t.setCell(7, 9, QString());
    t.setCell(3, 4, QStringLiteral("　全角 "));
    CorrelationTable copy;
    QCOMPARE(copy.LoadTableText(t.Cols(), t.Rows(), t.tableText()), SetupOutcome::Done);
    QCOMPARE(cellsOf(copy), cellsOf(t));
    QCOMPARE(t.tableText().count(u'\r'), 11);
    QCOMPARE(t.tableText().count(u'\t'), 12 * 11);
}

void TestCorrelationTable::currentCellClicks_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("accepted");

    // With one fixed row and column, row 0 and column 0 cannot be current. Row 1 can, as the event
    // names are typed there.
    QTest::newRow("data cell") << 5 << 5 << true;
    QTest::newRow("name cell") << 1 << 2 << true;
    QTest::newRow("title row") << 0 << 2 << false;
    QTest::newRow("number column") << 5 << 0 << false;
    QTest::newRow("below the table") << 12 << 2 << false;
    QTest::newRow("right of the table") << 2 << 12 << false;
    QTest::newRow("negative") << -1 << 2 << false;
}

void TestCorrelationTable::currentCellClicks()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(bool, accepted);

    CorrelationTable t;
    t.input();
    QCOMPARE(t.setCurrentCell(row, col), accepted);
    // A refused position is ignored, not moved to the nearest cell: the current cell stays where
    // input() put it.
    QCOMPARE(posText(t.currentCell()), accepted ? posText({ row, col }) : posText({ 1, 2 }));
}

void TestCorrelationTable::geometry_data()
{
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("tx");
    QTest::addColumn<int>("tableWidth");
    QTest::addColumn<int>("tableHeight");
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("windowHeight");

    // 12 x 12: columns 8320 + 12 lines = 8500 (+15 fits 8660, so +250 for the
    // scroll bar); rows 4980 + 180 = 5160 do not fit 3760.
    QTest::newRow("input table") << 12 << 12 << 15 << 8765 << 3760 << 9500 << 8000;
    // Wider grid lines: 8680 + 30 > 8660.
    QTest::newRow("too wide") << 12 << 12 << 30 << 8660 << 3760 << 9500 << 8000;
    // 3 x 3: 2785 + 15 + 250 wide, 1380 + 15 high; the window's minimum.
    QTest::newRow("small") << 3 << 3 << 15 << 3050 << 1395 << 6000 << 6630;
    // 7 rows: 2955 + 105 + 15 = 3075 high, window 3520 + 3075 + 720.
    QTest::newRow("seven rows") << 12 << 7 << 15 << 8765 << 3075 << 9500 << 7315;
}

void TestCorrelationTable::geometry()
{
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(int, tx);
    QFETCH(int, tableWidth);
    QFETCH(int, tableHeight);
    QFETCH(int, windowWidth);
    QFETCH(int, windowHeight);

    // The last argument is the thickness of a horizontal grid line and stays 15 in every case; 12
    // rows add 12 * 15 = 180. tx is its counterpart for the vertical lines.
    const TableGeometry g = SetupGeometry(cols, rows, tx, 15);
    QCOMPARE(g.tableLeft, 120);
    QCOMPARE(g.tableTop, 3520);
    QCOMPARE(g.tableWidth, tableWidth);
    QCOMPARE(g.tableHeight, tableHeight);
    QCOMPARE(g.windowWidth, windowWidth);
    QCOMPARE(g.windowHeight, windowHeight);
}

void TestCorrelationTable::cellBlock_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("block");
    QTest::addColumn<QString>("rows"); // rows joined by "|", cells by ","
    QTest::newRow("plain text") << QStringLiteral("95/07/12") << false << "95/07/12";
    QTest::newRow("empty") << QString() << false << "";
    QTest::newRow("CR LF rows, last one ended")
        << QStringLiteral("a\tb\r\nc\td\r\n") << true << "a,b|c,d";
    QTest::newRow("LF rows, last one not ended")
        << QStringLiteral("a\tb\nc\td") << true << "a,b|c,d";
    QTest::newRow("CR rows") << QStringLiteral("a\rb\r") << true << "a|b";
    QTest::newRow("one row with a tab") << QStringLiteral("a\tb") << true << "a,b";
    // The tabs enclose three cells, the outer two empty. The second LF ends a row with one empty
    // cell, and nothing after it starts a third row.
    QTest::newRow("empty cells keep their place") << QStringLiteral("\tb\t\n\n") << true << ",b,|";
    QTest::newRow("rows of their own lengths")
        << QStringLiteral("a\nb\tc\td\n") << true << "a|b,c,d";
    // CR LF counts as one line end in that order only. Here LF ends "a", CR ends an empty row, and
    // "b" follows.
    QTest::newRow("LF CR is two line ends") << QStringLiteral("a\n\rb") << true << "a||b";
    QTest::newRow("a line end alone") << QStringLiteral("\r\n") << true << "";
    QTest::newRow("the widest row last, not ended")
        << QStringLiteral("a\nb\tc\td") << true << "a|b,c,d";
    QTest::newRow("a tab alone") << QStringLiteral("\t") << true << ",";
}

void TestCorrelationTable::cellBlock()
{
    QFETCH(QString, text);
    QFETCH(bool, block);
    QFETCH(QString, rows);
    QCOMPARE(IsCellBlockText(text), block);
    // Text without tab or line end is not a block, so it has no rows to compare.
    if (!block)
        return;
    QStringList joined;
    qsizetype width = 0;
    const QList<QStringList> cells = CellBlock(text);
    for (const QStringList &row : cells) {
        joined.append(row.join(u','));
        // Rows may differ in length, and the widest one sets the width: "a" above "b", "c", "d"
        // gives 2 rows and 3 columns.
        width = std::max(width, row.size());
    }
    QCOMPARE(joined.join(u'|'), rows);
    // The shape counted without splitting is the split block's.
    const BlockShape shape = CellBlockShape(text);
    QCOMPARE(shape.rows, cells.size());
    QCOMPARE(shape.cols, width);
}

void TestCorrelationTable::blockText()
{
    const CorrelationTable t = inputTable(3);
    // Corners in any order give the same rectangle; every row ends in LF.
    const QString expected = QStringLiteral("E2\tE3\n2-2\t2-3\n");
    // Unlike tableText(), which puts CR between rows, this ends each row with LF, the last one
    // too.
    QCOMPARE(t.blockText({ 1, 2 }, { 2, 3 }), expected);
    QCOMPARE(t.blockText({ 2, 3 }, { 1, 2 }), expected);
    // What a spreadsheet copies back pastes as the same cells.
    QCOMPARE(CellBlock(t.blockText({ 0, 0 }, { 11, 11 })).size(), 12);
    // The LF after the last row must not count as a 13th row, and row 3, column 1 must still hold
    // its date.
    QCOMPARE(CellBlock(t.blockText({ 0, 0 }, { 11, 11 }))[3][1], t.cell(3, 1));
}

void TestCorrelationTable::pasteBlock_data()
{
    QTest::addColumn<int>("rows"); // rows of the table before (12, or grown by adds)
    QTest::addColumn<int>("atRow");
    QTest::addColumn<int>("atCol");
    QTest::addColumn<int>("blockRows");
    QTest::addColumn<int>("blockCols");
    QTest::addColumn<PasteOutcome>("outcome");
    QTest::addColumn<int>("rowsAfter");
    QTest::newRow("2x2 inside") << 12 << 2 << 2 << 2 << 2 << PasteOutcome::Done << 12;
    QTest::newRow("event names and values") << 12 << 1 << 2 << 3 << 10 << PasteOutcome::Done << 12;
    QTest::newRow("up to the last column") << 12 << 5 << 10 << 1 << 2 << PasteOutcome::Done << 12;
    // Columns are never added: 10 + 3 is 13, one more than the table has, and nothing is pasted.
    QTest::newRow("past the last column")
        << 12 << 5 << 10 << 1 << 3 << PasteOutcome::TooLarge << 12;
    QTest::newRow("rows beyond the table are added")
        << 12 << 10 << 1 << 5 << 2 << PasteOutcome::Done << 15;
    // 11 + 1989 is exactly 2000, the limit that addRow() keeps as well. One row more is refused
    // whole, not cut short.
    QTest::newRow("up to the add limit")
        << 12 << 11 << 1 << 1989 << 1 << PasteOutcome::Done << 2000;
    QTest::newRow("past the add limit")
        << 12 << 11 << 1 << 1990 << 1 << PasteOutcome::TooLarge << 12;
    QTest::newRow("a table grown to the limit")
        << 2000 << 1999 << 1 << 1 << 1 << PasteOutcome::Done << 2000;
}

void TestCorrelationTable::pasteBlock()
{
    QFETCH(int, rows);
    QFETCH(int, atRow);
    QFETCH(int, atCol);
    QFETCH(int, blockRows);
    QFETCH(int, blockCols);
    QFETCH(PasteOutcome, outcome);
    QFETCH(int, rowsAfter);

    CorrelationTable t = inputTable(10);
    QVERIFY(t.setCurrentCell(2, 1));
    // Adding at row 2 pushes the prepared data down, so the grown table ends with the old last
    // row.
    while (t.Rows() < rows)
        QVERIFY(t.addRow());
    QVERIFY(t.setCurrentCell(atRow, atCol));
    QList<QStringList> block;
    for (int i = 0; i < blockRows; ++i) {
        QStringList row;
        for (int j = 0; j < blockCols; ++j)
            row.append(QStringLiteral("p%1.%2").arg(i).arg(j));
        block.append(row);
    }
    // The copy must be independent of t, as it supplies the expected text of the cells outside the
    // block.
    const CorrelationTable before = t;
    QCOMPARE(t.pasteBlock(block), outcome);
    QCOMPARE(t.Rows(), rowsAfter);
    QCOMPARE(t.Cols(), before.Cols());
    // The inner parentheses keep the comma between the braces from splitting the macro's
    // arguments.
    QCOMPARE(t.currentCell(), (CellPos { atRow, atCol }));
    for (int r = 0; r < t.Rows(); ++r) {
        for (int c = 0; c < t.Cols(); ++c) {
            // A refused paste makes this false for each cell, so the loop then demands an
            // unchanged table.
            const bool inBlock = outcome == PasteOutcome::Done && r >= atRow
                && r < atRow + blockRows && c >= atCol && c < atCol + blockCols;
            // Stays empty for added rows outside the block and outside the number column. Row
            // numbers are computed because the earlier table has none for the added rows.
            QString expected;
            if (inBlock)
                expected = QStringLiteral("p%1.%2").arg(r - atRow).arg(c - atCol);
            else if (c == 0 && r >= 2)
                expected = RowNumberText(r - 1);
            else if (r < before.Rows())
                expected = before.cell(r, c);
            QVERIFY2(t.cell(r, c) == expected,
                qPrintable(QStringLiteral("(%1, %2): %3, not %4")
                               .arg(r)
                               .arg(c)
                               .arg(t.cell(r, c), expected)));
        }
    }
}

void TestCorrelationTable::pasteRefusals()
{
    // A cell the editor could not hold: nothing of the block is pasted.
    CorrelationTable t = inputTable(2);
    QVERIFY(t.setCurrentCell(2, 2));
    const CorrelationTable before = t;
    const QString longest(CorrelationTable::MaxCellLength, u'x');
    // The limit itself is allowed. One character more refuses the block, and the harmless "a"
    // beside it is not pasted either.
    QCOMPARE(t.pasteBlock({ { QStringLiteral("a"), longest } }), PasteOutcome::Done);
    QCOMPARE(t.cell(2, 3), longest);
    t = before;
    QCOMPARE(t.pasteBlock({ { QStringLiteral("a"), longest + u'x' } }), PasteOutcome::CellTooLong);
    QCOMPARE(t.tableText(), before.tableText());

    // An empty table has no cell to paste at.
    CorrelationTable empty;
    // A new table has no rows, so there is no current cell and no row is added for the paste.
    QCOMPARE(empty.pasteBlock({ { QStringLiteral("a") } }), PasteOutcome::NotACell);
    QCOMPARE(empty.Rows(), 0);
}

void TestCorrelationTable::undoPaste_data()
{
    // What happens to the table after the paste, and whether the paste can
    // still be undone then.
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("kept");
    // The rule behind the rows: an undo stays available while no cell text has changed since the
    // paste, and lapses as soon as a call may have replaced or moved text.
    QTest::newRow("nothing") << "" << true;
    QTest::newRow("the current cell moved") << "click" << true;
    QTest::newRow("Enter storing what the cell holds") << "enter same" << true;
    QTest::newRow("the title toggle, twice") << "toggle" << true;
    QTest::newRow("a save (plain, then one fixed row)") << "save" << true;
    QTest::newRow("a paste refused") << "refused paste" << true;
    QTest::newRow("Enter storing new text") << "enter new" << false;
    QTest::newRow("a cell set") << "set cell" << false;
    QTest::newRow("a row added") << "add" << false;
    QTest::newRow("a row deleted") << "delete" << false;
    QTest::newRow("input") << "input" << false;
    QTest::newRow("a load") << "load" << false;
    QTest::newRow("a set-up") << "setup" << false;
}

void TestCorrelationTable::undoPaste()
{
    QFETCH(QString, after);
    QFETCH(bool, kept);
    CorrelationTable t = inputTable(3);
    QVERIFY(t.setCurrentCell(10, 2));
    const CorrelationTable before = t;
    QVERIFY(!t.canUndoPaste());
    // Three rows from row 10 of 12: one row is added.
    QCOMPARE(t.pasteBlock({ { "a", "b" }, { "c", "d" }, { "e", "f" } }), PasteOutcome::Done);
    QCOMPARE(t.Rows(), 13);
    QVERIFY(t.canUndoPaste());

    if (after == u"click") {
        QVERIFY(t.setCurrentCell(3, 3));
    } else if (after == u"enter same") {
        QVERIFY(t.setCurrentCell(11, 3));
        // Enter moves the current cell but stores the same text, so the undo has to survive.
        t.enter(t.cell(11, 3));
    } else if (after == u"toggle") {
        t.toggleTitle();
        t.toggleTitle();
    } else if (after == u"save") {
        t.makePlain();
        t.setOneFixedRow();
    } else if (after == u"refused paste") {
        QVERIFY(t.setCurrentCell(5, 11));
        // Two columns from column 11 do not fit. The failed paste must not replace or discard what
        // the earlier one can undo.
        QCOMPARE(t.pasteBlock({ { "x", "y" } }), PasteOutcome::TooLarge);
    } else if (after == u"enter new") {
        t.enter(QStringLiteral("new"));
    } else if (after == u"set cell") {
        t.setCell(3, 3, QStringLiteral("new"));
    } else if (after == u"add") {
        QVERIFY(t.addRow());
    } else if (after == u"delete") {
        QVERIFY(t.deleteRow());
    } else if (after == u"input") {
        t.input();
    } else if (after == u"load") {
        // Loads the very text the table holds. The undo is dropped all the same, so a load counts
        // as a change whatever it brings.
        QCOMPARE(t.LoadTableText(12, 13, t.tableText()), SetupOutcome::Done);
    } else if (after == u"setup") {
        QCOMPARE(t.SetupTable(12, 13), SetupOutcome::Done);
    }

    QCOMPARE(t.canUndoPaste(), kept);
    const QString unchanged = cellsOf(t);
    // undoPaste() reports whether it did anything, and when it did not, the cells must stay as
    // they are.
    QCOMPARE(t.undoPaste(), kept);
    if (kept) {
        // The snapshot includes the size, so the row added by the paste has to be gone. The
        // current cell returns to the place of the paste, even after the click case moved it.
        QCOMPARE(cellsOf(t), cellsOf(before));
        QCOMPARE(t.currentCell(), (CellPos { 10, 2 }));
    } else {
        QCOMPARE(cellsOf(t), unchanged);
    }
    // Using the undo spends it, so there is no second step back.
    QVERIFY(!t.canUndoPaste());
}

void TestCorrelationTable::undoPasteOnce()
{
    // Two pastes: one undo goes back to the first paste, and no further.
    CorrelationTable t = inputTable(3);
    QVERIFY(t.setCurrentCell(2, 2));
    QCOMPARE(t.pasteBlock({ { "a" } }), PasteOutcome::Done);
    const QString first = cellsOf(t);
    // The second paste replaces the state kept for the first, hence a single level of undo.
    QCOMPARE(t.pasteBlock({ { "b", "c" } }), PasteOutcome::Done);
    QVERIFY(t.undoPaste());
    QCOMPARE(cellsOf(t), first);
    QVERIFY(!t.undoPaste());
    QCOMPARE(cellsOf(t), first);

    // A paste on the event-name row undone after the toggle fixed that row:
    // the paste's column, on the first row that may be current.
    t = inputTable(3);
    QVERIFY(t.setCurrentCell(1, 3));
    QCOMPARE(t.pasteBlock({ { "name" } }), PasteOutcome::Done);
    t.toggleTitle();
    QVERIFY(t.undoPaste());
    QCOMPARE(t.cell(1, 3), QStringLiteral("E3"));
    // The undo would return to (1, 3), but that row is fixed by now, so the position is moved down
    // to row 2.
    QCOMPARE(t.currentCell(), (CellPos { 2, 3 }));
}

void TestCorrelationTable::blockMarking()
{
    CorrelationTable t = inputTable(3);
    QVERIFY(t.setCurrentCell(3, 2));
    QVERIFY(!t.hasBlock());
    // The block runs from the current cell to its end cell. Without a block both are the same
    // cell, and the marked text is empty.
    QCOMPARE(t.blockEnd(), (CellPos { 3, 2 }));
    QCOMPARE(t.markedText(), QString());
    // A single cell is no block.
    t.setBlockEnd({ 3, 2 });
    QVERIFY(!t.hasBlock());
    QCOMPARE(t.markedText(), QString());
    t.setBlockEnd({ 4, 3 });
    QVERIFY(t.hasBlock());
    QCOMPARE(t.markedText(), QStringLiteral("3-2\t3-3\n4-2\t4-3\n"));
    // Upwards and to the left: the same rectangle, read top-down.
    t.setBlockEnd({ 2, 1 });
    QCOMPARE(t.markedText(), QStringLiteral("95/07/12\t2-2\n95/07/13\t3-2\n"));
    // Kept to the cells that may be current: never the fixed row and column.
    t.setBlockEnd({ -5, -5 });
    QCOMPARE(t.blockEnd(), (CellPos { 1, 1 }));
    t.extendBlock(-1, 0);
    QCOMPARE(t.blockEnd(), (CellPos { 1, 1 }));
    t.extendBlock(100, 100);
    QCOMPARE(t.blockEnd(), (CellPos { 11, 11 }));
    // Extending counts from the end of the block, not from the current cell: (11, 11) less 8 rows
    // and 9 columns is (3, 2). That is the current cell itself, so the block vanishes.
    t.extendBlock(-8, -9);
    QCOMPARE(t.blockEnd(), (CellPos { 3, 2 }));
    QVERIFY(!t.hasBlock());
    t.extendBlock(0, 1);
    QCOMPARE(t.markedText(), QStringLiteral("3-2\t3-3\n"));
    t.toggleTitle(); // two fixed rows
    QVERIFY(t.setCurrentCell(3, 2));
    t.setBlockEnd({ 0, 0 });
    // With two fixed rows the smallest end cell is (2, 1), no longer (1, 1).
    QCOMPARE(t.blockEnd(), (CellPos { 2, 1 }));

    // The whole table: every cell, title cells included, a line a row.
    const QString whole = t.wholeText();
    QCOMPARE(whole, t.blockText({ 0, 0 }, { 11, 11 }));
    QCOMPARE(whole.count(u'\n'), 12);
    QVERIFY(whole.startsWith(QStringLiteral("  ＼\t         No\t1\t")));
    QCOMPARE(CorrelationTable().wholeText(), QString());
}

void TestCorrelationTable::blockDropped_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("kept");
    // Stricter than the rule for undo: moving the current cell or fixing other rows also drops the
    // block, because the block starts at the current cell.
    QTest::newRow("a cell set to what it holds") << "set same" << true;
    QTest::newRow("a save (plain, then one fixed row)") << "save" << true;
    QTest::newRow("the current cell moved") << "click" << false;
    QTest::newRow("Enter") << "enter" << false;
    QTest::newRow("a cell set") << "set cell" << false;
    QTest::newRow("a row added") << "add" << false;
    QTest::newRow("a row deleted") << "delete" << false;
    QTest::newRow("a paste") << "paste" << false;
    QTest::newRow("the title toggle") << "toggle" << false;
    QTest::newRow("a load") << "load" << false;
}

void TestCorrelationTable::blockDropped()
{
    QFETCH(QString, change);
    QFETCH(bool, kept);
    CorrelationTable t = inputTable(3);
    QVERIFY(t.setCurrentCell(3, 2));
    t.setBlockEnd({ 5, 4 });
    QVERIFY(t.hasBlock());
    if (change == u"set same") {
        t.setCell(4, 3, t.cell(4, 3));
    } else if (change == u"save") {
        t.makePlain();
        t.setOneFixedRow();
    } else if (change == u"click") {
        QVERIFY(t.setCurrentCell(4, 2));
    } else if (change == u"enter") {
        // The text stays the same, but Enter moves on to (3, 3), and that move drops the block.
        t.enter(t.cell(3, 2));
    } else if (change == u"set cell") {
        // Row 8, column 8 lies outside the marked cells (rows 3 to 5, columns 2 to 4), so a change
        // anywhere in the table counts.
        t.setCell(8, 8, QStringLiteral("x"));
    } else if (change == u"add") {
        QVERIFY(t.addRow());
    } else if (change == u"delete") {
        QVERIFY(t.deleteRow());
    } else if (change == u"paste") {
        QCOMPARE(t.pasteBlock({ { "x" } }), PasteOutcome::Done);
    } else if (change == u"toggle") {
        // The current cell (3, 2) is still allowed with two fixed rows and does not have to move,
        // yet the block goes.
        t.toggleTitle();
    } else if (change == u"load") {
        QCOMPARE(t.LoadTableText(12, 12, t.tableText()), SetupOutcome::Done);
    }
    QCOMPARE(t.hasBlock(), kept);
}

QTEST_APPLESS_MAIN(TestCorrelationTable)
#include "tst_correlationtable.moc"
