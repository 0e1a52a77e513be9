#include "core/textfile.h"

#include "core/paths.h"
#include "core/rewrite.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <optional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QSaveFile>
#endif

namespace rytmo {

namespace {

const char *const Cp932Name = "windows-31j";

bool isAscii(const QByteArray &bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// Strict check: QStringDecoder replaces bad sequences and flags them.
std::optional<QString> decodeUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString decodeCp932(const QByteArray &bytes)
{
    QStringDecoder decoder(Cp932Name, QStringDecoder::Flag::Stateless);
    if (!decoder.isValid()) // no ICU: better Latin-1 than nothing at all
        return QString::fromLatin1(bytes);
    return decoder(bytes);
}

// CP932 bytes of text, or nothing when a character has no CP932 form or
// only an approximate one (a private-use character that reads back as
// another): such a text must not be written as CP932.
std::optional<QByteArray> encodeCp932(const QString &text)
{
    QStringEncoder encoder(Cp932Name, QStringEncoder::Flag::Stateless);
    if (!encoder.isValid())
        return std::nullopt;
    QByteArray bytes = encoder(text);
    if (encoder.hasError() || decodeCp932(bytes) != text)
        return std::nullopt;
    return bytes;
}

// True when the folder refuses new files to this process (no write
// permission), the one case where a save is rewritten in place.
bool forbidsNewFiles(const QString &dir)
{
#ifdef Q_OS_UNIX
    return ::faccessat(AT_FDCWD, QFile::encodeName(dir).constData(), W_OK | X_OK, AT_EACCESS) != 0
        && errno == EACCES;
#else
    Q_UNUSED(dir);
    return false;
#endif
}

} // namespace

QString DecodeText(const QByteArray &bytes)
{
    static const QByteArray bom("\xEF\xBB\xBF");
    // The mark says UTF-8: a damaged sequence becomes U+FFFD rather than
    // the whole file turning into CP932 mojibake.
    // Only the first mark is dropped: a second one is text (fromUtf8 would
    // drop it too, and a written text would lose it).
    if (bytes.startsWith(bom)) {
        QStringDecoder decoder(QStringDecoder::Utf8,
            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        return decoder(bytes.mid(bom.size()));
    }
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    if (auto text = decodeUtf8(bytes))
        return *text;
    return decodeCp932(bytes);
}

QStringList SplitLines(const QString &text)
{
    QStringList lines;
    ForEachLine(text, [&](QStringView line) { lines.append(line.toString()); });
    return lines;
}

QByteArray EncodeText(const QString &text)
{
    // CP932 only when the reader gets the text back from it: CP932 bytes that
    // are plain ASCII or valid UTF-8 are not read as CP932, and the CP932
    // table swaps some control codes that plain ASCII keeps.
    if (auto bytes = encodeCp932(text); bytes && DecodeText(*bytes) == text)
        return *bytes;
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

qsizetype Cp932Length(const QString &text)
{
    qsizetype length = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            length += 1;
        else if (u >= 0xFF61 && u <= 0xFF9F) // half-width katakana
            length += 1;
        else if (c.isLowSurrogate())
            continue; // counted with its high surrogate
        else
            length += 2;
    }
    return length;
}

Result<QString> ReadTextFile(const QString &path, qint64 cap)
{
    if (IsPatternName(path))
        return Failure(FailureCause::PatternName);
    const Result<QByteArray> file = ReadFileBytes(path, cap);
    if (!file)
        return file.failure();
    return DecodeText(*file);
}

Result<QStringList> ReadTextLines(const QString &path, qint64 cap)
{
    const Result<QString> file = ReadTextFile(path, cap);
    if (!file)
        return file.failure();
    return SplitLines(*file);
}

Result<void> WriteTextLines(const QString &path, const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + u"\r\n";
    return SaveBytes(path, EncodeText(text));
}

#ifdef Q_OS_UNIX

namespace {

// The name a new file takes beside final until it replaces it.
QByteArray scratchName(const QByteArray &final)
{
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray name = final + '.';
    for (int i = 0; i < 6; ++i)
        name += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters) - 1)];
    return name;
}

// A new file beside final, open for writing: nameless where the file
// system allows (a kill then leaves nothing behind), else under a scratch
// name, which *named receives. -1 with errno set when none could be made.
int openBeside(const QByteArray &final, const QByteArray &dir, mode_t mode, QByteArray *named)
{
    named->clear();
#ifdef O_TMPFILE
    // The nameless file is given its name through /proc.
    static const bool procFds = ::access("/proc/self/fd", X_OK) == 0;
    if (procFds) {
        int fd = -1;
        do {
            fd = ::open(dir.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        } while (fd < 0 && errno == EINTR);
        // Not there, no permission and the like say so; a file system or a
        // kernel without nameless files says EOPNOTSUPP, EISDIR or EINVAL.
        if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
            return fd;
    }
#endif
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = scratchName(final);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            *named = name;
            return fd;
        }
        if (errno != EEXIST && errno != EINTR)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

// Puts the written file fd in final's place: gives a nameless one a
// scratch name, then renames it over final. 0 or the errno.
int putInPlace(int fd, const QByteArray &final, QByteArray *named)
{
    if (named->isEmpty()) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        for (int attempt = 0;; ++attempt) {
            const QByteArray name = scratchName(final);
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW)
                == 0) {
                *named = name;
                break;
            }
            if (errno != EEXIST || attempt == 100)
                return errno;
        }
    }
    if (::rename(named->constData(), final.constData()) != 0)
        return errno;
    named->clear();
    return 0;
}

// The new file written whole and synced under a scratch name beside final,
// then renamed over it; nothing of it is left when anything fails. existing
// is the old file's state, when there is one.
Result<void> saveBeside(const QByteArray &final, const struct stat *existing,
    const QByteArray &bytes, const QString &path)
{
    const QByteArray dir = QFile::encodeName(QFileInfo(QFile::decodeName(final)).path());
    QByteArray named;
    // Until it has the old file's permissions, the new one is for the user alone.
    const int fd = openBeside(final, dir, existing ? 0600 : 0666, &named);
    if (fd < 0) {
        const int error = errno;
        // No room for a new file beside the old one, but the old one may
        // be rewritten: in place, journalled. Every other save stays atomic.
        const QFileInfo target(path);
        if (target.isFile()
            && forbidsNewFiles(QFileInfo(target.canonicalFilePath()).absolutePath()))
            return RewriteInPlace(path, bytes);
        return SystemFailure(error);
    }
    if (existing)
        (void)::fchmod(fd, existing->st_mode & 0777);
    int error = 0;
    if (!WriteAt(fd, bytes.constData(), bytes.size(), 0))
        error = errno;
    // A file system that cannot sync says so; one whose sync failed may
    // have lost the bytes.
    else if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS && errno != EOPNOTSUPP)
        error = errno;
    if (error == 0)
        error = putInPlace(fd, final, &named);
    ::close(fd);
    if (!named.isEmpty())
        ::unlink(named.constData());
    if (error != 0)
        return SystemFailure(error);
    return {};
}

} // namespace

Result<void> SaveBytes(const QString &path, const QByteArray &bytes)
{
    if (IsPatternName(path))
        return Failure(FailureCause::PatternName);
    // A save follows a link and replaces what it points to: never a FIFO or
    // a device (a link to /dev/zero as Rytmo.ini), which no save may replace
    // or pour a file into.
    QFileInfo target(path);
    if (target.isDir())
        return Failure(FailureCause::IsDirectory);
    if (target.exists() && !target.isFile())
        return Failure(FailureCause::NotRegularFile);
    // A read-only file is not replaced, though its folder would allow it.
    if (target.exists() && ::access(QFile::encodeName(path).constData(), W_OK) != 0)
        return SystemFailure(errno);
    // The file a link names, not the link (a chain of links that does not
    // end is replaced itself).
    QString final = path;
    if (target.isSymLink()) {
        int steps = 128;
        while (--steps && target.isSymLink())
            target.setFile(target.symLinkTarget());
        if (steps > 0)
            final = target.filePath();
    }
    const QByteArray finalName = QFile::encodeName(final);
    struct stat existing;
    const bool exists = ::stat(finalName.constData(), &existing) == 0;
    return saveBeside(finalName, exists ? &existing : nullptr, bytes, path);
}

#else

Result<void> SaveBytes(const QString &path, const QByteArray &bytes)
{
    if (IsPatternName(path))
        return Failure(FailureCause::PatternName);
    const QFileInfo target(path);
    if (target.isDir())
        return Failure(FailureCause::IsDirectory);
    if (target.exists() && !target.isFile())
        return Failure(FailureCause::NotRegularFile);
    if (target.exists() && !target.isWritable())
        return Failure(FailureCause::NoPermission);
    QSaveFile file(path);
    // Unbuffered, so a short write (disk full, size limit) shows at the write
    // itself: a buffered QSaveFile can lose the error of its last flush and
    // commit a cut-off file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return FileDeviceFailure(file);
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) {
            const Failure failure = FileDeviceFailure(file);
            file.cancelWriting();
            return failure;
        }
        written += n;
    }
    if (!file.commit())
        return FileDeviceFailure(file);
    return {};
}

#endif

} // namespace rytmo
