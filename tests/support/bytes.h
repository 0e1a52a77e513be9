#pragma once

// File bytes for the tests, on QtCore alone: the CP932 a test expects,
// encoded and decoded on the test's side (apart from the library's own
// encoder), and whole files read and written.

#include <QByteArray>
#include <QString>

namespace rytmo::test {

// text in CP932. A text CP932 cannot hold is a fault of the test: it stops.
QByteArray sj(const QString &text);
// bytes read as CP932; ok (when given) is false if some bytes were no CP932.
QString fromSj(const QByteArray &bytes, bool *ok = nullptr);

// Bytes 0..255 over and over: every control code, every lead byte.
QByteArray allBytes(int rounds);

// The whole file, or empty when it cannot be opened.
QByteArray readAll(const QString &path);
// Replaces the file by bytes; false unless every byte was written.
bool writeAll(const QString &path, const QByteArray &bytes);

} // namespace rytmo::test
