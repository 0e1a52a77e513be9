// Damaged and hostile files for the readers of core: the settings file and
// the text reader behind the manual viewer. Each must cope without a crash:
// what can be read is read, the rest is skipped quietly. Also the writer's
// promise that a text written is read back as it was, for the texts where
// CP932 bytes would be taken for something else.

#include "core/paths.h"
#include "core/settings.h"
#include "core/textfile.h"
#include "tests/support/bytes.h"
#include "tests/support/specialfiles.h"

#include <QDateTime>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using namespace rytmo;
using rytmo::test::allBytes;
using rytmo::test::readAll;
using rytmo::test::sj;
using rytmo::test::writeAll;

namespace {

const QByteArray Bom("\xEF\xBB\xBF");

QByteArray utf16le(const QString &text)
{
    QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    return encoder(text);
}

const QString KeyLines = QStringLiteral("氏名= 山田\r\n生年月日= 60/01/01\r\nDataDir= /data\r\n");

} // namespace

class TestBadInput : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void settings_data();
    void settings();
    void hugeSettings();
    void textLines_data();
    void textLines();
    void writtenTextReadsBack_data();
    void writtenTextReadsBack();
    void refusedFiles_data();
    void refusedFiles();
    void settingsFileRefused_data();
    void settingsFileRefused();
    void missingSettingsAreNoProblem();
    void noSaveOverTheCap();
    void fileAtTheCap();
    void lineEndsCostNoStringEach();
};

void TestBadInput::settings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("dataDir");
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QStringList>("persons");

    const QString sep(PathSeparator());
    const QString kept = QStringLiteral("カラー"); // PrinterMode before the read
    const QStringList none { QString() };

    QTest::newRow("empty file: values cleared, printer kept")
        << QByteArray() << QString() << QString() << QString() << kept << none;
    QTest::newRow("binary: no key matches")
        << allBytes(4) << QString() << QString() << QString() << kept << none;
    QTest::newRow("NULs only") << QByteArray(5000, '\0') << QString() << QString() << QString()
                               << kept << none;
    // A file cut in the middle of a character: the lines before it are whole,
    // the half character is dropped.
    QTest::newRow("truncated in a double-byte character")
        << sj(KeyLines + QStringLiteral("Name= 鈴木")).chopped(1) << QStringLiteral("山田")
        << QStringLiteral("60/01/01") << u"/data" + sep << kept
        << QStringList { QStringLiteral("鈴") };
    QTest::newRow("truncated in a key")
        << sj(KeyLines + QStringLiteral("Printer= モノクロ\r\nNam")) << QStringLiteral("山田")
        << QStringLiteral("60/01/01") << u"/data" + sep << QStringLiteral("モノクロ") << none;
    QTest::newRow("UTF-16 is no encoding of the file")
        << utf16le(KeyLines) << QString() << QString() << QString() << kept << none;
    QTest::newRow("UTF-8 without BOM")
        << KeyLines.toUtf8() << QStringLiteral("山田") << QStringLiteral("60/01/01")
        << u"/data" + sep << kept << none;
    QTest::newRow("mixed line ends, LF CR in between")
        << sj(QStringLiteral("氏名= 山田\n\r生年月日= 60/01/01\rDataDir= /d\r\nName= A\n\nName= B"))
        << QStringLiteral("山田") << QStringLiteral("60/01/01") << u"/d" + sep << kept
        << QStringList { QStringLiteral("A"), QStringLiteral("B") };
    // A CR alone ends a line, so text after a stray CR is a line of its own
    // and cannot smuggle a value into the line before it.
    QTest::newRow("stray CR inside a value")
        << sj(QStringLiteral("氏名= 山\rDataDir= /x\r\n")) << QStringLiteral("山") << QString()
        << u"/x" + sep << kept << none;
    QTest::newRow("key without a blank, keys in other case")
        << sj(QStringLiteral("氏名=山田\r\nDATADIR= /x\r\nname= A\r\nName=B\r\n")) << QString()
        << QString() << QString() << kept << none;
    QTest::newRow("a line of 1 MB")
        << sj(u"氏名= " + QString(1 << 20, u'x') + u" tail\r\n") << QString(1 << 20, u'x')
        << QString() << QString() << kept << none;
}

void TestBadInput::settings()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeAll(dir.filePath(SettingsFileName), bytes));

    SharedState state;
    state.programDir = dir.path();
    state.settings.UserName = QStringLiteral("旧名");
    state.settings.UserBirthDate = QStringLiteral("50/05/05");
    state.settings.DataDir = QStringLiteral("/old/");
    state.settings.PrinterMode = QStringLiteral("カラー");
    state.settings.PersonList = { QStringLiteral("old") };
    ReadSettings(state);

    QTEST(state.settings.UserName, "user");
    QTEST(state.settings.UserBirthDate, "birth");
    QTEST(state.settings.DataDir, "dataDir");
    QTEST(state.settings.PrinterMode, "printer");
    QTEST(state.settings.PersonList, "persons");
}

void TestBadInput::hugeSettings()
{
    // A person list far longer than anyone keeps: every entry is read, in
    // order, and written back whole.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString text = KeyLines;
    const int count = 50000;
    for (int i = 1; i <= count; ++i)
        text += u"Name= 人" + QString::number(i) + u"                 60/01/01  \r\n";
    QVERIFY(writeAll(dir.filePath(SettingsFileName), sj(text)));

    SharedState state;
    state.programDir = dir.path();
    ReadSettings(state);
    QCOMPARE(state.settings.PersonList.size(), qsizetype(count));
    QCOMPARE(state.settings.PersonList.first(), QStringLiteral("人1                 60/01/01  "));
    QCOMPARE(state.settings.PersonList.last(),
        u"人" + QString::number(count) + u"                 60/01/01  ");

    const QStringList before = state.settings.PersonList;
    const Result<void> saved
        = WriteSettings(state, state.settings, state.settings.personSlotCount());
    QVERIFY2(saved.ok(), qPrintable(saved.reason()));
    SharedState again;
    again.programDir = dir.path();
    ReadSettings(again);
    QVERIFY(again.settings.PersonList == before);
}

void TestBadInput::textLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("lastLine");

    QTest::newRow("empty") << QByteArray() << 0 << QString() << QString();
    QTest::newRow("BOM only") << Bom << 0 << QString() << QString();
    QTest::newRow("only line ends")
        << QByteArray("\r\n\r\n\n\r") << 4 << QString() << QStringLiteral("");
    // The last line's bytes are CP932 of no meaning: not compared.
    QTest::newRow("binary: CR and LF still end lines")
        << allBytes(1) << 3
        << QString(QChar(0)) + QStringLiteral("\x01\x02\x03\x04\x05\x06\x07\x08\x09") << QString();
    QTest::newRow("damaged UTF-8 after a BOM")
        << Bom + QByteArray("ok\r\nbad \xC3(\xFF end") << 2 << QStringLiteral("ok")
        << QStringLiteral("bad \uFFFD(\uFFFD end");
    QTest::newRow("CP932 cut after a lead byte: the half character is dropped")
        << sj(QStringLiteral("説明書\r\n最後")).chopped(1) << 2 << QStringLiteral("説明書")
        << QStringLiteral("最");
    QTest::newRow("mixed line ends")
        << QByteArray("a\r\nb\nc\rd\n\re") << 6 << QStringLiteral("a") << QStringLiteral("e");
    QTest::newRow("4 MB without a line end")
        << QByteArray(4 << 20, 'x') << 1 << QString(4 << 20, u'x') << QString(4 << 20, u'x');
    QTest::newRow("200000 short lines") << QByteArray("line\r\n").repeated(200000) << 200000
                                        << QStringLiteral("line") << QStringLiteral("line");
}

void TestBadInput::textLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, lineCount);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(ManualFileName);
    QVERIFY(writeAll(path, bytes));

    const Result<QStringList> read = ReadTextLines(path);
    QVERIFY2(read.ok(), qPrintable(read.reason()));
    QCOMPARE(read->size(), qsizetype(lineCount));
    for (const QString &line : *read)
        QVERIFY(!line.contains(u'\r') && !line.contains(u'\n'));
    QFETCH(QString, lastLine);
    if (lineCount > 0) {
        QTEST(read->first(), "firstLine");
        if (!lastLine.isNull())
            QCOMPARE(read->last(), lastLine);
    }
}

void TestBadInput::writtenTextReadsBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cp932");

    QTest::newRow("plain Japanese stays CP932") << QStringLiteral("氏名= 山田\r\n") << true;
    // ﾃｱ is C3 B1 in CP932, which is also valid UTF-8 (ñ): written as CP932
    // it would read back as something else.
    QTest::newRow("half-width kana that form valid UTF-8") << QStringLiteral("ﾃｱ\r\n") << false;
    QTest::newRow("kana pair inside ASCII text")
        << QStringLiteral("Name= ﾄｸ 95/07/27\r\n") << false;
    // The CP932 table swaps the SUB and DEL control codes, plain ASCII does not.
    QTest::newRow("SUB control code") << QStringLiteral("a\x1A"
                                                        "b")
                                      << false;
    QTest::newRow("DEL control code") << QStringLiteral("a\x7F"
                                                        "b")
                                      << false;
    QTest::newRow("a byte-order mark as the first character")
        << QStringLiteral("\uFEFFtext") << false;
}

void TestBadInput::writtenTextReadsBack()
{
    QFETCH(QString, text);
    QFETCH(bool, cp932);
    const QByteArray bytes = EncodeText(text);
    QCOMPARE(DecodeText(bytes), text);
    QCOMPARE(!bytes.startsWith(Bom), cp932);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("data.txt"));
    QVERIFY(WriteTextLines(path, { text }).ok());
    const Result<QStringList> read = ReadTextLines(path);
    QVERIFY(read.ok());
    QCOMPARE(read->join(u'\n'), SplitLines(text + u"\r\n").join(u'\n'));
}

void TestBadInput::refusedFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<FailureCause>("cause");
    // Neither wait for a writer nor read without end: each is refused at
    // once, with its reason.
    QTest::newRow("fifo") << "fifo" << FailureCause::NotRegularFile;
    QTest::newRow("link to a fifo") << "link to a fifo" << FailureCause::NotRegularFile;
    QTest::newRow("link to /dev/zero") << "link to /dev/zero" << FailureCause::NotRegularFile;
    QTest::newRow("directory") << "directory" << FailureCause::IsDirectory;
    QTest::newRow("over the cap") << "over the cap" << FailureCause::OverCap;
    QTest::newRow("missing") << "missing" << FailureCause::NotFound;
}

void TestBadInput::refusedFiles()
{
    QFETCH(QString, kind);
    QFETCH(FailureCause, cause);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("file.txt"));
    const qint64 cap = 1000;
    if (kind != u"missing")
        QVERIFY(test::makeSpecialFile(path, kind, cap));

    const Result<QString> text = ReadTextFile(path, cap);
    QVERIFY(!text.ok());
    QCOMPARE(text.failure(), Failure(cause));
    const Result<QByteArray> bytes = ReadFileBytes(path, cap);
    QVERIFY(!bytes.ok());
    QCOMPARE(bytes.failure(), Failure(cause));
}

void TestBadInput::settingsFileRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<FailureCause>("cause");
    const FailureCause causes[] = { FailureCause::NotRegularFile, FailureCause::NotRegularFile,
        FailureCause::NotRegularFile, FailureCause::IsDirectory, FailureCause::OverCap };
    int i = 0;
    for (const QString &kind : test::specialFileKinds())
        QTest::newRow(qPrintable(kind)) << kind << causes[i++];
    QTest::newRow("link to itself") << QStringLiteral("link loop") << FailureCause::LinkLoop;
}

void TestBadInput::settingsFileRefused()
{
    // A Rytmo.ini that is no settings file reads as a missing one: nothing
    // read, nothing changed, and no wait. It says why, and no save
    // replaces it: it may be the only copy of a user's settings.
    QFETCH(QString, kind);
    QFETCH(FailureCause, cause);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(SettingsFileName);
    if (kind == u"link loop")
        QVERIFY(QFile::link(path, path));
    else
        QVERIFY(test::makeSpecialFile(path, kind, SettingsFileCap));
    const auto onDisk = [&] {
        const QFileInfo info(path);
        return QStringList { info.symLinkTarget(), QString::number(info.size()),
            QString::number(info.isDir()),
            QString::number(info.lastModified().toMSecsSinceEpoch()) };
    };
    const QStringList before = onDisk();

    SharedState state;
    state.programDir = dir.path();
    state.settings.UserName = QStringLiteral("山田");
    state.settings.DataDir = QStringLiteral("/data/");
    state.settings.PersonList = QStringList { QStringLiteral("a"), QStringLiteral("b") };
    ReadSettings(state);
    QCOMPARE(state.settings.UserName, QStringLiteral("山田"));
    QCOMPARE(state.settings.DataDir, QStringLiteral("/data/"));
    QCOMPARE(state.settings.PersonList, QStringList { QString() });
    QCOMPARE(state.settingsUnreadable, Failure(cause));
    QVERIFY(SettingsUnreadableMessage(state).contains(path));

    state.settings.UserName = QStringLiteral("佐藤");
    const Result<void> saved
        = WriteSettings(state, state.settings, state.settings.personSlotCount());
    QVERIFY(!saved.ok());
    QCOMPARE(saved.failure().cause, FailureCause::KeptUnreadable);
    QCOMPARE(saved.reason(), FailureReason(cause) + u'\n' + KeptUnreadableText());
    QCOMPARE(onDisk(), before);
    if (kind == u"over the cap")
        QCOMPARE(ReadFileBytes(path, SettingsFileCap + 1)->left(1), QByteArray("x"));
}

void TestBadInput::missingSettingsAreNoProblem()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SharedState state;
    state.programDir = dir.path();
    ReadSettings(state);
    QVERIFY(!state.settingsUnreadable);
    QVERIFY(WriteSettings(state, state.settings, 1).ok());
}

void TestBadInput::noSaveOverTheCap()
{
    // The file the reader would refuse is never written: one byte under
    // the cap is saved and read back, one over is refused and the old file
    // stays. The person list asks the same question before it adds one.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(SettingsFileName);
    QVERIFY(writeAll(path, sj(KeyLines)));
    SharedState state;
    state.programDir = dir.path();
    ReadSettings(state);
    state.settings.PersonList = { QString() };
    const qsizetype base = SettingsFileBytes(state.settings, 1).size();
    // "Name= " and CR LF around the entry.
    const QString fits(SettingsFileCap - base - 8, u'a');
    QVERIFY(PersonListFits(state.settings, { fits }));
    QVERIFY(!PersonListFits(state.settings, { fits + u'a' }));
    QVERIFY(!PersonListFits(state.settings, { fits, QStringLiteral("b") }));

    state.settings.PersonList = { fits + u'a' };
    const Result<void> over = WriteSettings(state, state.settings, 1);
    QVERIFY(!over.ok());
    QCOMPARE(over.failure(), Failure(FailureCause::OverCap, SettingsTooLargeText()));
    QCOMPARE(readAll(path), sj(KeyLines));

    state.settings.PersonList = { fits };
    const Result<void> at = WriteSettings(state, state.settings, 1);
    QVERIFY2(at.ok(), qPrintable(at.reason()));
    QCOMPARE(QFileInfo(path).size(), SettingsFileCap);
    SharedState read;
    read.programDir = dir.path();
    ReadSettings(read);
    QCOMPARE(read.settings.PersonList, QStringList { fits });
}

void TestBadInput::fileAtTheCap()
{
    // The cap itself is taken; one byte more is not.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(SettingsFileName);
    QByteArray bytes = sj(KeyLines);
    bytes += QByteArray(SettingsFileCap - bytes.size(), '\n');
    QVERIFY(writeAll(path, bytes));
    SharedState state;
    state.programDir = dir.path();
    ReadSettings(state);
    QCOMPARE(state.settings.UserName, QStringLiteral("山田"));
    QCOMPARE(ReadFileBytes(path, SettingsFileCap).value(), bytes);

    QVERIFY(writeAll(path, bytes + '\n'));
    SharedState over;
    over.programDir = dir.path();
    ReadSettings(over);
    QVERIFY(over.settings.UserName.isEmpty());
    QCOMPARE(ReadFileBytes(path, SettingsFileCap).failure(), Failure(FailureCause::OverCap));
}

void TestBadInput::lineEndsCostNoStringEach()
{
    // A settings file of nothing but line ends, as long as the cap allows:
    // the memory it takes stays a small multiple of its size.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeAll(dir.filePath(SettingsFileName), QByteArray(SettingsFileCap, '\n')));
    const long growth = test::peakGrowthKiB([&] {
        SharedState state;
        state.programDir = dir.path();
        ReadSettings(state);
    });
    QVERIFY(growth >= 0);
    const long sizeKiB = long(SettingsFileCap / 1024);
    QVERIFY2(growth <= 6 * sizeKiB,
        qPrintable(QStringLiteral("%1 KiB for a file of %2 KiB").arg(growth).arg(sizeKiB)));
}

QTEST_GUILESS_MAIN(TestBadInput)
#include "tst_badinput.moc"
