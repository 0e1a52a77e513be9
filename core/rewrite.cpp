#include "core/rewrite.h"

#include "core/fileaccess.h"
#include "core/paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rytmo {

namespace {

const QByteArray JournalMagic("Rytmo rewrite journal 1\n");
const QString JournalSuffix = QStringLiteral(".rewrite");
// A journal still being written; its rewrite has not begun.
const QString PartSuffix = QStringLiteral(".part");

struct Journal
{
    QByteArray path; // as the system spells it
    quint64 device = 0;
    quint64 inode = 0;
    QByteArray bytes;
};

QByteArray journalBytes(const Journal &journal)
{
    QByteArray out = JournalMagic;
    out += "path " + QByteArray::number(journal.path.size()) + '\n' + journal.path + '\n';
    out += "file " + QByteArray::number(journal.device) + ' ' + QByteArray::number(journal.inode)
        + '\n';
    out += "size " + QByteArray::number(journal.bytes.size()) + '\n';
    out += "sha256 " + QCryptographicHash::hash(journal.bytes, QCryptographicHash::Sha256).toHex()
        + '\n';
    out += '\n';
    out += journal.bytes;
    return out;
}

// The journal in data, or false when it is not one whole.
bool parseJournal(const QByteArray &data, Journal *journal)
{
    if (!data.startsWith(JournalMagic))
        return false;
    qsizetype at = JournalMagic.size();
    auto line = [&](QByteArray *text) {
        const qsizetype end = data.indexOf('\n', at);
        if (end < 0)
            return false;
        *text = data.mid(at, end - at);
        at = end + 1;
        return true;
    };
    QByteArray text;
    if (!line(&text) || !text.startsWith("path "))
        return false;
    bool ok = false;
    const qsizetype pathLength = text.mid(5).toLongLong(&ok);
    if (!ok || pathLength <= 0 || at + pathLength + 1 > data.size()
        || data.at(at + pathLength) != '\n')
        return false;
    journal->path = data.mid(at, pathLength);
    at += pathLength + 1;
    if (!line(&text) || !text.startsWith("file "))
        return false;
    const QList<QByteArray> ids = text.mid(5).split(' ');
    bool deviceOk = false;
    bool inodeOk = false;
    if (ids.size() != 2)
        return false;
    journal->device = ids.at(0).toULongLong(&deviceOk);
    journal->inode = ids.at(1).toULongLong(&inodeOk);
    if (!deviceOk || !inodeOk || !line(&text) || !text.startsWith("size "))
        return false;
    const qsizetype size = text.mid(5).toLongLong(&ok);
    QByteArray sum;
    if (!ok || size < 0 || !line(&sum) || !sum.startsWith("sha256 ") || !line(&text)
        || !text.isEmpty() || data.size() - at != size)
        return false;
    journal->bytes = data.mid(at);
    return QCryptographicHash::hash(journal->bytes, QCryptographicHash::Sha256).toHex()
        == sum.mid(7);
}

#ifdef Q_OS_UNIX

// The file's new contents from its start, over the old ones: reserved
// first, so that a size limit or a full disk stops it before a byte
// changes (where the old file is then left as it was), then written, cut
// to size and synced. Returns 0 or the errno; *touched says whether the
// file may have changed.
int rewriteFile(int fd, const QByteArray &bytes, qint64 oldSize, bool *touched)
{
    *touched = false;
    const qint64 size = bytes.size();
    if (size > 0) {
        const int reserved = ::posix_fallocate(fd, 0, off_t(size));
        if (reserved != 0) {
            // Where the system has no such call, the C library reserves by
            // writing past the end; what it added goes again.
            struct stat st;
            if (::fstat(fd, &st) == 0 && st.st_size > oldSize)
                (void)::ftruncate(fd, off_t(oldSize));
            return reserved;
        }
    }
    *touched = true;
    const qint64 half = size / 2;
    if (!WriteAt(fd, bytes.constData(), half, 0))
        return errno;
    if (qEnvironmentVariableIsSet(StopInRewriteVariable))
        ::raise(SIGSTOP);
    if (!WriteAt(fd, bytes.constData() + half, size - half, half))
        return errno;
    if (::ftruncate(fd, off_t(size)) != 0)
        return errno;
    if (::fsync(fd) != 0)
        return errno;
    return 0;
}

int openForRewrite(const QByteArray &path)
{
    int fd = -1;
    do {
        // Never created, never truncated; non-blocking so that a FIFO put
        // in the file's place does not hang the save (it is refused below).
        fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

void syncFolder(const QString &dir)
{
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

// Writes the journal whole and synced under its final name, or not at all.
// Returns 0 or the errno.
int writeJournal(const QString &dir, const QString &name, const Journal &journal)
{
    if (!QDir().mkpath(dir))
        return QFileInfo(dir).exists() ? ENOTDIR : EACCES;
    // The contents of the user's files: for the user alone.
    (void)::chmod(QFile::encodeName(dir).constData(), 0700);
    const QByteArray part = QFile::encodeName(dir + u'/' + name + PartSuffix);
    const QByteArray final = QFile::encodeName(dir + u'/' + name);
    const int fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    const QByteArray bytes = journalBytes(journal);
    int error = 0;
    if (!WriteAt(fd, bytes.constData(), bytes.size(), 0) || ::fsync(fd) != 0)
        error = errno;
    ::close(fd);
    if (error == 0 && ::rename(part.constData(), final.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(part.constData());
        return error;
    }
    syncFolder(dir);
    return 0;
}

QString journalName(quint64 device, quint64 inode)
{
    return QStringLiteral("%1-%2").arg(device).arg(inode) + JournalSuffix;
}

#endif

} // namespace

#ifdef Q_OS_UNIX

Result<void> RewriteInPlace(const QString &path, const QByteArray &bytes)
{
    const QString dir = UserStateDir();
    if (dir.isEmpty())
        return Failure(FailureCause::NoHomeFolder, NoJournalFolderReason());
    Journal journal;
    journal.path = QFile::encodeName(path);
    journal.bytes = bytes;
    const int fd = openForRewrite(journal.path);
    if (fd < 0)
        return SystemFailure(errno);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const Failure failure = SystemFailure(errno);
        ::close(fd);
        return failure;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return Failure(FailureCause::NotRegularFile);
    }
    journal.device = quint64(st.st_dev);
    journal.inode = quint64(st.st_ino);
    const QString name = journalName(journal.device, journal.inode);
    if (const int error = writeJournal(dir, name, journal)) {
        ::close(fd);
        const Failure failure = SystemFailure(error);
        return Failure(failure.cause, JournalNotWrittenReason(dir, failure));
    }
    bool touched = false;
    const int error = rewriteFile(fd, bytes, st.st_size, &touched);
    ::close(fd);
    if (error != 0 && touched) {
        // The journal stays: the next start writes the new contents whole.
        const Failure failure = SystemFailure(error);
        return Failure(failure.cause, RewriteLeftForNextStartReason(failure));
    }
    QFile::remove(dir + u'/' + name);
    if (error != 0)
        return SystemFailure(error);
    return {};
}

QList<UnfinishedRewrite> FinishInterruptedRewrites()
{
    QList<UnfinishedRewrite> unfinished;
    const QString dir = UserStateDir();
    if (dir.isEmpty())
        return unfinished;
    QDir folder(dir);
    for (const QString &name : folder.entryList({ u'*' + PartSuffix }, QDir::Files | QDir::Hidden))
        folder.remove(name);
    for (const QString &name :
        folder.entryList({ u'*' + JournalSuffix }, QDir::Files | QDir::Hidden, QDir::Name)) {
        const QString journalPath = folder.filePath(name);
        Journal journal;
        QFile file(journalPath);
        if (!file.open(QIODevice::ReadOnly) || !parseJournal(file.readAll(), &journal)) {
            // Never renamed into place whole, so never begun.
            file.close();
            folder.remove(name);
            continue;
        }
        file.close();
        const QString path = QFile::decodeName(journal.path);
        const int fd = openForRewrite(journal.path);
        if (fd < 0) {
            const int error = errno;
            // The file gone from its folder: nothing to finish. Its folder
            // gone too may be a drive not mounted now: the journal waits.
            if (error == ENOENT && QFileInfo(path).absoluteDir().exists()) {
                folder.remove(name);
                continue;
            }
            unfinished.append({ path, SystemFailure(error), journalPath });
            continue;
        }
        struct stat st;
        if (::fstat(fd, &st) != 0 || quint64(st.st_dev) != journal.device
            || quint64(st.st_ino) != journal.inode || !S_ISREG(st.st_mode)) {
            // Another file has taken its name since: that one is not ours
            // to overwrite.
            ::close(fd);
            folder.remove(name);
            continue;
        }
        bool touched = false;
        const int error = rewriteFile(fd, journal.bytes, st.st_size, &touched);
        ::close(fd);
        if (error != 0) {
            unfinished.append({ path, SystemFailure(error), journalPath });
            continue;
        }
        folder.remove(name);
    }
    return unfinished;
}

#else

Result<void> RewriteInPlace(const QString &, const QByteArray &)
{
    return Failure(FailureCause::NoPermission);
}

QList<UnfinishedRewrite> FinishInterruptedRewrites()
{
    return {};
}

#endif

} // namespace rytmo
