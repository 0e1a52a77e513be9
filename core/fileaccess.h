#pragma once

// The one way every reader opens a file, and the one place that says in
// Japanese why a file could not be read or written.
//
// A reader takes only a regular file no longer than its cap: a FIFO, a
// device, a directory or a file larger than any the program writes takes
// the reader's failure path instead of hanging it or filling the memory.
// docs/ lists what each reader accepts and refuses.

#include <QByteArray>
#include <QString>

class QFileDevice;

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

// Causes of a failure that are no errno of the system's.
constexpr int NotRegularFileError = -1; // a FIFO, a device, a socket
constexpr int OverSizeCapError = -2; // a regular file longer than the reader's cap

// The reason line of a failure message, always in Japanese: a sentence of
// its own for every cause a path can meet (no permission, disk full, not
// found, a link loop, a read-only file system, a directory, too large, not
// a regular file, over the cap, ...), and for any other errno a sentence
// with its number. error is an errno value or one of the two above.
QString FailureReason(int error);
// The same for a failed QFile or QSaveFile: the cause is found from the
// system text the device reports; a text of Qt's own gives a sentence
// without a cause.
QString FailureReason(const QFileDevice &file);

struct FileBytes
{
    bool ok = false;
    QString error; // the reason, for a message, when !ok
    QByteArray bytes;
};

// All bytes of the regular file at path, if it holds at most cap bytes.
// The open never waits (a FIFO with no writer opens at once and is then
// refused) and reads stop at the cap, whatever the file claims its size is.
FileBytes ReadFileBytes(const QString &path, qint64 cap);

} // namespace rytmo
