// Writes a small pair of the golf program's score files into a directory,
// for the end-to-end import: three rounds of two halves and, between them,
// a record marked as holding no round.
//   scorefiles DIRECTORY
// The rows they import to are spelled out in correlation.sh.

#include "tests/support/scorerecords.h"

#include <QDir>

#include <cstdio>

using namespace rytmo::test;

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fputs("usage: scorefiles DIRECTORY\n", stderr);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const QList<QByteArray> rounds { fullRound(2, 0, "96/05/12", 1), fullRound(0, 1, "", 0),
        fullRound(2, 0, "96/06/02", 3), fullRound(2, 0, "96/06/23", 5) };
    const QList<QByteArray> halves { halfRound("36", "45", "18", "1", "2"),
        halfRound("36", "41", "16", "0", "1"), halfRound("35", "44", "17", "1", "1"),
        halfRound("35", "43", "17", "1", "2"), halfRound("36", "40", "15", "0", "0"),
        halfRound("36", "39", "16", "0", "0") };
    if (!writeRecords(dir.filePath(QStringLiteral("Vorna.Dat")), rounds)
        || !writeRecords(dir.filePath(QStringLiteral("Qesti.Dat")), halves)) {
        std::fputs("scorefiles: cannot write the score files\n", stderr);
        return 1;
    }
    return 0;
}
