#include "core/fileaccess.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rytmo {

namespace {

struct KnownCause
{
    int error;
    const char16_t *reason;
};

// The causes a user meets; everything rarer keeps the system's text.
const KnownCause KnownCauses[] = {
    { EACCES, u"アクセス権がありません。" },
    { EPERM, u"アクセス権がありません。" },
    { ENOSPC, u"ディスクの空きが足りません。" },
#ifdef EDQUOT
    { EDQUOT, u"ディスクの空きが足りません。" },
#endif
    { ENOENT, u"ファイルまたはディレクトリが見つかりません。" },
    { EROFS, u"読み取り専用のファイルシステムです。" },
    { EISDIR, u"ファイルではなくディレクトリです。" },
    { EFBIG, u"ファイルが大きすぎます。" },
    { ENOTDIR, u"パスの途中にディレクトリでないものがあります。" },
    { ENAMETOOLONG, u"ファイル名が長すぎます。" },
    { NotRegularFileError, u"通常のファイルではありません。" },
    { OverSizeCapError, u"ファイルが大きすぎて読み込めません。" },
};

const char16_t *knownReason(int error)
{
    for (const KnownCause &cause : KnownCauses) {
        if (cause.error == error)
            return cause.reason;
    }
    return nullptr;
}

FileBytes failed(int error)
{
    FileBytes result;
    result.error = FailureReason(error);
    return result;
}

} // namespace

QString FailureReason(int error)
{
    if (const char16_t *reason = knownReason(error))
        return QString::fromUtf16(reason);
    return qt_error_string(error);
}

QString FailureReason(const QFileDevice &file)
{
    // Qt words a failed system call as the system's text for its errno.
    const QString text = file.errorString();
    for (const KnownCause &cause : KnownCauses) {
        if (cause.error > 0 && text.contains(qt_error_string(cause.error)))
            return QString::fromUtf16(cause.reason);
    }
    return text;
}

#ifdef Q_OS_UNIX

FileBytes ReadFileBytes(const QString &path, qint64 cap)
{
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking, so a FIFO without a writer opens at once (and is then
    // refused) instead of waiting for one.
    int fd = -1;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return failed(errno);

    FileBytes result;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        result = failed(errno);
    } else if (S_ISDIR(st.st_mode)) {
        result = failed(EISDIR);
    } else if (!S_ISREG(st.st_mode)) {
        result = failed(NotRegularFileError);
    } else if (st.st_size > cap) {
        result = failed(OverSizeCapError);
    } else {
        // The size is only a hint (a file may grow, /proc files say 0):
        // read to the end, but never past the cap.
        QByteArray bytes;
        bytes.reserve(qsizetype(st.st_size) + 1);
        constexpr qsizetype Chunk = 64 * 1024;
        result.ok = true;
        for (;;) {
            if (bytes.size() > cap) {
                result = failed(OverSizeCapError);
                break;
            }
            // The whole file at the first read, as its size says.
            const qsizetype at = bytes.size();
            const qsizetype want
                = std::min<qint64>(std::max<qint64>(Chunk, st.st_size + 1 - at), cap + 1 - at);
            bytes.resize(at + want);
            const ssize_t n = ::read(fd, bytes.data() + at, size_t(want));
            if (n < 0 && errno == EINTR) {
                bytes.resize(at);
                continue;
            }
            if (n < 0) {
                result = failed(errno);
                break;
            }
            bytes.resize(at + n);
            if (n == 0)
                break;
        }
        if (result.ok)
            result.bytes = std::move(bytes);
    }
    ::close(fd);
    return result;
}

#else

FileBytes ReadFileBytes(const QString &path, qint64 cap)
{
    const QFileInfo info(path);
    if (info.isDir())
        return failed(EISDIR);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        FileBytes result;
        result.error = FailureReason(file);
        return result;
    }
    if (!info.isFile() || file.isSequential())
        return failed(NotRegularFileError);
    FileBytes result;
    result.bytes = file.read(cap + 1);
    if (file.error() != QFileDevice::NoError) {
        result.bytes.clear();
        result.error = FailureReason(file);
        return result;
    }
    if (result.bytes.size() > cap)
        return failed(OverSizeCapError);
    result.ok = true;
    return result;
}

#endif

} // namespace rytmo
