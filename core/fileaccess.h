#pragma once

// The one way every reader opens a file.
//
// A reader takes only a regular file no longer than its cap: a FIFO, a
// device, a directory or a file larger than any the program writes takes
// the reader's failure path instead of hanging it or filling the memory.
// docs/ lists what each reader accepts and refuses. A refusal is a
// Failure (core/failure.h): NotRegularFile, IsDirectory, OverCap, or the
// errno of the call that failed.

#include "core/failure.h"

#include <QByteArray>
#include <QString>

namespace rytmo {

// Caps of what the readers take, far above any file the program or the
// golf program writes.
// Settings: four short values and a person list; 4 MiB is some 100 000
// persons.
constexpr qint64 SettingsFileCap = 4 * 1024 * 1024;
// Manual: the shipped one is 8 KB. The viewer holds the whole text and
// takes some 120 bytes a line besides, so a file of nothing but line ends
// at the cap still takes only some 30 MB.
constexpr qint64 ManualFileCap = 256 * 1024;
// Correlation data file: at most 352 rows of 12 short cells are loaded; the
// cap leaves room for a hand-made file with many lines more, which are
// ignored.
constexpr qint64 CorrelationFileCap = 16 * 1024 * 1024;
// Vorna.Dat: 218 bytes a round, some 77 000 rounds.
constexpr qint64 FullRoundFileCap = 16 * 1024 * 1024;
// Qesti.Dat: 570 bytes a half round, some 117 000 halves.
constexpr qint64 HalfRoundFileCap = 64 * 1024 * 1024;

// All bytes of the regular file at path, if it holds at most cap bytes.
// The open never waits (a FIFO with no writer opens at once and is then
// refused) and reads stop at the cap, whatever the file claims its size is.
Result<QByteArray> ReadFileBytes(const QString &path, qint64 cap);

// A new folder, for the user alone, in the folder for temporary files
// ($TMPDIR, else /tmp): for files that live only as long as one task, such
// as the page handed to the print system. The caller removes it. A TMPDIR
// that names no folder fails (QDir::tempPath() would give an empty path,
// and the folder would be made in the root or the current folder).
Result<QString> MakeScratchFolder();

#ifdef Q_OS_UNIX
// Writes all of bytes at offset of the open file fd, through short writes
// and interruptions. errno is set when false.
bool WriteAt(int fd, const char *bytes, qint64 size, qint64 offset);
#endif

} // namespace rytmo
