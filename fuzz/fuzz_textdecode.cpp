// Text decoding and line splitting, as the manual viewer and every text
// reader use them: any bytes decode, lines hold no line ends, and writing
// the text back gives bytes that decode to the same text.

#include "core/textfile.h"
#include "fuzz/fuzzsupport.h"

#include <QStringEncoder>

using namespace rytmo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = DecodeText(bytes);

    bool ascii = true;
    for (const char c : bytes)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii)
        FUZZ_CHECK(text == QString::fromLatin1(bytes), text);

    const QStringList lines = SplitLines(text);
    QString rejoined;
    for (const QString &line : lines) {
        FUZZ_CHECK(!line.contains(u'\r') && !line.contains(u'\n'), line);
        rejoined += line + u"\r\n";
    }
    // Every line ended in CR LF (the manual viewer's text) splits the same.
    FUZZ_CHECK(SplitLines(rejoined) == lines, rejoined);
    // Splitting loses only line ends: no other character goes missing.
    qsizetype kept = 0;
    for (const QChar c : text)
        kept += c != u'\r' && c != u'\n';
    qsizetype inLines = 0;
    for (const QString &line : lines)
        inLines += line.size();
    FUZZ_CHECK(kept == inLines, text);

    // What the program writes, it reads back as written.
    const QByteArray written = EncodeText(text);
    FUZZ_CHECK(DecodeText(written) == text, text);
    if (!written.startsWith("\xEF\xBB\xBF"))
        FUZZ_CHECK(Cp932Length(text) == written.size(), text);

    // The file reader is decode + split of the file's bytes.
    const QString path = fuzz::scratchDir() + QStringLiteral("/manual.doc");
    fuzz::writeFile(path, bytes);
    const Result<QStringList> read = ReadTextLines(path);
    FUZZ_CHECK(read.ok(), read.reason());
    FUZZ_CHECK(*read == lines, text);
    return 0;
}
