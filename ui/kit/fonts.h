#pragma once

// The Mincho faces the windows name. Each maps to a list of families that
// tries the designed name first, then faces a Linux desktop has. IPAMincho
// draws half-width characters at exactly half the full width, which the
// person list's byte columns rely on.

#include <QFont>

namespace rytmo {

// "ＭＳ 明朝": fixed pitch.
QFont msMinchoFont(int pointSize = 10);
// "標準明朝".
QFont standardMinchoFont(int pointSize = 10);

} // namespace rytmo
