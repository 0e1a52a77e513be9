#include "core/textutils.h"

namespace rytmo {

namespace {
constexpr QChar FullWidthSpace(0x3000);
}

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == FullWidthSpace;
}

QString TrimLeftBlanks(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && IsBlank(text.at(i)))
        ++i;
    return text.mid(i);
}

QString TrimRightBlanks(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && IsBlank(text.at(n - 1)))
        --n;
    return text.left(n);
}

QString NormaliseBlanks(const QString &text)
{
    QString result = text;
    for (qsizetype i = 1; i + 1 < result.size(); ++i) {
        if (IsBlank(result.at(i)))
            result[i] = u' ';
    }
    return result;
}

QString CollapseBlanks(const QString &text)
{
    // Equivalent to repeatedly cutting the blanks after a blank at 1-based
    // position i >= 2 while i < length; done in one pass.
    QString result;
    result.reserve(text.size());
    if (text.isEmpty())
        return result;
    result.append(text.at(0));
    qsizetype i = 1;
    while (i < text.size()) {
        const QChar c = text.at(i);
        result.append(c);
        ++i;
        // The original loop only tests positions below the current length,
        // so a blank in last position is kept as it is.
        if (IsBlank(c) && i < text.size()) {
            while (i < text.size() && IsBlank(text.at(i)))
                ++i;
        }
    }
    return result;
}

QString GetWord(const QString &text, int n)
{
    if (n < 1)
        return {};
    QString rest = CollapseBlanks(NormaliseBlanks(TrimLeftBlanks(text))) + u' ';
    QString word;
    for (int k = 0; k < n; ++k) {
        word.clear();
        const qsizetype space = rest.indexOf(u' ');
        if (space < 0)
            break;
        word = rest.left(space);
        rest.remove(0, space + 1);
    }
    return word;
}

QString CrToCrLf(const QString &text)
{
    QString result;
    result.reserve(text.size() + text.count(u'\r'));
    for (const QChar c : text) {
        result.append(c);
        if (c == u'\r')
            result.append(u'\n');
    }
    return result;
}

QString OneCellText(QString text)
{
    for (QChar &c : text) {
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    }
    return text;
}

} // namespace rytmo
