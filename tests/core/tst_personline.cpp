/*
 * Pins down the fixed-width text line built from a person's number, name and birth date: three
 * characters of number, a blank, 24 bytes of name, a blank and ten characters of date. Sample rows
 * go through FormatPersonLine and are compared with whole expected lines, then the line is turned
 * into bytes to see where the columns fall. The other tests take lines apart again with GetWord
 * and PersonEntry, so building and reading must agree on the same widths. No state passes from one
 * test to another.
 */
#include "core/personline.h"
#include "core/textutils.h"
#include "tests/support/bytes.h"

#include <QTest>

using namespace rytmo;
using rytmo::test::sj;

namespace {

// For a name, n is 24 minus the bytes it takes: 山田 takes 4 and gets 20 blanks, Ann takes 3 and
// gets 21.
QString blanks(int n)
{
    return QString(n, u' ');
}

} // namespace

// Qt Test pairs slots by name: formatPersonLine runs once for each row added by
// formatPersonLine_data, so a test and its table must be renamed together.
class TestPersonLine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void formatPersonLine_data();
    void formatPersonLine();
    void byteColumns_data();
    void byteColumns();
    void wordsOfALine_data();
    void wordsOfALine();
    void numberField_data();
    void numberField();
    void entry_data();
    void entry();
};

void TestPersonLine::formatPersonLine_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("birthDate");
    QTest::addColumn<QString>("line");

    // Two full-width characters take four of the 24 bytes.
    QTest::newRow("山田 as line 4")
        << QStringLiteral("4") << QStringLiteral("山田") << QStringLiteral("60/01/01")
        << (u"  4 山田" + blanks(20) + u" 60/01/01  ");
    QTest::newRow("half-width name")
        << QStringLiteral("1") << QStringLiteral("Ann") << QStringLiteral("95/07/27")
        << (u"  1 Ann" + blanks(21) + u" 95/07/27  ");
    // The voiced mark is a character of its own in half-width kana, so this name has four
    // characters and four bytes.
    QTest::newRow("half-width kana take one byte")
        << QStringLiteral("2") << QStringLiteral("ﾔﾏﾀﾞ") << QStringLiteral("60/01/01")
        << (u"  2 ﾔﾏﾀﾞ" + blanks(20) + u" 60/01/01  ");
    // Missing texts still fill their fields with blanks, so the line keeps its length: 4 + 24 + 1
    // + 10 = 39 characters.
    QTest::newRow("empty name and date") << QStringLiteral("1") << QString() << QString()
                                         << (u"  1 " + blanks(24) + u" " + blanks(10));
    QTest::newRow("24 half-width characters")
        << QStringLiteral("10") << QString(24, u'a') << QStringLiteral("60/01/01")
        << (u" 10 " + QString(24, u'a') + u" 60/01/01  ");
    QTest::newRow("30 half-width characters cut to 24")
        << QStringLiteral("3") << QString(30, u'b') << QStringLiteral("60/01/01")
        << (u"  3 " + QString(24, u'b') + u" 60/01/01  ");
    // 12 x 2 = 24 bytes leaves no padding, so the single blank before the date is all that parts
    // the two fields.
    QTest::newRow("12 full-width characters fill the field")
        << QStringLiteral("5") << QString(12, QChar(0x5C71)) << QStringLiteral("60/01/01")
        << (u"  5 " + QString(12, QChar(0x5C71)) + u" 60/01/01  ");
    QTest::newRow("13 full-width characters cut to 12")
        << QStringLiteral("5") << QString(13, QChar(0x5C71)) << QStringLiteral("60/01/01")
        << (u"  5 " + QString(12, QChar(0x5C71)) + u" 60/01/01  ");
    // a + 12 full-width = 25 bytes: the last one would start at byte 24 and
    // stick out, so it goes and a blank fills byte 24.
    QTest::newRow("full-width character across byte 24 left out")
        << QStringLiteral("6") << (u"a" + QString(12, QChar(0x5C71))) << QStringLiteral("60/01/01")
        << (u"  6 a" + QString(11, QChar(0x5C71)) + u"  60/01/01  ");
    // 3 + 8 + 3 + 8 + 1 = 23 bytes come before the last 山, which would need bytes 24 and 25. It is
    // dropped and one blank fills byte 24.
    QTest::newRow("mixed name, kana and full-width")
        << QStringLiteral("7") << QStringLiteral("ﾀﾛｳ山田太郎ﾀﾛｳ山田太郎ﾀ山")
        << QStringLiteral("60/01/01")
        << (u"  7 ﾀﾛｳ山田太郎ﾀﾛｳ山田太郎ﾀ" + blanks(1) + u" 60/01/01  ");
    QTest::newRow("four-digit year fills the date field")
        << QStringLiteral("8") << QStringLiteral("Ann") << QStringLiteral("2026/12/20")
        << (u"  8 Ann" + blanks(21) + u" 2026/12/20");
    QTest::newRow("date cut to 10 characters")
        << QStringLiteral("8") << QStringLiteral("Ann") << QStringLiteral("2026/12/20 extra")
        << (u"  8 Ann" + blanks(21) + u" 2026/12/20");
    QTest::newRow("date counted in characters, not bytes")
        << QStringLiteral("9") << QStringLiteral("Ann")
        << QStringLiteral("昭和六十年一月一日生まれ")
        << (u"  9 Ann" + blanks(21) + u" 昭和六十年一月一日生");
    // The date is not validated when the line is built; any text is placed as it stands and padded
    // to ten characters.
    QTest::newRow("date typed as anything")
        << QStringLiteral("9") << QStringLiteral("Ann") << QStringLiteral("?")
        << (u"  9 Ann" + blanks(21) + u" ?" + blanks(9));
    // The number is cut from the front, unlike the name and date, so the name still starts in the
    // fifth column.
    QTest::newRow("long number keeps its last three characters")
        << QStringLiteral("1234") << QStringLiteral("Ann") << QStringLiteral("60/01/01")
        << (u"234 Ann" + blanks(21) + u" 60/01/01  ");
    QTest::newRow("three-digit number")
        << QStringLiteral("100") << QStringLiteral("Ann") << QStringLiteral("60/01/01")
        << (u"100 Ann" + blanks(21) + u" 60/01/01  ");
}

void TestPersonLine::formatPersonLine()
{
    QFETCH(QString, number);
    QFETCH(QString, name);
    QFETCH(QString, birthDate);
    QFETCH(QString, line);
    QCOMPARE(FormatPersonLine(number, name, birthDate), line);
}

// These names lie below, at and above the 24-byte limit. None of them ends in a blank, which
// byteColumns relies on when it strips the padding.
void TestPersonLine::byteColumns_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("full-width") << QStringLiteral("山田");
    QTest::newRow("half-width kana") << QStringLiteral("ﾔﾏﾀﾞﾀﾛｳ");
    QTest::newRow("23 half-width then full-width") << (QString(23, u'x') + u"山");
    QTest::newRow("odd bytes then many full-width") << (u"ｱ" + QString(20, QChar(0x5C71)));
    QTest::newRow("11 full-width, one kana, one full-width")
        << (QString(11, QChar(0x5C71)) + u"ｱ山");
    QTest::newRow("full-width punctuation") << QStringLiteral("（株）山田＆佐藤・鈴木！");
    QTest::newRow("very long") << QString(1000, QChar(0x5C71));
}

void TestPersonLine::byteColumns()
{
    // Whatever the name, the line is 39 bytes in CP932 with the blanks at
    // bytes 4 and 29 and the date at 30-39, so the list's columns line up.
    QFETCH(QString, name);
    const QString line = FormatPersonLine(QStringLiteral("12"), name, QStringLiteral("60/01/01"));
    const QByteArray bytes = sj(line);
    // A failed QCOMPARE leaves the function, so the fixed offsets below are used only on a line of
    // the full length.
    QCOMPARE(bytes.size(), qsizetype(39));
    QCOMPARE(bytes.left(4), QByteArray(" 12 "));
    QCOMPARE(bytes.at(28), ' ');
    QCOMPARE(bytes.mid(29), QByteArray("60/01/01  "));
    // The name field is the longest start of the name that fits, then blanks.
    const QByteArray field = bytes.mid(4, 24);
    const QByteArray nameBytes = sj(name);
    // Taking off the trailing blanks gives back the part of the name that was kept. A name that
    // itself ended in a blank would lose it here and fail the comparison below.
    QByteArray kept = field;
    while (kept.endsWith(' '))
        kept.chop(1);
    QVERIFY2(nameBytes.startsWith(kept), field.toHex(' ').constData());
    // A name of up to 24 bytes must survive whole. A longer one may leave at most one byte unused:
    // 23 half-width characters and 山 make 25 bytes, so 23 are kept and 24 - 23 = 1.
    QVERIFY2(nameBytes.size() <= 24 ? kept == nameBytes : 24 - kept.size() <= 1,
        "cut more than the full-width character that would not fit");
}

// None of these names or dates contains a blank, so the word numbers stay fixed.
void TestPersonLine::wordsOfALine_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("birthDate");
    QTest::newRow("full-width name") << QStringLiteral("山田") << QStringLiteral("60/01/01");
    QTest::newRow("half-width name, long date")
        << QStringLiteral("Ann") << QStringLiteral("2026/12/20");
    QTest::newRow("name of 24 bytes") << QString(12, QChar(0x5C71)) << QStringLiteral("95/07/27");
}

void TestPersonLine::wordsOfALine()
{
    // How callers split a picked line: word 2 is the name, word 3 the date.
    QFETCH(QString, name);
    QFETCH(QString, birthDate);
    const QString line = FormatPersonLine(QStringLiteral("3"), name, birthDate);
    QCOMPARE(GetWord(line, 1), QStringLiteral("3"));
    QCOMPARE(GetWord(line, 2), name);
    QCOMPARE(GetWord(line, 3), birthDate);
    // Once PersonEntry has removed the number, the name moves up from word 2 to word 1.
    QCOMPARE(GetWord(PersonEntry(line), 1), name);
}

void TestPersonLine::numberField_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("field");
    QTest::newRow("1") << QStringLiteral("1") << QStringLiteral("  1");
    QTest::newRow("42") << QStringLiteral("42") << QStringLiteral(" 42");
    QTest::newRow("999") << QStringLiteral("999") << QStringLiteral("999");
    // Only the last three digits stay, so the field alone does not identify a number above 999.
    QTest::newRow("1000") << QStringLiteral("1000") << QStringLiteral("000");
    QTest::newRow("12345") << QStringLiteral("12345") << QStringLiteral("345");
    QTest::newRow("empty") << QString() << QStringLiteral("   ");
}

void TestPersonLine::numberField()
{
    QFETCH(QString, number);
    QFETCH(QString, field);
    QCOMPARE(PersonNumberField(number), field);
}

// The entry is what follows the first four characters, the number field and its blank. Padding and
// date stay untouched, and a line of only three characters gives an empty text.
void TestPersonLine::entry_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("entry");
    QTest::newRow("line 4") << (u"  4 山田" + blanks(20) + u" 60/01/01  ")
                            << (u"山田" + blanks(20) + u" 60/01/01  ");
    QTest::newRow("three-digit number") << QStringLiteral("123 Ann") << QStringLiteral("Ann");
    QTest::newRow("short line") << QStringLiteral("  1") << QString();
}

void TestPersonLine::entry()
{
    QFETCH(QString, line);
    QFETCH(QString, entry);
    QCOMPARE(PersonEntry(line), entry);
}

// The class is declared in a source file, so its moc output has to be included after it. No
// application object is created, as these tests only work on strings.
QTEST_APPLESS_MAIN(TestPersonLine)
#include "tst_personline.moc"
