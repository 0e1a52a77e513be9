#pragma once

// What the file chooser shows about files: the size and time-stamp line
// under the full path, which names a pattern picks, and the drive list.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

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

// Wildcard match of a file name, ignoring case ("*.Dat" takes x.dat).
// Several patterns may be given separated by ";". As on the system the
// program was designed for, "*.*" takes every name, also one without a
// dot; an empty pattern takes every name too.
bool MatchesPattern(const QString &fileName, const QString &pattern);

struct MountedVolume
{
    QString rootPath;
    QByteArray fileSystemType;
};

// The drive list on POSIX: the root first, then the other volumes in name
// order, each once. Volumes of memory and kernel file systems (tmpfs, proc,
// ...) are left out, except the one holding currentRoot, which is always
// listed (so the list can show where the chooser is).
QStringList DriveList(const QList<MountedVolume> &volumes, const QString &currentRoot);

} // namespace rytmo
