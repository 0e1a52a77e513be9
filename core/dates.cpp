#include "core/dates.h"

#include "core/textutils.h"

#include <QStringList>

namespace rytmo {

namespace {

// Parses 1 to maxLength ASCII digits; anything else (signs, blanks, full-width digits) fails.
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
    const QString trimmed = TrimRightBlanks(TrimLeftBlanks(text));
    QChar separator;
    for (const QChar c : { QChar(u'/'), QChar(u'-'), QChar(u'.') }) {
        if (trimmed.contains(c)) {
            separator = c;
            break;
        }
    }
    if (separator.isNull())
        return std::nullopt;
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

QString FormatDate(QDate date)
{
    if (!date.isValid())
        return {};
    return yearText(date.year()) + u'/' + twoDigits(date.month()) + u'/' + twoDigits(date.day());
}

QString FormatMonth(QDate date)
{
    if (!date.isValid())
        return {};
    return yearText(date.year()) + u'/' + twoDigits(date.month());
}

qint64 DaysSinceBirth(QDate birth, QDate day)
{
    return birth.daysTo(day);
}

} // namespace rytmo
