#pragma once

#include <QString>

namespace rytmo {

// The name the program goes by in its own windows: the version box and the
// title of the manual viewer's messages.
inline const QString ProgramName = QStringLiteral("Rytmo");

} // namespace rytmo
