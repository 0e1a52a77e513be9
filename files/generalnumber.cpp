#include "files/generalnumber.h"

#include <QByteArray>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace rytmo {

QString FormatGeneralNumber(double value)
{
    if (!std::isfinite(value) || value == 0)
        return QStringLiteral("0");

    // "%.14e" rounds to exactly 15 significant digits and says where the point
    // goes; the digits are then laid out without an exponent. Rounding first
    // and laying out after keeps large and tiny values at 15 digits too.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    const char *e = std::strchr(buffer, 'e');
    if (!e)
        return QStringLiteral("0");
    QByteArray digits;
    for (const char *p = buffer; p < e; ++p) {
        if (*p >= '0' && *p <= '9')
            digits += *p;
    }
    const int exponent = std::atoi(e + 1);
    while (digits.size() > 1 && digits.endsWith('0'))
        digits.chop(1);

    // The first digit stands at 10^exponent.
    QByteArray text;
    if (exponent < 0) {
        text = "0." + QByteArray(-exponent - 1, '0') + digits;
    } else if (exponent + 1 >= digits.size()) {
        text = digits + QByteArray(exponent + 1 - digits.size(), '0');
    } else {
        text = digits.left(exponent + 1) + '.' + digits.mid(exponent + 1);
    }
    if (value < 0)
        text.prepend('-');
    return QString::fromLatin1(text);
}

} // namespace rytmo
