/*
 * Checks how the settings in a SharedState become the bytes of Rytmo.ini and come back from them.
 * A typical test sets programDir to a temporary folder, fills state.settings or writes raw bytes,
 * calls WriteSettings or ReadSettings, and compares bytes, lines or fields. Reading back goes
 * through a second SharedState, so that nothing left in memory can hide a loss on disk. The tables
 * also fix where the file lives, when the encoding changes from CP932 to UTF-8, and what stays
 * unchanged when a save or a read fails.
 */
#include "core/paths.h"
#include "core/settings.h"
#include "tests/support/bytes.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

using namespace rytmo;
using rytmo::test::fromSj;
using rytmo::test::readAll;
using rytmo::test::sj;
using rytmo::test::writeAll;

namespace {

// The UTF-8 byte order mark. At the start of a written file it tells the tests that UTF-8 was
// chosen over CP932.
const QByteArray Bom("\xEF\xBB\xBF");

// Lines of a written file, checking on the way that every line ends in
// CR LF and no CR or LF stands alone.
QStringList crLfLines(const QString &text)
{
    // A problem is returned as a marker line instead of being asserted here, since a failed
    // QVERIFY would only leave this helper. The marker then differs from the lines the caller
    // expects and shows the cause in the failure message. Empty text gets this marker too.
    if (!text.endsWith(QStringLiteral("\r\n")))
        return { QStringLiteral("<no CR LF at the end>") };
    // "A\r\nB\r\n" splits into "A", "B" and an empty piece after the last line end. That piece is
    // no line, so it is removed; the check above guarantees that it is there.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    lines.removeLast();
    for (const QString &line : std::as_const(lines)) {
        // The pairs were used up by the split, so a CR or LF still found here had no partner.
        if (line.contains(u'\r') || line.contains(u'\n'))
            return { QStringLiteral("<lone CR or LF>") };
    }
    return lines;
}

// A state whose values must not survive a read of an existing file.
void fillOld(SharedState &state)
{
    // The printer mode set here must stay equal to the constant "kept" in read_data(), which
    // expects it back from files without a Printer= line.
    state.settings.UserName = QStringLiteral("旧名");
    state.settings.UserBirthDate = QStringLiteral("50/05/05");
    state.settings.DataDir = QStringLiteral("/old/");
    state.settings.PrinterMode = QStringLiteral("カラー");
    state.settings.PersonList = { QStringLiteral("old 1"), QStringLiteral("old 2") };
}

QString sep()
{
    return QString(PathSeparator());
}

} // namespace

// Qt Test runs these slots in the order of declaration, and a slot ending in _data supplies the
// rows for the slot named without that ending. There are no shared members: each test makes its
// own temporary folder and states, so the order does not matter.
class TestSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void settingsPath();
    void settingsLocation_data();
    void settingsLocation();
    void writeExactBytes();
    void writeLines_data();
    void writeLines();
    void writeUtf8WhenCp932CannotHold_data();
    void writeUtf8WhenCp932CannotHold();
    void writeKeepsEachValueOnItsLine();
    void writeLeavesNoTemporaryFile();
    void writeFailureKeepsOldFile_data();
    void writeFailureKeepsOldFile();
    void read_data();
    void read();
    void readMissingFileKeepsValues_data();
    void readMissingFileKeepsValues();
    void roundTrip_data();
    void roundTrip();
    void readThenWriteKeepsDataDir_data();
    void readThenWriteKeepsDataDir();
};

void TestSettings::settingsPath()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder is given without and with a separator at its end. Both must lead to the same
    // path, with one separator before the file name. No file exists here, so the path has to be
    // set even when there is nothing to read.
    for (const QString &programDir : QStringList { dir.path(), dir.path() + sep() }) {
        SharedState state;
        state.programDir = programDir;
        ReadSettings(state);
        QCOMPARE(state.SettingsPath, dir.path() + sep() + QStringLiteral("Rytmo.ini"));
    }
}

void TestSettings::settingsLocation_data()
{
    // A program folder bin/, installed or not (main decides that by where
    // the program lives; the manual lies nowhere here, to show it plays no
    // part); the "writable" answer is injected, since root may write
    // whatever the permission bits say.
    QTest::addColumn<bool>("installed");
    // The rows follow one rule. An installed program keeps its settings in the per-user folder, or
    // nowhere if that is unknown. A portable one uses its own folder if the file is there already
    // or the folder is writable, then the per-user folder, and its own folder again if no other is
    // known. The data folder falls back to bin only for a portable program in a writable folder,
    // otherwise to home.
    QTest::addColumn<bool>("fileBeside");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("userDirSet");
    QTest::addColumn<QString>("settingsIn"); // "none": nowhere to keep them
    QTest::addColumn<QString>("fallbackIn");
    QTest::newRow("portable, first start") << false << false << true << true << "bin"
                                           << "bin";
    QTest::newRow("portable with its file") << false << true << true << true << "bin"
                                            << "bin";
    // The two answers part here: the existing file keeps the settings in bin, while the data
    // folder, for which a file beside the program counts for nothing, moves to home.
    QTest::newRow("read-only folder, its file wins") << false << true << false << true << "bin"
                                                     << "home";
    QTest::newRow("read-only folder, no file") << false << false << false << true << "user"
                                               << "home";
    QTest::newRow("installed") << true << false << false << true << "user"
                               << "home";
    QTest::newRow("installed, run by root") << true << false << true << true << "user"
                                            << "home";
    QTest::newRow("installed, a file beside is neither read nor written")
        << true << true << true << true << "user"
        << "home";
    QTest::newRow("installed, no per-user folder known") << true << false << true << false << "none"
                                                         << "home";
    // With nowhere else to go, bin is chosen although canWrite answers false. The save in the test
    // must then succeed, because the real temporary folder is writable and only the injected
    // answer says otherwise.
    QTest::newRow("no per-user folder known") << false << false << false << false << "bin"
                                              << "home";
}

void TestSettings::settingsLocation()
{
    QFETCH(bool, installed);
    QFETCH(bool, fileBeside);
    QFETCH(bool, writable);
    QFETCH(bool, userDirSet);
    QFETCH(QString, settingsIn);
    QFETCH(QString, fallbackIn);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    // Maps the short names in the table to real paths. "none" has no entry and is handled before a
    // lookup.
    const QMap<QString, QString> dirs {
        { QStringLiteral("bin"), root.filePath(QStringLiteral("bin")) },
        { QStringLiteral("user"), root.filePath(QStringLiteral("config/rytmo")) },
        { QStringLiteral("home"), root.filePath(QStringLiteral("home")) },
    };
    // Only bin and home are created. The per-user folder is left out on purpose: the first save
    // has to make it, and its absence later proves that a save to bin did not.
    QVERIFY(QDir().mkpath(dirs["bin"]));
    QVERIFY(QDir().mkpath(dirs["home"]));
    const QString beside = dirs["bin"] + QStringLiteral("/Rytmo.ini");
    // Holds a user name, so that reading this file by mistake shows up in the state, and writing
    // to it shows up in the bytes.
    const QByteArray besideBytes = sj(QStringLiteral("氏名= 旧名\r\n"));
    if (fileBeside)
        QVERIFY(writeAll(beside, besideBytes));

    SharedState state;
    state.programDir = dirs["bin"];
    state.installed = installed;
    if (userDirSet)
        state.userSettingsDir = dirs["user"];
    state.homeDir = dirs["home"];
    // The answer is the same for any path asked about, which makes the row independent of the user
    // who runs the test.
    state.canWrite = [writable](const QString &) { return writable; };

    const QString expected
        = settingsIn == u"none" ? QString() : dirs[settingsIn] + QStringLiteral("/Rytmo.ini");
    // Both locations are asked for before the first read, so they have to come from the fields set
    // above and not from a path stored by ReadSettings.
    QCOMPARE(SettingsFilePath(state), expected);
    // cleanPath removes a separator at the end, so the comparison is about the folder and not
    // about how its path is finished.
    QCOMPARE(QDir::cleanPath(FallbackDataDir(state)), dirs[fallbackIn]);
    ReadSettings(state);
    // Rows that settle on bin are left out, since there the file beside the program is the right
    // one and its name may be read.
    if (settingsIn != u"bin")
        QVERIFY2(state.settings.UserName.isEmpty(),
            "the settings beside an installed program were read");

    // The first OK creates the file, and the per-user folder with it, in
    // the same format; nothing lands in the other place.
    state.settings.UserName = QStringLiteral("山田");
    state.settings.PersonList = { QStringLiteral("佐藤") };
    const Result<void> saved = WriteSettings(state, state.settings, 1);
    // With no place for the file the save must fail with its own message, and it must not fall
    // back to the program folder. Nothing was written, so the checks on the saved file are
    // skipped.
    if (settingsIn == u"none") {
        QVERIFY(!saved.ok());
        QCOMPARE(saved.reason(),
            QStringLiteral(
                "設定ファイルを置くフォルダがありません（ホームディレクトリが分かりません）。"));
        QVERIFY2(!QFileInfo::exists(beside), "a settings file was written beside the program");
        return;
    }
    QVERIFY2(saved.ok(), qPrintable(saved.reason()));
    QCOMPARE(state.SettingsPath, expected);
    QCOMPARE(readAll(expected),
        sj(QStringLiteral("氏名= 山田\r\n生年月日= \r\nDataDir= \r\nPrinter= \r\nName= 佐藤\r\n")));
    // A save to the per-user folder leaves the program folder as it was: an old file keeps its
    // bytes, and a missing one stays missing.
    if (settingsIn == u"user") {
        if (fileBeside)
            QCOMPARE(readAll(beside), besideBytes);
        else
            QVERIFY2(!QFileInfo::exists(beside), "a settings file was written beside the program");
    } else {
        QVERIFY2(!QFileInfo::exists(dirs["user"]), "a per-user folder was made");
    }

    // Stands for the next start of the program. It gets the same inputs but no settings, and must
    // find the file just written, although the file's existence can itself change the choice of
    // place. homeDir is not copied, as the settings path is found without it.
    SharedState again;
    again.programDir = state.programDir;
    again.installed = installed;
    again.userSettingsDir = state.userSettingsDir;
    again.canWrite = state.canWrite;
    ReadSettings(again);
    QCOMPARE(again.SettingsPath, expected);
    QCOMPARE(again.settings.UserName, QStringLiteral("山田"));
}

void TestSettings::writeExactBytes()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SharedState state;
    state.programDir = dir.path();
    state.settings.UserName = QStringLiteral("山田");
    state.settings.UserBirthDate = QStringLiteral("60/01/01");
    state.settings.DataDir = QStringLiteral("/d/");
    state.settings.PrinterMode = QStringLiteral("モノクロ");
    // The blank at the end of the first entry must reach the file. The second slot is empty and
    // gives no line, although the slot count of 2 includes it.
    state.settings.PersonList = { QStringLiteral("ﾃｽﾄ "), QString() };
    const Result<void> result = WriteSettings(state, state.settings, 2);
    QVERIFY2(result.ok(), qPrintable(result.reason()));
    // WriteSettings works out the path by itself; there was no ReadSettings before it in this
    // test.
    QCOMPARE(state.SettingsPath, dir.filePath(QStringLiteral("Rytmo.ini")));
    // CP932 (two bytes per full-width character, one per half-width kana),
    // "key= value", CR LF after every line, the empty slot left out.
    const QByteArray expected
        = QByteArray::fromHex("8e8196bc3d208e5293630d0a" // 氏名= 山田
                              "90b6944e8c8e93fa3d2036302f30312f30310d0a" // 生年月日= 60/01/01
                              "446174614469723d202f642f0d0a" // DataDir= /d/
                              "5072696e7465723d208382836d834e838d0d0a" // Printer= モノクロ
                              "4e616d653d20c3bdc4200d0a"); // Name= ﾃｽﾄ + blank
    // Compared as spaced hex so that a failure prints readable byte values instead of raw CP932.
    QCOMPARE(readAll(state.SettingsPath).toHex(' '), expected.toHex(' '));
}

void TestSettings::writeLines_data()
{
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("birthDate");
    QTest::addColumn<QString>("dataDir");
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QStringList>("persons");
    QTest::addColumn<int>("slotCount");
    QTest::addColumn<QStringList>("lines");

    // The four fixed keys are written even without a value, and the blank after "=" stays. An
    // empty person slot, in contrast, gives no line at all.
    const QStringList emptyFour { QStringLiteral("氏名= "), QStringLiteral("生年月日= "),
        QStringLiteral("DataDir= "), QStringLiteral("Printer= ") };
    QTest::newRow("all empty: four lines ending in the blank")
        << QString() << QString() << QString() << QString() << QStringList { QString() } << 1
        << emptyFour;
    QTest::newRow("slot count 0") << QString() << QString() << QString() << QString()
                                  << QStringList { QStringLiteral("A") } << 0 << emptyFour;
    // The slot count is a number of list positions, not of filled entries: A, the gap and B take
    // up all 3, and two lines result. With a count of 2, B would be lost.
    QTest::newRow("A, empty, B gives two lines")
        << QString() << QString() << QString() << QString()
        << QStringList { QStringLiteral("A"), QString(), QStringLiteral("B") } << 3
        << emptyFour + QStringList { QStringLiteral("Name= A"), QStringLiteral("Name= B") };
    QTest::newRow("only the first slots")
        << QString() << QString() << QString() << QString()
        << QStringList { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") } << 2
        << emptyFour + QStringList { QStringLiteral("Name= A"), QStringLiteral("Name= B") };
    // A count of 50 for a list of one entry must stop at the end of the list and not read past it.
    QTest::newRow("slot count beyond the list")
        << QString() << QString() << QString() << QString() << QStringList { QStringLiteral("A") }
        << 50 << emptyFour + QStringList { QStringLiteral("Name= A") };
    // A negative count acts like 0: the entry A is not written.
    QTest::newRow("negative slot count") << QString() << QString() << QString() << QString()
                                         << QStringList { QStringLiteral("A") } << -3 << emptyFour;

    const QString entry = QStringLiteral("山田                     60/01/01  ");
    QTest::newRow("entries verbatim, trailing blanks kept")
        << QStringLiteral("山田") << QStringLiteral("60/01/01")
        << QStringLiteral("/home/yamada/data/") << QStringLiteral("カラー")
        << QStringList { entry, QStringLiteral("\tタブ\u3000全角  ") } << 2
        << QStringList { QStringLiteral("氏名= 山田"), QStringLiteral("生年月日= 60/01/01"),
               QStringLiteral("DataDir= /home/yamada/data/"), QStringLiteral("Printer= カラー"),
               u"Name= " + entry, QStringLiteral("Name= \tタブ\u3000全角  ") };
    // The birth date starts with a blank of its own, so two blanks follow "=" in the file. The
    // writer neither trims values nor doubles backslashes.
    QTest::newRow("values verbatim, blanks and all")
        << QStringLiteral("Ann Lee") << QStringLiteral(" 95/07/27") << QStringLiteral("C:\\DATA")
        << QStringLiteral("モノクロ") << QStringList { QString() } << 1
        << QStringList { QStringLiteral("氏名= Ann Lee"), QStringLiteral("生年月日=  95/07/27"),
               QStringLiteral("DataDir= C:\\DATA"), QStringLiteral("Printer= モノクロ") };
}

void TestSettings::writeLines()
{
    QFETCH(QString, userName);
    QFETCH(QString, birthDate);
    QFETCH(QString, dataDir);
    QFETCH(QString, printer);
    QFETCH(QStringList, persons);
    QFETCH(int, slotCount);
    QFETCH(QStringList, lines);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SharedState state;
    state.programDir = dir.path();
    state.settings.UserName = userName;
    state.settings.UserBirthDate = birthDate;
    state.settings.DataDir = dataDir;
    state.settings.PrinterMode = printer;
    state.settings.PersonList = persons;
    // The lines are checked before the file is written, so a failure here points to the choice of
    // lines, and one further down to encoding or line ends.
    QCOMPARE(SettingsLines(state.settings, slotCount), lines);

    const Result<void> result = WriteSettings(state, state.settings, slotCount);
    QVERIFY2(result.ok(), qPrintable(result.reason()));
    const QByteArray bytes = readAll(dir.filePath(QStringLiteral("Rytmo.ini")));
    QVERIFY2(!bytes.startsWith(Bom), "CP932 text was written as UTF-8");
    bool decoded = false;
    // The flag reports whether the bytes were valid CP932. Without it, damaged bytes could show up
    // only as a confusing difference between lines.
    const QString text = fromSj(bytes, &decoded);
    QVERIFY(decoded);
    QCOMPARE(crLfLines(text), lines);
    // The state itself is not touched by writing.
    QCOMPARE(state.settings.PersonList, persons);
}

void TestSettings::writeUtf8WhenCp932CannotHold_data()
{
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("entry");
    // One character that CP932 cannot give back unchanged is enough to turn the whole file into
    // UTF-8 with a byte order mark; the two encodings are not mixed.
    QTest::newRow("e with diaeresis")
        << QStringLiteral("Zoë") << QStringLiteral("Zoë       70/01/01");
    QTest::newRow("character outside the BMP")
        << QStringLiteral("𠮷野") << QStringLiteral("𠮷野屋 80/02/02");
    // The user name fits CP932 and only the person entry does not, so the choice has to look at
    // the whole text before the first byte is written.
    QTest::newRow("only the entry") << QStringLiteral("山田") << QStringLiteral("😀 90/03/03");
    // The wave dash and the yen sign look like characters that CP932 does hold. Writing the
    // look-alike would change the name without notice, so these rows expect UTF-8 as well.
    QTest::newRow("wave dash U+301C") << QStringLiteral("〜") << QStringLiteral("x");
    QTest::newRow("yen sign") << QStringLiteral("¥") << QStringLiteral("x");
    // Has a CP932 byte pair, but it reads back as U+2116.
    QTest::newRow("private-use character with an approximate form")
        << QStringLiteral("\uF86F") << QStringLiteral("x");
}

void TestSettings::writeUtf8WhenCp932CannotHold()
{
    QFETCH(QString, userName);
    QFETCH(QString, entry);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SharedState state;
    state.programDir = dir.path();
    state.settings.UserName = userName;
    state.settings.UserBirthDate = QStringLiteral("60/01/01");
    state.settings.PrinterMode = QStringLiteral("カラー");
    state.settings.PersonList = { entry };
    const Result<void> result = WriteSettings(state, state.settings, 1);
    QVERIFY2(result.ok(), qPrintable(result.reason()));

    const QByteArray bytes = readAll(state.SettingsPath);
    QVERIFY2(bytes.startsWith(Bom), bytes.left(16).toHex(' ').constData());
    // Stateless makes a sequence cut off at the end count as an error, instead of being held back
    // for a next call that does not come.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes.mid(Bom.size()));
    // Asked after the text was stored as a QString, because the decoder does its work during that
    // conversion and has no error to report before it.
    QVERIFY(!utf8.hasError());
    QCOMPARE(crLfLines(text), SettingsLines(state.settings, 1));

    // Nothing is lost on the way back.
    SharedState back;
    back.programDir = dir.path();
    ReadSettings(back);
    QCOMPARE(back.settings.UserName, userName);
    QCOMPARE(back.settings.PrinterMode, QStringLiteral("カラー"));
    QCOMPARE(back.settings.PersonList, QStringList { entry });
}

void TestSettings::writeKeepsEachValueOnItsLine()
{
    // A line break in a value (pasted text) must not forge lines of its own.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SharedState state;
    state.programDir = dir.path();
    state.settings.UserName = QStringLiteral("A\r\nName= forged");
    state.settings.UserBirthDate = QStringLiteral("60/01/01\nPrinter= カラー");
    state.settings.PrinterMode = QStringLiteral("モノクロ");
    state.settings.PersonList = { QStringLiteral("B\rC") };
    QVERIFY(WriteSettings(state, state.settings, 1).ok());

    const QStringList lines = crLfLines(fromSj(readAll(state.SettingsPath)));
    // CR LF turns into one blank, not two, and a lone CR or LF also turns into one. The forged
    // "Name=" and "Printer=" therefore stay in the middle of a line, where they are not keys.
    QCOMPARE(lines,
        (QStringList { QStringLiteral("氏名= A Name= forged"),
            QStringLiteral("生年月日= 60/01/01 Printer= カラー"), QStringLiteral("DataDir= "),
            QStringLiteral("Printer= モノクロ"), QStringLiteral("Name= B C") }));
    SharedState back;
    back.programDir = dir.path();
    ReadSettings(back);
    // Only "A" comes back because the user name is read up to its first blank. The person entry "B
    // C" is read to the end of its line and stays whole.
    QCOMPARE(back.settings.UserName, QStringLiteral("A"));
    QCOMPARE(back.settings.PrinterMode, QStringLiteral("モノクロ"));
    QCOMPARE(back.settings.PersonList, QStringList { QStringLiteral("B C") });
}

void TestSettings::writeLeavesNoTemporaryFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SharedState state;
    state.programDir = dir.path();
    // An existing file makes the first save a replacement too, not a creation.
    QVERIFY(writeAll(dir.filePath(QStringLiteral("Rytmo.ini")), "old"));
    for (int i = 0; i < 3; ++i) {
        state.settings.UserName = QString::number(i);
        QVERIFY(WriteSettings(state, state.settings, 1).ok());
    }
    // Hidden and system entries are listed as well, since a temporary file with a leading dot
    // would otherwise go unseen.
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("Rytmo.ini") });
    // The counter ends at 2, so this shows that the last of the three saves is the one on disk.
    QVERIFY(fromSj(readAll(state.SettingsPath)).startsWith(QStringLiteral("氏名= 2\r\n")));
}

void TestSettings::writeFailureKeepsOldFile_data()
{
    QTest::addColumn<bool>("readOnlyDirectory");
    QTest::newRow("read-only directory") << true;
    QTest::newRow("parent is a regular file") << false;
}

void TestSettings::writeFailureKeepsOldFile()
{
    QFETCH(bool, readOnlyDirectory);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray oldBytes = sj(QStringLiteral("氏名= 山田\r\nName= 佐藤\r\n"));
    SharedState state;
    state.settings.UserName = QStringLiteral("新しい名前");
    state.settings.PersonList = { QStringLiteral("新") };

    QString oldFile;
    if (readOnlyDirectory) {
        const QString programDir = dir.filePath(QStringLiteral("program"));
        QVERIFY(QDir().mkdir(programDir));
        oldFile = programDir + sep() + QStringLiteral("Rytmo.ini");
        QVERIFY(writeAll(oldFile, oldBytes));
        // Only the folder loses its write permission; the file in it keeps its own. The save is
        // still expected to fail and to leave the old bytes alone.
        QVERIFY(QFile::setPermissions(programDir, QFile::ReadOwner | QFile::ExeOwner));
        const QString probe = programDir + sep() + QStringLiteral("probe");
        // Tries out whether the permission has any effect, as root may write regardless. QSKIP
        // leaves the function at once, so the probe is removed and the folder made writable again
        // before it; otherwise the temporary folder could not be deleted.
        if (writeAll(probe, "x")) {
            QFile::remove(probe);
            QFile::setPermissions(
                programDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("permissions do not apply to this user (root); the next row covers the failure");
        }
        state.programDir = programDir;
    } else {
        // Fails for every user: a directory cannot lie inside a file.
        oldFile = dir.filePath(QStringLiteral("plain"));
        QVERIFY(writeAll(oldFile, oldBytes));
        // The settings path becomes "plain/Rytmo.ini" below a regular file. The bytes to protect
        // are those of "plain" itself.
        state.programDir = oldFile;
    }

    const Result<void> result = WriteSettings(state, state.settings, 1);
    // The permissions are restored before the first check, because a failing QVERIFY returns from
    // the test and would leave a folder that QTemporaryDir cannot empty.
    if (readOnlyDirectory)
        QFile::setPermissions(
            QFileInfo(oldFile).path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY2(!result.ok(), "a failed save was reported as success");
    QVERIFY(!result);
    QVERIFY2(!result.reason().isEmpty(), "no reason given");
    QCOMPARE(readAll(oldFile), oldBytes);
}

void TestSettings::read_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("birthDate");
    QTest::addColumn<QString>("dataDir");
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QStringList>("persons");

    const QString s = sep();
    const QString text = QStringLiteral(
        "氏名= 山田\r\n生年月日= 60/01/01\r\nDataDir= /data\r\nPrinter= モノクロ\r\n"
        "Name= 佐藤                     70/02/03  \r\nName= 鈴木 80/03/04\r\n");
    const QStringList persons { QStringLiteral("佐藤                     70/02/03  "),
        QStringLiteral("鈴木 80/03/04") };
    const QString dataDir = u"/data" + s;
    // Adds a row that must give the same complete set of values. These rows differ only in
    // encoding, line ends or order of keys, so none of the three may influence the result.
    auto full = [&](const char *name, const QByteArray &bytes) {
        QTest::newRow(name) << bytes << QStringLiteral("山田") << QStringLiteral("60/01/01")
                            << dataDir << QStringLiteral("モノクロ") << persons;
    };
    full("CP932, CR LF", sj(text));
    full("UTF-8", text.toUtf8());
    full("UTF-8 with BOM", Bom + text.toUtf8());
    full("CP932, LF only", sj(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
    full("CP932, CR only", sj(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\r"))));
    full("UTF-8, LF only",
        QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toUtf8());
    // chopped(2) takes off the last CR LF, so the last person entry ends with the file.
    full("no line end on the last line", sj(text.chopped(2)));
    // Each line end becomes CR LF, CR LF, LF, which gives two blank lines of different kinds
    // between keys. They must not count as empty person slots.
    full("blank lines between",
        sj(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\r\n\r\n\n"))));
    // The Name= lines are apart from each other here. Persons are collected in the order of the
    // file, wherever the other keys stand.
    full("keys in another order",
        sj(QStringLiteral("Name= 佐藤                     70/02/03  \r\nPrinter= モノクロ\r\n"
                          "DataDir= /data\r\nName= 鈴木 80/03/04\r\n生年月日= 60/01/01\r\n"
                          "氏名= 山田")));

    auto row
        = [](const char *name, const QByteArray &bytes, const QString &user, const QString &birth,
              const QString &dir, const QString &printer, const QStringList &list) {
              QTest::newRow(name) << bytes << user << birth << dir << printer << list;
          };
    const QString kept = QStringLiteral("カラー"); // the PrinterMode in memory before the read
    // A list without persons is one empty slot, not a list of size 0.
    const QStringList none { QString() };

    // A file that exists but is empty still counts as read: name, birth date and data folder are
    // cleared. Only the printer mode survives, as no line sets it. A missing file behaves
    // differently, see readMissingFileKeepsValues().
    row("empty file: values cleared, printer kept", QByteArray(), QString(), QString(), QString(),
        kept, none);
    row("value with a blank keeps its first word", sj(QStringLiteral("氏名= Ann Lee\r\n")),
        QStringLiteral("Ann"), QString(), QString(), kept, none);
    // Tabs and full-width blanks count as blanks, both before a key and around its value.
    row("leading blanks, full-width blank after the key",
        sj(QStringLiteral("  \t氏名=\u3000山田\r\n\u3000生年月日=\t 60/01/01  \r\n")),
        QStringLiteral("山田"), QStringLiteral("60/01/01"), QString(), kept, none);
    // Keys must match in case. The correct key between the wrong ones shows that a line that is
    // not understood does not end the reading.
    row("mis-cased keys ignored",
        sj(QStringLiteral(
            "datadir= /x\r\nPRINTER= モノクロ\r\nname= A\r\n氏名= B\r\nDATADIR= /y\r\n")),
        QStringLiteral("B"), QString(), QString(), kept, none);
    // The key includes its "=": with a blank between them, as in the line with X, it is a
    // different word and is ignored. "Names=" is not taken for "Name=" either.
    row("unknown keys, sections and comments ignored",
        sj(QStringLiteral(
            "[Rytmo]\r\n; comment\r\nFoo= bar\r\n氏名 = X\r\n氏名= B\r\nNames= C\r\n")),
        QStringLiteral("B"), QString(), QString(), kept, none);
    // "Name=" needs a blank after it to count, so neither line gives a slot and the list stays at
    // its single empty one.
    row("Name=Ann without the blank ignored", sj(QStringLiteral("Name=Ann\r\nName=\r\n")),
        QString(), QString(), QString(), kept, QStringList { QString() });
    // Three lines give three slots, the empty ones included. The writer would not produce such a
    // file, but the reader keeps the positions.
    row("empty Name= line is an empty slot", sj(QStringLiteral("Name= \r\nName= B\r\nName= \r\n")),
        QString(), QString(), QString(), kept,
        QStringList { QString(), QStringLiteral("B"), QString() });
    // Exactly one blank after "=" belongs to the key. Of the three blanks before A two remain, and
    // in the second line the tab is that one blank, which leaves "C".
    row("Name= keeps every blank after the first",
        sj(QStringLiteral("Name=   A \u3000B\t \r\nName=\tC\r\n")), QString(), QString(), QString(),
        kept, QStringList { QStringLiteral("  A \u3000B\t "), QStringLiteral("C") });
    row("Name= line with leading blanks", sj(QStringLiteral("  Name= 佐藤 70/02/03\r\n")),
        QString(), QString(), QString(), kept, QStringList { QStringLiteral("佐藤 70/02/03") });
    row("last duplicate wins",
        sj(QStringLiteral("氏名= A\r\n生年月日= 01/01/01\r\nDataDir= /a\r\nPrinter= カラー\r\n"
                          "氏名= B\r\n生年月日= 02/02/02\r\nDataDir= /b\r\nPrinter= モノクロ\r\n")),
        QStringLiteral("B"), QStringLiteral("02/02/02"), u"/b" + s, QStringLiteral("モノクロ"),
        none);
    // An empty Printer= line does set the mode, to nothing. That differs from the next row, where
    // the line is missing and the old mode stays.
    row("last duplicate wins, also when empty",
        sj(QStringLiteral("氏名= A\r\n氏名= \r\nPrinter= モノクロ\r\nPrinter= \r\n")), QString(),
        QString(), QString(), QString(), none);
    row("file without Printer= keeps the mode", sj(QStringLiteral("氏名= A\r\n")),
        QStringLiteral("A"), QString(), QString(), kept, none);
    // The separator is added even to an empty value, as long as the line exists. Without a
    // DataDir= line the value stays empty, as in the rows above.
    row("DataDir empty gets a separator", sj(QStringLiteral("DataDir= \r\n")), QString(), QString(),
        s, kept, none);
    row("DataDir ending in a separator stays", sj(u"DataDir= /data" + s + u"\r\n"), QString(),
        QString(), u"/data" + s, kept, none);
    row("DataDir value as typed, separator appended", sj(QStringLiteral("DataDir= C:\\DATA\r\n")),
        QString(), QString(), QStringLiteral("C:\\DATA") + (s == u"\\" ? QString() : s), kept,
        none);
    // A backslash at the end counts as a separator on every system, so no second one is added
    // after it.
    row("DataDir written with a backslash keeps it as its only end",
        sj(QStringLiteral("DataDir= C:\\DATA\\\r\n")), QString(), QString(),
        QStringLiteral("C:\\DATA\\"), kept, none);
    row("half-width kana", sj(QStringLiteral("氏名= ﾔﾏﾀﾞ\r\nName= ﾔﾏﾀﾞ ﾀﾛｳ\r\n")),
        QStringLiteral("ﾔﾏﾀﾞ"), QString(), QString(), kept,
        QStringList { QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ") });

    // Bad input: nothing crashes, and the keys that can be read are read.
    const QByteArray binary = QByteArray::fromHex("000102fffe80a0fd1b5b33316d7f");
    // The garbage fills lines of its own, so both keys still stand at the start of a line and are
    // found.
    row("binary bytes between lines",
        binary + "\r\n" + sj(QStringLiteral("氏名= 山田\r\n")) + binary
            + sj(QStringLiteral("\r\nPrinter= モノクロ")),
        QStringLiteral("山田"), QString(), QString(), QStringLiteral("モノクロ"), none);
    // The NUL is added as a separate byte array, since inside a C string it would end the text. It
    // is neither a blank nor an end of the value, so both halves of the name come back with it
    // between them.
    row("NUL inside a value",
        sj(QStringLiteral("氏名= 山")) + QByteArray(1, '\0')
            + sj(QStringLiteral("田\r\nPrinter= モノクロ\r\n")),
        QStringLiteral("山") + QChar(0) + QStringLiteral("田"), QString(), QString(),
        QStringLiteral("モノクロ"), none);
    row("only garbage",
        QByteArray::fromHex("ffd8ffe000104a464946000101") + QByteArray(5000, '\xfe'), QString(),
        QString(), QString(), kept, none);
    row("1 MB person line",
        sj(QStringLiteral("Name= ")) + QByteArray(1 << 20, 'x')
            + sj(QStringLiteral("\r\n氏名= 山田\r\n")),
        QStringLiteral("山田"), QString(), QString(), kept, QStringList { QString(1 << 20, u'x') });
    // Replacing "aa" with "a " keeps the length and gives 524288 words of one letter, a heavy load
    // for code that splits lines into words. The key after it must still be found.
    row("1 MB line of words before the keys",
        QByteArray(1 << 20, 'a').replace("aa", "a ") + "\r\n"
            + sj(QStringLiteral("氏名= 山田\r\n")),
        QStringLiteral("山田"), QString(), QString(), kept, none);
    row("1 MB line of blanks",
        QByteArray(1 << 20, ' ') + "\r\n" + sj(QStringLiteral("生年月日= 60/01/01")), QString(),
        QStringLiteral("60/01/01"), QString(), kept, none);
    // 0x82 announces a second byte, but a CR follows the first one and the end of the file the
    // second. Neither may cost the line with the printer mode.
    row("CP932 lead byte without its trail byte",
        sj(QStringLiteral("氏名= 山田\r\n")) + QByteArray::fromHex("82") + "\r\n"
            + sj(QStringLiteral("Printer= モノクロ\r\n")) + QByteArray::fromHex("82"),
        QStringLiteral("山田"), QString(), QString(), QStringLiteral("モノクロ"), none);
    // The byte order mark settles the encoding, so a damaged sequence spoils only its own line.
    // Without the mark, as in the next row, one bad byte changes how the whole file is read.
    row("UTF-8 with BOM and a damaged sequence",
        Bom + QStringLiteral("氏名= 山田\r\n").toUtf8() + QByteArray::fromHex("e381") + "\r\n"
            + QStringLiteral("Printer= モノクロ\r\n").toUtf8(),
        QStringLiteral("山田"), QString(), QString(), QStringLiteral("モノクロ"), none);
    // Invalid as UTF-8, so read as CP932: the Japanese keys are lost, the
    // ASCII ones still read.
    row("UTF-8 without BOM and a stray byte",
        QStringLiteral("氏名= 山田\r\n").toUtf8() + QByteArray::fromHex("ff")
            + "\r\nDataDir= /data\r\nName= x\r\n",
        QString(), QString(), u"/data" + s, kept, QStringList { QStringLiteral("x") });
}

void TestSettings::read()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, userName);
    QFETCH(QString, birthDate);
    QFETCH(QString, dataDir);
    QFETCH(QString, printer);
    QFETCH(QStringList, persons);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeAll(dir.filePath(QStringLiteral("Rytmo.ini")), content));
    SharedState state;
    state.programDir = dir.path();
    // Old values are put in first, so that a field the read forgot to clear differs from the
    // expected one.
    fillOld(state);
    ReadSettings(state);
    QCOMPARE(state.settings.UserName, userName);
    QCOMPARE(state.settings.UserBirthDate, birthDate);
    QCOMPARE(state.settings.DataDir, dataDir);
    QCOMPARE(state.settings.PrinterMode, printer);
    // Compares the megabyte entry with QVERIFY, which prints only the expression.
    if (persons.size() == 1 && persons.first().size() > 1000) {
        // Keep a failure message readable.
        QCOMPARE(state.settings.PersonList.size(), qsizetype(1));
        QVERIFY(state.settings.PersonList.first() == persons.first());
    } else {
        QCOMPARE(state.settings.PersonList, persons);
    }
}

void TestSettings::readMissingFileKeepsValues_data()
{
    QTest::addColumn<bool>("directoryInPlace");
    QTest::newRow("no file") << false;
    // The name exists but cannot be read as a file, and this must count as no file rather than as
    // an empty one, which would clear the values.
    QTest::newRow("a directory named like the file") << true;
}

void TestSettings::readMissingFileKeepsValues()
{
    QFETCH(bool, directoryInPlace);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (directoryInPlace)
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Rytmo.ini")));

    // A state that was never filled: the values stay empty, the person list gets its one empty
    // slot, and the path is still set for a later save.
    SharedState fresh;
    fresh.programDir = dir.path();
    ReadSettings(fresh);
    QCOMPARE(fresh.settings.UserName, QString());
    QCOMPARE(fresh.settings.UserBirthDate, QString());
    QCOMPARE(fresh.settings.DataDir, QString());
    QCOMPARE(fresh.settings.PrinterMode, QString());
    QCOMPARE(fresh.settings.PersonList, QStringList { QString() });
    QCOMPARE(fresh.SettingsPath, dir.filePath(QStringLiteral("Rytmo.ini")));

    // A state already in use keeps its four single values when there is no file. The two old
    // persons go all the same.
    SharedState used;
    used.programDir = dir.path();
    fillOld(used);
    ReadSettings(used);
    QCOMPARE(used.settings.UserName, QStringLiteral("旧名"));
    QCOMPARE(used.settings.UserBirthDate, QStringLiteral("50/05/05"));
    QCOMPARE(used.settings.DataDir, QStringLiteral("/old/"));
    QCOMPARE(used.settings.PrinterMode, QStringLiteral("カラー"));
    QCOMPARE(used.settings.PersonList, QStringList { QString() }); // reset first, always
}

void TestSettings::roundTrip_data()
{
    QTest::addColumn<QStringList>("persons");
    QTest::addColumn<QStringList>("readBack");
    QTest::newRow("no persons") << QStringList { QString() } << QStringList { QString() };
    // Slot positions are not stored: six slots with A in the second and B in the fifth come back
    // as a list of two.
    QTest::newRow("empty slots squeezed out") << QStringList {
        QString(), QStringLiteral("A"), QString(), QString(), QStringLiteral("B"), QString()
    } << QStringList { QStringLiteral("A"), QStringLiteral("B") };
    QTest::newRow("person-list entries")
        << QStringList { QStringLiteral("山田                     60/01/01  "),
               QStringLiteral("ﾔﾏﾀﾞ                     2026/12/20"),
               QStringLiteral("Ann                      95/07/27  ") }
        << QStringList { QStringLiteral("山田                     60/01/01  "),
               QStringLiteral("ﾔﾏﾀﾞ                     2026/12/20"),
               QStringLiteral("Ann                      95/07/27  ") };
    // An entry of three blanks is not an empty slot. It is written as a line and comes back with
    // its blanks.
    QTest::newRow("blanks of every kind at both ends")
        << QStringList { QStringLiteral(" \tA\u3000B \t\u3000"), QStringLiteral("\u3000x"),
               QStringLiteral("   ") }
        << QStringList { QStringLiteral(" \tA\u3000B \t\u3000"), QStringLiteral("\u3000x"),
               QStringLiteral("   ") };
    // The first line becomes "Name= 氏名= 偽" in the file. Only the start of a line is looked at for
    // a key, so the rest stays part of the entry.
    QTest::newRow("an entry that looks like a key")
        << QStringList { QStringLiteral("氏名= 偽"), QStringLiteral("Name= 二重") }
        << QStringList { QStringLiteral("氏名= 偽"), QStringLiteral("Name= 二重") };
}

void TestSettings::roundTrip()
{
    QFETCH(QStringList, persons);
    QFETCH(QStringList, readBack);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SharedState state;
    state.programDir = dir.path();
    state.settings.UserName = QStringLiteral("山田");
    state.settings.UserBirthDate = QStringLiteral("60/01/01");
    state.settings.DataDir = u"/home/yamada/データ" + sep();
    state.settings.PrinterMode = QStringLiteral("モノクロ");
    state.settings.PersonList = persons;
    QVERIFY(WriteSettings(state, state.settings, state.settings.personSlotCount()).ok());

    SharedState back;
    back.programDir = dir.path();
    ReadSettings(back);
    QCOMPARE(back.settings.UserName, state.settings.UserName);
    QCOMPARE(back.settings.UserBirthDate, state.settings.UserBirthDate);
    QCOMPARE(back.settings.DataDir, state.settings.DataDir);
    QCOMPARE(back.settings.PrinterMode, state.settings.PrinterMode);
    QCOMPARE(back.settings.PersonList, readBack);

    // Writing what was read gives the same file again.
    const QByteArray first = readAll(state.SettingsPath);
    // Both states write to the same path, so the first bytes had to be read before this save. In
    // the row with the gaps the lists differ in length, yet the files must be equal, as empty
    // slots give no line.
    QVERIFY(WriteSettings(back, back.settings, back.settings.personSlotCount()).ok());
    QCOMPARE(readAll(state.SettingsPath), first);
}

void TestSettings::readThenWriteKeepsDataDir_data()
{
    QTest::addColumn<QString>("dataDir");
    // All three values end in a separator of one kind or the other, so nothing may be appended on
    // reading, even if that separator is not the one of the running system.
    QTest::newRow("Windows style") << QStringLiteral("C:\\DATA\\");
    QTest::newRow("POSIX style") << QStringLiteral("/home/yamada/data/");
    QTest::newRow("Windows drive root") << QStringLiteral("D:\\");
}

// Any OK that saves writes back what was read: a stored directory must
// come back byte for byte, whichever system wrote it.
void TestSettings::readThenWriteKeepsDataDir()
{
    QFETCH(QString, dataDir);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // This text must have exactly the form the writer produces: the same order of keys, one blank
    // after "=", CR LF, and no Name= line, as the list read from it is one empty slot. A change in
    // the writer's format has to be made here too.
    const QByteArray content = sj(QStringLiteral("氏名= 山田\r\n生年月日= 60/01/01\r\nDataDir= ")
        + dataDir + QStringLiteral("\r\nPrinter= カラー\r\n"));
    QVERIFY(writeAll(dir.filePath(QStringLiteral("Rytmo.ini")), content));
    SharedState state;
    state.programDir = dir.path();
    ReadSettings(state);
    QCOMPARE(state.settings.DataDir, dataDir);
    QVERIFY(WriteSettings(state, state.settings, state.settings.personSlotCount()).ok());
    QCOMPARE(readAll(state.SettingsPath), content);
}

QTEST_APPLESS_MAIN(TestSettings)
#include "tst_settings.moc"
