/*
 * Reads whole files under a size limit, makes private temporary folders and writes at a given
 * offset, with bare system calls on Unix and Qt classes elsewhere. Both readers allow themselves
 * one byte past the cap, so that a file of exactly cap bytes can be told from a longer one. On
 * Unix a failing call's errno goes into the returned Failure, while WriteAt leaves it for its
 * caller.
 */
#include "core/fileaccess.h"

#include "core/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QTemporaryDir>
#endif

namespace rytmo {

#ifdef Q_OS_UNIX

Result<QByteArray> ReadFileBytes(const QString &path, qint64 cap)
{
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking, so a FIFO without a writer opens at once (and is then
    // refused) instead of waiting for one.
    int fd = -1;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return SystemFailure(errno);

    // The lambda leads every return to the one close below, and errno is in the result before
    // close can change it. The checks ask fd, not path, so the file judged is the file read.
    Result<QByteArray> result = [&]() -> Result<QByteArray> {
        struct stat st;
        if (::fstat(fd, &st) != 0)
            return SystemFailure(errno);
        if (S_ISDIR(st.st_mode))
            return Failure(FailureCause::IsDirectory);
        if (!S_ISREG(st.st_mode))
            return Failure(FailureCause::NotRegularFile);
        if (st.st_size > cap)
            return Failure(FailureCause::OverCap);
        // The size is only a hint (a file may grow, /proc files say 0):
        // read to the end, but never past the cap.
        QByteArray bytes;
        bytes.reserve(qsizetype(st.st_size) + 1);
        constexpr qsizetype Chunk = 64 * 1024;
        for (;;) {
            if (bytes.size() > cap)
                return Failure(FailureCause::OverCap);
            // The whole file at the first read, as its size says.
            const qsizetype at = bytes.size();
            // Size 200000, cap 262144: the first request is 200001 bytes, the second min(65536,
            // 62145), whose 0 ends the loop. The cap test above keeps want at 1 or more, so 0
            // means the end.
            const qsizetype want
                = std::min<qint64>(std::max<qint64>(Chunk, st.st_size + 1 - at), cap + 1 - at);
            bytes.resize(at + want);
            const ssize_t n = ::read(fd, bytes.data() + at, size_t(want));
            if (n < 0 && errno == EINTR) {
                // Drop the unfilled growth, or the next turn would count it as data.
                bytes.resize(at);
                continue;
            }
            if (n < 0)
                return SystemFailure(errno);
            bytes.resize(at + n);
            if (n == 0)
                return bytes;
        }
    }();
    ::close(fd);
    return result;
}

Result<QString> MakeScratchFolder()
{
    QString folder = qEnvironmentVariable("TMPDIR");
    if (folder.isEmpty())
        folder = QStringLiteral("/tmp");
    // mkdtemp writes the chosen name over the six X, so they must stay last, in a writable buffer.
    QByteArray name = QFile::encodeName(JoinPath(folder, QStringLiteral("rytmo-XXXXXX")));
    if (!::mkdtemp(name.data()))
        return SystemFailure(errno);
    return QFile::decodeName(name);
}

bool WriteAt(int fd, const char *bytes, qint64 size, qint64 offset)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, bytes, size_t(size), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        // Going on after 0 bytes could loop forever. Such a write sets no errno, so EIO is put
        // there for the caller.
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        bytes += n;
        size -= n;
        offset += n;
    }
    return true;
}

#else

Result<QByteArray> ReadFileBytes(const QString &path, qint64 cap)
{
    const QFileInfo info(path);
    if (info.isDir())
        return Failure(FailureCause::IsDirectory);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileDeviceFailure(file);
    if (!info.isFile() || file.isSequential())
        return Failure(FailureCause::NotRegularFile);
    QByteArray bytes = file.read(cap + 1);
    // The bytes alone cannot tell a failed read from an empty or shorter file.
    if (file.error() != QFileDevice::NoError)
        return FileDeviceFailure(file);
    if (bytes.size() > cap)
        return Failure(FailureCause::OverCap);
    return bytes;
}

Result<QString> MakeScratchFolder()
{
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/rytmo-XXXXXX"));
    if (!folder.isValid())
        return Failure(FailureCause::NotHandled);
    // Otherwise the destructor would delete the folder on return.
    folder.setAutoRemove(false);
    return folder.path();
}

#endif

} // namespace rytmo
