#include "core/dates.h"

#include "core/textutils.h"

#include <QStringList>

namespace rytmo {

namespace {

// What a Japanese input method types for "-": the full-width hyphen-minus,
// the minus sign (its conversion of "-"), the hyphens and dashes
// U+2010-U+2015, and the long-vowel marks "ー" and "ｰ" (kana mode).
bool isDash(char16_t u)
{
    return u == u'-' || u == u'－' || u == u'\u2212' || (u >= u'\u2010' && u <= u'\u2015')
        || u == u'ー' || u == u'ｰ';
}

// A Japanese input method types "６１・０２・０３" or "６１／０２／０３" for
// 61/02/03: full-width digits, and "・" (or half-width "･") where "/" was
// meant. Those read as their half-width forms, every dash as "-"; nothing
// else is mapped.
QString halfWidth(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= u'０' && u <= u'９')
            c = QChar(u'0' + (u - u'０'));
        else if (u == u'／' || u == u'・' || u == u'･')
            c = u'/';
        else if (isDash(u))
            c = u'-';
        else if (u == u'．')
            c = u'.';
    }
    return out;
}

// The separator of a date or month text as it was typed: the first
// character that reads as "/", "-" or "."; null when there is none.
QChar typedSeparator(const QString &text)
{
    const QString read = halfWidth(text);
    for (qsizetype i = 0; i < read.size(); ++i) {
        const QChar c = read.at(i);
        if (c == u'/' || c == u'-' || c == u'.')
            return text.at(i);
    }
    return {};
}

// Parses 1 to maxLength ASCII digits; anything else (signs, blanks) fails.
std::optional<int> digits(QStringView part, int maxLength)
{
    if (part.isEmpty() || part.size() > maxLength)
        return std::nullopt;
    int value = 0;
    for (const QChar c : part) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

QString yearText(int year)
{
    if (year >= 1900 && year <= 1999)
        return QString::number(year - 1900).rightJustified(2, u'0');
    return QString::number(year).rightJustified(4, u'0');
}

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

} // namespace

std::optional<QDate> ParseDate(const QString &text)
{
    const QString trimmed = halfWidth(TrimRightBlanks(TrimLeftBlanks(text)));
    QChar separator;
    for (const QChar c : { QChar(u'/'), QChar(u'-'), QChar(u'.') }) {
        if (trimmed.contains(c)) {
            separator = c;
            break;
        }
    }
    if (separator.isNull())
        return std::nullopt;
    // One kind of separator per text: another one left in a part fails it.
    const QStringList parts = trimmed.split(separator);
    if (parts.size() != 3)
        return std::nullopt;

    const QString &yearPart = parts.at(0);
    const auto year = digits(yearPart, 4);
    const auto month = digits(parts.at(1), 2);
    const auto day = digits(parts.at(2), 2);
    if (!year || !month || !day)
        return std::nullopt;
    // Two digits name 1900-1999, as in every stored file; one or three
    // digits are more likely a typing slip than a year, so they fail.
    int fullYear = 0;
    if (yearPart.size() == 2)
        fullYear = 1900 + *year;
    else if (yearPart.size() == 4 && *year >= 1)
        fullYear = *year;
    else
        return std::nullopt;

    const QDate date(fullYear, *month, *day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString MonthDateText(const QString &month)
{
    const QString trimmed = TrimRightBlanks(month);
    const QChar separator = typedSeparator(trimmed);
    if (separator.isNull())
        return month + QStringLiteral("/01");
    // In the width of the digits typed before it.
    const QChar last = trimmed.back();
    const bool fullWidth = last >= u'０' && last <= u'９';
    return trimmed + separator + (fullWidth ? QStringLiteral("０１") : QStringLiteral("01"));
}

bool IsWritableDate(QDate date)
{
    return date.isValid() && date.year() >= 1 && date.year() <= 9999;
}

QString FormatDate(QDate date)
{
    if (!IsWritableDate(date))
        return {};
    return yearText(date.year()) + u'/' + twoDigits(date.month()) + u'/' + twoDigits(date.day());
}

QString FormatMonth(QDate date)
{
    if (!IsWritableDate(date))
        return {};
    return yearText(date.year()) + u'/' + twoDigits(date.month());
}

qint64 DaysSinceBirth(QDate birth, QDate day)
{
    return birth.daysTo(day);
}

} // namespace rytmo
