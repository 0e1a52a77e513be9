// Damaged and hostile files for the readers of files/: the correlation data
// file and the companion score files. No crash; a file the window must
// refuse gives the outcome that shows its message (the limit message, or
// the import's own), and everything else loads what it can or is skipped
// quietly.

#include "core/correlationtable.h"
#include "files/correlationfile.h"
#include "files/scoreimport.h"
#include "tests/support/bytes.h"
#include "tests/support/specialfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace rytmo;
using rytmo::test::allBytes;
using rytmo::test::sj;
using rytmo::test::writeAll;

namespace {

// Rows of a correlation data file: the title rows and n data rows of
// cols cells.
QString tableLines(int cols, int n, const QString &eol)
{
    // The cells are numbered so that a test can tell which one it reads. From column 2 on, title
    // row 0 holds 1, 2 and so on, and title row 1 the same after an E.
    QStringList row0 { QStringLiteral("  ＼"), QStringLiteral("         No") };
    QStringList row1 { QStringLiteral("  No"), QStringLiteral("日付＼ｲﾍﾞﾝﾄ") };
    for (int c = 2; c < cols; ++c) {
        row0.append(QString::number(c - 1));
        row1.append(u"E" + QString::number(c - 1));
    }
    QString text = row0.join(u'\t') + eol + row1.join(u'\t') + eol;
    for (int r = 1; r <= n; ++r) {
        QStringList row { RowNumberText(r), QStringLiteral("95/07/27") };
        // Data row r, column c holds r * 100 + c, and two title rows come first. The expected last
        // cells follow from that: with counts of 5 rows and 4 columns the last cell is data row 3,
        // column 3, that is 303.
        for (int c = 2; c < cols; ++c)
            row.append(QString::number(r * 100 + c));
        text += row.join(u'\t') + eol;
    }
    return text;
}

// A data file starts with the column count and then the row count, each on a line of its own.
// Tests also pass counts that disagree with the rest.
QByteArray countsAnd(const QByteArray &cols, const QByteArray &rows, const QByteArray &rest)
{
    return cols + "\r\n" + rows + "\r\n" + rest;
}

void putInt16(QByteArray &record, int offset, qint16 value)
{
    qToLittleEndian(value, record.data() + offset);
}

void putInt32(QByteArray &record, int offset, qint32 value)
{
    qToLittleEndian(value, record.data() + offset);
}

// A record starts as blanks, then gets the half count at byte 0, the status at 2, the date as ten
// bytes at 4 and the number of the first half at 210. Halves are numbered from 1.
QByteArray fullRound(qint16 halfCount, qint16 status, const QByteArray &date, qint32 firstHalf)
{
    QByteArray r(FullRoundRecordSize, ' ');
    putInt16(r, 0, halfCount);
    putInt16(r, 2, status);
    // Padded and cut to exactly ten bytes, because a text of another length would change the size
    // of the record, and with it where the next one starts.
    r.replace(4, 10, date.leftJustified(10, ' ', true));
    putInt32(r, 210, firstHalf);
    return r;
}

// Par 36, strokes 45, putts 18, OB 1, penalties 2: one half of 72 scaled.
QByteArray halfRound()
{
    // Fields are ten bytes of text padded with blanks. Longer values are not cut here, so they
    // must stay within ten bytes to keep the record size.
    QByteArray r(HalfRoundRecordSize, ' ');
    const auto put
        = [&](int offset, const QByteArray &v) { r.replace(offset, 10, v.leftJustified(10, ' ')); };
    put(0, "36");
    put(20, "45");
    put(30, "18");
    put(40, "1");
    put(60, "2");
    return r;
}

QByteArray repeated(const QByteArray &record, int n)
{
    return record.repeated(n);
}

} // namespace

// The tests write their files into a fresh temporary directory, read them with the library and
// mostly hand the text on to a CorrelationTable, as the data window would. Both the outcome and
// what the table holds afterwards are checked.
class TestBadFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void correlationFile_data();
    void correlationFile();
    void scoreFiles_data();
    void scoreFiles();
    void scoreDateStaysOneCell_data();
    void scoreDateStaysOneCell();
    void scoreFileIsADirectory();
    void correlationFileMemory_data();
    void correlationFileMemory();
    void scoreClaimsBeyondTheFiles_data();
    void scoreClaimsBeyondTheFiles();
};

void TestBadFiles::correlationFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<SetupOutcome>("outcome");
    QTest::addColumn<int>("rows"); // after the load; the former 12 x 12 when refused
    QTest::addColumn<int>("cols");
    QTest::addColumn<QString>("lastCell"); // cell (rows - 1, cols - 1) afterwards

    const QString crlf = QStringLiteral("\r\n");
    // Two title rows and three data rows of four cells, so counts of 4 and 5 describe it
    // truthfully.
    const QByteArray good = sj(tableLines(4, 3, crlf));
    const QString former = QStringLiteral("former");

    QTest::newRow("empty file") << QByteArray() << SetupOutcome::RefusedSilently << 12 << 12
                                << former;
    QTest::newRow("binary") << allBytes(8) << SetupOutcome::RefusedSilently << 12 << 12 << former;
    // The length is given because the bytes hold NULs, at which a plain C string would end: 2 + 6
    // + 6 = 14. The literal is in pieces so that the 4 and the 5 are not read as part of the
    // escapes before them.
    QTest::newRow("UTF-16: counts unreadable") << QByteArray("\xFF\xFE"
                                                             "4\0\r\0\n\0"
                                                             "5\0\r\0\n\0",
        14) << SetupOutcome::RefusedSilently << 12
                                               << 12 << former;
    QTest::newRow("only the count lines: titles written, no data")
        << countsAnd(" 4 ", " 2 ", "") << SetupOutcome::Done << 2 << 4 << QString();
    QTest::newRow("rows count lies high: missing rows stay empty")
        << countsAnd(" 4 ", " 9 ", good) << SetupOutcome::Done << 9 << 4 << QString();
    QTest::newRow("rows count lies low: extra lines ignored")
        << countsAnd(" 4 ", " 3 ", good) << SetupOutcome::Done << 3 << 4 << QStringLiteral("103");
    QTest::newRow("columns count lies low: extra cells ignored")
        << countsAnd(" 3 ", " 5 ", good) << SetupOutcome::Done << 5 << 3 << QStringLiteral("302");
    QTest::newRow("353 rows: the limit message")
        << countsAnd(" 4 ", " 353 ", good) << SetupOutcome::RefusedWithMessage << 12 << 12
        << former;
    QTest::newRow("13 columns: the limit message")
        << countsAnd(" 13 ", " 5 ", good) << SetupOutcome::RefusedWithMessage << 12 << 12 << former;
    QTest::newRow("negative count")
        << countsAnd("-4 ", " 5 ", good) << SetupOutcome::RefusedSilently << 12 << 12 << former;
    QTest::newRow("count beyond int") << countsAnd(" 4 ", " 99999999999 ", good)
                                      << SetupOutcome::RefusedSilently << 12 << 12 << former;
    QTest::newRow("count with a letter")
        << countsAnd(" 4x ", " 5 ", good) << SetupOutcome::RefusedSilently << 12 << 12 << former;
    // Dropping four bytes takes the line end and the 03 of 303, and the load keeps the 3 that is
    // left.
    QTest::newRow("truncated in the last line")
        << countsAnd(" 4 ", " 5 ", good.chopped(4)) << SetupOutcome::Done << 5 << 4
        << QStringLiteral("3");
    // The text ends in the middle of the second character: its lone first byte yields nothing, and
    // the first character is kept.
    QTest::newRow("truncated in a double-byte character")
        << countsAnd(" 4 ", " 5 ", good.chopped(2) + sj(QStringLiteral("山田"))).chopped(1)
        << SetupOutcome::Done << 5 << 4 << QStringLiteral("303山");
    // LF and CR each count as one line end, even mixed in one file: two counts, two titles, one
    // data row and the row ending in z.
    QTest::newRow("mixed line ends") << sj(
        u" 4 \n 4 \r" + tableLines(4, 1, QStringLiteral("\n")) + QStringLiteral("   2\tx\ty\tz\r"))
                                     << SetupOutcome::Done << 4 << 4 << QStringLiteral("z");
    QTest::newRow("UTF-8 without BOM") << countsAnd(" 4 ", " 5 ", tableLines(4, 3, crlf).toUtf8())
                                       << SetupOutcome::Done << 5 << 4 << QStringLiteral("303");
    // Two title rows leave 350 of the 352 for data, so the last cell is 350 * 100 + 11, and the
    // remaining lines are ignored.
    QTest::newRow("huge: 100000 lines under counts of 352")
        << countsAnd(" 12 ", " 352 ", sj(tableLines(12, 100000, crlf))) << SetupOutcome::Done << 352
        << 12 << QStringLiteral("35011");
}

void TestBadFiles::correlationFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(SetupOutcome, outcome);
    QFETCH(int, rows);
    QFETCH(int, cols);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("data.dat"));
    QVERIFY(writeAll(path, bytes));

    // The window's table before the load, which a refused load keeps.
    CorrelationTable table;
    table.input();
    table.setCell(11, 11, QStringLiteral("former"));

    // Loading succeeds for each of these files, even those refused later: an unfit count is turned
    // down by LoadTableText, not by the reader.
    const Result<CorrelationFileContents> load = LoadCorrelationFile(path);
    QVERIFY2(load.ok(), qPrintable(load.reason()));
    QCOMPARE(table.LoadTableText(load->nCols, load->nRows, load->tableText), outcome);
    QCOMPARE(table.Rows(), rows);
    QCOMPARE(table.Cols(), cols);
    QTEST(table.cell(rows - 1, cols - 1), "lastCell");
    if (outcome == SetupOutcome::Done) {
        // Title and number cells the file did not reach are the set-up's own.
        QVERIFY(!table.cell(0, 0).isEmpty());
        QCOMPARE(table.currentCell(), (CellPos { 1, 1 }));
    }
}

void TestBadFiles::scoreFiles_data()
{
    QTest::addColumn<QByteArray>("vorna");
    QTest::addColumn<QByteArray>("qesti"); // a null array: no Qesti.Dat at all
    QTest::addColumn<bool>("imported"); // false: no score data
    QTest::addColumn<int>("rounds");

    const QByteArray half = halfRound();
    const QByteArray good = fullRound(2, 0, "95/07/27", 1);
    const QByteArray twoHalves = half + half;

    QTest::newRow("empty Vorna.Dat") << QByteArray("") << twoHalves << false << 0;
    QTest::newRow("Vorna.Dat shorter than a record") << good.left(217) << twoHalves << false << 0;
    // QByteArray() is null, and the test then writes no file. An empty array that is not null
    // would write an empty one.
    QTest::newRow("no Qesti.Dat: no round has its halves") << good << QByteArray() << true << 0;
    // A half that is not there adds nothing: the first half alone, 45 over 36.
    QTest::newRow("Qesti.Dat cut inside the second half: the first makes the round")
        << good << twoHalves.chopped(1) << true << 1;
    QTest::newRow("half count lies: 32767 halves, the two there make the round")
        << fullRound(32767, 0, "95/07/27", 1) << twoHalves << true << 1;
    QTest::newRow("negative half count")
        << fullRound(-2, 0, "95/07/27", 1) << twoHalves << true << 0;
    QTest::newRow("first half 0") << fullRound(2, 0, "95/07/27", 0) << twoHalves << true << 0;
    QTest::newRow("first half negative")
        << fullRound(2, 0, "95/07/27", -5) << twoHalves << true << 0;
    // The half after this one would be numbered 2147483648, beyond the range of qint32, and the
    // start alone already lies past the file.
    QTest::newRow("first half at the top of the range")
        << fullRound(2, 0, "95/07/27", 0x7FFFFFFF) << twoHalves << true << 0;
    // Read as little-endian integers, these bytes give -1 for the half count and the first half
    // alike.
    QTest::newRow("records of 0xFF bytes")
        << QByteArray(3 * FullRoundRecordSize, '\xFF')
        << QByteArray(4 * HalfRoundRecordSize, '\xFF') << true << 0;
    QTest::newRow("records of NULs: half count 0")
        << QByteArray(3 * FullRoundRecordSize, '\0') << twoHalves << true << 0;
    QTest::newRow("part record after a good one: not a record")
        << good + good.left(100) << twoHalves << true << 1;
    QTest::newRow("halves of binary text read as 0: no row")
        << good << allBytes(5).left(2 * HalfRoundRecordSize) << true << 0;
    // One round more than the table takes: 351 rounds and two title rows make 353, over the limit
    // of 352.
    QTest::newRow("351 rounds sharing two halves")
        << repeated(good, 351) << twoHalves << true << 351;
}

void TestBadFiles::scoreFiles()
{
    QFETCH(QByteArray, vorna);
    QFETCH(QByteArray, qesti);
    QFETCH(bool, imported);
    QFETCH(int, rounds);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeAll(dir.filePath(FullRoundFileName()), vorna));
    if (!qesti.isNull())
        QVERIFY(writeAll(dir.filePath(HalfRoundFileName()), qesti));

    // The last part of the path names no score file. The two files are found by their own names in
    // its directory.
    const Result<ScoreImport> result
        = ImportScoreFiles(dir.filePath(QStringLiteral("*.dat")), PathStyle::Posix);
    QCOMPARE(result.ok(), imported);
    if (!imported) {
        QCOMPARE(result.failure().cause, FailureCause::NoScoreData);
        return;
    }
    QCOMPARE(result->rounds, rounds);
    QCOMPARE(result->nRows, rounds + 2);
    // Each row, the title rows and the last one included, ends in a CR. A CR left inside a cell
    // would make the count too high.
    QCOMPARE(result->tableText.count(u'\r'), qsizetype(rounds + 2));
    if (qesti.isNull())
        QCOMPARE(result->halfRoundFailure, Failure(FailureCause::NotFound));

    // What the data window does next: more than 350 rounds give the limit
    // message and leave its table alone.
    CorrelationTable table;
    const SetupOutcome outcome
        = table.LoadTableText(result->nCols, result->nRows, result->tableText);
    QCOMPARE(outcome, rounds > 350 ? SetupOutcome::RefusedWithMessage : SetupOutcome::Done);
    // Strokes are scaled to par 72, so one half and two give the same value: 45 * 72 / 36 = 90 and
    // 90 * 72 / 72 = 90.
    if (outcome == SetupOutcome::Done && rounds > 0)
        QCOMPARE(table.cell(2, 2), QStringLiteral("90")); // 45 + 45 strokes over 36 + 36 par
}

void TestBadFiles::scoreDateStaysOneCell_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("date");

    // A date field is one cell of the table text: a tab or a line end of its
    // own would split the row and shift every value after it.
    QTest::newRow("tab inside") << QByteArray("95/07\t27") << QStringLiteral("95/07 27");
    QTest::newRow("CR inside") << QByteArray("95/07\r27") << QStringLiteral("95/07 27");
    QTest::newRow("LF inside") << QByteArray("95/07\n27") << QStringLiteral("95/07 27");
    // The line end fills the last two of the ten bytes and is dropped, while one inside the date
    // becomes a space.
    QTest::newRow("CR LF at the end") << QByteArray("95/07/27\r\n") << QStringLiteral("95/07/27");
    QTest::newRow("only line ends") << QByteArray("\r\n\r\n\r\n\r\n\r\n") << QString();
}

void TestBadFiles::scoreDateStaysOneCell()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, date);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeAll(dir.filePath(FullRoundFileName()), fullRound(2, 0, field, 1)));
    QVERIFY(writeAll(dir.filePath(HalfRoundFileName()), halfRound() + halfRound()));

    const Result<ScoreImport> result
        = ImportScoreFiles(dir.filePath(QStringLiteral("x")), PathStyle::Posix);
    QVERIFY(result.ok());
    QCOMPARE(result->rounds, 1);
    CorrelationTable table;
    QCOMPARE(
        table.LoadTableText(result->nCols, result->nRows, result->tableText), SetupOutcome::Done);
    QCOMPARE(table.Rows(), 3);
    QCOMPARE(table.cell(2, 0), QStringLiteral("1"));
    QCOMPARE(table.cell(2, 1), date);
    QCOMPARE(table.cell(2, 2), QStringLiteral("90"));
    // The last cell of the row: 2 + 2 penalties. Had the date split, this value would have moved
    // to another column.
    QCOMPARE(table.cell(2, 5), QStringLiteral("4"));
}

void TestBadFiles::scoreFileIsADirectory()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A directory with the name of the score file exists but cannot be read as one. The outcome is
    // the same as for a file too short to hold a record.
    QVERIFY(QDir(dir.path()).mkdir(FullRoundFileName()));
    const Result<ScoreImport> result
        = ImportScoreFiles(dir.filePath(QStringLiteral("x")), PathStyle::Posix);
    QVERIFY(!result.ok());
    QCOMPARE(result.failure().cause, FailureCause::NoScoreData);
}

void TestBadFiles::correlationFileMemory_data()
{
    QTest::addColumn<char>("fill");
    QTest::newRow("line ends") << '\n';
    QTest::newRow("one line of tabs") << '\t';
}

void TestBadFiles::correlationFileMemory()
{
    // As long a data file as the cap takes, of nothing but line ends or
    // tabs under counts that fit: the load takes a small multiple of the
    // file's size, not a string or a piece per line or cell.
    QFETCH(char, fill);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("data.dat"));
    const QByteArray counts(" 12 \r\n 352 \r\n");
    QVERIFY(writeAll(path, counts + QByteArray(CorrelationFileCap - counts.size(), fill)));
    const long growth = test::peakGrowthKiB([&] {
        const Result<CorrelationFileContents> load = LoadCorrelationFile(path);
        CorrelationTable table;
        if (!load.ok()
            || table.LoadTableText(load->nCols, load->nRows, load->tableText) != SetupOutcome::Done)
            _exit(4);
    });
    // Checked first, because a negative result would pass the upper bound below.
    QVERIFY(growth >= 0);
    const long sizeKiB = long(CorrelationFileCap / 1024);
    // A QString takes two bytes per character, so the decoded text alone is twice the size of a
    // file of one-byte characters. Six times leaves room for only a few such copies.
    QVERIFY2(growth <= 6 * sizeKiB,
        qPrintable(QStringLiteral("%1 KiB for a file of %2 KiB").arg(growth).arg(sizeKiB)));
}

void TestBadFiles::scoreClaimsBeyondTheFiles_data()
{
    QTest::addColumn<QByteArray>("par");
    QTest::addColumn<int>("rounds");
    // Every round claims the most halves a record can: the import adds what
    // the file holds, and stops once the table cannot take the rows.
    QTest::newRow("2000 rounds of 32767 halves: 351 rows, the limit") << QByteArray("36") << 351;
    QTest::newRow("2000 rounds of 32767 halves of par 0: no row") << QByteArray("0") << 0;
}

void TestBadFiles::scoreClaimsBeyondTheFiles()
{
    QFETCH(QByteArray, par);
    QFETCH(int, rounds);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QByteArray vorna;
    // The starts are 1, 17, 33 and so on up to 31985, each inside the 32767 halves written below.
    // The claim of the first round just fits; the second runs from 17 to 32783, past the end, as
    // do those after it. Together they claim over 65 million halves.
    for (int i = 0; i < 2000; ++i)
        vorna += fullRound(32767, 0, "95/07/27", 16 * i + 1);
    QByteArray half = halfRound();
    half.replace(0, 10, par.leftJustified(10, ' '));
    QVERIFY(writeAll(dir.filePath(FullRoundFileName()), vorna));
    QVERIFY(writeAll(dir.filePath(HalfRoundFileName()), repeated(half, 32767)));

    const Result<ScoreImport> result
        = ImportScoreFiles(dir.filePath(QStringLiteral("x")), PathStyle::Posix);
    QVERIFY(result.ok());
    QCOMPARE(result->rounds, rounds);
    QCOMPARE(result->nRows, rounds + 2);
    QCOMPARE(result->tableText.count(u'\r'), qsizetype(rounds + 2));
    CorrelationTable table;
    table.input();
    const QString before = table.tableText();
    const SetupOutcome outcome
        = table.LoadTableText(result->nCols, result->nRows, result->tableText);
    if (rounds > 350) {
        QCOMPARE(outcome, SetupOutcome::RefusedWithMessage);
        QCOMPARE(table.tableText(), before);
        // The import stops at round 351 and does not cut back to 350, so the table is offered 353
        // rows and refuses them. The values are those of two halves: 45 + 45, 18 + 18, 1 + 1 and 2
        // + 2.
        QVERIFY(result->tableText.endsWith(QStringLiteral("351\t95/07/27\t90\t36\t2\t4\r")));
    } else {
        // With par 0 there is nothing to scale by: no round gives a row, and the table loads with
        // its two title rows alone.
        QCOMPARE(outcome, SetupOutcome::Done);
        QCOMPARE(table.Rows(), 2);
    }
}

// Creates a QCoreApplication but no GUI, so the tests run without a display.
QTEST_GUILESS_MAIN(TestBadFiles)
#include "tst_badfiles.moc"
