/*
 * Writes small score files into a scratch folder, imports them and checks the table text, the
 * counts, the failure cause and the warning that come back. A record of Vorna.Dat gives the number
 * of its first half and how many halves follow, and Qesti.Dat holds the halves, so a test has to
 * write the two files to match. Some tests go on to load the text into a CorrelationTable, because
 * the text must agree with the row and column counts given beside it. The last test compares the
 * import with the plain reference version below, on random files made from fixed seeds.
 */
#include "core/correlationtable.h"
#include "core/fileaccess.h"
#include "files/correlationfile.h"
#include "files/generalnumber.h"
#include "files/scoreimport.h"
#include "tests/support/scorerecords.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using namespace rytmo;
using rytmo::test::fullRound;
using rytmo::test::halfRound;
using rytmo::test::writeRecords;

namespace {

// The two title rows that begin the text of an import, cells parted by tabs and rows ended by a
// carriage return. The first row has 12 cells, which is the column count the tests expect; its
// second cell is the eight blanks and the "No" joined. The second row names just six cells, so the
// other six must come out empty once loaded.
QString titles()
{
    return QStringLiteral(
        "＼\t        "
        "No\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\rNo\t日付＼ｲﾍﾞﾝﾄ\tスコア\tパット\tOB\tペナ\r");
}

// The two halves of the round in the description, par per half given.
QList<QByteArray> describedHalves(const QByteArray &par)
{
    // Beside the par, the halves add up to 45 + 41 = 86, 18 + 16 = 34, 1 + 0 = 1 and 2 + 1 = 3.
    // With par 36 per half the sum is 72, and scaling by 72 gives back these very numbers.
    return { halfRound(par, "45", "18", "1", "2"), halfRound(par, "41", "16", "0", "1") };
}

// The field number as a decimal conversion of the characters taken.
double referenceFieldNumber(QByteArrayView field)
{
    // Blanks use up places too: a digit that follows five blanks is not seen.
    field = field.first(std::min<qsizetype>(field.size(), 5));
    QByteArray number;
    bool digits = false;
    bool point = false;
    for (const char c : field) {
        // Blanks are skipped inside a number as well, so "3 6" gives 36.
        if (c == ' ' || c == '\t')
            continue;
        // A sign counts only while nothing has been taken yet. A later one ends the number, as a
        // letter or a second point does: "5-3" gives 5.
        if ((c == '+' || c == '-') && number.isEmpty()) {
            number += c;
        } else if (c >= '0' && c <= '9') {
            number += c;
            digits = true;
        } else if (c == '.' && !point) {
            number += c;
            point = true;
        } else {
            break;
        }
    }
    // What was taken may be a lone sign or point, which counts as 0. "-0" does have a digit and
    // keeps its sign, which the last test compares to the bit.
    return digits ? number.toDouble() : 0;
}

// The import done the plain way: every round's halves read one by one from
// the file, in order, a half beyond the end read as zeros.
QString referenceImport(const QByteArray &vorna, const QByteArray &qesti, int &rounds)
{
    QString text = titles();
    rounds = 0;
    // Whole records only: the division drops a last half that was cut short.
    const qint64 halves = qesti.size() / HalfRoundRecordSize;
    for (qsizetype at = 0; at + FullRoundRecordSize <= vorna.size(); at += FullRoundRecordSize) {
        const QByteArrayView r = QByteArrayView(vorna).sliced(at, FullRoundRecordSize);
        // Integers are little-endian: the number of halves at 0, the status at 2 and the number of
        // the first half, counted from 1, at 210. The date takes ten bytes from 4.
        const qint16 count = qFromLittleEndian<qint16>(r.data());
        const qint16 status = qFromLittleEndian<qint16>(r.data() + 2);
        const qint32 first = qFromLittleEndian<qint32>(r.data() + 210);
        // Such a round gets no row and uses up no row number. The status is compared as a full
        // 16-bit value, so 257 is not 1.
        if (status == 1 || count <= 0 || first < 1)
            continue;
        double s[5] = { 0, 0, 0, 0, 0 };
        // Widened to 64 bits, because a first half near the top of the 32-bit range plus the count
        // would overflow.
        for (qint64 h = first; h < qint64(first) + count; ++h) {
            if (h > halves)
                continue;
            const QByteArrayView half
                = QByteArrayView(qesti).sliced((h - 1) * HalfRoundRecordSize, HalfRoundRecordSize);
            // Where the five summed fields start in a half. The one at 0 is the par that divides
            // the other four; the bytes between the fields are not read.
            const int offsets[5] = { 0, 20, 30, 40, 60 };
            for (int k = 0; k < 5; ++k)
                s[k] += referenceFieldNumber(half.sliced(offsets[k], 10));
        }
        // Nothing can be divided by a par of 0. The test stands before the counter goes up, so the
        // rows stay numbered without gaps.
        if (s[0] == 0)
            continue;
        ++rounds;
        text += QString::number(rounds) + u'\t' + QString::fromLatin1(r.sliced(4, 10)).trimmed();
        // Divided first, then multiplied by 72: the other order may round differently in the last
        // bits, and the text is compared digit by digit.
        for (int k = 1; k < 5; ++k)
            text += u'\t' + FormatGeneralNumber(s[k] / s[0] * 72);
        text += u'\r';
    }
    return text;
}

} // namespace

// The tests that write files each make their own QTemporaryDir, so nothing carries over from one
// row or test to the next.
class TestScoreImport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void directory_data();
    void directory();
    void fieldNumber_data();
    void fieldNumber();
    void messages();
    void rounds_data();
    void rounds();
    void roundsWithoutRow_data();
    void roundsWithoutRow();
    void threeRoundsLoad();
    void limit_data();
    void limit();
    void noData_data();
    void noData();
    void halfRoundFileMissing_data();
    void halfRoundFileMissing();
    void truncatedFullRoundFile();
    void chosenNameForms_data();
    void chosenNameForms();
    void fileNamesAnyCase();
    void dateField_data();
    void dateField();
    void sameAsHalfByHalf_data();
    void sameAsHalfByHalf();
};

// The result is the name up to and including its last separator. In Windows style the rows require
// that separator to be the third character or later, so "C:\" passes while "\Vorna.Dat" and
// "C\Vorna.Dat" do not; in POSIX style a "/" in first place is the root.
void TestScoreImport::directory_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("windows");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<QString>("dir");

    QTest::newRow("win: root of C") << "C:\\Vorna.Dat" << true << true << "C:\\";
    QTest::newRow("win: directory") << "C:\\Scorvel\\Qesti.Dat" << true << true << "C:\\Scorvel\\";
    QTest::newRow("win: pattern left in") << "D:\\golf\\*.dat" << true << true << "D:\\golf\\";
    QTest::newRow("win: forward slashes") << "C:/golf/x.dat" << true << true << "C:/golf/";
    QTest::newRow("win: no separator") << "Vorna.Dat" << true << false << "";
    QTest::newRow("win: separator at 1") << "\\Vorna.Dat" << true << false << "";
    QTest::newRow("win: separator at 2") << "C\\Vorna.Dat" << true << false << "";
    QTest::newRow("win: drive only") << "C:" << true << false << "";
    QTest::newRow("win: empty") << "" << true << false << "";
    QTest::newRow("posix: root") << "/Vorna.Dat" << false << true << "/";
    QTest::newRow("posix: directory") << "/home/golf/Vorna.Dat" << false << true << "/home/golf/";
    QTest::newRow("posix: pattern left in") << "/home/golf/*.dat" << false << true << "/home/golf/";
    QTest::newRow("posix: directory with slash") << "/home/golf/" << false << true << "/home/golf/";
    QTest::newRow("posix: no separator") << "Vorna.Dat" << false << false << "";
    QTest::newRow("posix: backslash is no separator") << "C:\\Vorna.Dat" << false << false << "";
    QTest::newRow("posix: empty") << "" << false << false << "";
}

void TestScoreImport::directory()
{
    QFETCH(QString, name);
    QFETCH(bool, windows);
    QFETCH(bool, usable);
    QFETCH(QString, dir);

    const auto result = ScoreDirectory(name, windows ? PathStyle::Windows : PathStyle::Posix);
    QCOMPARE(result.has_value(), usable);
    if (usable)
        QCOMPARE(*result, dir);
    // The import must refuse the same names, and with this cause, not as a folder that holds no
    // data.
    if (!usable) {
        const Result<ScoreImport> r
            = ImportScoreFiles(name, windows ? PathStyle::Windows : PathStyle::Posix);
        QVERIFY(!r.ok());
        QCOMPARE(r.failure().cause, FailureCause::BadScoreDirectory);
    }
}

// Fields are ten bytes long in the records, but at most the first five characters make the number.
// Anything without a digit gives 0.
void TestScoreImport::fieldNumber_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<double>("value");

    QTest::newRow("left") << QByteArray("36        ") << 36.0;
    QTest::newRow("right") << QByteArray("   36     ") << 36.0;
    QTest::newRow("tab") << QByteArray("\t7        ") << 7.0;
    QTest::newRow("minus") << QByteArray("-2        ") << -2.0;
    QTest::newRow("plus") << QByteArray(" +3       ") << 3.0;
    QTest::newRow("fraction") << QByteArray("1.5       ") << 1.5;
    QTest::newRow("leading point") << QByteArray(".25       ") << 0.25;
    QTest::newRow("second point stops") << QByteArray("1.5.3     ") << 1.5;
    QTest::newRow("inner blank skipped") << QByteArray("3 6       ") << 36.0;
    QTest::newRow("letter stops") << QByteArray("4x5       ") << 4.0;
    QTest::newRow("sign after digits stops") << QByteArray("5-3       ") << 5.0;
    // The second sign comes after something was taken, so the number ends there without a digit.
    QTest::newRow("two signs") << QByteArray("--5       ") << 0.0;
    QTest::newRow("only five characters") << QByteArray("1234567890") << 12345.0;
    // The five characters taken are "1234."; the 5 behind the point is the sixth.
    QTest::newRow("point as fifth") << QByteArray("1234.5    ") << 1234.0;
    QTest::newRow("digit after five blanks") << QByteArray("     9    ") << 0.0;
    QTest::newRow("blank") << QByteArray("          ") << 0.0;
    QTest::newRow("sign only") << QByteArray("-         ") << 0.0;
    QTest::newRow("letters") << QByteArray("abc       ") << 0.0;
    // A NUL is no blank: it ends the number at once.
    QTest::newRow("NULs") << QByteArray(10, '\0') << 0.0;
    QTest::newRow("short field") << QByteArray("42") << 42.0;
    QTest::newRow("empty") << QByteArray() << 0.0;
}

void TestScoreImport::fieldNumber()
{
    QFETCH(QByteArray, field);
    QFETCH(double, value);
    const double v = ScoreFieldNumber(field);
    // Compared with == because QCOMPARE allows doubles a small difference. The 17 digits in the
    // message make a difference in the last bit visible.
    QVERIFY2(v == value, qPrintable(QString::number(v, 'g', 17)));
}

void TestScoreImport::messages()
{
    QCOMPARE(FailureReason(FailureCause::BadScoreDirectory),
        QStringLiteral("ディレクトリの指定が変です？？？"));
    QCOMPARE(FailureReason(FailureCause::NoScoreData),
        QStringLiteral("ファイルが無いか、データがありません"));
    // The half-width kana belong to the title and must not be turned into full-width ones.
    QCOMPARE(ScoreChooserTitle(), QStringLiteral("Vorna･Qesti ﾃﾞｨﾚｸﾄﾘ名（読込）"));
    QCOMPARE(FullRoundFileName(), QStringLiteral("Vorna.Dat"));
    QCOMPARE(HalfRoundFileName(), QStringLiteral("Qesti.Dat"));
}

// "values" is the end of the round's row: the four sums, each divided by the par sum and
// multiplied by 72, with tabs between.
void TestScoreImport::rounds_data()
{
    QTest::addColumn<QList<QByteArray>>("halves");
    QTest::addColumn<QString>("values");

    QTest::newRow("36 and 36") << describedHalves("36") << "86\t34\t1\t3";
    QTest::newRow("35 and 35") << describedHalves(
        "35") << "88.4571428571429\t34.9714285714286\t1.02857142857143\t3.08571428571429";
    QTest::newRow("right-aligned fields")
        << QList<QByteArray> { halfRound("   36", "   45", "   18", "    1", "    2"),
               halfRound("   36", "   41", "   16", "    0", "    1") }
        << "86\t34\t1\t3";
    // A single half is scaled to 72 as well: 43 / 36 * 72 = 86, and the 1 and 2 become 2 and 4.
    QTest::newRow("one half") << QList<QByteArray> { halfRound("36", "43", "17", "1", "2") }
                              << "86\t34\t2\t4";
    // Par 24 three times makes 72. The scores add up to 30 + 28 + 28 = 86, and the empty fields
    // count as 0.
    QTest::newRow("three halves") << QList<QByteArray> { halfRound("24", "30", "12", "", "1"),
        halfRound("24", "28", "11", "1", ""), halfRound("24", "28", "11", "", "") }
                                  << "86\t34\t1\t1";
}

void TestScoreImport::rounds()
{
    QFETCH(QList<QByteArray>, halves);
    QFETCH(QString, values);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Two halves of another round first, so the first-half number matters.
    QList<QByteArray> qesti = describedHalves("1");
    // The halves under test become records 3 and up. Reading from record 1 instead would show at
    // once: par 1 + 1 gives 86 / 2 * 72 = 3096.
    qesti += halves;
    QVERIFY(writeRecords(
        dir.filePath("Vorna.Dat"), { fullRound(qint16(halves.size()), 0, "95/07/27", 3) }));
    QVERIFY(writeRecords(dir.filePath("Qesti.Dat"), qesti));

    const Result<ScoreImport> r = ImportScoreFiles(dir.filePath("Vorna.Dat"), PathStyle::Posix);
    QVERIFY(r.ok());
    QCOMPARE(r->rounds, 1);
    QCOMPARE(r->nCols, 12);
    QCOMPARE(r->nRows, 3);
    QCOMPARE(r->tableText, titles() + QStringLiteral("1\t95/07/27\t") + values + u'\r');
}

// The odd round stands between two good ones, so dropping or keeping it wrongly also shows in the
// row number of round B behind it.
void TestScoreImport::roundsWithoutRow_data()
{
    // Vorna.Dat: round A (halves 1-2), the odd round, round B (halves 3-4).
    // Qesti.Dat: A's and B's halves, two valid halves 5-6, then extra records.
    QTest::addColumn<int>("halfCount");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("firstHalf");
    QTest::addColumn<QList<QByteArray>>("extraHalves"); // records 7 ...
    QTest::addColumn<int>("chopQesti"); // bytes cut off the end of Qesti.Dat
    QTest::addColumn<QString>("odd"); // the odd round's values; empty: no row

    const QList<QByteArray> none;
    // Par 18 per half: everything doubles.
    const QString both = QStringLiteral("172\t68\t2\t6");
    // Shows that halves 5 and 6 make a good round, so that an empty result further down comes from
    // the field that was changed.
    QTest::newRow("valid (control)") << 2 << 0 << 5 << none << 0 << both;
    QTest::newRow("status 1") << 2 << 1 << 5 << none << 0 << "";
    QTest::newRow("status 2 is a round") << 2 << 2 << 5 << none << 0 << both;
    // 257 has 1 in its low byte, so comparing that byte alone would drop the round.
    QTest::newRow("status 257 is a round") << 2 << 257 << 5 << none << 0 << both;
    // Cut to 16 bits this would be half 5, and the round would wrongly get a row.
    QTest::newRow("first half above 16 bits") << 2 << 0 << 65536 + 5 << none << 0 << "";
    QTest::newRow("half count 0") << 0 << 0 << 5 << none << 0 << "";
    QTest::newRow("half count negative") << -2 << 0 << 5 << none << 0 << "";
    // Halves 7 and 8 do exist, but their par fields, one empty and one "0", add up to 0.
    QTest::newRow("field-1 sum 0") << 2 << 0 << 7
                                   << QList<QByteArray> { halfRound("", "45", "18", "1", "2"),
                                          halfRound("0", "41", "16", "0", "1") }
                                   << 0 << "";
    // Counting on from 0 would reach half 1, which exists; the whole round is dropped all the
    // same.
    QTest::newRow("first half 0") << 2 << 0 << 0 << none << 0 << "";
    QTest::newRow("first half negative") << 1 << 0 << -5 << none << 0 << "";
    // Halves beyond the end read as empty records: the halves that are
    // there make the round.
    QTest::newRow("first half beyond the end") << 2 << 0 << 7 << none << 0 << "";
    // Half 6 alone, with par 18: 41 * 4 = 164, 16 * 4 = 64, 0 and 1 * 4 = 4.
    QTest::newRow("second half beyond the end: the first alone")
        << 2 << 0 << 6 << none << 0 << QStringLiteral("164\t64\t0\t4");
    QTest::newRow("huge half count: the halves up to the end")
        << 32767 << 0 << 5 << none << 0 << both;
    QTest::newRow("huge half count from the last half")
        << 32767 << 0 << 6 << none << 0 << QStringLiteral("164\t64\t0\t4");
    // The 100 bytes are cut from half 6, which leaves half 5 alone: 45 * 4 = 180, 18 * 4 = 72, 4
    // and 8.
    QTest::newRow("truncated last half is no record")
        << 2 << 0 << 5 << none << 100 << QStringLiteral("180\t72\t4\t8");
    // The byte is missing from half 8, which the round does not use, so halves 5 and 6 count in
    // full.
    QTest::newRow("valid before a truncated record")
        << 2 << 0 << 5 << describedHalves("36") << 1 << both;
    // Halves 5 to 7 have par 54 and a score of 45 + 41 + 20 = 106, and 106 / 54 * 72 =
    // 141.333333333333. Half 8 is not there and adds nothing, to the par either.
    QTest::newRow("three of four halves there")
        << 4 << 0 << 5 << QList<QByteArray> { halfRound("18", "20", "8", "1", "0") } << 0
        << QStringLiteral("141.333333333333\t56\t2.66666666666667\t4");
}

void TestScoreImport::roundsWithoutRow()
{
    QFETCH(int, halfCount);
    QFETCH(int, status);
    QFETCH(int, firstHalf);
    QFETCH(QList<QByteArray>, extraHalves);
    QFETCH(int, chopQesti);
    QFETCH(QString, odd);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeRecords(dir.filePath("Vorna.Dat"),
        { fullRound(2, 0, "95/07/27", 1),
            fullRound(qint16(halfCount), qint16(status), "95/08/01", firstHalf),
            fullRound(2, 0, "95/08/10", 3) }));
    // In file order: round A's halves with par 36, B's with 35, and the odd round's with 18, so
    // each round can be told by its values.
    QList<QByteArray> qesti = describedHalves("36") + describedHalves("35") + describedHalves("18");
    qesti += extraHalves;
    QVERIFY(writeRecords(dir.filePath("Qesti.Dat"), qesti, chopQesti));

    // There is no x.dat; only the folder part of the name matters.
    const Result<ScoreImport> r = ImportScoreFiles(dir.filePath("x.dat"), PathStyle::Posix);
    QVERIFY(r.ok());
    // Halves missing from a file that could be read give no warning.
    QVERIFY(r->warning.isEmpty());
    QString expected = titles() + QStringLiteral("1\t95/07/27\t86\t34\t1\t3\r");
    // The number of the next row. Round B is the last, so its number is also the count of rounds:
    // 2 without the odd round, 3 with it.
    int n = 2;
    if (!odd.isEmpty())
        expected += QString::number(n++) + QStringLiteral("\t95/08/01\t") + odd + u'\r';
    expected += QString::number(n)
        + QStringLiteral(
            "\t95/08/"
            "10\t88.4571428571429\t34.9714285714286\t1.02857142857143\t3.08571428571429\r");
    QCOMPARE(r->tableText, expected);
    QCOMPARE(r->rounds, n);
    QCOMPARE(r->nRows, r->rounds + 2);
}

void TestScoreImport::threeRoundsLoad()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The second record has status 1 and must leave no gap in the numbering. The first and the
    // last round share halves 1 and 2, so a half may be used more than once.
    QVERIFY(writeRecords(dir.filePath("Vorna.Dat"),
        { fullRound(2, 0, "95/07/27", 1), fullRound(2, 1, "-", -1), fullRound(1, 0, "95/08/01", 3),
            fullRound(2, 0, "95/08/02", 1) }));
    QVERIFY(writeRecords(dir.filePath("Qesti.Dat"),
        describedHalves("36") + QList<QByteArray> { halfRound("36", "43", "17", "1", "2") }));

    const Result<ScoreImport> r = ImportScoreFiles(dir.filePath("Vorna.Dat"), PathStyle::Posix);
    QVERIFY(r.ok());
    QCOMPARE(r->rounds, 3);
    QCOMPARE(r->nRows, 5);

    CorrelationTable t;
    t.input();
    // The imported titles name no cell here, so the old text would stay behind if loading did not
    // clear it.
    t.setCell(1, 8, QStringLiteral("old name"));
    QCOMPARE(t.LoadTableText(r->nCols, r->nRows, r->tableText), SetupOutcome::Done);
    QCOMPARE(t.Rows(), 5);
    QCOMPARE(t.Cols(), 12);
    QCOMPARE(t.cell(0, 0), QStringLiteral("＼"));
    // The leading blanks are part of the cell and must survive loading.
    QCOMPARE(t.cell(0, 1), QStringLiteral("        No"));
    QCOMPARE(t.cell(0, 11), QStringLiteral("10"));
    QCOMPARE(t.cell(1, 0), QStringLiteral("No"));
    QCOMPARE(t.cell(1, 1), QStringLiteral("日付＼ｲﾍﾞﾝﾄ"));
    QCOMPARE(t.cell(1, 2), QStringLiteral("スコア"));
    QCOMPARE(t.cell(1, 5), QStringLiteral("ペナ"));
    for (int c = 6; c < 12; ++c)
        QVERIFY2(t.cell(1, c).isEmpty(), qPrintable(t.cell(1, c)));
    QCOMPARE(t.cell(2, 0), QStringLiteral("1"));
    QCOMPARE(t.cell(3, 0), QStringLiteral("2"));
    QCOMPARE(t.cell(4, 0), QStringLiteral("3"));
    QCOMPARE(t.cell(3, 1), QStringLiteral("95/08/01"));
    // This round has just half 3: 43 / 36 * 72 = 86.
    QCOMPARE(t.cell(3, 2), QStringLiteral("86"));
    QCOMPARE(t.cell(3, 5), QStringLiteral("4"));
    QCOMPARE(t.cell(4, 1), QStringLiteral("95/08/02"));
    QCOMPARE(t.currentCell().row, 1);
    QCOMPARE(t.currentCell().col, 1);
}

// The limit is the table's, not the import's: with the two title rows, 350 rounds make 352 rows,
// which fit, and 351 make one row too many.
void TestScoreImport::limit_data()
{
    QTest::addColumn<int>("rounds");
    QTest::addColumn<bool>("fits");
    QTest::newRow("350 rounds") << 350 << true;
    QTest::newRow("351 rounds") << 351 << false;
}

void TestScoreImport::limit()
{
    QFETCH(int, rounds);
    QFETCH(bool, fits);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QList<QByteArray> vorna;
    // The rounds all point at half 1, so one record in Qesti.Dat is enough.
    for (int i = 0; i < rounds; ++i)
        vorna.append(fullRound(1, 0, "95/07/27", 1));
    QVERIFY(writeRecords(dir.filePath("Vorna.Dat"), vorna));
    QVERIFY(writeRecords(dir.filePath("Qesti.Dat"), { halfRound("36", "43", "17", "1", "2") }));

    const Result<ScoreImport> r = ImportScoreFiles(dir.filePath("Vorna.Dat"), PathStyle::Posix);
    QVERIFY(r.ok());
    QCOMPARE(r->rounds, rounds);
    QCOMPARE(r->nRows, rounds + 2);

    CorrelationTable t;
    t.input();
    const QString before = t.tableText();
    const SetupOutcome outcome = t.LoadTableText(r->nCols, r->nRows, r->tableText);
    if (fits) {
        QCOMPARE(outcome, SetupOutcome::Done);
        // Rows 0 and 1 are titles, so round 350 stands in row 351.
        QCOMPARE(t.cell(351, 0), QStringLiteral("350"));
    } else {
        // A refused load must leave the table as it was.
        QCOMPARE(outcome, SetupOutcome::RefusedWithMessage);
        QCOMPARE(t.tableText(), before);
    }
}

// A missing file, an empty one and one a byte short of its only record must all end in the same
// failure.
void TestScoreImport::noData_data()
{
    QTest::addColumn<int>("records"); // -1: no Vorna.Dat at all
    QTest::addColumn<int>("chop");
    QTest::newRow("missing") << -1 << 0;
    QTest::newRow("empty") << 0 << 0;
    QTest::newRow("part of one record") << 1 << 1;
}

void TestScoreImport::noData()
{
    QFETCH(int, records);
    QFETCH(int, chop);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (records >= 0) {
        QList<QByteArray> vorna;
        for (int i = 0; i < records; ++i)
            vorna.append(fullRound(2, 0, "95/07/27", 1));
        QVERIFY(writeRecords(dir.filePath("Vorna.Dat"), vorna, chop));
    }
    // The halves are good, so the failure can come from Vorna.Dat alone.
    QVERIFY(writeRecords(dir.filePath("Qesti.Dat"), describedHalves("36")));

    const Result<ScoreImport> r = ImportScoreFiles(dir.filePath("Vorna.Dat"), PathStyle::Posix);
    QVERIFY(!r.ok());
    QCOMPARE(r.failure().cause, FailureCause::NoScoreData);
}

void TestScoreImport::halfRoundFileMissing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<FailureCause>("cause"); // what the message gives as the reason
    QTest::newRow("missing") << "missing" << FailureCause::NotFound;
    QTest::newRow("unreadable (a directory)") << "directory" << FailureCause::IsDirectory;
    QTest::newRow("a FIFO") << "fifo" << FailureCause::NotRegularFile;
    QTest::newRow("a link to /dev/zero") << "device" << FailureCause::NotRegularFile;
    QTest::newRow("over the cap") << "huge" << FailureCause::OverCap;
}

// An unusable Qesti.Dat does not fail the import. The result is still ok, with the title rows and
// no rounds, while halfRoundFailure and the warning say what went wrong.
void TestScoreImport::halfRoundFileMissing()
{
    QFETCH(QString, kind);
    QFETCH(FailureCause, cause);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The first round has one half in a Qesti.Dat that cannot be read, the
    // second none that could be there: neither adds anything.
    QVERIFY(writeRecords(dir.filePath("Vorna.Dat"),
        { fullRound(2, 0, "95/07/27", 1), fullRound(1, 0, "95/07/28", 3) }));
    const QString qesti = dir.filePath("Qesti.Dat");
    // The kind "missing" matches none of these branches, so no Qesti.Dat is made for it.
    if (kind == u"directory")
        QVERIFY(QDir(dir.path()).mkdir("Qesti.Dat"));
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so the import
    // has to tell what it is without getting stuck.
    if (kind == u"fifo")
        QCOMPARE(mkfifo(QFile::encodeName(qesti).constData(), 0600), 0);
    // /dev/zero has no end, so reading until the end of the file would not return.
    if (kind == u"device")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), qesti));
    if (kind == u"huge") {
        QVERIFY(writeRecords(qesti, describedHalves("36")));
        // One byte over the cap. The two halves at the front are good, so it is the size that gets
        // the file refused.
        QVERIFY(QFile::resize(qesti, HalfRoundFileCap + 1));
    }

    const Result<ScoreImport> r = ImportScoreFiles(dir.filePath("Vorna.Dat"), PathStyle::Posix);
    QVERIFY(r.ok());
    QCOMPARE(r->rounds, 0);
    QCOMPARE(r->nRows, 2);
    QCOMPARE(r->tableText, titles());
    QCOMPARE(r->halfRoundFailure, Failure(cause));
    // The window shows this after the table: the file named, and why.
    QCOMPARE(r->warning, OpenFailedMessage(qesti, FailureReason(cause)));

    // Two title rows still make a table.
    CorrelationTable t;
    QCOMPARE(t.LoadTableText(r->nCols, r->nRows, r->tableText), SetupOutcome::Done);
    QCOMPARE(t.Rows(), 2);
    QCOMPARE(t.cell(1, 4), QStringLiteral("OB"));
}

void TestScoreImport::truncatedFullRoundFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The last round is cut short: it is not a record and is not read.
    QVERIFY(writeRecords(dir.filePath("Vorna.Dat"),
        { fullRound(2, 0, "95/07/27", 1), fullRound(2, 0, "95/07/28", 1) }, 100));
    QVERIFY(writeRecords(dir.filePath("Qesti.Dat"), describedHalves("36")));
    const Result<ScoreImport> r = ImportScoreFiles(dir.filePath("Vorna.Dat"), PathStyle::Posix);
    QVERIFY(r.ok());
    QCOMPARE(r->tableText, titles() + QStringLiteral("1\t95/07/27\t86\t34\t1\t3\r"));
}

// Each of these names lies in the same folder, and the import must find both files whichever one
// was chosen.
void TestScoreImport::chosenNameForms_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("Vorna.Dat itself") << "Vorna.Dat";
    QTest::newRow("Qesti.Dat") << "Qesti.Dat";
    QTest::newRow("pattern left in the path box") << "*.dat";
    QTest::newRow("a name that does not exist") << "nothing.txt";
    // The name then ends in the "/" added by the test, which marks the folder itself.
    QTest::newRow("the directory with its separator") << "";
}

void TestScoreImport::chosenNameForms()
{
    QFETCH(QString, relative);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeRecords(dir.filePath("Vorna.Dat"), { fullRound(2, 0, "95/07/27", 1) }));
    QVERIFY(writeRecords(dir.filePath("Qesti.Dat"), describedHalves("36")));
    const Result<ScoreImport> r = ImportScoreFiles(dir.path() + u'/' + relative, PathStyle::Posix);
    QVERIFY(r.ok());
    QCOMPARE(r->rounds, 1);
}

void TestScoreImport::fileNamesAnyCase()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // On a case-sensitive file system these are other names than Vorna.Dat and Qesti.Dat, so
    // opening the usual spelling would not find them.
    QVERIFY(writeRecords(dir.filePath("VORNA.DAT"), { fullRound(2, 0, "95/07/27", 1) }));
    QVERIFY(writeRecords(dir.filePath("qesti.dat"), describedHalves("36")));
    const Result<ScoreImport> r = ImportScoreFiles(dir.filePath("x"), PathStyle::Posix);
    QVERIFY(r.ok());
    QCOMPARE(r->tableText, titles() + QStringLiteral("1\t95/07/27\t86\t34\t1\t3\r"));
}

void TestScoreImport::dateField_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("date");

    QStringEncoder encoder("windows-31j");
    QTest::newRow("blank padded") << QByteArray("95/07/27") << "95/07/27";
    // A tab kept in the date would split the cell in two when the text is loaded.
    QTest::newRow("tab at the end") << QByteArray("95/7/2\t") << "95/7/2";
    // Blanks are removed at the end only; those in front stay.
    QTest::newRow("leading blank kept") << QByteArray(" 95/07/27") << " 95/07/27";
    // The length is given because the text would otherwise end at the first NUL.
    QTest::newRow("NUL padded") << QByteArray("95/07/27\0\0", 10) << "95/07/27";
    QTest::newRow("CP932 text") << QByteArray(encoder(QStringLiteral("平成７年"))) << "平成７年";
    // All ten bytes are used and the last begins a two-byte character that is cut off; it must
    // vanish without a trace in the text.
    QTest::newRow("cut after a lead byte") << QByteArray("95/07/27a\x94") << "95/07/27a";
}

void TestScoreImport::dateField()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, date);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The next date starts afresh: "N" would make "年" with a lead byte
    // left over from the first.
    QVERIFY(writeRecords(
        dir.filePath("Vorna.Dat"), { fullRound(2, 0, field, 1), fullRound(2, 0, "N5/08/01", 1) }));
    QVERIFY(writeRecords(dir.filePath("Qesti.Dat"), describedHalves("36")));
    const Result<ScoreImport> r = ImportScoreFiles(dir.filePath("Vorna.Dat"), PathStyle::Posix);
    QCOMPARE(r->rounds, 2);
    QCOMPARE(r->tableText,
        titles() + QStringLiteral("1\t") + date
            + QStringLiteral("\t86\t34\t1\t3\r2\tN5/08/01\t86\t34\t1\t3\r"));
}

// The seeds are fixed, so a failing row can be run again with the same sequence of random numbers.
void TestScoreImport::sameAsHalfByHalf_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("wholeNumbers"); // as real score files hold
    for (quint32 seed = 1; seed <= 6; ++seed) {
        QTest::addRow("seed %u, whole numbers", seed) << seed << true;
        QTest::addRow("seed %u, any numbers", seed) << seed << false;
    }
}

void TestScoreImport::sameAsHalfByHalf()
{
    // Files within the limit import to the last digit as half-by-half
    // reading does, whatever the numbers and the ranges of halves.
    QFETCH(quint32, seed);
    QFETCH(bool, wholeNumbers);
    QRandomGenerator random(seed);
    // The longest of these have five characters, sign included, so they are read whole. The list
    // below has the awkward ones: signed zeros, stray letters, second points, empty fields.
    const QList<QByteArray> whole { "36", "  45", "0", "-3", "99999", "-9999", "00012", "7" };
    const QList<QByteArray> any { "35.5", ".25", "-0", "1.5.3", "0.1", "-.7", "", "abc", "3 6",
        "1e5", "+2.", "0.2", "12.34", "-0.3" };
    // Without wholeNumbers about one field in three still comes from the awkward list, so both
    // sorts mix within a round.
    const auto field = [&]() -> QByteArray {
        if (wholeNumbers || random.bounded(3) != 0)
            return whole.at(random.bounded(int(whole.size())));
        return any.at(random.bounded(int(any.size())));
    };

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const int halves = 400;
    QList<QByteArray> qesti;
    // C++ leaves open in which order the five calls run, so the same seed may place the fields
    // differently elsewhere. That does no harm, as the expected text is worked out from the files
    // written.
    for (int i = 0; i < halves; ++i)
        qesti.append(halfRound(field(), field(), field(), field(), field()));
    QList<QByteArray> vorna;
    // 300 rounds stay below the 350 that a table takes. Counts run from -2 to 39, or 32767 for
    // about one round in ten, and first halves from -3 to 405, so ranges start before the first
    // record and run past the last.
    for (int i = 0; i < 300; ++i) {
        const int kind = random.bounded(10);
        const qint16 count = kind == 0 ? 32767 : qint16(random.bounded(-2, 40));
        const qint16 status = qint16(random.bounded(8) == 0 ? 1 : random.bounded(3));
        const qint32 first = random.bounded(-3, halves + 6);
        vorna.append(fullRound(count, status, "95/07/27", first));
    }
    QVERIFY(writeRecords(dir.filePath("Vorna.Dat"), vorna));
    // Cuts off either nothing or 7 bytes; in the second case the last half is no full record and
    // 399 remain.
    QVERIFY(writeRecords(dir.filePath("Qesti.Dat"), qesti, int(random.bounded(2)) * 7));

    QFile v(dir.filePath("Vorna.Dat")), q(dir.filePath("Qesti.Dat"));
    QVERIFY(v.open(QIODevice::ReadOnly) && q.open(QIODevice::ReadOnly));
    int rounds = 0;
    // Works from the bytes read back from disk, so the reference sees the cut file just as the
    // import does.
    const QString expected = referenceImport(v.readAll(), q.readAll(), rounds);
    // Guards the test itself: if nearly all rounds were dropped, equal texts would prove little.
    QVERIFY(rounds > 10);

    const Result<ScoreImport> r = ImportScoreFiles(dir.filePath("Vorna.Dat"), PathStyle::Posix);
    QCOMPARE(r->rounds, rounds);
    QCOMPARE(r->tableText, expected);

    // The numbers themselves, to the bit (the sign of a zero included).
    for (const QByteArray &half : qesti) {
        // These are the same five places in a half that referenceImport() adds up.
        for (const int offset : { 0, 20, 30, 40, 60 }) {
            const QByteArrayView f = QByteArrayView(half).sliced(offset, 10);
            const double got = ScoreFieldNumber(f);
            const double want = referenceFieldNumber(f);
            // With == a 0 would pass for -0, so the bytes are compared. The field itself is the
            // message on failure.
            QVERIFY2(std::memcmp(&got, &want, sizeof got) == 0, f.toByteArray().constData());
        }
    }
}

QTEST_APPLESS_MAIN(TestScoreImport)
#include "tst_scoreimport.moc"
