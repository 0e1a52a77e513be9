// The blank-aware text functions, against a word-for-word copy of the
// stepwise rules they are defined by (the library does some of them in one
// pass), plus the properties callers rely on: GetWord's result holds no
// blank inside, trimming twice trims nothing more, NormaliseBlanks keeps the
// length.

#include "core/textutils.h"
#include "fuzz/fuzzsupport.h"

using namespace rytmo;

namespace {

// Bytes 0-7 stand for the characters the rules are about, so the fuzzer
// meets them often; everything else is read as UTF-8.
QString textOf(const QByteArray &bytes)
{
    return fuzz::textWithSpecials(
        bytes, { u' ', u'\t', u'\u3000', u'\r', u'\n', u'a', u'b', u'あ' });
}

// The rules step by step, positions from 1.
QString stepTrimLeft(QString t)
{
    while (!t.isEmpty() && IsBlank(t.at(0)))
        t.remove(0, 1);
    return t;
}

QString stepCollapse(QString t)
{
    qsizetype i = 2;
    while (i < t.size()) {
        if (IsBlank(t.at(i - 1)))
            t = t.left(i) + stepTrimLeft(t.mid(i));
        ++i;
    }
    return t;
}

QString stepNormalise(QString t)
{
    for (qsizetype i = 2; i <= t.size() - 1; ++i) {
        if (IsBlank(t.at(i - 1)))
            t[i - 1] = u' ';
    }
    return t;
}

QString stepGetWord(const QString &text, int n)
{
    if (n == 0)
        return {};
    QString t = stepCollapse(stepNormalise(stepTrimLeft(text))) + u' ';
    int k = 0;
    QString w;
    while (k < n) {
        w.clear();
        const qsizetype at = t.indexOf(u' ');
        if (at < 0)
            break;
        ++k;
        w = t.left(at);
        t = t.mid(at + 1);
    }
    return w;
}

bool blankAt(const QString &t, qsizetype i)
{
    return i >= 0 && i < t.size() && IsBlank(t.at(i));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Input in(data, size);
    const int n = int(static_cast<signed char>(in.byte())) % 40;
    const QString text = textOf(in.rest());

    const QString left = TrimLeftBlanks(text);
    FUZZ_CHECK(left == stepTrimLeft(text), text);
    FUZZ_CHECK(!blankAt(left, 0) && text.endsWith(left), text);
    FUZZ_CHECK(TrimLeftBlanks(left) == left, text);

    const QString right = TrimRightBlanks(text);
    FUZZ_CHECK(!blankAt(right, right.size() - 1) && text.startsWith(right), text);
    FUZZ_CHECK(TrimRightBlanks(right) == right, text);
    FUZZ_CHECK(TrimLeftBlanks(right) == TrimRightBlanks(left), text);

    const QString normal = NormaliseBlanks(text);
    FUZZ_CHECK(normal == stepNormalise(text), text);
    FUZZ_CHECK(normal.size() == text.size(), text);
    FUZZ_CHECK(NormaliseBlanks(normal) == normal, text);
    if (!text.isEmpty())
        FUZZ_CHECK(normal.front() == text.front() && normal.back() == text.back(), text);

    const QString collapsed = CollapseBlanks(text);
    FUZZ_CHECK(collapsed == stepCollapse(text), text + u" -> " + collapsed);
    FUZZ_CHECK(CollapseBlanks(collapsed) == collapsed, text);
    // No two blanks in a row, except the two a leading run keeps.
    for (qsizetype i = 2; i < collapsed.size(); ++i)
        FUZZ_CHECK(!(blankAt(collapsed, i - 1) && blankAt(collapsed, i)), collapsed);

    const QString word = GetWord(text, n);
    FUZZ_CHECK(word == stepGetWord(text, n), QString::number(n) + u' ' + text);
    if (n < 1)
        FUZZ_CHECK(word.isEmpty(), text);
    // A blank may only end the word, and only when it ended the text.
    FUZZ_CHECK(!word.contains(u' '), word);
    for (qsizetype i = 0; i + 1 < word.size(); ++i)
        FUZZ_CHECK(!IsBlank(word.at(i)), word);
    if (blankAt(word, word.size() - 1))
        FUZZ_CHECK(text.endsWith(word), text);
    // Words come in order: the next one starts after this one.
    if (n >= 1 && !word.isEmpty()) {
        const QString next = GetWord(text, n + 1);
        if (!next.isEmpty())
            FUZZ_CHECK(!blankAt(word, word.size() - 1), text);
    }

    const QString crlf = CrToCrLf(text);
    FUZZ_CHECK(crlf.size() == text.size() + text.count(u'\r'), text);
    QString undone = crlf;
    undone.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    FUZZ_CHECK(undone == text || text.contains(QStringLiteral("\r\n")), text);
    return 0;
}
