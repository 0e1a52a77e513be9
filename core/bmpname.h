#pragma once

// The name a chart bitmap is written under: the chosen path with ".bmp" as
// its extension. Only the file name (after the last separator) is looked at,
// so dots in directory names are left alone.

#include "core/paths.h"

#include <QString>

namespace rytmo {

// No "." in the name: ".bmp" is appended; otherwise the name is cut at its
// last "." and ".bmp" put in its place. A leading "." alone (a hidden file)
// does not start an extension. Windows style takes "\" and "/" as separators.
// A path ending in a separator (no name at all) is returned unchanged.
QString BitmapFileName(const QString &chosenPath, PathStyle style = NativePathStyle());

} // namespace rytmo
