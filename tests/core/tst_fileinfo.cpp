/*
 * Checks the text line that shows a file's size and time stamp, the size field by itself, the
 * matching of names against patterns, and the choice and order of volumes in a drive list. The
 * cases are table rows, and the pattern, size and volume checks work on plain values without
 * touching the disk. The file checks share one temporary directory that lives as long as the test
 * object. initTestCase() has to set the time zone before the rows are built, because their times
 * are local times.
 */
#include "core/fileinfo.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

using namespace rytmo;

// Lets a list of volumes be a column type for addColumn() and QFETCH. The macro has to stand
// outside any namespace and before the first such use.
Q_DECLARE_METATYPE(QList<rytmo::MountedVolume>)

class TestFileInfo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this once, ahead of the other slots and their data functions.
    void initTestCase();
    void fileLine_data();
    void fileLine();
    void patternGivesHeading_data();
    void patternGivesHeading();
    void noFileGivesEmptyText_data();
    void noFileGivesEmptyText();
    void sizeField_data();
    void sizeField();
    void patternMatch_data();
    void patternMatch();
    void driveList_data();
    void driveList();

private:
    // Shared by the slots and not emptied between rows, so names matter: no slot may create
    // "nothing.dat", which noFileGivesEmptyText() expects to be missing.
    QTemporaryDir dir;
};

namespace {
// Creates or overwrites a file of the given size and sets its modification time. Returns an empty
// string on success and the error text otherwise, so that the caller can show it in the test log.
QString makeFile(const QString &path, qint64 size, const QDateTime &changed)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // A size of 0 works as well: the array is empty, write() returns 0 and the comparison holds.
    if (file.write(QByteArray(size, 'x')) != size)
        return file.errorString();
    // Closing writes out the buffered bytes first. If they were written after the time was set,
    // the modification time would jump to now.
    file.close();
    // setFileTime() needs an open file. This mode keeps the contents, whereas opening with
    // WriteOnly alone would cut the file back to 0 bytes and spoil the size.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append))
        return file.errorString();
    if (!file.setFileTime(changed, QFileDevice::FileModificationTime))
        return QStringLiteral("cannot set the time: ") + file.errorString();
    return {};
}
} // namespace

void TestFileInfo::initTestCase()
{
    // The time stamp is shown in local time.
    qputenv("TZ", "Asia/Tokyo");
    // Makes the C library take up the TZ value just set, so it must follow qputenv().
    tzset();
    QVERIFY(dir.isValid());
}

void TestFileInfo::fileLine_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QDateTime>("changed");
    QTest::addColumn<QString>("expected");

    // Built without a time zone, so it means local time, the same zone in which the text is
    // expected.
    const QDateTime sample(QDate(1996, 9, 13), QTime(12, 34, 56));
    // The size field is 15 wide: nine blanks, "1,234" and one closing blank. One more blank
    // separates it from the date.
    QTest::newRow("1234 bytes in 1996")
        << qint64(1234) << sample << QStringLiteral("         1,234  96/09/13 12:34:56");
    // Zero is not printed as a digit; the field is 15 blanks, so the date stays in its column.
    QTest::newRow("empty file: only the blank")
        << qint64(0) << sample << QString(15, u' ') + QStringLiteral(" 96/09/13 12:34:56");
    QTest::newRow("one byte") << qint64(1) << sample
                              << QStringLiteral("             1  96/09/13 12:34:56");
    QTest::newRow("999 bytes, no separator")
        << qint64(999) << sample << QStringLiteral("           999  96/09/13 12:34:56");
    QTest::newRow("1000 bytes") << qint64(1000) << sample
                                << QStringLiteral("         1,000  96/09/13 12:34:56");
    QTest::newRow("1234567 bytes, two separators")
        << qint64(1234567) << sample << QStringLiteral("     1,234,567  96/09/13 12:34:56");
    QTest::newRow("year 2026 keeps two digits, small hours padded")
        << qint64(10) << QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))
        << QStringLiteral("            10  26/01/02 03:04:05");
    QTest::newRow("24-hour clock")
        << qint64(10) << QDateTime(QDate(2001, 12, 31), QTime(23, 59, 59))
        << QStringLiteral("            10  01/12/31 23:59:59");
}

void TestFileInfo::fileLine()
{
    QFETCH(qint64, size);
    QFETCH(QDateTime, changed);
    QFETCH(QString, expected);
    const QString path = dir.filePath(QStringLiteral("sample.dat"));
    const QString problem = makeFile(path, size, changed);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QString text = FileInfoText(path);
    QCOMPARE(text, expected);
    // The width is fixed for these sizes: 15 for the size field, 1 blank, 8 for the date, 1 blank
    // and 8 for the time make 33.
    QCOMPARE(text.size(), 33);
}

void TestFileInfo::patternGivesHeading_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("exists");
    // No file needs to be there: a star in the name is enough for the heading.
    QTest::newRow("directory and pattern") << dir.filePath(QStringLiteral("*.*")) << false;
    QTest::newRow("star alone") << QStringLiteral("*") << false;
    // A file literally named with a star is still taken as a pattern.
    QTest::newRow("existing file with a star") << dir.filePath(QStringLiteral("a*b")) << true;
}

void TestFileInfo::patternGivesHeading()
{
    QFETCH(QString, path);
    QFETCH(bool, exists);
    if (exists) {
        QFile file(path);
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    }
    // The row with an existing "a*b" gives the heading too, so finding a file on disk does not
    // override the star.
    QCOMPARE(FileInfoText(path), QStringLiteral("ﾌｧｲﾙｻｲｽﾞ(Byte)・ﾀｲﾑｽﾀﾝﾌﾟ"));
}

void TestFileInfo::noFileGivesEmptyText_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing file") << dir.filePath(QStringLiteral("nothing.dat"));
    // A directory exists on disk but still gives no text, so existence alone is not enough.
    QTest::newRow("a directory") << dir.path();
    QTest::newRow("empty path") << QString();
    // A question mark does not bring up the heading as a star does; the name gives empty text like
    // a missing file.
    QTest::newRow("typed pattern without a star") << dir.filePath(QStringLiteral("?.dat"));
}

void TestFileInfo::noFileGivesEmptyText()
{
    QFETCH(QString, path);
    QCOMPARE(FileInfoText(path), QString());
}

void TestFileInfo::sizeField_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << qint64(0) << QString(15, u' ');
    // Eleven digits and three commas are 14 characters, and the closing blank makes 15, so no
    // padding is left.
    QTest::newRow("largest that fits in 15")
        << qint64(99999999999) << QStringLiteral("99,999,999,999 ");
    QTest::newRow("one blank of padding")
        << qint64(9999999999) << QStringLiteral(" 9,999,999,999 ");
    // Twelve digits, three commas and the blank make 16. The field grows by one column instead of
    // losing a digit.
    QTest::newRow("100 GB keeps its leading digit")
        << qint64(100000000000) << QStringLiteral("100,000,000,000 ");
}

void TestFileInfo::sizeField()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, expected);
    QCOMPARE(FileSizeText(bytes), expected);
}

void TestFileInfo::patternMatch_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("matches");

    // This row and the next two show that case is ignored in both the name and the pattern.
    QTest::newRow("*.Dat takes the same case") << "Vorna.Dat"
                                               << "*.Dat" << true;
    QTest::newRow("*.Dat takes lower case") << "x.dat"
                                            << "*.Dat" << true;
    QTest::newRow("*.dat takes upper case") << "QESTI.DAT"
                                            << "*.dat" << true;
    QTest::newRow("*.Dat refuses another extension") << "x.bmp"
                                                     << "*.Dat" << false;
    QTest::newRow("*.Dat refuses an extension that only starts so") << "x.data"
                                                                    << "*.Dat" << false;
    QTest::newRow("*.Dat refuses the extension in the middle") << "x.dat.txt"
                                                               << "*.Dat" << false;
    // "*.*" takes every name, as in DOS. A plain wildcard match would ask for a dot and refuse
    // "README".
    QTest::newRow("*.* takes a name without a dot") << "README"
                                                    << "*.*" << true;
    QTest::newRow("*.* takes a name with a dot") << "a.b"
                                                 << "*.*" << true;
    QTest::newRow("* takes everything") << "README"
                                        << "*" << true;
    QTest::newRow("question mark is one character") << "a1.txt"
                                                    << "a?.txt" << true;
    QTest::newRow("question mark is not two") << "a12.txt"
                                              << "a?.txt" << false;
    QTest::newRow("exact name") << "Vorna.Dat"
                                << "vorna.dat" << true;
    QTest::newRow("exact name refuses another") << "Qesti.Dat"
                                                << "vorna.dat" << false;
    // A semicolon separates patterns, and one match among them is enough.
    QTest::newRow("several patterns, second matches") << "c.bmp"
                                                      << "*.txt;*.bmp" << true;
    QTest::newRow("several patterns, none matches") << "c.dat"
                                                    << "*.txt;*.bmp" << false;
    QTest::newRow("empty pattern takes everything") << "c.dat"
                                                    << "" << true;
    QTest::newRow("Japanese name") << "相関データ.TXT"
                                   << "*.txt" << true;
}

void TestFileInfo::patternMatch()
{
    QFETCH(QString, name);
    QFETCH(QString, pattern);
    QFETCH(bool, matches);
    QCOMPARE(MatchesPattern(name, pattern), matches);
}

void TestFileInfo::driveList_data()
{
    QTest::addColumn<QList<MountedVolume>>("volumes");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("expected");

    // The order is mixed on purpose. "/boot" is expected before "/Data", so sorting ignores case;
    // by character code the capital D would come first.
    const QList<MountedVolume> machine {
        { "/home", "ext4" },
        { "/proc", "proc" },
        { "/", "ext4" },
        { "/dev/shm", "tmpfs" },
        { "/media/usb", "vfat" },
        { "/sys", "sysfs" },
        { "/boot", "ext4" },
        { "/run", "tmpfs" },
        { "/Data", "xfs" },
    };
    QTest::newRow("root first, kernel and memory file systems left out")
        << machine << "/home" << QStringList { "/", "/boot", "/Data", "/home", "/media/usb" };
    // "/run" is tmpfs and would be dropped like "/dev/shm", but it is the current volume. It takes
    // its sorted place and is not put in front.
    QTest::newRow("the volume shown is listed even when it is tmpfs")
        << machine << "/run"
        << QStringList { "/", "/boot", "/Data", "/home", "/media/usb", "/run" };
    // "/" comes second in the input and first in the result.
    QTest::newRow("root of any type is listed") << QList<MountedVolume> { { "/srv", "nfs" },
        { "/", "overlay" } } << "/" << QStringList { "/", "/srv" };
    QTest::newRow("a volume mounted twice is listed once")
        << QList<MountedVolume> { { "/", "ext4" }, { "/mnt", "ext4" }, { "/mnt", "ext4" } } << "/"
        << QStringList { "/", "/mnt" };
    // "/mnt/cd" has no entry and so no known type, yet it is listed because it is the current
    // volume.
    QTest::newRow("current volume unknown to the list is added")
        << QList<MountedVolume> { { "/", "ext4" } } << "/mnt/cd" << QStringList { "/", "/mnt/cd" };
}

void TestFileInfo::driveList()
{
    QFETCH(QList<MountedVolume>, volumes);
    QFETCH(QString, current);
    QFETCH(QStringList, expected);
    // Comparing the lists checks the order and the absence of duplicates along with the contents.
    QCOMPARE(DriveList(volumes, current), expected);
}

// As no application object is created, the slots can rely only on what Qt offers without one.
QTEST_APPLESS_MAIN(TestFileInfo)
#include "tst_fileinfo.moc"
