/*
 * Builds score records in memory: each starts as blanks at its full fixed size, the put helpers
 * overwrite fields in place at byte offsets, and writeRecords joins the results into one file.
 */
#include "tests/support/scorerecords.h"

#include "files/scoreimport.h"
#include "tests/support/bytes.h"

#include <QtEndian>

namespace rytmo::test {

void putInt16(QByteArray &record, int offset, qint16 value)
{
    // No bounds check: offset and the two bytes written must lie inside record.
    qToLittleEndian(value, record.data() + offset);
}

void putInt32(QByteArray &record, int offset, qint32 value)
{
    qToLittleEndian(value, record.data() + offset);
}

void putText(QByteArray &record, int offset, int size, const QByteArray &text)
{
    // Exactly size bytes replace size bytes, so later offsets hold: "Course" in 16 bytes gets ten
    // blanks.
    record.replace(offset, size, text.leftJustified(size, ' ', true));
}

QByteArray fullRound(qint16 halfCount, qint16 status, const QByteArray &date, qint32 firstHalf)
{
    QByteArray r(FullRoundRecordSize, ' ');
    putInt16(r, 0, halfCount);
    putInt16(r, 2, status);
    putText(r, 4, 10, date);
    putText(r, 14, 16, "Course");
    putInt16(r, 130, 7);
    putInt16(r, 132, 8);
    putInt16(r, 206, 9);
    putInt16(r, 208, 10);
    putInt32(r, 210, firstHalf);
    putInt32(r, 214, 12345);
    return r;
}

QByteArray halfRound(const QByteArray &par, const QByteArray &strokes, const QByteArray &putts,
    const QByteArray &ob, const QByteArray &penalties)
{
    QByteArray r(HalfRoundRecordSize, ' ');
    // Field k starts at 10 * (k - 1), so field 3 at 20 first holds 903; the named fields must be
    // written after this loop.
    for (int k = 1; k <= 57; ++k)
        putText(r, 10 * (k - 1), 10, QByteArray::number(900 + k));
    putText(r, 0, 10, par);
    putText(r, 20, 10, strokes);
    putText(r, 30, 10, putts);
    putText(r, 40, 10, ob);
    putText(r, 60, 10, penalties);
    return r;
}

bool writeRecords(const QString &path, const QList<QByteArray> &records, int chopLast)
{
    QByteArray bytes;
    for (const QByteArray &r : records)
        bytes += r;
    // Cuts the joined bytes, so a large chopLast reaches into earlier records.
    bytes.chop(chopLast);
    return writeAll(path, bytes);
}

} // namespace rytmo::test
