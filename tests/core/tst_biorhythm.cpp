/*
 * Checks the biorhythm values, the outlook of a day and the five outlook messages against fixed
 * expectations. The numeric tests pass a day count and a period to CycleValue() and compare
 * doubles exactly, so the order of the arithmetic and the constant 3.141592 belong to what is
 * pinned. The outlook tests draw on one hand-written table of remainder ranges, which a helper
 * unrolls into one outlook per remainder and the _data slots turn into rows for days after and
 * before the birth. One further test runs the chain from two date strings through the day count to
 * values and outlooks.
 */
#include "core/biorhythm.h"
#include "core/dates.h"

#include <QTest>

using namespace rytmo;

// Lets the test columns carry an Outlook: addColumn<Outlook>() and QFETCH store and check values
// through the metatype system. The macro has to stand outside any namespace, hence the qualified
// name.
Q_DECLARE_METATYPE(rytmo::Outlook)

namespace {

// 17 significant digits are enough to tell any two different doubles apart, so a failure message
// never shows two equal-looking numbers.
QByteArray exact(double v)
{
    return QByteArray::number(v, 'g', 17);
}

const char *outlookName(Outlook o)
{
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when Outlook gains a value.
    switch (o) {
    case Outlook::Caution:
        return "Caution";
    case Outlook::UpPlus:
        return "UpPlus";
    case Outlook::UpMinus:
        return "UpMinus";
    case Outlook::DownPlus:
        return "DownPlus";
    case Outlook::DownMinus:
        return "DownMinus";
    }
    return "?";
}

// The outlook of each remainder 0 .. P-1 of a day count of zero or more.
struct OutlookRange
{
    // The from/to pairs below are inclusive at both ends. Caution is a list and not a pair because
    // it falls in two places of the cycle: around the birth day and around the half period, such
    // as 22, 0, 1 and 11, 12 for 23 days.
    int period;
    QList<int> caution;
    int upPlusFrom, upPlusTo;
    int downPlusFrom, downPlusTo;
    int downMinusFrom, downMinusTo;
    int upMinusFrom, upMinusTo;
};

const QList<OutlookRange> &outlookRanges()
{
    // The numbers are positional and follow the member order, with UpMinus last. For 23 days:
    // UpPlus 2 to 5, DownPlus 6 to 10, DownMinus 13 to 17, UpMinus 18 to 21. With the five Caution
    // remainders that makes 4 + 5 + 5 + 4 + 5 = 23.
    static const QList<OutlookRange> ranges {
        { 23, { 22, 0, 1, 11, 12 }, 2, 5, 6, 10, 13, 17, 18, 21 },
        { 28, { 27, 0, 1, 14, 15 }, 2, 7, 8, 13, 16, 21, 22, 26 },
        { 33, { 32, 0, 1, 16, 17 }, 2, 8, 9, 15, 18, 24, 25, 31 },
    };
    return ranges;
}

QList<Outlook> outlookByRemainder(const OutlookRange &range)
{
    // Every entry starts as Caution, so a remainder forgotten in the ranges would look like a
    // valid entry. The parallel list of flags records which ones were really assigned.
    QList<Outlook> table(range.period, Outlook::Caution);
    QList<bool> set(range.period, false);
    auto fill = [&](int from, int to, Outlook o) {
        for (int r = from; r <= to; ++r) {
            table[r] = o;
            set[r] = true;
        }
    };
    for (int r : range.caution)
        fill(r, r, Outlook::Caution);
    fill(range.upPlusFrom, range.upPlusTo, Outlook::UpPlus);
    fill(range.downPlusFrom, range.downPlusTo, Outlook::DownPlus);
    fill(range.downMinusFrom, range.downMinusTo, Outlook::DownMinus);
    fill(range.upMinusFrom, range.upMinusTo, Outlook::UpMinus);
    // Finds gaps, not overlaps: where two ranges share a remainder, the later fill() wins. In
    // builds that compile Q_ASSERT out, gaps go unnoticed too.
    Q_ASSERT(!set.contains(false)); // the table covers every remainder
    return table;
}

} // namespace

// QtTest finds the tests through the private slots. A slot named after another with _data added
// runs first and fills the rows, and the test then runs once per row, so the two names must stay
// in step.
class TestBiorhythm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cycleTable();
    void cycleValue_data();
    void cycleValue();
    void zeroOnEveryWholePeriod();
    void valueDependsOnlyOnRemainder();
    void negativeDaysMirrorPositiveOnes();
    void knownDay();
    void outlookByRemainder_data();
    void outlookByRemainder();
    void outlookBeforeBirth_data();
    void outlookBeforeBirth();
    void outlookText_data();
    void outlookText();
    void outlookTextsDiffer();
};

void TestBiorhythm::cycleTable()
{
    // The order counts as well as the contents: index is one more than the position in the
    // container.
    const auto &cycles = BioCycles();
    QCOMPARE(cycles.size(), 3u);
    QCOMPARE(cycles[0].index, 1);
    QCOMPARE(cycles[0].name, QStringLiteral("体力"));
    QCOMPARE(cycles[0].period, 23);
    QCOMPARE(cycles[0].colour, 9);
    QCOMPARE(cycles[1].index, 2);
    QCOMPARE(cycles[1].name, QStringLiteral("感情"));
    QCOMPARE(cycles[1].period, 28);
    QCOMPARE(cycles[1].colour, 2);
    QCOMPARE(cycles[2].index, 3);
    QCOMPARE(cycles[2].name, QStringLiteral("知性"));
    QCOMPARE(cycles[2].period, 33);
    QCOMPARE(cycles[2].colour, 12);
}

void TestBiorhythm::cycleValue_data()
{
    // The day count is 64 bits wide, and QFETCH must name exactly the type given here, which is
    // why the rows write qint64(...) around each number.
    QTest::addColumn<qint64>("days");
    QTest::addColumn<int>("period");
    QTest::addColumn<double>("value");
    // r / P * 2 * 3.141592, left to right, then sin.
    QTest::newRow("birthday 23") << qint64(0) << 23 << 0.0;
    QTest::newRow("birthday 28") << qint64(0) << 28 << 0.0;
    QTest::newRow("birthday 33") << qint64(0) << 33 << 0.0;
    // 1 / 23 * 2 * 3.141592 is about 0.273182, and its sine about 0.269797.
    QTest::newRow("day 1 of 23") << qint64(1) << 23 << 0.26979671643068376;
    // Not the exact negative of day 1: 2 * 3.141592 falls short of a full turn, so the two ends of
    // the cycle differ from the sixth decimal on.
    QTest::newRow("day 22 of 23") << qint64(22) << 23 << -0.2697979751362945;
    QTest::newRow("day 24 of 23 (remainder 1)") << qint64(24) << 23 << 0.26979671643068376;
    QTest::newRow("day -1 of 23") << qint64(-1) << 23 << -0.26979671643068376;
    QTest::newRow("day -22 of 23") << qint64(-22) << 23 << 0.2697979751362945;
    // 14 / 28 * 2 * 3.141592 gives 3.141592, and the sine of that is what is missing up to pi,
    // about 6.5e-07. A more precise pi would break this row.
    QTest::newRow("half period of 28 is not zero") << qint64(14) << 28 << 6.535897930762419e-07;
    QTest::newRow("half period of 28, before birth") << qint64(-14) << 28 << -6.535897930762419e-07;
    QTest::newRow("peak of 28") << qint64(7) << 28 << 0.9999999999999466;
    QTest::newRow("trough of 28") << qint64(21) << 28 << -0.9999999999995194;
    // Days 6 and 8 lie on either side of the peak but differ in the seventh decimal, again because
    // of the shortened pi.
    QTest::newRow("before the peak of 28") << qint64(6) << 28 << 0.9749278498514663;
    QTest::newRow("after the peak of 28") << qint64(8) << 28 << 0.9749279952888477;
    QTest::newRow("day 11 of 23") << qint64(11) << 23 << 0.1361672684461719;
    QTest::newRow("day 12 of 23") << qint64(12) << 23 << -0.1361659734417219;
    QTest::newRow("day 16 of 33") << qint64(16) << 33 << 0.09505667421838226;
    QTest::newRow("day 17 of 33") << qint64(17) << 33 << -0.09505537295780403;
    // The remainders of 12991 are 19 for 23 days, 27 for 28 and 22 for 33. The same day count is
    // reached from two dates in knownDay().
    QTest::newRow("12991 of 23") << qint64(12991) << 23 << -0.8878857152003309;
    QTest::newRow("12991 of 28") << qint64(12991) << 28 << -0.2225221628475068;
    QTest::newRow("12991 of 33") << qint64(12991) << 33 << -0.8660249680575809;
    QTest::newRow("-12991 of 23") << qint64(-12991) << 23 << 0.8878857152003309;
    // 23000000001 does not fit in 32 bits. The cast on the first factor makes the whole product 64
    // bits wide, and + and * bind tighter than the << that fills the row.
    QTest::newRow("far future, remainder 1 of 23")
        << qint64(23) * 1000000000 + 1 << 23 << 0.26979671643068376;
}

void TestBiorhythm::cycleValue()
{
    QFETCH(qint64, days);
    QFETCH(int, period);
    QFETCH(double, value);
    const double got = CycleValue(days, period);
    // A plain == is used because QCOMPARE on doubles accepts small relative differences and would
    // let a changed order of operations pass.
    QVERIFY2(got == value, QByteArray("got " + exact(got) + ", want " + exact(value)).constData());
}

void TestBiorhythm::zeroOnEveryWholePeriod()
{
    for (const BioCycle &cycle : BioCycles()) {
        // Runs through negative, zero and positive multiples, so the birth day itself (k = 0) is
        // included. The comparison with 0.0 would accept a negative zero as well.
        for (qint64 k = -50; k <= 50; ++k) {
            const double v = CycleValue(k * cycle.period, cycle.period);
            QVERIFY2(v == 0.0,
                qPrintable(QStringLiteral("period %1, day %2: %3")
                               .arg(cycle.period)
                               .arg(k * cycle.period)
                               .arg(v, 0, 'g', 17)));
        }
    }
}

void TestBiorhythm::valueDependsOnlyOnRemainder()
{
    // The angle comes from the remainder, not from the day count itself, so
    // a day many periods on has bit-for-bit the value of its first period.
    for (const BioCycle &cycle : BioCycles()) {
        for (int r = 0; r < cycle.period; ++r) {
            const double first = CycleValue(r, cycle.period);
            // k is declared qint64 although the list holds ints, so the product with the period is
            // computed in 64 bits.
            for (const qint64 k : { 1, 2, 100, 567, 100000 }) {
                const double later = CycleValue(r + k * cycle.period, cycle.period);
                QVERIFY2(later == first,
                    qPrintable(QStringLiteral("period %1, remainder %2, k %3")
                                   .arg(cycle.period)
                                   .arg(r)
                                   .arg(k)));
            }
            // Positive in the first half (the half-period of 28 included, as
            // 3.141592 falls short of pi), negative in the second, never 0.
            if (r > 0) {
                const bool positive = first > 0;
                // For 28 days remainder 14 gives 28 <= 28 and must be positive. For 23 days 11
                // gives 22 <= 23, positive, and 12 gives 24, negative.
                QVERIFY2(first != 0 && positive == (2 * r <= cycle.period),
                    qPrintable(
                        QStringLiteral("sign at remainder %1 of %2").arg(r).arg(cycle.period)));
            }
        }
    }
}

void TestBiorhythm::negativeDaysMirrorPositiveOnes()
{
    // The remainder keeps the sign of the day count (-1 mod 23 is -1, not
    // 22), so a day before the birth is the exact negative of its mirror.
    for (const BioCycle &cycle : BioCycles()) {
        // Nearly three periods are covered, whole periods included. There both values are zero,
        // and the comparison holds whatever the sign of the zero.
        for (qint64 d = 1; d < 3 * cycle.period; ++d) {
            const double after = CycleValue(d, cycle.period);
            const double before = CycleValue(-d, cycle.period);
            QVERIFY2(before == -after,
                qPrintable(QStringLiteral("period %1, day %2").arg(cycle.period).arg(d)));
        }
    }
    // Not the value of the positive day at the same place in the cycle.
    QVERIFY(CycleValue(-1, 23) != CycleValue(22, 23));
}

void TestBiorhythm::knownDay()
{
    const auto birth = ParseDate(QStringLiteral("60/01/01"));
    const auto day = ParseDate(QStringLiteral("95/07/27"));
    // Stops the test when either date fails to parse, before both are dereferenced below.
    QVERIFY(birth && day);
    const qint64 d = DaysSinceBirth(*birth, *day);
    // The day of birth counts as day 0: 35 years with 9 leap days make 12784 days up to 95/01/01,
    // and 207 more lead to 07/27.
    QCOMPARE(d, qint64(12991));
    QCOMPARE(d % 23, qint64(19));
    QCOMPARE(d % 28, qint64(27));
    QCOMPARE(d % 33, qint64(22));
    QCOMPARE(QString::number(CycleValue(d, 23), 'f', 6), QStringLiteral("-0.887886"));
    QCOMPARE(QString::number(CycleValue(d, 28), 'f', 6), QStringLiteral("-0.222522"));
    QCOMPARE(QString::number(CycleValue(d, 33), 'f', 6), QStringLiteral("-0.866025"));
    // By the ranges above, remainder 19 of 23 lies in 18 to 21 (UpMinus), 27 of 28 is a Caution
    // day, and 22 of 33 lies in 18 to 24 (DownMinus).
    QCOMPARE(DayOutlook(d, 23), Outlook::UpMinus);
    QCOMPARE(DayOutlook(d, 28), Outlook::Caution);
    QCOMPARE(DayOutlook(d, 33), Outlook::DownMinus);
}

void TestBiorhythm::outlookByRemainder_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("remainder");
    QTest::addColumn<Outlook>("outlook");
    for (const OutlookRange &range : outlookRanges()) {
        // The :: is required. Inside the class the bare name means the test slot, which hides the
        // helper function of the same name.
        const QList<Outlook> table = ::outlookByRemainder(range);
        for (int r = 0; r < range.period; ++r) {
            // Gives names such as "P23 r2 UpPlus", so a failing row tells period, remainder and
            // expected outlook without a look at the table.
            const QByteArray name = "P" + QByteArray::number(range.period) + " r"
                + QByteArray::number(r) + " " + outlookName(table[r]);
            QTest::newRow(name.constData()) << range.period << r << table[r];
        }
    }
}

void TestBiorhythm::outlookByRemainder()
{
    QFETCH(int, period);
    QFETCH(int, remainder);
    QFETCH(Outlook, outlook);
    // The outlook must repeat with the period: remainder 2 of 23 is also tried as days 25, 48,
    // 1152 and 23002.
    for (const qint64 k : { 0, 1, 2, 50, 1000 }) {
        const qint64 days = remainder + k * period;
        const Outlook got = DayOutlook(days, period);
        QVERIFY2(got == outlook,
            qPrintable(QStringLiteral("day %1: %2").arg(days).arg(outlookName(got))));
    }
}

void TestBiorhythm::outlookBeforeBirth_data()
{
    // Before the birth the remainders are negative. The 23- and 33-day cycles
    // give the outlook of the same place in the cycle after the birth; on the
    // 28-day cycle four places differ, because 3.141592 is not pi and the
    // values around the peak and the trough are not mirror images.
    QTest::addColumn<int>("period");
    QTest::addColumn<qint64>("days");
    QTest::addColumn<Outlook>("outlook");
    const QHash<int, Outlook> differing28 {
        { -15, Outlook::Caution }, // place 13, DownPlus after the birth
        { -13, Outlook::DownMinus }, // place 15, Caution
        { -7, Outlook::UpMinus }, // place 21, DownMinus
        { -21, Outlook::DownPlus }, // place 7, UpPlus
    };
    for (const OutlookRange &range : outlookRanges()) {
        const QList<Outlook> table = ::outlookByRemainder(range);
        const int p = range.period;
        for (int n = 1; n <= p; ++n) {
            // The outer % p matters for n = p, where p - 0 would point one past the end of the
            // table. Day -1 of 23 gives place 22, day -23 gives place 0.
            const int place = (p - n % p) % p; // where -n lies within the cycle
            Outlook expected = table[place];
            // The exceptions are keyed by the negative day and hold for the 28-day cycle alone, so
            // the period is tested first. A 23-day row with n = 7 keeps its table value.
            if (p == 28 && differing28.contains(-n))
                expected = differing28.value(-n);
            const QByteArray name = "P" + QByteArray::number(p) + " day -" + QByteArray::number(n)
                + " " + outlookName(expected);
            QTest::newRow(name.constData()) << p << qint64(-n) << expected;
        }
    }
}

void TestBiorhythm::outlookBeforeBirth()
{
    QFETCH(int, period);
    QFETCH(qint64, days);
    QFETCH(Outlook, outlook);
    // The same holds every period further back.
    for (const qint64 k : { 0, 1, 2, 30, 1000 }) {
        // Steps away from the birth, so the day stays negative: -1 of 23 is followed by -24 and
        // -47.
        const qint64 d = days - k * period;
        const Outlook got = DayOutlook(d, period);
        QVERIFY2(
            got == outlook, qPrintable(QStringLiteral("day %1: %2").arg(d).arg(outlookName(got))));
    }
}

void TestBiorhythm::outlookText_data()
{
    QTest::addColumn<Outlook>("outlook");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>(
        "utf8Hex"); // the same text as bytes, independent of source encoding
    QTest::newRow("Caution")
        << Outlook::Caution << QStringLiteral("注意してくださいね　(ﾟﾟ)")
        << QByteArray(
               "e6b3a8e6848fe38197e381a6e3818fe381a0e38195e38184e381ade3808028efbe9fefbe9f29");
    QTest::newRow("UpPlus")
        << Outlook::UpPlus
        << QStringLiteral("これから調子は最高！！！　ガンガンいこうぜぇ！  ＼(^o^)／")
        << QByteArray(
               "e38193e3828ce3818be38289e8aabfe5ad90e381afe69c80e9ab98efbc81efbc81efbc81e38080e382a"
               "ce383b3e382ace383b3e38184e38193e38186e3819ce38187efbc812020efbcbc285e6f5e29efbc8f");
    QTest::newRow("UpMinus") << Outlook::UpMinus
                             << QStringLiteral(
                                    "だんだんよくなりますが、要注意です。少し抑え目にね。　　(^_-)")
                             << QByteArray(
                                    "e381a0e38293e381a0e38293e38288e3818fe381aae3828ae381bee38199e3"
                                    "818ce38081e8a681e6b3a8e6848fe381a7e38199e38082e5b091e38197e68a"
                                    "91e38188e79baee381abe381ade38082e38080e38080285e5f2d29");
    QTest::newRow("DownPlus")
        << Outlook::DownPlus
        << QStringLiteral("だんだん調子が落ちてくるようですょ。慎重にいきましょう。(ﾟ-ﾟ)")
        << QByteArray("e381a0e38293e381a0e38293e8aabfe5ad90e3818ce890bde381a1e381a6e3818fe3828be382"
                      "88e38186e381a7e38199e38287e38082e6858ee9878de381abe38184e3818de381bee38197e3"
                      "8287e38186e3808228efbe9f2defbe9f29");
    QTest::newRow("DownMinus")
        << Outlook::DownMinus
        << QStringLiteral("ますます低迷します。ここはじっと我慢の子ですね。　(-.-)")
        << QByteArray(
               "e381bee38199e381bee38199e4bd8ee8bfb7e38197e381bee38199e38082e38193e38193e381afe3819"
               "8e381a3e381a8e68891e685a2e381aee5ad90e381a7e38199e381ade38082e38080282d2e2d29");
}

void TestBiorhythm::outlookText()
{
    QFETCH(Outlook, outlook);
    QFETCH(QString, text);
    QFETCH(QByteArray, utf8Hex);
    QCOMPARE(OutlookText(outlook), text);
    // The comparison above could pass with a misread source file, since both literals might be
    // garbled alike. The hex bytes are plain ASCII in the source and fail in that case.
    QCOMPARE(OutlookText(outlook).toUtf8().toHex(), utf8Hex);
}

void TestBiorhythm::outlookTextsDiffer()
{
    const QList<Outlook> all { Outlook::Caution, Outlook::UpPlus, Outlook::UpMinus,
        Outlook::DownPlus, Outlook::DownMinus };
    // A set drops duplicates, so two outlooks sharing a message would leave fewer than five
    // entries.
    QSet<QString> texts;
    for (const Outlook o : all)
        texts.insert(OutlookText(o));
    QCOMPARE(texts.size(), all.size());
}

// Runs the tests without an application object. The .moc include after it is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestBiorhythm)
#include "tst_biorhythm.moc"
