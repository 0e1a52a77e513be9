/*
 * Builds person-list lines of fixed width and takes them apart again. FormatPersonLine joins three
 * padded fields with single blanks, and PersonEntry relies on that layout when it drops the number
 * by position.
 */
#include "core/personline.h"

#include "core/textfile.h"

namespace rytmo {

namespace {
constexpr qsizetype NameBytes = 24;
constexpr qsizetype DateChars = 10;

QString nameField(const QString &name)
{
    QString field;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        // Keep surrogate pairs together.
        const qsizetype len = name.at(i).isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        const QString ch = name.mid(i, len);
        const qsizetype width = Cp932Length(ch);
        // Stopping before the limit is passed lets padding fill the gap: at 23 bytes, a two-byte
        // character is left out and one blank takes its place.
        if (bytes + width > NameBytes)
            break;
        field += ch;
        bytes += width;
        i += len - 1;
    }
    return field + QString(NameBytes - bytes, u' ');
}

QString dateField(const QString &birthDate)
{
    qsizetype keep = qMin(birthDate.size(), DateChars);
    // Never keep half of a surrogate pair.
    if (keep == DateChars && keep < birthDate.size() && birthDate.at(keep - 1).isHighSurrogate())
        --keep;
    return birthDate.left(keep).leftJustified(DateChars, u' ');
}
} // namespace

QString PersonNumberField(const QString &number)
{
    // Short numbers gain blanks and long ones lose their leading characters: "7" becomes "  7",
    // "1234" becomes "234".
    return number.rightJustified(3, u' ').right(3);
}

QString FormatPersonLine(const QString &number, const QString &name, const QString &birthDate)
{
    return PersonNumberField(number) + u' ' + nameField(name) + u' ' + dateField(birthDate);
}

QString PersonEntry(const QString &line)
{
    return line.mid(4);
}

} // namespace rytmo
