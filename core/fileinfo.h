#pragma once

// The size and time-stamp line the file chooser shows under the full path.

#include <QString>

namespace rytmo {

// A path holding "*" (a pattern, not a file) gives the column heading.
// Otherwise: the size with thousands separators and one trailing blank,
// right-aligned in 15 characters (a length of 0 gives only the blank), then
// " yy/mm/dd hh:nn:ss" of the last change in local time. A path that names
// no existing file gives an empty text.
QString FileInfoText(const QString &path);

// The size part alone. A size too long for 15 characters (100 GB and more)
// keeps all its digits rather than losing the leading ones.
QString FileSizeText(qint64 bytes);

} // namespace rytmo
