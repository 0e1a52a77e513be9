/*
 * Exercises the round trip of a correlation table through its file with Qt Test.
 * SaveCorrelationFile writes a column count line, a row count line and then one tab-separated line
 * per table row, in CP932 with CR LF line ends. LoadCorrelationFile hands back the parsed counts
 * and the table text, and LoadTableText then applies them to a table or refuses them, so a file
 * can load well and still be turned down by the table. Tests that touch the disk work in a
 * temporary directory of their own, and most take their rows from the matching _data function.
 */
#include "core/correlationtable.h"
#include "core/textutils.h"
#include "files/correlationfile.h"
#include "tests/support/bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace rytmo;
using rytmo::test::readAll;
using rytmo::test::sj;
using rytmo::test::writeAll;

namespace {

// Puts the size in front of the text, rows first, as in "30x5|...", so that one string comparison
// shows a change of shape as well as a change of cells.
QString cellsOf(const CorrelationTable &t)
{
    return QString::number(t.Rows()) + u'x' + QString::number(t.Cols()) + u'|' + t.tableText();
}

// An input table with three events and a few dated rows.
CorrelationTable sampleTable()
{
    CorrelationTable t;
    // input() sets up 12 columns by 12 rows. Row 0 holds the titles, row 1 the event names and
    // column 0 the row numbers, so the data starts at row 2, column 1.
    t.input();
    t.setCell(1, 2, QStringLiteral("スコア"));
    t.setCell(1, 3, QStringLiteral("パット"));
    t.setCell(1, 4, QStringLiteral("国語"));
    t.setCell(2, 1, QStringLiteral("95/07/27"));
    t.setCell(2, 2, QStringLiteral("86"));
    t.setCell(2, 3, QStringLiteral("34"));
    t.setCell(3, 1, QStringLiteral("95/08/03"));
    t.setCell(3, 2, QStringLiteral("88.4571428571429"));
    // Full-width digits between a full-width and a plain blank: a load that trimmed or normalized
    // cells would not give this text back.
    t.setCell(3, 4, QStringLiteral("　７０ "));
    // The bottom right corner of the 12 x 12 table, so that a row or column lost at the end shows
    // up in the comparison.
    t.setCell(11, 11, QStringLiteral("last"));
    return t;
}

// A table whose cells differ from the file's, to see what a load keeps.
CorrelationTable otherTable()
{
    CorrelationTable t;
    // LoadTableText takes columns before rows, while setCell takes the row first: this makes 30
    // rows of 5 columns.
    t.LoadTableText(5, 30, QString());
    // Titles and row numbers are overwritten too. Each cell names its own place, so "o3.1" found
    // after a load can only be the former cell at row 3, column 1.
    for (int r = 0; r < 30; ++r) {
        for (int c = 0; c < 5; ++c)
            t.setCell(r, c, QStringLiteral("o%1.%2").arg(r).arg(c));
    }
    return t;
}

} // namespace

// Lets SetupOutcome travel through a test data column, which stores its values by meta-type. The
// macro has to stand at global scope, hence the qualified name.
Q_DECLARE_METATYPE(rytmo::SetupOutcome)

class TestCorrelationFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs the private slots in the order declared here and pairs a test with its rows by
    // name: countLine_data feeds countLine. Renaming one of a pair without the other breaks the
    // link.
    void countLine_data();
    void countLine();
    void parseCountLine_data();
    void parseCountLine();
    void messages();
    void saveInputTable();
    void saveThenLoad();
    void loadCounts_data();
    void loadCounts();
    void fewerLinesThanCount();
    void extraLinesAndCellsIgnored();
    void encodingsAndLineEnds_data();
    void encodingsAndLineEnds();
    void grownTableSavedInFullButRefused();
    void openFailure();
    void longestCell_data();
    void longestCell();
    void saveFailure_data();
    void saveFailure();
    void diskFullKeepsOldFile_data();
    void diskFullKeepsOldFile();
};

void TestCorrelationFile::longestCell_data()
{
    // A cell as long as the cell editor holds is saved and read back; one
    // character more is refused, wherever in the file it lies.
    QTest::addColumn<int>("length");
    QTest::addColumn<int>(
        "where"); // 0 a data cell, 1 an event name, 2 a count line, 3 a line beyond
    QTest::addColumn<bool>("loads");
    QTest::newRow("data cell at the limit") << CorrelationTable::MaxCellLength << 0 << true;
    QTest::newRow("data cell one over") << CorrelationTable::MaxCellLength + 1 << 0 << false;
    QTest::newRow("event name one over") << CorrelationTable::MaxCellLength + 1 << 1 << false;
    QTest::newRow("count line one over") << CorrelationTable::MaxCellLength + 1 << 2 << false;
    QTest::newRow("line beyond the rows, one over")
        << CorrelationTable::MaxCellLength + 1 << 3 << false;
}

void TestCorrelationFile::longestCell()
{
    QFETCH(int, length);
    QFETCH(int, where);
    QFETCH(bool, loads);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("long.dat"));
    CorrelationTable table;
    QCOMPARE(table.SetupTable(3, 3), SetupOutcome::Done);
    table.setCell(2, 1, QStringLiteral("95/07/27"));
    const QString cell(length, u'9');
    // Only cases 0 and 1 put the long text into the table. In cases 2 and 3 the table stays short
    // and the text is worked into the file bytes instead.
    if (where == 0)
        table.setCell(2, 2, cell);
    else if (where == 1)
        table.setCell(1, 2, cell);
    // The file expected from a save, built by hand. tableText() puts a CR between rows but none
    // after the last one, so the final CR LF is added here.
    QByteArray bytes = EncodeText(
        QStringLiteral(" 3 \r\n 3 \r\n") + CrToCrLf(table.tableText()) + QStringLiteral("\r\n"));
    // Swaps the row count for a run of the digit 3. The line is then refused for its length before
    // its value can matter.
    if (where == 2)
        bytes.replace(QByteArray(" 3 \r\n 3 "), QByteArray(" 3 \r\n " + QByteArray(length, '3')));
    // The two counts promise three rows, so this fourth row line would never reach the table, yet
    // its length alone must make the load fail.
    if (where == 3)
        bytes += QByteArray(length, 'x') + "\r\n";
    // A save writes only what a load takes.
    const Result<void> saved = SaveCorrelationFile(path, table);
    if (loads || where >= 2) {
        QVERIFY2(saved.ok(), qPrintable(saved.reason()));
    } else {
        // A refused save must leave no file behind, not even an empty one.
        QVERIFY(!saved.ok());
        QCOMPARE(saved.failure(), Failure(FailureCause::OverlongCell));
        QVERIFY(!QFileInfo::exists(path));
    }
    // When the load should succeed, the saved file itself is read, after a check that it matches
    // byte for byte. Otherwise the overlong bytes are written directly, because a save would not
    // produce them, and the load has to refuse them by itself.
    if (loads)
        QCOMPARE(readAll(path), bytes);
    else
        QVERIFY(writeAll(path, bytes));
    const Result<CorrelationFileContents> load = LoadCorrelationFile(path);
    QCOMPARE(load.ok(), loads);
    if (!loads) {
        QCOMPARE(load.failure(), Failure(FailureCause::OverlongCell));
        return;
    }
    CorrelationTable read;
    QCOMPARE(read.LoadTableText(load->nCols, load->nRows, load->tableText), SetupOutcome::Done);
    QCOMPARE(read.cell(2, 2), cell);
}

void TestCorrelationFile::countLine_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("line");
    // The number takes a sign position in front and a blank behind: 12 gives " 12 ", while in -3
    // the minus fills the sign position.
    QTest::newRow("12") << 12 << " 12 ";
    QTest::newRow("352") << 352 << " 352 ";
    QTest::newRow("0") << 0 << " 0 ";
    QTest::newRow("negative") << -3 << "-3 ";
}

void TestCorrelationFile::countLine()
{
    QFETCH(int, n);
    QTEST(CountLine(n), "line");
}

void TestCorrelationFile::parseCountLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("n");
    QTest::newRow("written form") << " 12 " << 12;
    QTest::newRow("bare") << "12" << 12;
    // Blanks around the number are dropped, the full-width one included.
    QTest::newRow("tab and full-width blank") << "\t5　" << 5;
    QTest::newRow("plus") << "+7" << 7;
    QTest::newRow("minus") << "-7" << -7;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("blanks") << "   " << 0;
    QTest::newRow("word") << "abc" << 0;
    // The whole line must be a number. Leading digits are not salvaged, so "12abc" gives 0 and not
    // 12.
    QTest::newRow("digits then word") << "12abc" << 0;
    QTest::newRow("inner blank") << "1 2" << 0;
    QTest::newRow("fraction") << "12.5" << 0;
    QTest::newRow("sign only") << "-" << 0;
    // 99999999999 is beyond the int range and gives 0, not a wrapped or clipped value.
    QTest::newRow("too big") << "99999999999" << 0;
    // A full-width blank is trimmed, but full-width digits do not count as digits.
    QTest::newRow("full-width digits") << "１２" << 0;
}

void TestCorrelationFile::parseCountLine()
{
    QFETCH(QString, line);
    QTEST(ParseCountLine(line), "n");
}

void TestCorrelationFile::messages()
{
    const QString name = QStringLiteral("/data/関数.dat");
    QCOMPARE(SavedMessage(name), QStringLiteral("ファイル /data/関数.dat に\n格納しました。"));
    QCOMPARE(SaveFailedMessage(name),
        QStringLiteral("ファイル /data/関数.dat に\n格納できませんでした！！！"));
    // A reason, when given, goes on a third line of its own; without one the message ends after
    // the second line.
    QCOMPARE(SaveFailedMessage(name, QStringLiteral("Disk full")),
        QStringLiteral("ファイル /data/関数.dat に\n格納できませんでした！！！\nDisk full"));
    QCOMPARE(OpenFailedMessage(name),
        QStringLiteral("ファイル /data/関数.dat を\n開けませんでした！！！"));
    QCOMPARE(SaveChooserTitle(), QStringLiteral("相関データファイル名（登録）"));
    QCOMPARE(LoadChooserTitle(), QStringLiteral("相関データファイル名（読込）"));
}

void TestCorrelationFile::saveInputTable()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("input.dat"));
    CorrelationTable t;
    t.input();
    const Result<void> saved = SaveCorrelationFile(path, t);
    QVERIFY2(saved.ok(), qPrintable(saved.reason()));

    const QByteArray bytes = readAll(path);
    QVERIFY(bytes.endsWith("\r\n"));
    // Two count lines and twelve table rows, each closed by CR LF, the last one too.
    QCOMPARE(bytes.count("\r\n"), 14);
    QCOMPARE(bytes.count('\r'), 14); // no bare CR
    QCOMPARE(bytes.count('\n'), 14); // no bare LF
    // Without the last CR LF the split gives 14 pieces rather than 15. Splitting at LF leaves a CR
    // on each piece but the last, which explains the expected values below.
    const QList<QByteArray> lines = bytes.chopped(2).split('\n');
    QCOMPARE(lines.size(), 14);
    QCOMPARE(lines.at(0), QByteArray(" 12 \r"));
    QCOMPARE(lines.at(1), QByteArray(" 12 \r"));
    // Twelve cells need eleven tabs. Empty cells at the end of a row are still written.
    for (int i = 2; i < 14; ++i)
        QVERIFY2(lines.at(i).count('\t') == 11, lines.at(i).constData());
    // CP932, not UTF-8.
    QCOMPARE(lines.at(2), sj(QStringLiteral("  ＼\t         No\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\r")));
    QCOMPARE(lines.at(3), sj(QStringLiteral("  No\t日付＼ｲﾍﾞﾝﾄ\t\t\t\t\t\t\t\t\t\t\r")));
    // Table row r stands in piece r + 2 and bears the number r - 1, padded to four places: piece 4
    // is row 2 with "   1", piece 13 is row 11 with "  10".
    QCOMPARE(lines.at(4), QByteArray("   1\t\t\t\t\t\t\t\t\t\t\t\r"));
    QCOMPARE(lines.at(13), QByteArray("  10\t\t\t\t\t\t\t\t\t\t\t"));
}

void TestCorrelationFile::saveThenLoad()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("round trip.dat"));
    CorrelationTable t = sampleTable();
    // Toggled on both tables, here and on the receiving one below, so that the round trip is also
    // checked outside the state a fresh table starts in.
    t.toggleTitle();
    QVERIFY(SaveCorrelationFile(path, t).ok());

    const Result<CorrelationFileContents> loaded = LoadCorrelationFile(path);
    QVERIFY2(loaded.ok(), qPrintable(loaded.reason()));
    QCOMPARE(loaded->itemNumText, QStringLiteral(" 12 "));
    QCOMPARE(loaded->dataNumText, QStringLiteral(" 12 "));
    QCOMPARE(loaded->nCols, 12);
    QCOMPARE(loaded->nRows, 12);

    // Starts from 30 x 5 with other cells, so the load has to change the size and replace what was
    // there.
    CorrelationTable back = otherTable();
    back.toggleTitle();
    QCOMPARE(
        back.LoadTableText(loaded->nCols, loaded->nRows, loaded->tableText), SetupOutcome::Done);
    QCOMPARE(cellsOf(back), cellsOf(t));
    // The joined text could hide a shift between neighbouring cells, so the cells are compared one
    // by one as well.
    for (int r = 0; r < t.Rows(); ++r) {
        for (int c = 0; c < t.Cols(); ++c)
            QCOMPARE(back.cell(r, c), t.cell(r, c));
    }
    // A load also resets the grid: one fixed row, one fixed column, and the current cell at the
    // first one outside them.
    QCOMPARE(back.fixedRows(), 1);
    QCOMPARE(back.fixedCols(), 1);
    QCOMPARE(back.currentCell().row, 1);
    QCOMPARE(back.currentCell().col, 1);
}

void TestCorrelationFile::loadCounts_data()
{
    QTest::addColumn<QByteArray>("counts"); // lines 1 and 2
    QTest::addColumn<SetupOutcome>("outcome");

    // The first line counts columns, the second rows, which fits the 3 cells by 4 lines that
    // loadCounts appends.
    QTest::newRow("written form") << QByteArray(" 3 \r\n 4 \r\n") << SetupOutcome::Done;
    QTest::newRow("without blanks") << QByteArray("3\r\n4\r\n") << SetupOutcome::Done;
    // One row above the 352 that SetupTable still accepts. Too large a count is refused with a
    // message, whereas a count that comes out as 0 is refused silently.
    QTest::newRow("353 rows") << QByteArray(" 3 \r\n 353 \r\n") << SetupOutcome::RefusedWithMessage;
    QTest::newRow("13 columns") << QByteArray("13\r\n4\r\n") << SetupOutcome::RefusedWithMessage;
    QTest::newRow("columns not a number")
        << QByteArray("abc\r\n4\r\n") << SetupOutcome::RefusedSilently;
    QTest::newRow("rows not a number")
        << QByteArray("3\r\nx4\r\n") << SetupOutcome::RefusedSilently;
    QTest::newRow("zero rows") << QByteArray("3\r\n0\r\n") << SetupOutcome::RefusedSilently;
    QTest::newRow("empty count lines") << QByteArray("\r\n\r\n") << SetupOutcome::RefusedSilently;
}

void TestCorrelationFile::loadCounts()
{
    QFETCH(QByteArray, counts);
    QFETCH(SetupOutcome, outcome);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("counts.dat"));
    QVERIFY(writeAll(path,
        counts
            + sj(QStringLiteral(
                "a\tb\tc\r\nd\t日付\tf\r\n   1\t95/07/27\t86\r\n   2\t95/07/28\t87\r\n"))));

    const Result<CorrelationFileContents> loaded = LoadCorrelationFile(path);
    // Bad counts do not fail the file load; "abc" simply arrives as 0. The refusal comes from
    // LoadTableText.
    QVERIFY(loaded.ok());
    CorrelationTable t = otherTable();
    const QString before = cellsOf(t);
    // The file has four row lines in every case, so the outcome depends on the counts alone.
    QCOMPARE(t.LoadTableText(loaded->nCols, loaded->nRows, loaded->tableText), outcome);
    if (outcome == SetupOutcome::Done) {
        QCOMPARE(t.tableText(),
            QStringLiteral("a\tb\tc\rd\t日付\tf\r   1\t95/07/27\t86\r   2\t95/07/28\t87"));
    } else {
        // A refusal must leave size and cells as they were, so the counts have to be judged before
        // anything is changed.
        QCOMPARE(cellsOf(t), before);
    }
}

void TestCorrelationFile::fewerLinesThanCount()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("short.dat"));
    // Ten rows are promised but three lines follow, with 2, 3 and 5 cells for 5 columns. Both
    // kinds of shortage are thus in one file: missing cells in a line and missing lines.
    QVERIFY(writeAll(
        path, QByteArray(" 5 \r\n 10 \r\nt0\tt1\r\nn0\tn1\tn2\r\n1\t95/07/27\t5\t6\t7\r\n")));

    const Result<CorrelationFileContents> loaded = LoadCorrelationFile(path);
    QVERIFY(loaded.ok());
    CorrelationTable t = otherTable(); // 30 x 5
    QCOMPARE(t.LoadTableText(loaded->nCols, loaded->nRows, loaded->tableText), SetupOutcome::Done);
    QCOMPARE(t.Rows(), 10);
    QCOMPARE(t.cell(0, 1), QStringLiteral("t1"));
    QCOMPARE(t.cell(0, 2), QStringLiteral("1")); // title from the set-up
    QCOMPARE(t.cell(1, 2), QStringLiteral("n2"));
    // The names line ends after n2. The cell behind it is empty and does not keep the former
    // "o1.3".
    QCOMPARE(t.cell(1, 3), QString());
    QCOMPARE(t.cell(2, 4), QStringLiteral("7"));
    // Rows the file does not reach keep the former cells (numbers renumbered).
    QCOMPARE(t.cell(3, 0), QStringLiteral("   2"));
    QCOMPARE(t.cell(3, 1), QStringLiteral("o3.1"));
    QCOMPARE(t.cell(9, 4), QStringLiteral("o9.4"));
}

void TestCorrelationFile::extraLinesAndCellsIgnored()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("long.dat"));
    // Two columns by three rows: X, Y and Z lie beyond the second column and the line with g and h
    // beyond the third row, so all of them are dropped without an error.
    QVERIFY(writeAll(path, QByteArray("2\r\n3\r\na\tb\tX\r\nc\td\r\ne\tf\tY\tZ\r\ng\th\r\n")));
    const Result<CorrelationFileContents> loaded = LoadCorrelationFile(path);
    CorrelationTable t;
    QCOMPARE(t.LoadTableText(loaded->nCols, loaded->nRows, loaded->tableText), SetupOutcome::Done);
    QCOMPARE(t.tableText(), QStringLiteral("a\tb\rc\td\re\tf"));
}

void TestCorrelationFile::encodingsAndLineEnds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The bar stands for a line end and occurs nowhere else in the text, so each variant is made
    // by one replacement.
    const QString text = QStringLiteral(
        " 3 |4|  ＼\t         No\t1|  No\t日付＼ｲﾍﾞﾝﾄ\tスコア|   1\t95/07/27\t８６|   2\t\t|");
    QString crlf = text, lf = text, cr = text;
    crlf.replace(u'|', QStringLiteral("\r\n"));
    lf.replace(u'|', u'\n');
    cr.replace(u'|', u'\r');
    QTest::newRow("CP932, CR LF") << sj(crlf);
    QTest::newRow("CP932, LF") << sj(lf);
    // No byte order mark here, so the encoding has to be recognized from the bytes themselves.
    QTest::newRow("UTF-8, LF") << lf.toUtf8();
    QTest::newRow("UTF-8 with BOM, CR LF") << QByteArray("\xEF\xBB\xBF") + crlf.toUtf8();
    QTest::newRow("CP932, CR") << sj(cr);
}

void TestCorrelationFile::encodingsAndLineEnds()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("enc.dat"));
    QVERIFY(writeAll(path, bytes));

    const Result<CorrelationFileContents> loaded = LoadCorrelationFile(path);
    QVERIFY(loaded.ok());
    QCOMPARE(loaded->nCols, 3);
    QCOMPARE(loaded->nRows, 4);
    CorrelationTable t;
    QCOMPARE(t.LoadTableText(loaded->nCols, loaded->nRows, loaded->tableText), SetupOutcome::Done);
    // Checks the encoding and the line split at once: if CR LF counted as two line ends, the names
    // would not be in row 1.
    QCOMPARE(t.cell(1, 1), QStringLiteral("日付＼ｲﾍﾞﾝﾄ"));
    QCOMPARE(t.cell(1, 2), QStringLiteral("スコア"));
    QCOMPARE(t.cell(2, 2), QStringLiteral("８６"));
    QCOMPARE(t.cell(3, 0), QStringLiteral("   2"));
    // The last row ends in two tabs, which means two empty cells.
    QCOMPARE(t.cell(3, 1), QString());
}

void TestCorrelationFile::grownTableSavedInFullButRefused()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("grown.dat"));
    CorrelationTable t;
    // 352 rows is the most a set-up takes; addRow can still go one beyond it.
    QCOMPARE(t.SetupTable(12, 352), SetupOutcome::Done);
    QVERIFY(t.setCurrentCell(100, 1));
    QVERIFY(t.addRow());
    QCOMPARE(t.Rows(), 353);
    QVERIFY(SaveCorrelationFile(path, t).ok());

    const Result<CorrelationFileContents> loaded = LoadCorrelationFile(path);
    QCOMPARE(loaded->dataNumText, QStringLiteral(" 353 "));
    // In the loaded text each of the 353 rows ends in a CR, the last one too, unlike tableText(),
    // which has none at its end.
    QCOMPARE(loaded->tableText.count(u'\r'), 353);
    CorrelationTable other = sampleTable();
    const QString before = cellsOf(other);
    QCOMPARE(other.LoadTableText(loaded->nCols, loaded->nRows, loaded->tableText),
        SetupOutcome::RefusedWithMessage);
    QCOMPARE(cellsOf(other), before);
}

void TestCorrelationFile::openFailure()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Result<CorrelationFileContents> missing
        = LoadCorrelationFile(dir.filePath(QStringLiteral("none.dat")));
    QVERIFY(!missing.ok());
    QCOMPARE(missing.failure().cause, FailureCause::NotFound);
    // The chooser's path box may still show a directory and a pattern.
    const Result<CorrelationFileContents> pattern
        = LoadCorrelationFile(dir.filePath(QStringLiteral("*.*")));
    // A name with wildcards gets a cause of its own instead of being reported as not found.
    QVERIFY(!pattern.ok());
    QCOMPARE(pattern.failure().cause, FailureCause::PatternName);
    const Result<CorrelationFileContents> directory = LoadCorrelationFile(dir.path());
    QVERIFY(!directory.ok());
    QCOMPARE(directory.failure().cause, FailureCause::IsDirectory);
}

void TestCorrelationFile::saveFailure_data()
{
    QTest::addColumn<QString>("relative");
    // Each path is relative to the temporary directory that saveFailure fills with the file
    // old.dat and the directory sub.
    QTest::newRow("missing directory") << "no such dir/a.dat";
    QTest::newRow("target is a directory") << "sub";
    QTest::newRow("under a file") << "old.dat/a.dat";
}

void TestCorrelationFile::saveFailure()
{
    QFETCH(QString, relative);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    // With a file inside, sub is not empty, so a save that tried to replace the directory would be
    // noticed by the loss of this file.
    QVERIFY(writeAll(dir.filePath(QStringLiteral("sub/keep")), "keep"));
    QVERIFY(writeAll(dir.filePath(QStringLiteral("old.dat")), "old"));

    const Result<void> saved = SaveCorrelationFile(dir.filePath(relative), sampleTable());
    QVERIFY(!saved.ok());
    QVERIFY(!saved.reason().isEmpty());
    QCOMPARE(readAll(dir.filePath(QStringLiteral("old.dat"))), QByteArray("old"));
    QCOMPARE(readAll(dir.filePath(QStringLiteral("sub/keep"))), QByteArray("keep"));
    // Hidden entries are listed too, so a leftover temporary file would show, as would a directory
    // created for the missing path.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        (QStringList { "old.dat", "sub" }));
}

void TestCorrelationFile::diskFullKeepsOldFile_data()
{
    QTest::addColumn<int>("missing"); // bytes the disk has no room for; 0: all but 64 bytes
    QTest::newRow("room for 64 bytes") << 0;
    QTest::newRow("last byte") << 1;
    QTest::newRow("last line end") << 2;
}

void TestCorrelationFile::diskFullKeepsOldFile()
{
#ifdef Q_OS_UNIX
    QFETCH(int, missing);
    // A file-size limit makes every write beyond it fail, even for root:
    // the stand-in for a disk that fills up after the file was opened.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const CorrelationTable table = sampleTable();
    const QString full = dir.filePath(QStringLiteral("full.dat"));
    // A first save with no limit measures the full size. The file is removed again so that the
    // listing at the end can expect data.dat alone.
    QVERIFY(SaveCorrelationFile(full, table).ok());
    const qint64 size = QFileInfo(full).size();
    QVERIFY(QFile::remove(full));

    const QString path = dir.filePath(QStringLiteral("data.dat"));
    // A valid 2 x 2 file, unlike the new contents, so even a partial overwrite would be seen.
    const QByteArray old(" 2 \r\n 2 \r\na\tb\r\nc\td\r\n");
    QVERIFY(writeAll(path, old));

    struct rlimit saved;
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the save can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without privileges. With missing at 1 the limit is size - 1 and just the last byte
    // does not fit; with 2 the closing CR LF does not.
    small.rlim_cur = missing == 0 ? 64 : rlim_t(size - missing);
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    const Result<void> result = SaveCorrelationFile(path, table);
    // The limit and the handler belong to the whole process. They are put back before the checks,
    // since a failing QVERIFY returns at once and would leave them in force for the test log and
    // later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!result.ok());
    QVERIFY(!result.reason().isEmpty());
    QCOMPARE(readAll(path), old);
    // The failed save must clean up after itself: only the old file remains, hidden ones counted.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "data.dat" });
    // With room again the same save goes through.
    QVERIFY(SaveCorrelationFile(path, table).ok());
    QCOMPARE(QFileInfo(path).size(), size);
#else
    QSKIP("needs a file-size limit");
#endif
}

// No application object is created, as these tests need no event loop. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestCorrelationFile)
#include "tst_correlationfile.moc"
