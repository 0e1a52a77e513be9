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

// Every cause a file or folder name can meet on the way to its bytes:
// opening, reading, writing, reserving room, syncing, renaming, making a
// folder. None keeps the system's English.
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
    { ELOOP, u"シンボリックリンクが循環しているか、たどる段数が多すぎます。" },
    { NotRegularFileError, u"通常のファイルではありません。" },
    { OverSizeCapError, u"ファイルが大きすぎて読み込めません。" },
    { ETXTBSY, u"ファイルは実行中のプログラムが使っています。" },
    { EEXIST, u"同じ名前のファイルがすでにあります。" },
    { EBUSY, u"ファイルまたはデバイスが使用中です。" },
    { EMLINK, u"リンクの数が多すぎます。" },
    { EXDEV, u"別のファイルシステムへは移せません。" },
    { ENOTEMPTY, u"ディレクトリが空ではありません。" },
    { EIO, u"ディスクの読み書きでエラーが起きました。" },
    { ENXIO, u"デバイスが見つかりません。" },
    { ENODEV, u"デバイスが見つかりません。" },
#ifdef ENOMEDIUM
    { ENOMEDIUM, u"ドライブにメディアが入っていません。" },
#endif
    { ESPIPE, u"通常のファイルではありません。" },
    { EINVAL, u"このファイル名かこの操作は、ファイルシステムが受け付けません。" },
    { EOPNOTSUPP, u"この操作は、ファイルシステムが受け付けません。" },
#if defined(ENOTSUP) && ENOTSUP != EOPNOTSUPP
    { ENOTSUP, u"この操作は、ファイルシステムが受け付けません。" },
#endif
    { EOVERFLOW, u"ファイルが大きすぎて扱えません。" },
    { EAGAIN, u"ファイルがほかのプログラムに使われています。しばらくしてからやり直してください。" },
#if EWOULDBLOCK != EAGAIN
    { EWOULDBLOCK,
        u"ファイルがほかのプログラムに使われています。しばらくしてからやり直してください。" },
#endif
    { ENOLCK, u"ファイルをロックできません。" },
    { EDEADLK, u"ファイルをロックできません。" },
    { EINTR, u"操作が中断されました。" },
    { EMFILE, u"開いているファイルが多すぎます。" },
    { ENFILE, u"開いているファイルが多すぎます。" },
    { ENOMEM, u"メモリが足りません。" },
    { ESTALE, u"ネットワーク上のファイルが使えなくなりました。" },
#ifdef ENOTCONN
    { ENOTCONN, u"ファイルのある場所との接続が切れています。" },
#endif
    { ETIMEDOUT, u"ファイルのある場所から応答がありません。" },
    { EHOSTDOWN, u"ファイルのある場所から応答がありません。" },
    { ENETDOWN, u"ファイルのある場所から応答がありません。" },
#ifdef EREMOTEIO
    { EREMOTEIO, u"ファイルのある場所で読み書きのエラーが起きました。" },
#endif
#ifdef EUCLEAN
    { EUCLEAN, u"ファイルシステムが壊れています。" },
#endif
    { EPIPE, u"書き込み先が閉じられました。" },
    { EBADF, u"ファイルを扱えませんでした。" },
    { EFAULT, u"ファイルを扱えませんでした。" },
};

// The highest errno a name for it is looked up by; Linux stops at 133.
constexpr int HighestErrno = 200;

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
    // Rarer still: said in our words with the system's number, which a
    // helper can look up.
    return QStringLiteral("ファイルを扱えませんでした（システムのエラー番号 %1）。").arg(error);
}

QString FailureReason(const QFileDevice &file)
{
    // Qt words a failed system call as the system's text for its errno.
    const QString text = file.errorString();
    for (const KnownCause &cause : KnownCauses) {
        if (cause.error > 0 && text.contains(qt_error_string(cause.error)))
            return QString::fromUtf16(cause.reason);
    }
    for (int error = 1; error <= HighestErrno; ++error) {
        const QString system = qt_error_string(error);
        if (!system.startsWith(u"Unknown error") && text.contains(system))
            return FailureReason(error);
    }
    // A text of Qt's own, with no errno behind it.
    return QStringLiteral("ファイルを扱えませんでした。");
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
