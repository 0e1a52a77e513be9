#pragma once

// Reading and writing the program's text files (settings, manual,
// correlation data).
//
// Read: UTF-8 when the bytes are valid UTF-8 and not plain ASCII (a BOM is
// dropped), otherwise CP932. CR LF, LF and CR all end a line.
// Write: CP932 with CR LF, so files stay interchangeable with older copies of
// the program; a text CP932 cannot hold is written as UTF-8 with a BOM, so
// nothing is lost. Writes are atomic: a failed save leaves the old file whole.
// The one exception is a folder that forbids new files but lets the user
// rewrite the file itself: there the file is rewritten in place, journalled
// (core/rewrite.h), so that it too ends up old or new, never cut off.

#include "core/fileaccess.h"
#include "core/messages.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace rytmo {

// A BOM means UTF-8 (damaged sequences become U+FFFD); otherwise valid
// UTF-8 that is not plain ASCII is UTF-8, and everything else CP932.
QString DecodeText(const QByteArray &bytes);

// Calls visit(QStringView line) for each line of text, split at CR LF, LF
// or CR. A line end after the last line gives no extra empty line; a last
// line without one is kept. Nothing is copied, so a file of a million line
// ends costs no million strings.
template <typename Visit> void ForEachLine(QStringView text, Visit &&visit)
{
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        visit(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        visit(text.sliced(start));
}

// The lines of ForEachLine as a list, for short texts.
QStringList SplitLines(const QString &text);

// CP932 when every character has an exact CP932 form (one that reads back
// as itself), else UTF-8 with a BOM.
QByteArray EncodeText(const QString &text);

// Bytes of text in CP932 (what fixed byte columns count); characters without
// a CP932 form count two.
qsizetype Cp932Length(const QString &text);

// The decoded text of a regular file of at most cap bytes (ReadFileBytes).
// A path whose file name is a pattern (IsPatternName) is refused unread.
Result<QString> ReadTextFile(const QString &path, qint64 cap);

// ReadTextFile split into lines, for short files.
Result<QStringList> ReadTextLines(const QString &path, qint64 cap = SettingsFileCap);

// Writes every line followed by CR LF.
Result<void> WriteTextLines(const QString &path, const QStringList &lines);

// Atomic write of raw bytes: a new file beside the old one, written whole
// and synced, then renamed over it (the old file's permissions kept, a
// link followed to the file it names); in place, journalled, only in a
// folder that forbids new files (RewriteInPlace). A path whose file name is
// a pattern (IsPatternName), a directory and anything but a regular file are
// refused: nothing is created or written.
Result<void> SaveBytes(const QString &path, const QByteArray &bytes);

} // namespace rytmo
