#include "core/textfile.h"

#include "core/paths.h"
#include "core/rewrite.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <optional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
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

TextResult ReadTextFile(const QString &path, qint64 cap)
{
    TextResult result;
    if (IsPatternName(path)) {
        result.error = PatternNameReason();
        return result;
    }
    FileBytes file = ReadFileBytes(path, cap);
    if (!file.ok) {
        result.error = file.error;
        return result;
    }
    result.text = DecodeText(file.bytes);
    result.ok = true;
    return result;
}

ReadResult ReadTextLines(const QString &path, qint64 cap)
{
    ReadResult result;
    const TextResult file = ReadTextFile(path, cap);
    result.ok = file.ok;
    result.error = file.error;
    result.lines = SplitLines(file.text);
    return result;
}

SaveResult WriteTextLines(const QString &path, const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + u"\r\n";
    return SaveBytes(path, EncodeText(text));
}

SaveResult SaveBytes(const QString &path, const QByteArray &bytes)
{
    SaveResult result;
    if (IsPatternName(path)) {
        result.error = PatternNameReason();
        return result;
    }
    // A save follows a link and replaces what it points to: never a FIFO or
    // a device (a link to /dev/zero as Rytmo.ini), which no save may replace
    // or pour a file into.
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isFile() && !existing.isDir()) {
        result.error = FailureReason(NotRegularFileError);
        return result;
    }
    QSaveFile file(path);
    // Unbuffered, so a short write (disk full, size limit) shows at the write
    // itself: a buffered QSaveFile can lose the error of its last flush and
    // commit a cut-off file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // QSaveFile refuses these two itself, in words of its own.
        const QFileInfo target(path);
        if (target.isDir()) {
            result.error = FailureReason(EISDIR);
        } else if (target.exists() && !target.isWritable()) {
            result.error = FailureReason(EACCES);
        } else if (target.isFile()
            && forbidsNewFiles(QFileInfo(target.canonicalFilePath()).absolutePath())) {
            // No room for a new file beside the old one, but the old one
            // may be rewritten: in place, journalled. Every other save
            // stays atomic.
            return RewriteInPlace(path, bytes);
        } else {
            result.error = FailureReason(file);
        }
        return result;
    }
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) {
            result.error = FailureReason(file);
            file.cancelWriting();
            return result;
        }
        written += n;
    }
    if (!file.commit()) {
        result.error = FailureReason(file);
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace rytmo
