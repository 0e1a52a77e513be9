#include "core/correlationtable.h"
#include "files/scoreimport.h"
#include "tests/support/scorerecords.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace rytmo;
using rytmo::test::fullRound;
using rytmo::test::halfRound;
using rytmo::test::writeRecords;

namespace {

QString titles()
{
    return QStringLiteral(
        "＼\t        "
        "No\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\rNo\t日付＼ｲﾍﾞﾝﾄ\tスコア\tパット\tOB\tペナ\r");
}

// The two halves of the round in the description, par per half given.
QList<QByteArray> describedHalves(const QByteArray &par)
{
    return { halfRound(par, "45", "18", "1", "2"), halfRound(par, "41", "16", "0", "1") };
}

} // namespace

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
};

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
    if (!usable) {
        const ScoreImportResult r
            = ImportScoreFiles(name, windows ? PathStyle::Windows : PathStyle::Posix);
        QCOMPARE(r.problem, ScoreImportProblem::BadDirectory);
        QVERIFY(!r.ok());
    }
}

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
    QTest::newRow("two signs") << QByteArray("--5       ") << 0.0;
    QTest::newRow("only five characters") << QByteArray("1234567890") << 12345.0;
    QTest::newRow("point as fifth") << QByteArray("1234.5    ") << 1234.0;
    QTest::newRow("digit after five blanks") << QByteArray("     9    ") << 0.0;
    QTest::newRow("blank") << QByteArray("          ") << 0.0;
    QTest::newRow("sign only") << QByteArray("-         ") << 0.0;
    QTest::newRow("letters") << QByteArray("abc       ") << 0.0;
    QTest::newRow("NULs") << QByteArray(10, '\0') << 0.0;
    QTest::newRow("short field") << QByteArray("42") << 42.0;
    QTest::newRow("empty") << QByteArray() << 0.0;
}

void TestScoreImport::fieldNumber()
{
    QFETCH(QByteArray, field);
    QFETCH(double, value);
    const double v = ScoreFieldNumber(field);
    QVERIFY2(v == value, qPrintable(QString::number(v, 'g', 17)));
}

void TestScoreImport::messages()
{
    QCOMPARE(ScoreImportMessage(ScoreImportProblem::BadDirectory),
        QStringLiteral("ディレクトリの指定が変です？？？"));
    QCOMPARE(ScoreImportMessage(ScoreImportProblem::NoData),
        QStringLiteral("ファイルが無いか、データがありません"));
    QCOMPARE(ScoreImportMessage(ScoreImportProblem::None), QString());
    QCOMPARE(ScoreChooserTitle(), QStringLiteral("Vorna･Qesti ﾃﾞｨﾚｸﾄﾘ名（読込）"));
    QCOMPARE(FullRoundFileName(), QStringLiteral("Vorna.Dat"));
    QCOMPARE(HalfRoundFileName(), QStringLiteral("Qesti.Dat"));
}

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
    QTest::newRow("one half") << QList<QByteArray> { halfRound("36", "43", "17", "1", "2") }
                              << "86\t34\t2\t4";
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
    qesti += halves;
    QVERIFY(writeRecords(
        dir.filePath("Vorna.Dat"), { fullRound(qint16(halves.size()), 0, "95/07/27", 3) }));
    QVERIFY(writeRecords(dir.filePath("Qesti.Dat"), qesti));

    const ScoreImportResult r = ImportScoreFiles(dir.filePath("Vorna.Dat"), PathStyle::Posix);
    QVERIFY(r.ok());
    QCOMPARE(r.rounds, 1);
    QCOMPARE(r.nCols, 12);
    QCOMPARE(r.nRows, 3);
    QCOMPARE(r.tableText, titles() + QStringLiteral("1\t95/07/27\t") + values + u'\r');
}

void TestScoreImport::roundsWithoutRow_data()
{
    // Vorna.Dat: round A (halves 1-2), the odd round, round B (halves 3-4).
    // Qesti.Dat: A's and B's halves, two valid halves 5-6, then extra records.
    QTest::addColumn<int>("halfCount");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("firstHalf");
    QTest::addColumn<QList<QByteArray>>("extraHalves"); // records 7 ...
    QTest::addColumn<int>("chopQesti"); // bytes cut off the end of Qesti.Dat
    QTest::addColumn<bool>("odd"); // does the odd round give a row?

    const QList<QByteArray> none;
    QTest::newRow("valid (control)") << 2 << 0 << 5 << none << 0 << true;
    QTest::newRow("status 1") << 2 << 1 << 5 << none << 0 << false;
    QTest::newRow("status 2 is a round") << 2 << 2 << 5 << none << 0 << true;
    QTest::newRow("status 257 is a round") << 2 << 257 << 5 << none << 0 << true;
    QTest::newRow("first half above 16 bits") << 2 << 0 << 65536 + 5 << none << 0 << false;
    QTest::newRow("half count 0") << 0 << 0 << 5 << none << 0 << false;
    QTest::newRow("half count negative") << -2 << 0 << 5 << none << 0 << false;
    QTest::newRow("field-1 sum 0") << 2 << 0 << 7
                                   << QList<QByteArray> { halfRound("", "45", "18", "1", "2"),
                                          halfRound("0", "41", "16", "0", "1") }
                                   << 0 << false;
    QTest::newRow("first half 0") << 2 << 0 << 0 << none << 0 << false;
    QTest::newRow("first half negative") << 1 << 0 << -5 << none << 0 << false;
    QTest::newRow("first half beyond the end") << 2 << 0 << 7 << none << 0 << false;
    QTest::newRow("second half beyond the end") << 2 << 0 << 6 << none << 0 << false;
    QTest::newRow("huge half count") << 32767 << 0 << 5 << none << 0 << false;
    QTest::newRow("truncated last half") << 2 << 0 << 5 << none << 100 << false;
    QTest::newRow("valid before a truncated record")
        << 2 << 0 << 5 << describedHalves("36") << 1 << true;
}

void TestScoreImport::roundsWithoutRow()
{
    QFETCH(int, halfCount);
    QFETCH(int, status);
    QFETCH(int, firstHalf);
    QFETCH(QList<QByteArray>, extraHalves);
    QFETCH(int, chopQesti);
    QFETCH(bool, odd);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeRecords(dir.filePath("Vorna.Dat"),
        { fullRound(2, 0, "95/07/27", 1),
            fullRound(qint16(halfCount), qint16(status), "95/08/01", firstHalf),
            fullRound(2, 0, "95/08/10", 3) }));
    QList<QByteArray> qesti = describedHalves("36") + describedHalves("35") + describedHalves("18");
    qesti += extraHalves;
    QVERIFY(writeRecords(dir.filePath("Qesti.Dat"), qesti, chopQesti));

    const ScoreImportResult r = ImportScoreFiles(dir.filePath("x.dat"), PathStyle::Posix);
    QVERIFY(r.ok());
    QString expected = titles() + QStringLiteral("1\t95/07/27\t86\t34\t1\t3\r");
    if (odd) {
        // Par 18 per half: everything doubles.
        expected += QStringLiteral("2\t95/08/01\t172\t68\t2\t6\r");
        expected += QStringLiteral(
            "3\t95/08/"
            "10\t88.4571428571429\t34.9714285714286\t1.02857142857143\t3.08571428571429\r");
    } else {
        expected += QStringLiteral(
            "2\t95/08/"
            "10\t88.4571428571429\t34.9714285714286\t1.02857142857143\t3.08571428571429\r");
    }
    QCOMPARE(r.tableText, expected);
    QCOMPARE(r.rounds, odd ? 3 : 2);
    QCOMPARE(r.nRows, r.rounds + 2);
}

void TestScoreImport::threeRoundsLoad()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeRecords(dir.filePath("Vorna.Dat"),
        { fullRound(2, 0, "95/07/27", 1), fullRound(2, 1, "-", -1), fullRound(1, 0, "95/08/01", 3),
            fullRound(2, 0, "95/08/02", 1) }));
    QVERIFY(writeRecords(dir.filePath("Qesti.Dat"),
        describedHalves("36") + QList<QByteArray> { halfRound("36", "43", "17", "1", "2") }));

    const ScoreImportResult r = ImportScoreFiles(dir.filePath("Vorna.Dat"), PathStyle::Posix);
    QVERIFY(r.ok());
    QCOMPARE(r.rounds, 3);
    QCOMPARE(r.nRows, 5);

    CorrelationTable t;
    t.input();
    t.setCell(1, 8, QStringLiteral("old name"));
    QCOMPARE(t.LoadTableText(r.nCols, r.nRows, r.tableText), SetupOutcome::Done);
    QCOMPARE(t.Rows(), 5);
    QCOMPARE(t.Cols(), 12);
    QCOMPARE(t.cell(0, 0), QStringLiteral("＼"));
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
    QCOMPARE(t.cell(3, 2), QStringLiteral("86"));
    QCOMPARE(t.cell(3, 5), QStringLiteral("4"));
    QCOMPARE(t.cell(4, 1), QStringLiteral("95/08/02"));
    QCOMPARE(t.currentCell().row, 1);
    QCOMPARE(t.currentCell().col, 1);
}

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
    for (int i = 0; i < rounds; ++i)
        vorna.append(fullRound(1, 0, "95/07/27", 1));
    QVERIFY(writeRecords(dir.filePath("Vorna.Dat"), vorna));
    QVERIFY(writeRecords(dir.filePath("Qesti.Dat"), { halfRound("36", "43", "17", "1", "2") }));

    const ScoreImportResult r = ImportScoreFiles(dir.filePath("Vorna.Dat"), PathStyle::Posix);
    QVERIFY(r.ok());
    QCOMPARE(r.rounds, rounds);
    QCOMPARE(r.nRows, rounds + 2);

    CorrelationTable t;
    t.input();
    const QString before = t.tableText();
    const SetupOutcome outcome = t.LoadTableText(r.nCols, r.nRows, r.tableText);
    if (fits) {
        QCOMPARE(outcome, SetupOutcome::Done);
        QCOMPARE(t.cell(351, 0), QStringLiteral("350"));
    } else {
        QCOMPARE(outcome, SetupOutcome::RefusedWithMessage);
        QCOMPARE(t.tableText(), before);
    }
}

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
    QVERIFY(writeRecords(dir.filePath("Qesti.Dat"), describedHalves("36")));

    const ScoreImportResult r = ImportScoreFiles(dir.filePath("Vorna.Dat"), PathStyle::Posix);
    QCOMPARE(r.problem, ScoreImportProblem::NoData);
    QVERIFY(!r.ok());
    QVERIFY(r.tableText.isEmpty());
}

void TestScoreImport::halfRoundFileMissing_data()
{
    QTest::addColumn<bool>("asDirectory");
    QTest::newRow("missing") << false;
    QTest::newRow("unreadable (a directory)") << true;
}

void TestScoreImport::halfRoundFileMissing()
{
    QFETCH(bool, asDirectory);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeRecords(dir.filePath("Vorna.Dat"),
        { fullRound(2, 0, "95/07/27", 1), fullRound(1, 0, "95/07/28", 3) }));
    if (asDirectory)
        QVERIFY(QDir(dir.path()).mkdir("Qesti.Dat"));

    const ScoreImportResult r = ImportScoreFiles(dir.filePath("Vorna.Dat"), PathStyle::Posix);
    QVERIFY(r.ok());
    QCOMPARE(r.rounds, 0);
    QCOMPARE(r.nRows, 2);
    QCOMPARE(r.tableText, titles());
    QVERIFY(!r.halfRoundError.isEmpty());

    // Two title rows still make a table.
    CorrelationTable t;
    QCOMPARE(t.LoadTableText(r.nCols, r.nRows, r.tableText), SetupOutcome::Done);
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
    const ScoreImportResult r = ImportScoreFiles(dir.filePath("Vorna.Dat"), PathStyle::Posix);
    QVERIFY(r.ok());
    QCOMPARE(r.tableText, titles() + QStringLiteral("1\t95/07/27\t86\t34\t1\t3\r"));
}

void TestScoreImport::chosenNameForms_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("Vorna.Dat itself") << "Vorna.Dat";
    QTest::newRow("Qesti.Dat") << "Qesti.Dat";
    QTest::newRow("pattern left in the path box") << "*.dat";
    QTest::newRow("a name that does not exist") << "nothing.txt";
    QTest::newRow("the directory with its separator") << "";
}

void TestScoreImport::chosenNameForms()
{
    QFETCH(QString, relative);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeRecords(dir.filePath("Vorna.Dat"), { fullRound(2, 0, "95/07/27", 1) }));
    QVERIFY(writeRecords(dir.filePath("Qesti.Dat"), describedHalves("36")));
    const ScoreImportResult r = ImportScoreFiles(dir.path() + u'/' + relative, PathStyle::Posix);
    QVERIFY(r.ok());
    QCOMPARE(r.rounds, 1);
}

void TestScoreImport::fileNamesAnyCase()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeRecords(dir.filePath("VORNA.DAT"), { fullRound(2, 0, "95/07/27", 1) }));
    QVERIFY(writeRecords(dir.filePath("qesti.dat"), describedHalves("36")));
    const ScoreImportResult r = ImportScoreFiles(dir.filePath("x"), PathStyle::Posix);
    QVERIFY(r.ok());
    QCOMPARE(r.tableText, titles() + QStringLiteral("1\t95/07/27\t86\t34\t1\t3\r"));
}

void TestScoreImport::dateField_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("date");

    QStringEncoder encoder("windows-31j");
    QTest::newRow("blank padded") << QByteArray("95/07/27") << "95/07/27";
    QTest::newRow("tab at the end") << QByteArray("95/7/2\t") << "95/7/2";
    QTest::newRow("leading blank kept") << QByteArray(" 95/07/27") << " 95/07/27";
    QTest::newRow("NUL padded") << QByteArray("95/07/27\0\0", 10) << "95/07/27";
    QTest::newRow("CP932 text") << QByteArray(encoder(QStringLiteral("平成７年"))) << "平成７年";
}

void TestScoreImport::dateField()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, date);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeRecords(dir.filePath("Vorna.Dat"), { fullRound(2, 0, field, 1) }));
    QVERIFY(writeRecords(dir.filePath("Qesti.Dat"), describedHalves("36")));
    const ScoreImportResult r = ImportScoreFiles(dir.filePath("Vorna.Dat"), PathStyle::Posix);
    QCOMPARE(r.rounds, 1);
    QCOMPARE(
        r.tableText, titles() + QStringLiteral("1\t") + date + QStringLiteral("\t86\t34\t1\t3\r"));
}

QTEST_APPLESS_MAIN(TestScoreImport)
#include "tst_scoreimport.moc"
