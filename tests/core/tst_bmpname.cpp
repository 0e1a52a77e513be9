/*
 * Pins how BitmapFileName() turns a chosen path into the name of the bitmap to write. Each row
 * gives a path style, the chosen name and the expected result, and one short test compares them.
 * The style is passed in explicitly, so Windows and POSIX rules are both tested on whatever
 * platform runs the tests.
 */
#include "core/bmpname.h"

#include <QTest>

using namespace rytmo;

Q_DECLARE_METATYPE(rytmo::PathStyle)

class TestBmpName : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void bitmapFileName_data();
    void bitmapFileName();
};

void TestBmpName::bitmapFileName_data()
{
    // String literals streamed into a row are stored as QString, which matches the two text
    // columns.
    QTest::addColumn<PathStyle>("style");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");

    const PathStyle win = PathStyle::Windows;
    const PathStyle posix = PathStyle::Posix;

    QTest::newRow("win: no extension") << win << "C:\\DATA\\BIO"
                                       << "C:\\DATA\\BIO.bmp";
    // The extension is replaced even when it already means .bmp, so the result ends in lower case.
    QTest::newRow("win: upper-case BMP") << win << "CHART.BMP"
                                         << "CHART.bmp";
    QTest::newRow("win: other extension") << win << "CHART.TXT"
                                          << "CHART.bmp";
    // The dot belongs to a directory, so .bmp is appended. Cutting at the last dot of the whole
    // path would give C:\V1.bmp.
    QTest::newRow("win: dot in directory") << win << "C:\\V1.0\\CHART"
                                           << "C:\\V1.0\\CHART.bmp";
    QTest::newRow("win: dot in directory and name") << win << "C:\\V1.0\\CHART.TXT"
                                                    << "C:\\V1.0\\CHART.bmp";
    QTest::newRow("win: last dot of the name") << win << "a.b.c"
                                               << "a.b.bmp";
    // Windows style accepts both separators, and those of the chosen path are kept as typed.
    QTest::newRow("win: forward slash separates") << win << "C:/V1.0/CHART"
                                                  << "C:/V1.0/CHART.bmp";
    QTest::newRow("win: drive root") << win << "C:\\BIO"
                                     << "C:\\BIO.bmp";

    QTest::newRow("posix: no extension") << posix << "/home/u/BIO"
                                         << "/home/u/BIO.bmp";
    QTest::newRow("posix: dot in directory") << posix << "/data/v1.0/chart"
                                             << "/data/v1.0/chart.bmp";
    QTest::newRow("posix: hidden directory") << posix << "/home/u/.local/x"
                                             << "/home/u/.local/x.bmp";
    QTest::newRow("posix: hidden directory, extension") << posix << "/home/u/.local/x.png"
                                                        << "/home/u/.local/x.bmp";
    QTest::newRow("posix: last dot of the name") << posix << "/tmp/a.b.c"
                                                 << "/tmp/a.b.bmp";
    QTest::newRow("posix: relative name") << posix << "CHART.TXT"
                                          << "CHART.bmp";
    QTest::newRow("posix: already .bmp") << posix << "/tmp/chart.bmp"
                                         << "/tmp/chart.bmp";
    // A dot at the start of the name does not begin an extension. In the next row the second dot
    // does, so .txt is replaced and .chart stays.
    QTest::newRow("posix: hidden file keeps its name") << posix << "/tmp/.chart"
                                                       << "/tmp/.chart.bmp";
    QTest::newRow("posix: hidden file with extension") << posix << "/tmp/.chart.txt"
                                                       << "/tmp/.chart.bmp";
    // With nothing after the last separator there is no name to extend, and the path comes back
    // unchanged.
    QTest::newRow("posix: a folder, no name") << posix << "/tmp/charts/"
                                              << "/tmp/charts/";
    QTest::newRow("win: a folder, no name") << win << "C:\\DATA\\"
                                            << "C:\\DATA\\";
    // A backslash is an ordinary character in a POSIX name.
    QTest::newRow("posix: backslash is not a separator") << posix << "/tmp/a.b\\c"
                                                         << "/tmp/a.bmp";
}

void TestBmpName::bitmapFileName()
{
    QFETCH(PathStyle, style);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QCOMPARE(BitmapFileName(chosen, style), written);
}

QTEST_APPLESS_MAIN(TestBmpName)
#include "tst_bmpname.moc"
