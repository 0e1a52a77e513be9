#include "core/textfile.h"

#include "core/paths.h"
#include "tests/support/bytes.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/resource.h>

#include <csignal>
#endif

using namespace rytmo;
using rytmo::test::readAll;
using rytmo::test::sj;

namespace {

const QByteArray Bom("\xEF\xBB\xBF");

} // namespace

class TestTextFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decode_data();
    void decode();
    void splitLines_data();
    void splitLines();
    void encode_data();
    void encode();
    void cp932LengthMatchesEncoder();
    void readMissingFile();
    void writeLines();
    void saveIntoMissingDirectoryFails();
    void shortWriteKeepsOldFile();
    void patternNameNeverTouched_data();
    void patternNameNeverTouched();
};

void TestTextFile::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    const QString jp = QStringLiteral("氏名= 山田 ﾔﾏﾀﾞ ～－＼");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("ASCII") << QByteArray("DataDir= C:\\DATA\\ ~")
                           << QStringLiteral("DataDir= C:\\DATA\\ ~");
    QTest::newRow("CP932") << sj(jp) << jp;
    QTest::newRow("UTF-8") << jp.toUtf8() << jp;
    QTest::newRow("UTF-8 with BOM") << Bom + jp.toUtf8() << jp;
    QTest::newRow("BOM only") << Bom << QString();
    QTest::newRow("damaged UTF-8 after a BOM")
        << Bom + QByteArray("a\xff") + "b" << QStringLiteral("a\uFFFDb");
    QTest::newRow("NUL kept") << QByteArray("a\0b", 3)
                              << QString(QStringLiteral("a") + QChar(0) + u"b");
}

void TestTextFile::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(DecodeText(bytes), text);
}

void TestTextFile::splitLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb\r\n")
                           << QStringList { QStringLiteral("a"), QStringLiteral("b") };
    QTest::newRow("LF") << QStringLiteral("a\nb\n")
                        << QStringList { QStringLiteral("a"), QStringLiteral("b") };
    QTest::newRow("CR") << QStringLiteral("a\rb\r")
                        << QStringList { QStringLiteral("a"), QStringLiteral("b") };
    QTest::newRow("no end on the last line")
        << QStringLiteral("a\r\nb") << QStringList { QStringLiteral("a"), QStringLiteral("b") };
    QTest::newRow("empty lines kept")
        << QStringLiteral("\r\n\n\r") << QStringList { QString(), QString(), QString() };
    QTest::newRow("LF CR is two ends") << QStringLiteral(
        "a\n\rb") << QStringList { QStringLiteral("a"), QString(), QStringLiteral("b") };
    QTest::newRow("only a line end") << QStringLiteral("\r\n") << QStringList { QString() };
}

void TestTextFile::splitLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(SplitLines(text), lines);
}

void TestTextFile::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("ASCII") << QStringLiteral("Printer= \r\n") << false;
    QTest::newRow("Japanese") << QStringLiteral("氏名= 山田 ﾔﾏﾀﾞ ～－＼①Ⅰ") << false;
    QTest::newRow("e with diaeresis") << QStringLiteral("Zoë") << true;
    QTest::newRow("outside the BMP") << QStringLiteral("𠮷") << true;
    QTest::newRow("approximate CP932 form") << QStringLiteral("\uF86F") << true;
}

void TestTextFile::encode()
{
    QFETCH(QString, text);
    QFETCH(bool, utf8);
    const QByteArray bytes = EncodeText(text);
    if (utf8) {
        QCOMPARE(bytes, Bom + text.toUtf8());
    } else {
        QCOMPARE(bytes, sj(text));
    }
    QCOMPARE(DecodeText(bytes), text);
}

void TestTextFile::cp932LengthMatchesEncoder()
{
    // The person list's columns count CP932 bytes: for every character with
    // a CP932 form the count must be its real byte count.
    int checked = 0;
    for (char32_t u = 1; u < 0x10000; ++u) {
        if (u >= 0xD800 && u < 0xE000)
            continue;
        const QString ch = QString(QChar(char16_t(u)));
        QStringEncoder encoder("windows-31j");
        const QByteArray bytes = encoder(ch);
        if (encoder.hasError())
            continue;
        ++checked;
        QVERIFY2(Cp932Length(ch) == bytes.size(),
            qPrintable(QStringLiteral("U+%1").arg(quint32(u), 4, 16, QChar(u'0'))));
    }
    QVERIFY2(checked > 7000, "the CP932 encoder knows too few characters");
    QCOMPARE(Cp932Length(QStringLiteral("山田ﾔﾏﾀﾞ a")), qsizetype(10));
    QCOMPARE(
        Cp932Length(QStringLiteral("😀")), qsizetype(2)); // no CP932 form: counted as one full-width
}

void TestTextFile::readMissingFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const ReadResult result = ReadTextLines(dir.filePath(QStringLiteral("none.txt")));
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
    QVERIFY(result.lines.isEmpty());
}

void TestTextFile::writeLines()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    const SaveResult result
        = WriteTextLines(path, { QStringLiteral("山田"), QString(), QStringLiteral("a") });
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(readAll(path), sj(QStringLiteral("山田\r\n\r\na\r\n")));
    const ReadResult back = ReadTextLines(path);
    QVERIFY(back.ok);
    QCOMPARE(back.lines, (QStringList { QStringLiteral("山田"), QString(), QStringLiteral("a") }));
}

void TestTextFile::saveIntoMissingDirectoryFails()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const SaveResult result = SaveBytes(dir.filePath(QStringLiteral("missing/out.txt")), "x");
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("missing"))));
}

void TestTextFile::shortWriteKeepsOldFile()
{
#ifdef Q_OS_UNIX
    // A file-size limit makes writes past it fail even for root: a disk that
    // fills up after the file was opened. The old file must stay whole.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Rytmo.ini"));
    const QByteArray old("old contents\r\n");
    QVERIFY(SaveBytes(path, old).ok);

    struct rlimit saved;
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 100;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    const SaveResult result = SaveBytes(path, QByteArray(1000, 'x'));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(readAll(path), old);
#else
    QSKIP("needs a file-size limit");
#endif
}

void TestTextFile::patternNameNeverTouched_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("any file") << QStringLiteral("*.*");
    QTest::newRow("bitmaps") << QStringLiteral("*.bmp");
    QTest::newRow("question mark") << QStringLiteral("bio?.txt");
}

// A stray file under such a name (left by an older copy) is neither read
// nor replaced, and nothing new appears beside it.
void TestTextFile::patternNameNeverTouched()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    const QByteArray old(" 12 \r\n 12 \r\n");
    {
        QFile stray(path);
        QVERIFY(stray.open(QIODevice::WriteOnly));
        QCOMPARE(stray.write(old), qint64(old.size()));
    }
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden);

    const SaveResult saved = SaveBytes(path, "new\r\n");
    QVERIFY(!saved.ok);
    QCOMPARE(saved.error, PatternNameReason());
    const SaveResult lines = WriteTextLines(path, { QStringLiteral("new") });
    QVERIFY(!lines.ok);
    QCOMPARE(readAll(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden), before);

    const ReadResult read = ReadTextLines(path);
    QVERIFY(!read.ok);
    QCOMPARE(read.error, PatternNameReason());
    QVERIFY(read.lines.isEmpty());
}

QTEST_APPLESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
