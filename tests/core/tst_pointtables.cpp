/*
 * Checks how a correlation table and a birth date become point tables: the leading run of event
 * names and record dates, the scores by event, and three cycle values for each record. Tests fill
 * a CorrelationTable, pass it to BuildPointTables and look at the outcome first, since the tables
 * are filled only when it is Ready. From there seriesPoints pairs cycle values with the scores
 * that are numbers, by the rules tested on ScoreValue. Expected doubles are mostly compared bit
 * for bit, so a change in the arithmetic shows up even when the result looks the same.
 */
#include "core/biorhythm.h"
#include "core/correlationtable.h"
#include "core/pointtables.h"

#include <QTest>

#include <cmath>

using namespace rytmo;

namespace {

// A 12-column table of `rows` rows; names[i] goes to (1, 2 + i), dates[j] to
// (2 + j, 1), scores[j][i] to (2 + j, 2 + i). Empty texts leave a cell empty.
CorrelationTable makeTable(int rows, const QStringList &names, const QStringList &dates,
    const QList<QStringList> &scores = {})
{
    // SetupTable takes columns before rows, while setCell takes the row before the column. Row 1
    // holds the names and column 1 the dates, which is why the indexes start at 2.
    CorrelationTable t;
    t.SetupTable(12, rows);
    for (int i = 0; i < names.size(); ++i)
        t.setCell(1, 2 + i, names.at(i));
    for (int j = 0; j < dates.size(); ++j)
        t.setCell(2 + j, 1, dates.at(j));
    // The outer list is one record, the inner list its scores by event. The built tables are the
    // other way round, with the event first.
    for (int j = 0; j < scores.size(); ++j) {
        for (int i = 0; i < scores.at(j).size(); ++i)
            t.setCell(2 + j, 2 + i, scores.at(j).at(i));
    }
    return t;
}

// Seventeen significant digits are enough to tell any two different doubles apart, so a failure
// message shows even a difference in the last bit.
QString exact(double v)
{
    return QString::number(v, 'g', 17);
}

} // namespace

// Test data columns are stored through Qt's meta-type system, so the enum is declared to it before
// addColumn and QFETCH use it. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(rytmo::PointTablesOutcome)

class TestPointTables : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void trimming_data();
    void trimming();
    void outcomes_data();
    void outcomes();
    void knownDay();
    void birthDayAndDayBefore();
    void sameDateTwice();
    void scoresCopiedUnchanged();
    void scoreValue_data();
    void scoreValue();
    void seriesLeavesOutNonNumbers();
    void seriesOutOfRange();
    void badDates_data();
    void badDates();
};

// m and n are the lengths of the unbroken runs of names and dates from the start. In the first row
// e stands after a gap, so m is 3 and not 4 or 5.
void TestPointTables::trimming_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<int>("m");
    QTest::addColumn<int>("n");

    const QStringList eight { "95/07/01", "95/07/02", "95/07/03", "95/07/04", "95/07/05",
        "95/07/06", "95/07/07", "95/07/08" };
    QTest::newRow("names 2-4, gap, name 6")
        << QStringList { "a", "b", "c", "", "e" } << eight << 3 << 8;
    QTest::newRow("all ten names")
        << QStringList { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10" } << eight << 10 << 8;
    QTest::newRow("one name") << QStringList { "a" } << eight << 1 << 8;
    // Eight dates fill rows 2 to 9, row 10 is empty and rows 11 and 12 are dated again. The run
    // ends at the gap, so n is 8.
    QTest::newRow("dates 2-9, gap, dates 11-12")
        << QStringList { "a" } << (eight + QStringList { "", "95/08/01", "95/08/02" }) << 1 << 8;
    QTest::newRow("every row dated")
        << QStringList { "a", "b" } << (eight + QStringList { "95/08/01", "95/08/02" }) << 2 << 10;
    QTest::newRow("one record") << QStringList { "a" } << QStringList { "95/07/27" } << 1 << 1;
}

void TestPointTables::trimming()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, dates);
    QFETCH(int, m);
    QFETCH(int, n);

    // Scores are written under every column and beside every row, also beyond a gap, so the size
    // must come from names and dates and not from filled cells. With i below 10, 10 * j + i is
    // different in each cell.
    QList<QStringList> scores;
    for (int j = 0; j < dates.size(); ++j) {
        QStringList row;
        for (int i = 0; i < 10; ++i)
            row.append(QString::number(10 * j + i));
        scores.append(row);
    }
    const CorrelationTable t = makeTable(12, names, dates, scores);
    const PointTablesResult r = BuildPointTables(t, QStringLiteral("60/01/01"));
    QCOMPARE(r.outcome, PointTablesOutcome::Ready);
    QCOMPARE(r.tables.m, m);
    QCOMPARE(r.tables.n, n);
    QCOMPARE(r.tables.eventNames, names.mid(0, m));
    QCOMPARE(r.tables.recordDates, dates.mid(0, n));
    QCOMPARE(r.tables.scores.size(), m);
    // The last record shows both the swap to event first and the right end of the run: with n = 8
    // the third event must hold 10 * 7 + 2 = 72.
    for (int i = 0; i < m; ++i) {
        QCOMPARE(r.tables.scores.at(i).size(), n);
        QCOMPARE(r.tables.scores.at(i).at(n - 1), QString::number(10 * (n - 1) + i));
    }
    // Each of the three cycles has one value per record, whether or not that record has scores.
    for (int k = 0; k < 3; ++k)
        QCOMPARE(r.tables.x.at(k).size(), n);
}

void TestPointTables::outcomes_data()
{
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<PointTablesOutcome>("outcome");

    // When both are missing, the lack of events is reported first.
    QTest::newRow("neither") << 12 << 12 << QStringList() << QStringList()
                             << PointTablesOutcome::NoEvents;
    QTest::newRow("dates, no names")
        << 12 << 12 << QStringList() << QStringList { "95/07/27" } << PointTablesOutcome::NoEvents;
    QTest::newRow("names, no dates")
        << 12 << 12 << QStringList { "a" } << QStringList() << PointTablesOutcome::NoRecords;
    // The run starts at the first cell, so an empty first name means no events at all, even with b
    // in the next column.
    QTest::newRow("first name empty") << 12 << 12 << QStringList { "", "b" }
                                      << QStringList { "95/07/27" } << PointTablesOutcome::NoEvents;
    QTest::newRow("first date empty")
        << 12 << 12 << QStringList { "a" } << QStringList { "", "95/07/27" }
        << PointTablesOutcome::NoRecords;
    QTest::newRow("no event column")
        << 2 << 12 << QStringList() << QStringList { "95/07/27" } << PointTablesOutcome::NoEvents;
    QTest::newRow("title rows only")
        << 12 << 2 << QStringList { "a" } << QStringList() << PointTablesOutcome::NoRecords;
    QTest::newRow("ready") << 12 << 12 << QStringList { "a" } << QStringList { "95/07/27" }
                           << PointTablesOutcome::Ready;
}

void TestPointTables::outcomes()
{
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(QStringList, names);
    QFETCH(QStringList, dates);
    QFETCH(PointTablesOutcome, outcome);

    CorrelationTable t;
    QCOMPARE(t.SetupTable(cols, rows), SetupOutcome::Done);
    for (int i = 0; i < names.size(); ++i)
        t.setCell(1, 2 + i, names.at(i));
    for (int j = 0; j < dates.size(); ++j)
        t.setCell(2 + j, 1, dates.at(j));
    // A bad birth date must not hide NoEvents or NoRecords.
    QCOMPARE(BuildPointTables(t, QStringLiteral("60/01/01")).outcome, outcome);
    // The ready row is left out because there a bad birth date does change the outcome, to
    // BadDate.
    if (outcome != PointTablesOutcome::Ready)
        QCOMPARE(BuildPointTables(t, QStringLiteral("no date")).outcome, outcome);
}

// From 60/01/01 to 95/07/27 is 12991 days. The remainders for cycles of 23, 28 and 33 days are 19,
// 27 and 22, and the expected values are the sines of those parts of a full turn.
void TestPointTables::knownDay()
{
    const CorrelationTable t = makeTable(12, { "スコア" }, { "95/07/27" }, { { "86" } });
    const PointTablesResult r = BuildPointTables(t, QStringLiteral("60/01/01"));
    QCOMPARE(r.outcome, PointTablesOutcome::Ready);
    // These are the exact doubles the calculation has to give, not ideal sines: 22/33 of a turn is
    // ideally -0.8660254, which already differs in the seventh decimal. A more precise pi would
    // therefore fail this test.
    const double expected[3] = { -0.8878857152003309, -0.2225221628475068, -0.8660249680575809 };
    for (int k = 0; k < 3; ++k) {
        const double x = r.tables.x.at(k).at(0);
        QVERIFY2(
            x == expected[k], qPrintable(QStringLiteral("cycle %1: %2").arg(k + 1).arg(exact(x))));
        const QList<QPointF> points = r.tables.seriesPoints(1, k + 1);
        QCOMPARE(points.size(), 1);
        // The coordinates are compared one by one because == on doubles is exact, while QPointF's
        // own == accepts a small difference.
        QVERIFY2(points.at(0).x() == expected[k] && points.at(0).y() == 86,
            qPrintable(exact(points.at(0).x())));
    }
}

// Day 0 must give exactly zero in all three cycles. A record from before the birth date is
// accepted and counts as day -1, so the first cycle gives the sine of -1/23 of a turn, about
// -0.2698.
void TestPointTables::birthDayAndDayBefore()
{
    const CorrelationTable t
        = makeTable(12, { "a" }, { "60/01/01", "59/12/31" }, { { "1" }, { "2" } });
    const PointTablesResult r = BuildPointTables(t, QStringLiteral("60/01/01"));
    QCOMPARE(r.outcome, PointTablesOutcome::Ready);
    for (int k = 0; k < 3; ++k)
        QVERIFY2(r.tables.x.at(k).at(0) == 0, qPrintable(exact(r.tables.x.at(k).at(0))));
    const double before = r.tables.x.at(0).at(1);
    QVERIFY2(before == -0.26979671643068376, qPrintable(exact(before)));
}

// Records with the same date are not merged. Event 2 keeps both scores, 3 and 4, at the same x and
// in table order.
void TestPointTables::sameDateTwice()
{
    const CorrelationTable t
        = makeTable(12, { "a", "b" }, { "95/07/27", "95/07/27" }, { { "1", "3" }, { "2", "4" } });
    const PointTablesResult r = BuildPointTables(t, QStringLiteral("60/01/01"));
    QCOMPARE(r.outcome, PointTablesOutcome::Ready);
    QCOMPARE(r.tables.n, 2);
    for (int k = 1; k <= 3; ++k) {
        const QList<QPointF> points = r.tables.seriesPoints(2, k);
        QCOMPARE(points.size(), 2);
        QVERIFY(points.at(0).x() == points.at(1).x());
        QVERIFY(points.at(0).y() == 3 && points.at(1).y() == 4);
    }
}

// Names and scores keep their blanks, full-width digits and non-numeric text in the tables;
// reading them as numbers comes later. An empty score keeps its place too, so a record's index is
// the same in every list. The date 95/7/28 shows that a one-digit month is accepted.
void TestPointTables::scoresCopiedUnchanged()
{
    const CorrelationTable t = makeTable(
        12, { " 国語 ", "OB" }, { "95/07/27", "95/7/28" }, { { " 86 ", "x" }, { "７０", "" } });
    const PointTablesResult r = BuildPointTables(t, QStringLiteral("60/01/01"));
    QCOMPARE(r.outcome, PointTablesOutcome::Ready);
    QCOMPARE(r.tables.eventNames, (QStringList { " 国語 ", "OB" }));
    QCOMPARE(r.tables.scores.at(0), (QStringList { " 86 ", "７０" }));
    QCOMPARE(r.tables.scores.at(1), (QStringList { "x", "" }));
}

// Blanks at the ends, the full-width one included, are ignored and full-width digits, sign and
// point are read like half-width ones. Everything left must then form one number, so 86点 and 8 6
// are refused rather than read in part.
void TestPointTables::scoreValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");

    QTest::newRow("integer") << "86" << true << 86.0;
    QTest::newRow("blanks around") << " \t86　" << true << 86.0;
    QTest::newRow("fraction") << "88.4571428571429" << true << 88.4571428571429;
    QTest::newRow("negative") << "-3.5" << true << -3.5;
    QTest::newRow("plus") << "+2" << true << 2.0;
    QTest::newRow("leading point") << ".5" << true << 0.5;
    QTest::newRow("trailing point") << "5." << true << 5.0;
    QTest::newRow("exponent") << "1e2" << true << 100.0;
    QTest::newRow("full-width") << "－７０．５" << true << -70.5;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blanks only") << "  " << false << 0.0;
    QTest::newRow("word") << "abc" << false << 0.0;
    QTest::newRow("number then word") << "86点" << false << 0.0;
    QTest::newRow("two points") << "1.2.3" << false << 0.0;
    QTest::newRow("inner blank") << "8 6" << false << 0.0;
    QTest::newRow("sign only") << "-" << false << 0.0;
    QTest::newRow("point only") << "." << false << 0.0;
    // Qt's own conversion accepts the words inf and nan, so they need a refusal of their own. A
    // value too large for a double, such as 1e999, is refused as well.
    QTest::newRow("infinity") << "inf" << false << 0.0;
    QTest::newRow("nan") << "nan" << false << 0.0;
    QTest::newRow("overflow") << "1e999" << false << 0.0;
    QTest::newRow("group separator") << "1,000" << false << 0.0;
    QTest::newRow("bare exponent") << "1e" << false << 0.0;
}

void TestPointTables::scoreValue()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, value);

    const auto v = ScoreValue(text);
    QCOMPARE(v.has_value(), valid);
    // The QCOMPARE above returns on a mismatch, so the value is read only when there is one.
    if (valid)
        QVERIFY2(*v == value, qPrintable(exact(*v)));
}

// Event b has a number only in record 3, so its single point must take x from index 2. Pairing by
// position in the finished list would give it the x of record 1.
void TestPointTables::seriesLeavesOutNonNumbers()
{
    const QStringList dates { "95/07/01", "95/07/02", "95/07/03", "95/07/04", "95/07/05" };
    const CorrelationTable t = makeTable(12, { "a", "b" }, dates,
        { { "60", "x" }, { "", "" }, { "abc", "1" }, { "80", "" }, { "0", "" } });
    const PointTablesResult r = BuildPointTables(t, QStringLiteral("60/01/01"));
    QCOMPARE(r.outcome, PointTablesOutcome::Ready);
    QCOMPARE(r.tables.n, 5);
    for (int k = 1; k <= 3; ++k) {
        const QList<double> &x = r.tables.x.at(k - 1);
        const QList<QPointF> a = r.tables.seriesPoints(1, k);
        // Records 1, 4 and 5; a written 0 is a score, an empty cell is not.
        QCOMPARE(a.size(), 3);
        QVERIFY(a.at(0) == QPointF(x.at(0), 60));
        QVERIFY(a.at(1) == QPointF(x.at(3), 80));
        QVERIFY(a.at(2) == QPointF(x.at(4), 0));
        const QList<QPointF> b = r.tables.seriesPoints(2, k);
        QCOMPARE(b.size(), 1);
        QVERIFY(b.at(0) == QPointF(x.at(2), 1));
    }
}

void TestPointTables::seriesOutOfRange()
{
    const CorrelationTable t = makeTable(12, { "a" }, { "95/07/27" }, { { "1" } });
    const PointTablesResult r = BuildPointTables(t, QStringLiteral("60/01/01"));
    // Event and cycle both count from 1. This valid call shows that the table does have a point,
    // so the empty lists below come from the numbers being out of range.
    QCOMPARE(r.tables.seriesPoints(1, 1).size(), 1);
    QVERIFY(r.tables.seriesPoints(0, 1).isEmpty());
    QVERIFY(r.tables.seriesPoints(2, 1).isEmpty());
    QVERIFY(r.tables.seriesPoints(1, 0).isEmpty());
    QVERIFY(r.tables.seriesPoints(1, 4).isEmpty());
}

// The row is the table row, 2 plus the record's index, or -1 when the birth date is at fault. The
// text is the offending date exactly as entered.
void TestPointTables::badDates_data()
{
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");

    QTest::newRow("birth date a word") << "誕生日" << QStringList { "95/07/27" } << -1 << "誕生日";
    QTest::newRow("birth date empty") << "" << QStringList { "95/07/27" } << -1 << "";
    // The birth date is checked before any record, so month 13 in the table is not the one
    // reported.
    QTest::newRow("birth first, then record")
        << "60/02/30" << QStringList { "95/13/01" } << -1 << "60/02/30";
    // 1995 is not a leap year, so the third record fails and is reported as row 2 + 2 = 4. The x
    // after it is not reported, as the first bad record decides.
    QTest::newRow("third record") << "60/01/01"
                                  << QStringList { "95/07/27", "95/07/28", "95/02/29", "x" } << 4
                                  << "95/02/29";
    // A cell holding one blank is not empty, so it does not end the run of dates. It counts as a
    // record and is refused as a date.
    QTest::newRow("blank date") << "60/01/01" << QStringList { "95/07/27", " " } << 3 << " ";
}

void TestPointTables::badDates()
{
    QFETCH(QString, birth);
    QFETCH(QStringList, dates);
    QFETCH(int, row);
    QFETCH(QString, text);

    const CorrelationTable t = makeTable(12, { "a" }, dates);
    const PointTablesResult r = BuildPointTables(t, birth);
    QCOMPARE(r.outcome, PointTablesOutcome::BadDate);
    QCOMPARE(r.badDateRow, row);
    QCOMPARE(r.badDateText, text);
    // One bad date leaves the tables empty, even when the records before it were good, so no
    // partial result can be drawn from.
    QCOMPARE(r.tables.n, 0);
    QVERIFY(r.tables.scores.isEmpty());
}

QTEST_APPLESS_MAIN(TestPointTables)
#include "tst_pointtables.moc"
