#pragma once

// Reading and writing the program's text files (settings, manual,
// correlation data).
//
// Read: UTF-8 when the bytes are valid UTF-8 and not plain ASCII (a BOM is
// dropped), otherwise CP932. CR LF, LF and CR all end a line.
// Write: CP932 with CR LF, so files stay interchangeable with older copies of
// the program; a text CP932 cannot hold is written as UTF-8 with a BOM, so
// nothing is lost. Writes are atomic: a failed save leaves the old file whole.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace rytmo {

struct ReadResult
{
    bool ok = false;
    QString error; // the reason, for a message, when !ok
    QStringList lines;
};

struct SaveResult
{
    bool ok = false;
    QString error; // the reason, for a message, when !ok
    explicit operator bool() const { return ok; }
};

// A BOM means UTF-8 (damaged sequences become U+FFFD); otherwise valid
// UTF-8 that is not plain ASCII is UTF-8, and everything else CP932.
QString DecodeText(const QByteArray &bytes);

// Splits at CR LF, LF or CR. A line end after the last line gives no extra
// empty line; a last line without one is kept.
QStringList SplitLines(const QString &text);

// CP932 when every character has an exact CP932 form (one that reads back
// as itself), else UTF-8 with a BOM.
QByteArray EncodeText(const QString &text);

// Bytes of text in CP932 (what fixed byte columns count); characters without
// a CP932 form count two.
qsizetype Cp932Length(const QString &text);

// A path whose file name is a pattern (IsPatternName) is refused unread.
ReadResult ReadTextLines(const QString &path);

// Writes every line followed by CR LF.
SaveResult WriteTextLines(const QString &path, const QStringList &lines);

// Atomic write of raw bytes (QSaveFile). A path whose file name is a
// pattern (IsPatternName) is refused: nothing is created or written.
SaveResult SaveBytes(const QString &path, const QByteArray &bytes);

} // namespace rytmo
