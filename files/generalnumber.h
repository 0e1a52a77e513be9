#pragma once

#include <QString>

namespace rytmo {

// Decimal text in general number form: rounded to 15 significant digits, no
// trailing zeros, a point only when there is a fraction, never an exponent
// (86, 88.4571428571429, 0.000123, 123456789012346000). Infinities and NaN
// give "0", as does -0.
QString FormatGeneralNumber(double value);

} // namespace rytmo
