/*
 * Converts text to and from CP932 with Qt's converters and moves whole files in one call.
 * Unencodable text ends the program, while decoding and file failures go back to the caller.
 */
#include "tests/support/bytes.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace rytmo::test {

QByteArray sj(const QString &text)
{
    QStringEncoder encoder("windows-31j");
    const QByteArray bytes = encoder(text);
    if (encoder.hasError())
        qFatal("not CP932: %s", qPrintable(text));
    return bytes;
}

QString fromSj(const QByteArray &bytes, bool *ok)
{
    // Stateless makes a lead byte cut off at the end an error; a stateful decoder would hold it
    // for the next call.
    QStringDecoder decoder("windows-31j", QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    if (ok)
        *ok = !decoder.hasError();
    return text;
}

QByteArray allBytes(int rounds)
{
    QByteArray bytes;
    for (int r = 0; r < rounds; ++r) {
        for (int b = 0; b < 256; ++b)
            bytes += char(b);
    }
    return bytes;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace rytmo::test
