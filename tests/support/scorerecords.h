#pragma once

// A small writer for the golf program's two score files, laid out as the
// import reads them: little-endian integers, blank-padded text. Fields the
// import does not read carry values of their own, so reading the wrong one
// shows.

#include <QByteArray>
#include <QList>
#include <QString>

namespace rytmo::test {

void putInt16(QByteArray &record, int offset, qint16 value);
void putInt32(QByteArray &record, int offset, qint32 value);
// text cut or blank-padded to size bytes.
void putText(QByteArray &record, int offset, int size, const QByteArray &text);

// A round of the rounds file: its number of halves, its status, its date
// text and the number of its first half in the halves file.
QByteArray fullRound(qint16 halfCount, qint16 status, const QByteArray &date, qint32 firstHalf);

// A half of the halves file. Fields 1, 3, 4, 5 and 7: par, strokes, putts,
// OB, penalties; every other field holds digits.
QByteArray halfRound(const QByteArray &par, const QByteArray &strokes, const QByteArray &putts,
    const QByteArray &ob, const QByteArray &penalties);

// Writes the records one after another, less the last chopLast bytes. False
// when the file could not be written whole.
bool writeRecords(const QString &path, const QList<QByteArray> &records, int chopLast = 0);

} // namespace rytmo::test
