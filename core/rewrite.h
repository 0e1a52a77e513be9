#pragma once

// Rewriting a file in place, for the one save that cannot be atomic: the
// folder forbids new files (no room for a new file beside the old one)
// but the file itself may be rewritten.
//
// Nothing is lost on the way. The new contents first go to a journal in
// the user's state folder (UserStateDir()), written whole and synced
// before the file is touched; then the file's new size is reserved
// (posix_fallocate), so that a size limit or a full disk fails before a
// byte changes; then the file is written from its start without being
// truncated, cut to its new size and synced, and only then the journal is
// removed. A rewrite cut off by a kill or a crash leaves its journal, and
// FinishInterruptedRewrites, run at the next start, writes the new
// contents whole: the file then holds them, never a mix of old and new.
// docs/file-readers.md says which saves are atomic and which journalled.

#include "core/textfile.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace rytmo {

// For the tests that kill a rewrite half-way: while this environment
// variable is set, a rewrite stops the program (SIGSTOP) once half of the
// new contents are in the file.
inline constexpr char StopInRewriteVariable[] = "RYTMO_TEST_STOP_IN_REWRITE";

// Rewrites the regular file at path in place with bytes, journalled as
// above. On failure the result says why; a failure before the file was
// touched (no journal, no room, a size limit) leaves it as it was.
Result<void> RewriteInPlace(const QString &path, const QByteArray &bytes);

// A rewrite that could not be finished: the file, why, and the journal
// that keeps the new contents for the next try.
struct UnfinishedRewrite
{
    QString path;
    Failure failure;
    QString journal;
};

// Finishes every rewrite whose journal lies in the state folder, then
// removes its journal. A journal whose file is gone from its folder, or has
// been replaced by another file since, is only removed; one whose file
// cannot be written now, or whose folder is not there (a drive not
// mounted), is kept and reported.
// The start-up message about one of them is UnfinishedRewriteMessage
// (core/messages.h).
QList<UnfinishedRewrite> FinishInterruptedRewrites();

} // namespace rytmo
