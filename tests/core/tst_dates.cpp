/*
 * Checks the date text functions against tables of accepted and refused input, fixed spellings and
 * day counts. Qt Test runs each test slot once per row of the _data slot that shares its name, or
 * just once where there is no such slot. The central rule is the round trip: what FormatDate or
 * FormatMonth writes must be read back by ParseDate as the same day or month. Two-digit years
 * therefore mean 1900 to 1999 on both sides, and other writable years take four digits. The rows
 * share no state, so a failing row does not affect the others.
 */
#include "core/dates.h"

#include <QTest>

using namespace rytmo;

// Qt Test finds the tests through the meta-object, so a new test has to be declared under Q_SLOTS
// to run at all.
class TestDates : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The _data suffix ties a table to its test: this slot runs first and fills the rows, then
    // parseAccepted() is called for each of them. Renaming one of the pair without the other
    // breaks the link.
    void parseAccepted_data();
    void parseAccepted();
    void parseRefused_data();
    void parseRefused();
    void format_data();
    void format();
    void formatInvalidDate();
    void formatOutsideTheCalendar_data();
    void formatOutsideTheCalendar();
    void calendarEnds();
    void roundTripEveryDay();
    void twoDigitYearsStayInThe1900s();
    void daysSinceBirth_data();
    void daysSinceBirth();
    void unreadableDateText_data();
    void unreadableDateText();
    void monthDateText_data();
    void monthDateText();
};

void TestDates::parseAccepted_data()
{
    // Column names and types must match the QFETCH lines of the test exactly, as they are looked
    // up at run time and not by the compiler.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("YY/MM/DD") << QStringLiteral("95/07/27") << QDate(1995, 7, 27);
    // Builds the text the way a month becomes a date elsewhere in these tests: "95/07" plus "/01"
    // gives the first of July 1995.
    QTest::newRow("month text plus /01")
        << (QStringLiteral("95/07") + QStringLiteral("/01")) << QDate(1995, 7, 1);
    QTest::newRow("year 00 is 1900") << QStringLiteral("00/01/01") << QDate(1900, 1, 1);
    QTest::newRow("year 99 is 1999") << QStringLiteral("99/12/31") << QDate(1999, 12, 31);
    QTest::newRow("birth date 60/01/01") << QStringLiteral("60/01/01") << QDate(1960, 1, 1);
    QTest::newRow("YYYY/MM/DD") << QStringLiteral("2026/12/20") << QDate(2026, 12, 20);
    QTest::newRow("four-digit year in the 1900s")
        << QStringLiteral("1995/07/27") << QDate(1995, 7, 27);
    QTest::newRow("four-digit year 2000") << QStringLiteral("2000/02/29") << QDate(2000, 2, 29);
    // The number of digits typed decides the century, not the value: "0099" is the year 99, while
    // "99" is 1999.
    QTest::newRow("four-digit year 0099") << QStringLiteral("0099/01/01") << QDate(99, 1, 1);
    // Month and day may drop their leading zero, but the year may not: "5/07/27" is among the
    // refused texts.
    QTest::newRow("one-digit month") << QStringLiteral("95/7/27") << QDate(1995, 7, 27);
    QTest::newRow("one-digit day") << QStringLiteral("95/07/5") << QDate(1995, 7, 5);
    QTest::newRow("one-digit month and day") << QStringLiteral("2026/1/2") << QDate(2026, 1, 2);
    QTest::newRow("dash") << QStringLiteral("95-07-27") << QDate(1995, 7, 27);
    QTest::newRow("dot") << QStringLiteral("95.07.27") << QDate(1995, 7, 27);
    QTest::newRow("dash, four-digit year") << QStringLiteral("2026-12-20") << QDate(2026, 12, 20);
    QTest::newRow("29 Feb of a leap year") << QStringLiteral("96/02/29") << QDate(1996, 2, 29);
    // As a Japanese input method types them.
    QTest::newRow("full-width digits, middle dot")
        << QStringLiteral("６１・０２・０３") << QDate(1961, 2, 3);
    QTest::newRow("full-width digits, full-width slash")
        << QStringLiteral("６１／０２／０３") << QDate(1961, 2, 3);
    QTest::newRow("full-width digits, half-width slash")
        << QStringLiteral("９５/０７/２７") << QDate(1995, 7, 27);
    QTest::newRow("full-width slash") << QStringLiteral("95／07／27") << QDate(1995, 7, 27);
    QTest::newRow("half-width middle dot") << QStringLiteral("61･02･03") << QDate(1961, 2, 3);
    // The middle dot counts as a kind of slash, so the two may be mixed in one date. This also
    // lets the ASCII "/01" follow a month typed with middle dots, as in "９５・０２" + "/01".
    QTest::newRow("middle dot with slash") << QStringLiteral("61・02/03") << QDate(1961, 2, 3);
    QTest::newRow("full-width dash, four-digit year")
        << QStringLiteral("２０２６－１２－２０") << QDate(2026, 12, 20);
    QTest::newRow("full-width dot") << QStringLiteral("９５．７．２７") << QDate(1995, 7, 27);
    QTest::newRow("full-width month text plus /01")
        << (QStringLiteral("９５・０２") + QStringLiteral("/01")) << QDate(1995, 2, 1);
    // The dashes an input method types for "-": mozc's conversion gives the
    // minus sign, kana mode the long-vowel mark.
    QTest::newRow("minus sign U+2212")
        << QStringLiteral("１９６１\u2212０２\u2212０３") << QDate(1961, 2, 3);
    QTest::newRow("long-vowel mark U+30FC")
        << QStringLiteral("１９６１ー０２ー０３") << QDate(1961, 2, 3);
    QTest::newRow("half-width long-vowel mark U+FF70")
        << QStringLiteral("61ｰ02ｰ03") << QDate(1961, 2, 3);
    QTest::newRow("hyphen U+2010") << QStringLiteral("61\u201002\u201003") << QDate(1961, 2, 3);
    QTest::newRow("non-breaking hyphen U+2011")
        << QStringLiteral("61\u201102\u201103") << QDate(1961, 2, 3);
    QTest::newRow("figure dash U+2012")
        << QStringLiteral("61\u201202\u201203") << QDate(1961, 2, 3);
    QTest::newRow("en dash U+2013") << QStringLiteral("61\u201302\u201303") << QDate(1961, 2, 3);
    QTest::newRow("em dash U+2014") << QStringLiteral("61\u201402\u201403") << QDate(1961, 2, 3);
    QTest::newRow("horizontal bar U+2015")
        << QStringLiteral("61\u201502\u201503") << QDate(1961, 2, 3);
    // All dash-like characters form one family, so a minus sign and a long-vowel mark may stand in
    // the same date. Mixing is refused only between the families of slash, dash and dot.
    QTest::newRow("two kinds of dash") << QStringLiteral("61\u221202ー03") << QDate(1961, 2, 3);
    QTest::newRow("first day of the calendar") << QStringLiteral("0001/01/01") << QDate(1, 1, 1);
    QTest::newRow("last day of the calendar")
        << QStringLiteral("9999/12/31") << QDate(9999, 12, 31);
    // Blanks are dropped at both ends, including the tab and the ideographic space U+3000. A blank
    // between the parts is still refused.
    QTest::newRow("surrounding blanks")
        << QStringLiteral(" \t95/07/27\u3000") << QDate(1995, 7, 27);
}

void TestDates::parseAccepted()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    const std::optional<QDate> parsed = ParseDate(text);
    // QVERIFY2 leaves the function when it fails, so the dereference below is reached only with a
    // value.
    QVERIFY2(parsed.has_value(), qPrintable(u"refused: " + text));
    QCOMPARE(*parsed, date);
}

void TestDates::parseRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("only blanks") << QStringLiteral("   ");
    QTest::newRow("letters") << QStringLiteral("abc");
    QTest::newRow("letters in the shape of a date") << QStringLiteral("aa/bb/cc");
    // The month holds the letter O in place of a zero.
    QTest::newRow("letter for the month") << QStringLiteral("95/O7/27");
    QTest::newRow("month 13") << QStringLiteral("95/13/01");
    QTest::newRow("month 0") << QStringLiteral("95/00/10");
    QTest::newRow("day 0") << QStringLiteral("95/07/00");
    QTest::newRow("31 Feb") << QStringLiteral("95/02/31");
    QTest::newRow("29 Feb, non-leap 1995") << QStringLiteral("95/02/29");
    // "00" means 1900, which had no 29 February. Read as 2000 the text would be a real day, so
    // this row also pins the century.
    QTest::newRow("29 Feb 1900 (not a leap year)") << QStringLiteral("00/02/29");
    QTest::newRow("29 Feb 2100") << QStringLiteral("2100/02/29");
    QTest::newRow("31 April") << QStringLiteral("95/04/31");
    QTest::newRow("day 32") << QStringLiteral("95/01/32");
    QTest::newRow("absurd year") << QStringLiteral("99999/01/01");
    QTest::newRow("absurd month") << QStringLiteral("95/123/01");
    QTest::newRow("absurd day") << QStringLiteral("95/01/999");
    // Twenty digits exceed even an unsigned 64-bit integer, so the number must be refused and not
    // wrap round to some small day.
    QTest::newRow("huge number") << QStringLiteral("95/01/99999999999999999999");
    QTest::newRow("three-digit year") << QStringLiteral("995/07/27");
    QTest::newRow("one-digit year") << QStringLiteral("5/07/27");
    QTest::newRow("year 0000") << QStringLiteral("0000/01/01");
    QTest::newRow("negative year") << QStringLiteral("-95/07/27");
    // Number conversions commonly take a sign, and "+7" would then pass as July. Each part has to
    // consist of digits alone.
    QTest::newRow("plus sign") << QStringLiteral("95/+7/27");
    QTest::newRow("mixed separators / and -") << QStringLiteral("95/07-27");
    QTest::newRow("mixed separators - and /") << QStringLiteral("95-07/27");
    QTest::newRow("mixed separators . and /") << QStringLiteral("95.07/27");
    QTest::newRow("trailing junk") << QStringLiteral("95/07/27x");
    QTest::newRow("trailing separator") << QStringLiteral("95/07/27/");
    // A date has exactly three parts. A month text that already holds a day becomes such a
    // four-part text once "/01" is added.
    QTest::newRow("fourth part") << QStringLiteral("95/07/27/01");
    QTest::newRow("month only") << QStringLiteral("95/07");
    QTest::newRow("empty part") << QStringLiteral("95//27");
    QTest::newRow("blank inside") << QStringLiteral("95/ 7/27");
    QTest::newRow("no separator") << QStringLiteral("950727");
    QTest::newRow("other separator") << QStringLiteral("95_07_27");
    QTest::newRow("full-width letter among full-width digits")
        << QStringLiteral("９５／Ｏ７／２７");
    QTest::newRow("full-width middle dot and slash mixed") << QStringLiteral("６１・０２－０３");
    QTest::newRow("year 0 before year 1") << QStringLiteral("00-1/12/31");
    QTest::newRow("year after 9999") << QStringLiteral("10000/01/01");
    QTest::newRow("full-width year after 9999") << QStringLiteral("１００００／０１／０１");
    QTest::newRow("ideographic full stop") << QStringLiteral("95。07。27");
    QTest::newRow("minus sign and slash") << QStringLiteral("1961\u221202/03");
    QTest::newRow("long-vowel mark and dot") << QStringLiteral("１９６１ー０２．０３");
    QTest::newRow("en dash and middle dot") << QStringLiteral("61\u201302・03");
    QTest::newRow("leading minus sign") << QStringLiteral("\u221295/07/27");
    QTest::newRow("wave dash") << QStringLiteral("61\u301c02\u301c03");
    // QChar::isDigit() is true of these digits as well, so a digit check based on it would let
    // them through. Only ASCII and full-width digits are accepted here.
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("\u0669\u0665/07/27");
}

void TestDates::parseRefused()
{
    QFETCH(QString, text);
    const std::optional<QDate> parsed = ParseDate(text);
    // The failure message shows the day that was wrongly read, written by Qt itself so that it
    // does not depend on FormatDate.
    if (parsed)
        QFAIL(qPrintable(u"accepted as " + parsed->toString(Qt::ISODate)));
}

void TestDates::format_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("dateText");
    QTest::addColumn<QString>("monthText");
    QTest::newRow("1995-07-27") << QDate(1995, 7, 27) << QStringLiteral("95/07/27")
                                << QStringLiteral("95/07");
    QTest::newRow("leading zeros")
        << QDate(1960, 1, 1) << QStringLiteral("60/01/01") << QStringLiteral("60/01");
    QTest::newRow("first year") << QDate(1900, 1, 1) << QStringLiteral("00/01/01")
                                << QStringLiteral("00/01");
    QTest::newRow("last two-digit year")
        << QDate(1999, 12, 31) << QStringLiteral("99/12/31") << QStringLiteral("99/12");
    // The switch from two to four digits falls between 1999/12/31 and 2000/01/01. Written as
    // "00/01/01", this day would read back as 1900.
    QTest::newRow("2000 has four digits")
        << QDate(2000, 1, 1) << QStringLiteral("2000/01/01") << QStringLiteral("2000/01");
    QTest::newRow("five years later")
        << QDate(2004, 3, 5) << QStringLiteral("2004/03/05") << QStringLiteral("2004/03");
    // A fixed date despite the row's name; no clock is read, so the result is the same whenever
    // the test runs.
    QTest::newRow("today") << QDate(2026, 12, 20) << QStringLiteral("2026/12/20")
                           << QStringLiteral("2026/12");
    // Years before 1900 need four digits too: "99/12/31" would come back as 1999.
    QTest::newRow("before 1900") << QDate(1899, 12, 31) << QStringLiteral("1899/12/31")
                                 << QStringLiteral("1899/12");
    // The year is padded to four digits, since a bare "99" would be read as 1999.
    QTest::newRow("year 99") << QDate(99, 6, 1) << QStringLiteral("0099/06/01")
                             << QStringLiteral("0099/06");
}

void TestDates::format()
{
    QFETCH(QDate, date);
    QFETCH(QString, dateText);
    QFETCH(QString, monthText);
    QCOMPARE(FormatDate(date), dateText);
    QCOMPARE(FormatMonth(date), monthText);
    // Whatever is written reads back as the same day, and a month text
    // plus "/01" as the first of that month.
    QCOMPARE(ParseDate(dateText), std::optional<QDate>(date));
    // The month text carries no day, so the expected date is the first of the month: 1995-07-27
    // gives "95/07", which reads back as 1995-07-01.
    QCOMPARE(
        ParseDate(monthText + u"/01"), std::optional<QDate>(QDate(date.year(), date.month(), 1)));
}

void TestDates::formatInvalidDate()
{
    // An invalid date yields an empty text. QCOMPARE treats null and empty strings as equal, so
    // callers should not rely on telling them apart.
    QCOMPARE(FormatDate(QDate()), QString());
    QCOMPARE(FormatMonth(QDate()), QString());
}

void TestDates::formatOutsideTheCalendar_data()
{
    QTest::addColumn<QDate>("date");
    // QDate has no year 0, so this is 31 December of year -1.
    QTest::newRow("day before 0001/01/01") << QDate(1, 1, 1).addDays(-1);
    QTest::newRow("day after 9999/12/31") << QDate(9999, 12, 31).addDays(1);
    QTest::newRow("far in the past") << QDate(-4000, 6, 1);
}

// Years that a date text cannot hold are never written half-formed
// ("00-1/12/31", "10000/01/01").
void TestDates::formatOutsideTheCalendar()
{
    QFETCH(QDate, date);
    // Shows that the empty texts below come from the calendar limits: QDate itself accepts these
    // days, unlike the QDate() of formatInvalidDate().
    QVERIFY(date.isValid());
    QVERIFY(!IsWritableDate(date));
    QCOMPARE(FormatDate(date), QString());
    QCOMPARE(FormatMonth(date), QString());
}

void TestDates::calendarEnds()
{
    // Both ends are inclusive. Together with formatOutsideTheCalendar() this pins the limits to
    // the day.
    QVERIFY(IsWritableDate(QDate(1, 1, 1)));
    QVERIFY(IsWritableDate(QDate(9999, 12, 31)));
    QCOMPARE(FormatDate(QDate(1, 1, 1)), QStringLiteral("0001/01/01"));
    QCOMPARE(FormatDate(QDate(9999, 12, 31)), QStringLiteral("9999/12/31"));
}

void TestDates::roundTripEveryDay()
{
    // Every day from 1900 to 2100 survives FormatDate -> ParseDate, in
    // particular across the change from two to four digits.
    const QDate last(2100, 12, 31);
    int days = 0;
    // The last day is included, and days goes up only after a day has passed its checks.
    for (QDate d(1900, 1, 1); d <= last; d = d.addDays(1), ++days) {
        const QString text = FormatDate(d);
        const std::optional<QDate> back = ParseDate(text);
        QVERIFY2(back && *back == d, qPrintable(d.toString(Qt::ISODate) + u" -> " + text));
        if (d.day() == 1) {
            // Checked once a month, on the first, because that is the day the month text plus
            // "/01" must give back.
            const std::optional<QDate> month = ParseDate(FormatMonth(d) + u"/01");
            QVERIFY2(month && *month == d,
                qPrintable(d.toString(Qt::ISODate) + u" month " + FormatMonth(d)));
        }
    }
    // Proves that the loop covered the whole range: 201 years of 365 days are 73365, plus 49 leap
    // days. 1900 and 2100 have none, 2000 has one.
    QCOMPARE(days, 73414);
}

void TestDates::twoDigitYearsStayInThe1900s()
{
    for (int yy = 0; yy <= 99; ++yy) {
        // The padding matters: 5 becomes "05/06/15" and reads as 1905, while "5/06/15" would be
        // refused for its one-digit year.
        const QString text = QString::number(yy).rightJustified(2, u'0') + u"/06/15";
        const std::optional<QDate> parsed = ParseDate(text);
        QVERIFY2(parsed, qPrintable(text));
        QCOMPARE(parsed->year(), 1900 + yy);
    }
}

void TestDates::daysSinceBirth_data()
{
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("day");
    QTest::addColumn<qint64>("days");
    // From 1960 to the start of 1995 there are 35 * 365 + 9 leap days = 12784 days, and 27 July
    // lies 207 days further on: 12991. The day of birth itself counts as 0.
    QTest::newRow("known day") << QStringLiteral("60/01/01") << QStringLiteral("95/07/27")
                               << qint64(12991);
    QTest::newRow("birthday") << QStringLiteral("95/07/27") << QStringLiteral("95/07/27")
                              << qint64(0);
    QTest::newRow("day after") << QStringLiteral("95/07/27") << QStringLiteral("95/07/28")
                               << qint64(1);
    // The count is signed and not cut off at zero, so a day before the birth gives a negative
    // number.
    QTest::newRow("day before") << QStringLiteral("95/07/27") << QStringLiteral("95/07/26")
                                << qint64(-1);
    // 1996 is a leap year, so 29 February lies between the two days and the difference is 2, not
    // 1.
    QTest::newRow("across a leap day")
        << QStringLiteral("96/02/28") << QStringLiteral("96/03/01") << qint64(2);
    QTest::newRow("into four-digit years")
        << QStringLiteral("99/12/31") << QStringLiteral("2000/01/01") << qint64(1);
    QTest::newRow("to today") << QStringLiteral("60/01/01") << QStringLiteral("2026/12/20")
                              << qint64(24460);
}

void TestDates::daysSinceBirth()
{
    QFETCH(QString, birth);
    QFETCH(QString, day);
    QFETCH(qint64, days);
    const auto b = ParseDate(birth);
    const auto d = ParseDate(day);
    // Both texts must parse before the optionals are dereferenced.
    QVERIFY(b && d);
    QCOMPARE(DaysSinceBirth(*b, *d), days);
}

void TestDates::unreadableDateText_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");

    // The label goes into the message unchanged, so it brings its own particle "の" where the
    // sentence needs one. An empty kind stands for the call without that argument, whose message
    // says "日付".
    QTest::newRow("birth date") << QStringLiteral("生年月日の") << QStringLiteral("60/02/30")
                                << QString()
                                << QStringLiteral("生年月日の「60/02/30」は日付として読めません。");
    QTest::newRow("record") << QStringLiteral("データ No.2 の日付") << QStringLiteral("95/13/01")
                            << QString()
                            << QStringLiteral(
                                   "データ No.2 の日付「95/13/01」は日付として読めません。");
    QTest::newRow("empty text") << QStringLiteral("指定日の") << QString() << QString()
                                << QStringLiteral("指定日の「」は日付として読めません。");
    QTest::newRow("month") << QStringLiteral("指定月の") << QStringLiteral("96/13")
                           << QStringLiteral("年月")
                           << QStringLiteral("指定月の「96/13」は年月として読めません。");
}

void TestDates::unreadableDateText()
{
    QFETCH(QString, label);
    QFETCH(QString, text);
    QFETCH(QString, kind);
    // The two-argument call is what tests the default wording; passing the empty kind on would
    // test something else.
    const QString message = kind.isEmpty() ? rytmo::UnreadableDateText(label, text)
                                           : rytmo::UnreadableDateText(label, text, kind);
    // QTEST compares with the current row's "message" column directly, so that column needs no
    // QFETCH.
    QTEST(message, "message");
}

// A month as the month view's field holds it, and the first day of it that
// the chart is asked for: readable exactly where the month is.
void TestDates::monthDateText_data()
{
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("dateText");
    QTest::addColumn<QDate>("date"); // invalid: ParseDate refuses it
    QTest::newRow("YY/MM") << QStringLiteral("95/02") << QStringLiteral("95/02/01")
                           << QDate(1995, 2, 1);
    QTest::newRow("YYYY/MM") << QStringLiteral("2026/12") << QStringLiteral("2026/12/01")
                             << QDate(2026, 12, 1);
    QTest::newRow("dash") << QStringLiteral("1995-02") << QStringLiteral("1995-02-01")
                          << QDate(1995, 2, 1);
    QTest::newRow("dot") << QStringLiteral("95.02") << QStringLiteral("95.02.01")
                         << QDate(1995, 2, 1);
    // The added day follows the month's own style: the separator is repeated and, after full-width
    // digits, "０１" is full-width too.
    QTest::newRow("full-width dash") << QStringLiteral("１９９５－０２")
                                     << QStringLiteral("１９９５－０２－０１") << QDate(1995, 2, 1);
    QTest::newRow("full-width middle dot")
        << QStringLiteral("９５・０２") << QStringLiteral("９５・０２・０１") << QDate(1995, 2, 1);
    QTest::newRow("minus sign") << QStringLiteral("1995\u221202")
                                << QStringLiteral("1995\u221202\u221201") << QDate(1995, 2, 1);
    QTest::newRow("long-vowel mark")
        << QStringLiteral("９５ー０２") << QStringLiteral("９５ー０２ー０１") << QDate(1995, 2, 1);
    QTest::newRow("one-digit month")
        << QStringLiteral("95-2") << QStringLiteral("95-2-01") << QDate(1995, 2, 1);
    // The trailing blank has to go before the day is added; left in, it would end up inside the
    // date, where blanks are refused.
    QTest::newRow("blanks after it")
        << QStringLiteral("95.02 ") << QStringLiteral("95.02.01") << QDate(1995, 2, 1);
    // With no separator to copy, a slash is used. The result is still refused by ParseDate, so a
    // bad month surfaces there and not in MonthDateText.
    QTest::newRow("empty") << QString() << QStringLiteral("/01") << QDate();
    QTest::newRow("no separator") << QStringLiteral("9502") << QStringLiteral("9502/01") << QDate();
    QTest::newRow("month 13") << QStringLiteral("95-13") << QStringLiteral("95-13-01") << QDate();
    QTest::newRow("a day, not a month")
        << QStringLiteral("95/02/03") << QStringLiteral("95/02/03/01") << QDate();
    // The first separator found is the one repeated, here the dash and not the slash at the end.
    QTest::newRow("mixed separators")
        << QStringLiteral("95-02/") << QStringLiteral("95-02/-01") << QDate();
}

void TestDates::monthDateText()
{
    QFETCH(QString, month);
    QFETCH(QString, dateText);
    QFETCH(QDate, date);
    QCOMPARE(MonthDateText(month), dateText);
    // Parses the expected text, which the comparison above has just shown to equal what
    // MonthDateText returned.
    const std::optional<QDate> parsed = ParseDate(dateText);
    // A refusal becomes an invalid QDate, so one comparison covers readable and refused rows
    // alike.
    QCOMPARE(parsed.value_or(QDate()), date);
}

// Generates a main() without an application object. The moc file has to be included after it
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestDates)
#include "tst_dates.moc"
