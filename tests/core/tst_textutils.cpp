/*
 * Checks the blank, word and line-end functions of the text utilities against tables of named
 * rows, then checks three of them again against slow models. A data slot fills the table, and
 * QtTest runs the slot of the same name once per row, which calls the library function and
 * compares. The models apply the blank rules one character at a time, and the last test runs them
 * beside the library over generated short texts. A change to a blank rule therefore has to reach
 * the library, its table and its model together.
 */
#include "core/textutils.h"

#include <QTest>

using namespace rytmo;

namespace {

const QString Fw = QStringLiteral("\u3000"); // full-width space
const QString Tab = QStringLiteral("\t");

// Shows blanks so that a failing comparison is readable.
QByteArray visible(const QString &text)
{
    QString shown = text;
    shown.replace(u'\t', QStringLiteral("<TAB>"));
    shown.replace(QChar(0x3000), QStringLiteral("<FW>"));
    shown.replace(u'\r', QStringLiteral("<CR>"));
    shown.replace(u'\n', QStringLiteral("<LF>"));
    shown.replace(u' ', QStringLiteral("<SP>"));
    return shown.toUtf8();
}

// Both texts go through visible(), because a tab and a full-width space are hard to tell apart in
// a test log. Callers take constData() of the returned temporary within the same expression, so
// the bytes live long enough.
QByteArray differs(const QString &got, const QString &want)
{
    return "got " + visible(got) + ", want " + visible(want);
}

// Step-by-step models of the blank rules, written as the rules read
// (1-based positions, the text rebuilt at each step). The library folds
// them into single passes; the exhaustive tests compare the two.
QString modelCollapse(QString text)
{
    // Position 1 is never tested, so a leading run keeps two blanks: with four spaces before a
    // letter, the blank at position 2 swallows positions 3 and 4, and two spaces remain.
    qsizetype i = 2;
    while (i < text.size()) {
        if (IsBlank(text.at(i - 1)))
            text = text.left(i) + TrimLeftBlanks(text.mid(i));
        ++i;
    }
    return text;
}

QString modelNormalise(QString text)
{
    // The first and the last character stay as they are. For texts of up to two characters the
    // upper bound is below 2, so nothing changes.
    for (qsizetype i = 2; i <= text.size() - 1; ++i) {
        if (IsBlank(text.at(i - 1)))
            text[i - 1] = u' ';
    }
    return text;
}

QString modelGetWord(const QString &line, int n)
{
    if (n == 0)
        return {};
    // The order matters. Trimming first puts a non-blank at position 1, so that each inner run
    // becomes a single half-width space, the separator searched for below. The added space closes
    // the last word. A single trailing tab is the last character, escapes normalising and stays on
    // its word, but of two trailing tabs the first becomes a space and swallows the second.
    QString text = modelCollapse(modelNormalise(TrimLeftBlanks(line))) + u' ';
    int k = 0;
    QString w;
    while (k < n) {
        // Cleared before the search, so that asking past the last word gives an empty text and not
        // the word before: for "a b" and n = 3 the third search finds no space and breaks.
        w.clear();
        const qsizetype space = text.indexOf(u' ');
        if (space < 0)
            break;
        ++k;
        w = text.left(space);
        text = text.mid(space + 1);
    }
    return w;
}

// Every text of up to maxLength characters over a small alphabet holding
// each kind of blank, a letter and a line break (which is not a blank).
QStringList allTexts(int maxLength)
{
    const QList<QChar> alphabet { u'a', u' ', u'\t', QChar(0x3000), u'\n' };
    QStringList texts { QString() };
    QStringList previous { QString() };
    // Each turn adds one character to the texts of the turn before, so a length has five times as
    // many texts as the one below it. For maxLength 7 the sum is 97656, the empty text included.
    for (int length = 1; length <= maxLength; ++length) {
        QStringList next;
        for (const QString &t : std::as_const(previous)) {
            for (const QChar c : alphabet)
                next.append(t + c);
        }
        texts += next;
        previous = next;
    }
    return texts;
}

} // namespace

class TestTextUtils : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void isBlank_data();
    void isBlank();
    void getWord_data();
    void getWord();
    void trimLeftBlanks_data();
    void trimLeftBlanks();
    void trimRightBlanks_data();
    void trimRightBlanks();
    void normaliseBlanks_data();
    void normaliseBlanks();
    void collapseBlanks_data();
    void collapseBlanks();
    void crToCrLf_data();
    void crToCrLf();
    void oneCellText_data();
    void oneCellText();
    void blankRulesMatchStepByStepModel();
};

// Three characters count as blanks. CR, LF, the vertical tab and the no-break space do not,
// although QChar::isSpace() accepts them, so that function cannot stand in for IsBlank.
void TestTextUtils::isBlank_data()
{
    QTest::addColumn<QChar>("c");
    QTest::addColumn<bool>("blank");
    // The explicit QChar gives the value the type of its column. QtTest checks the two against
    // each other, and a bare u' ' is a char16_t.
    QTest::newRow("half-width space") << QChar(u' ') << true;
    QTest::newRow("full-width space") << QChar(0x3000) << true;
    QTest::newRow("tab") << QChar(u'\t') << true;
    QTest::newRow("CR") << QChar(u'\r') << false;
    QTest::newRow("LF") << QChar(u'\n') << false;
    QTest::newRow("no-break space") << QChar(0x00A0) << false;
    QTest::newRow("vertical tab") << QChar(0x000B) << false;
    QTest::newRow("ideographic letter") << QChar(0x6C0F) << false;
    QTest::newRow("NUL") << QChar(0) << false;
}

void TestTextUtils::isBlank()
{
    QFETCH(QChar, c);
    QFETCH(bool, blank);
    QCOMPARE(IsBlank(c), blank);
}

// Words count from 1. A run of blanks between two words is one separator, whatever its kinds, so
// there is no empty word between two tabs.
void TestTextUtils::getWord_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("word");

    const QString nameLine = QStringLiteral("氏名= X");
    QTest::newRow("key is word 1") << nameLine << 1 << QStringLiteral("氏名=");
    QTest::newRow("value is word 2") << nameLine << 2 << QStringLiteral("X");
    // A missing word is expected as QString(). The comparison treats a null and an empty string as
    // equal, so either passes.
    QTest::newRow("no word 3") << nameLine << 3 << QString();
    QTest::newRow("missing value") << QStringLiteral("DataDir= ") << 2 << QString();
    QTest::newRow("missing value, key")
        << QStringLiteral("DataDir= ") << 1 << QStringLiteral("DataDir=");
    QTest::newRow("n = 0") << nameLine << 0 << QString();
    QTest::newRow("n = -1") << nameLine << -1 << QString();
    QTest::newRow("n = -32768") << nameLine << -32768 << QString();
    QTest::newRow("n = 0, empty text") << QString() << 0 << QString();
    QTest::newRow("empty text, n = 1") << QString() << 1 << QString();
    QTest::newRow("empty text, n = 2") << QString() << 2 << QString();
    QTest::newRow("tab between") << QStringLiteral("a\tb") << 2 << QStringLiteral("b");
    QTest::newRow("two tabs between, word 1")
        << QStringLiteral("a\t\tb") << 1 << QStringLiteral("a");
    QTest::newRow("two tabs between, word 2")
        << QStringLiteral("a\t\tb") << 2 << QStringLiteral("b");
    QTest::newRow("two tabs between, no word 3") << QStringLiteral("a\t\tb") << 3 << QString();
    QTest::newRow("full-width space between") << (u"a" + Fw + u"b") << 2 << QStringLiteral("b");
    QTest::newRow("mixed run between") << (u"a " + Fw + Tab + u" b") << 2 << QStringLiteral("b");
    // The last character is not normalised, so a single tab there is no separator and belongs to
    // the word: the result is the letter and the tab.
    QTest::newRow("trailing tab stays on last word")
        << QStringLiteral("a b\t") << 2 << QStringLiteral("b\t");
    QTest::newRow("trailing full-width space stays") << (u"a b" + Fw) << 2 << (u"b" + Fw);
    QTest::newRow("leading blanks skipped")
        << (u"  " + Fw + Tab + u"a b") << 1 << QStringLiteral("a");
    QTest::newRow("leading blanks, word 2")
        << QStringLiteral(" \t a b") << 2 << QStringLiteral("b");
    QTest::newRow("only blanks") << (u" \t" + Fw) << 1 << QString();
    QTest::newRow("one word") << QStringLiteral("abc") << 1 << QStringLiteral("abc");
    QTest::newRow("one word, n = 2") << QStringLiteral("abc") << 2 << QString();
    QTest::newRow("key with full-width blank before value")
        << (u"  氏名=" + Fw + u"山田") << 2 << QStringLiteral("山田");
    // The two leading spaces are skipped, and the long run between name and date is one separator:
    // word 1 is 2, word 2 the name, word 3 the date.
    QTest::newRow("word 3 of a person line")
        << QStringLiteral("  2 山田                     60/01/01  ") << 3
        << QStringLiteral("60/01/01");
    QTest::newRow("CR is part of a word")
        << QStringLiteral("a\rb c") << 1 << QStringLiteral("a\rb");
    QTest::newRow("n = 32767") << QStringLiteral("a b") << 32767 << QString();
}

void TestTextUtils::getWord()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, word);
    const QString got = GetWord(text, n);
    QVERIFY2(got == word, differs(got, word).constData());
}

void TestTextUtils::trimLeftBlanks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("only blanks") << (u" \t" + Fw + u" ") << QString();
    QTest::newRow("all three kinds") << (Fw + u"\t a b ") << QStringLiteral("a b ");
    QTest::newRow("trailing blanks kept") << (u"a\t" + Fw) << (u"a\t" + Fw);
    QTest::newRow("LF is not a blank") << QStringLiteral("\n a") << QStringLiteral("\n a");
    QTest::newRow("nothing to trim") << QStringLiteral("山田") << QStringLiteral("山田");
}

void TestTextUtils::trimLeftBlanks()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString got = TrimLeftBlanks(text);
    QVERIFY2(got == expected, differs(got, expected).constData());
}

void TestTextUtils::trimRightBlanks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("only blanks") << (u"\t " + Fw) << QString();
    QTest::newRow("tab first, letter last") << QStringLiteral("\tab") << QStringLiteral("\tab");
    QTest::newRow("tab and full-width space last") << (u"ab\t" + Fw) << QStringLiteral("ab");
    QTest::newRow("inner blanks kept") << QStringLiteral("a  b  ") << QStringLiteral("a  b");
    QTest::newRow("CR is not a blank") << QStringLiteral("a \r") << QStringLiteral("a \r");
}

void TestTextUtils::trimRightBlanks()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString got = TrimRightBlanks(text);
    QVERIFY2(got == expected, differs(got, expected).constData());
}

// Inner tabs and full-width spaces become half-width ones, one for one. The first and the last
// character are exempt, even when they are blanks.
void TestTextUtils::normaliseBlanks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("one blank") << Tab << Tab;
    QTest::newRow("two blanks") << (Tab + Fw) << (Tab + Fw);
    QTest::newRow("three blanks: middle only") << (Tab + Fw + Tab) << (Tab + u" " + Tab);
    QTest::newRow("tab first and last stay")
        << QStringLiteral("\ta\tb\t") << QStringLiteral("\ta b\t");
    QTest::newRow("full-width first and last stay")
        << (Fw + u"a" + Fw + u"b" + Fw) << (Fw + u"a b" + Fw);
    QTest::newRow("inner run keeps its length")
        << (u"a\t" + Fw + u"\tb") << QStringLiteral("a   b");
    QTest::newRow("LF untouched") << QStringLiteral("a\nb") << QStringLiteral("a\nb");
}

void TestTextUtils::normaliseBlanks()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString got = NormaliseBlanks(text);
    QVERIFY2(got == expected, differs(got, expected).constData());
    // Replacing one character by one cannot change the length. A shorter result would mean that
    // runs are collapsed here, which is the work of CollapseBlanks.
    QCOMPARE(got.size(), text.size());
}

// A run shrinks to its first blank, whose kind is kept: tab, space, full-width space becomes one
// tab. A run at the very start differs and keeps its first two.
void TestTextUtils::collapseBlanks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("one character") << Tab << Tab;
    QTest::newRow("inner run of spaces") << QStringLiteral("a   b") << QStringLiteral("a b");
    QTest::newRow("tab-led run becomes one tab") << (u"a\t " + Fw + u"b") << QStringLiteral("a\tb");
    QTest::newRow("full-width-led run") << (u"a" + Fw + u"\t b") << (u"a" + Fw + u"b");
    QTest::newRow("leading run keeps two") << QStringLiteral("    a") << QStringLiteral("  a");
    QTest::newRow("leading run keeps its first two kinds")
        << (u"\t" + Fw + u"  a") << (u"\t" + Fw + u"a");
    QTest::newRow("leading single blank") << QStringLiteral(" a") << QStringLiteral(" a");
    QTest::newRow("trailing run shrinks to one")
        << QStringLiteral("a\t  ") << QStringLiteral("a\t");
    QTest::newRow("only blanks") << (u"   " + Tab) << QStringLiteral("  ");
    QTest::newRow("several runs") << QStringLiteral("a  b\t\tc   d") << QStringLiteral("a b\tc d");
    QTest::newRow("LF breaks a run") << QStringLiteral("a \n b") << QStringLiteral("a \n b");
}

void TestTextUtils::collapseBlanks()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString got = CollapseBlanks(text);
    QVERIFY2(got == expected, differs(got, expected).constData());
}

// An LF goes in after each CR without a look at what follows. Text that already has CR LF ends up
// with two LFs, so the function must not be applied twice to the same text.
void TestTextUtils::crToCrLf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("bare CR") << QStringLiteral("a\rb") << QStringLiteral("a\r\nb");
    QTest::newRow("CR LF gets a second LF") << QStringLiteral("\r\n") << QStringLiteral("\r\n\n");
    QTest::newRow("CR at the end") << QStringLiteral("a\r") << QStringLiteral("a\r\n");
    QTest::newRow("two CRs") << QStringLiteral("\r\r") << QStringLiteral("\r\n\r\n");
    QTest::newRow("bare LF untouched") << QStringLiteral("a\nb") << QStringLiteral("a\nb");
    QTest::newRow("table text") << QStringLiteral("1\t95/07/27\t80\r2\t95/08/01\t75\r")
                                << QStringLiteral("1\t95/07/27\t80\r\n2\t95/08/01\t75\r\n");
}

void TestTextUtils::crToCrLf()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString got = CrToCrLf(text);
    QVERIFY2(got == expected, differs(got, expected).constData());
}

// Tab, CR and LF each become one half-width space, so the text cannot split into cells or rows.
// The length stays the same: CR LF gives two spaces.
void TestTextUtils::oneCellText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("plain") << QStringLiteral("国語") << QStringLiteral("国語");
    QTest::newRow("cells copied from a spreadsheet")
        << QStringLiteral("国語\t数学\t英語") << QStringLiteral("国語 数学 英語");
    QTest::newRow("CR LF at the end") << QStringLiteral("70\r\n") << QStringLiteral("70  ");
    QTest::newRow("bare LF") << QStringLiteral("a\nb") << QStringLiteral("a b");
    QTest::newRow("bare CR") << QStringLiteral("a\rb") << QStringLiteral("a b");
    QTest::newRow("two tabs stay two blanks") << QStringLiteral("\t\t") << QStringLiteral("  ");
    QTest::newRow("other blanks untouched") << QStringLiteral("a　b c") << QStringLiteral("a　b c");
}

void TestTextUtils::oneCellText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString got = OneCellText(text);
    QVERIFY2(got == expected, differs(got, expected).constData());
}

void TestTextUtils::blankRulesMatchStepByStepModel()
{
    // 5^7 texts: every way blanks of the three kinds, a letter and a line
    // break can sit at the edges and in runs.
    const QStringList texts = allTexts(7);
    // There is no data table here to name the failing row, so the message has to carry the input
    // text itself.
    for (const QString &text : texts) {
        const QString collapsed = CollapseBlanks(text);
        QVERIFY2(collapsed == modelCollapse(text),
            QByteArray("CollapseBlanks(" + visible(text) + ") = " + visible(collapsed))
                .constData());
        const QString normalised = NormaliseBlanks(text);
        QVERIFY2(normalised == modelNormalise(text),
            QByteArray("NormaliseBlanks(" + visible(text) + ") = " + visible(normalised))
                .constData());
        // At most four words fit in seven characters, so n = 5 lies past the last word, while -1
        // and 0 cover the values that ask for none.
        for (int n = -1; n <= 5; ++n) {
            const QString word = GetWord(text, n);
            QVERIFY2(word == modelGetWord(text, n),
                QByteArray("GetWord(" + visible(text) + ", " + QByteArray::number(n)
                    + ") = " + visible(word))
                    .constData());
        }
    }
}

// No application object is created, so the functions tested here must not need an event loop.
QTEST_APPLESS_MAIN(TestTextUtils)
#include "tst_textutils.moc"
