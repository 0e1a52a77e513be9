#include "files/generalnumber.h"

#include <QLocale>

#include <cmath>

namespace rytmo {

QString FormatGeneralNumber(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value == 0)
        return QStringLiteral("0");
    // Round to 15 significant digits, then print without exponent.
    const int magnitude = int(std::floor(std::log10(std::fabs(value))));
    const int decimals = qMax(0, 14 - magnitude);
    QString text = QString::number(value, 'f', qMin(decimals, 300));
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    if (text == u"-0")
        text = QStringLiteral("0");
    return text;
}

} // namespace rytmo
