/*
 * Checks how text becomes bytes and back, and how saves behave on disk, by calling the functions
 * of core/textfile.h and comparing results with bytes, permissions and folder listings read
 * independently. The table-driven tests take their input and expected result from a data function
 * run beforehand. The conversion tests stay in memory, while the file tests work inside a
 * temporary directory of their own. Several file tests also change process-wide state, such as a
 * resource limit or an environment variable, and put it back before checking the outcome, because
 * a failed check returns from the test at once.
 */
#include "core/textfile.h"

#include "core/paths.h"
#include "tests/support/bytes.h"
#include "tests/support/specialfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <QDir>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

using namespace rytmo;
using rytmo::test::readAll;
using rytmo::test::sj;

namespace {

// Three bytes, which decode() and encode() prepend to UTF-8 text to form input or the expected
// output.
const QByteArray Bom("\xEF\xBB\xBF");

} // namespace

// Qt Test finds the private slots through the meta-object. A slot named like a test plus "_data"
// fills that test's table and is not run as a test itself, so the two names must stay in step.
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
    void saveNeverReplacesAFifo_data();
    void saveNeverReplacesAFifo();
    void saveKeepsWhatTheFileIs_data();
    void saveKeepsWhatTheFileIs();
    void rewriteWhereNoNewFileMayBeMade_data();
    void rewriteWhereNoNewFileMayBeMade();
};

void TestTextFile::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    const QString jp = QStringLiteral("氏名= 山田 ﾔﾏﾀﾞ ～－＼");
    QTest::newRow("empty") << QByteArray() << QString();
    // Backslash and tilde are the bytes where Japanese encodings can differ from ASCII; here both
    // must come back unchanged.
    QTest::newRow("ASCII") << QByteArray("DataDir= C:\\DATA\\ ~")
                           << QStringLiteral("DataDir= C:\\DATA\\ ~");
    QTest::newRow("CP932") << sj(jp) << jp;
    // The same text arrives as CP932 in one row and as UTF-8 without a mark in the next, so
    // DecodeText has to tell them apart from the bytes alone.
    QTest::newRow("UTF-8") << jp.toUtf8() << jp;
    QTest::newRow("UTF-8 with BOM") << Bom + jp.toUtf8() << jp;
    QTest::newRow("BOM only") << Bom << QString();
    // The byte FF can't occur in UTF-8. After a BOM the text is still taken as UTF-8, and the bad
    // byte becomes one U+FFFD while "b" survives. The literal is split because "\xffb" would be
    // read as one longer hex escape.
    QTest::newRow("damaged UTF-8 after a BOM")
        << Bom + QByteArray("a\xff") + "b" << QStringLiteral("a\uFFFDb");
    // The explicit length of 3 is needed: without it the array would end at the NUL and hold just
    // "a".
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
    // Empty text gives no lines at all, whereas a lone line end gives one empty line, as the last
    // row shows.
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb\r\n")
                           << QStringList { QStringLiteral("a"), QStringLiteral("b") };
    QTest::newRow("LF") << QStringLiteral("a\nb\n")
                        << QStringList { QStringLiteral("a"), QStringLiteral("b") };
    QTest::newRow("CR") << QStringLiteral("a\rb\r")
                        << QStringList { QStringLiteral("a"), QStringLiteral("b") };
    // A final line end closes the last line and does not open another, so this text gives the same
    // list as the CR LF row.
    QTest::newRow("no end on the last line")
        << QStringLiteral("a\r\nb") << QStringList { QStringLiteral("a"), QStringLiteral("b") };
    // Read from the left, this is CR LF, then LF, then CR: three ends, hence three empty lines.
    QTest::newRow("empty lines kept")
        << QStringLiteral("\r\n\n\r") << QStringList { QString(), QString(), QString() };
    // Only CR followed by LF counts as a pair. Here LF ends "a", CR ends an empty line, and "b" is
    // what remains.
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

// The flag tells which form is expected: false for plain CP932 bytes, true for a BOM followed by
// UTF-8.
void TestTextFile::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("ASCII") << QStringLiteral("Printer= \r\n") << false;
    QTest::newRow("Japanese") << QStringLiteral("氏名= 山田 ﾔﾏﾀﾞ ～－＼①Ⅰ") << false;
    QTest::newRow("e with diaeresis") << QStringLiteral("Zoë") << true;
    QTest::newRow("outside the BMP") << QStringLiteral("𠮷") << true;
    // The expected form is UTF-8, because a merely similar CP932 character would not decode back
    // to this one.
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
    // Whichever form was chosen, decoding must give back exactly the text that went in.
    QCOMPARE(DecodeText(bytes), text);
}

void TestTextFile::cp932LengthMatchesEncoder()
{
    // The person list's columns count CP932 bytes: for every character with
    // a CP932 form the count must be its real byte count.
    int checked = 0;
    // The counter is wider than 16 bits so that it can reach 0x10000 and end the loop; a char16_t
    // would wrap to 0 after 0xFFFF.
    for (char32_t u = 1; u < 0x10000; ++u) {
        // A lone surrogate is half of a pair and not a character, so it has no encoding to compare
        // with.
        if (u >= 0xD800 && u < 0xE000)
            continue;
        const QString ch = QString(QChar(char16_t(u)));
        // A new encoder for each character keeps an error from one out of the check of the next.
        QStringEncoder encoder("windows-31j");
        const QByteArray bytes = encoder(ch);
        if (encoder.hasError())
            continue;
        ++checked;
        QVERIFY2(Cp932Length(ch) == bytes.size(),
            qPrintable(QStringLiteral("U+%1").arg(quint32(u), 4, 16, QChar(u'0'))));
    }
    // Characters the encoder rejects are skipped, so an encoder that knew almost nothing would
    // pass the loop without testing much. The count rules that out.
    QVERIFY2(checked > 7000, "the CP932 encoder knows too few characters");
    // Two kanji at 2 bytes make 4, four half-width characters (the voicing mark is one of its own)
    // make 4, and the space and "a" make 2: 10 in all.
    QCOMPARE(Cp932Length(QStringLiteral("山田ﾔﾏﾀﾞ a")), qsizetype(10));
    QCOMPARE(
        Cp932Length(QStringLiteral("😀")), qsizetype(2)); // no CP932 form: counted as one full-width
}

void TestTextFile::readMissingFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Result<QStringList> result = ReadTextLines(dir.filePath(QStringLiteral("none.txt")));
    QVERIFY(!result.ok());
    QCOMPARE(result.failure().cause, FailureCause::NotFound);
}

void TestTextFile::writeLines()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    const Result<void> result
        = WriteTextLines(path, { QStringLiteral("山田"), QString(), QStringLiteral("a") });
    QVERIFY2(result.ok(), qPrintable(result.reason()));
    // The last line gets its CR LF too, and the empty line in the middle is written as a bare CR
    // LF.
    QCOMPARE(readAll(path), sj(QStringLiteral("山田\r\n\r\na\r\n")));
    const Result<QStringList> back = ReadTextLines(path);
    QVERIFY(back.ok());
    QCOMPARE(*back, (QStringList { QStringLiteral("山田"), QString(), QStringLiteral("a") }));
}

void TestTextFile::saveIntoMissingDirectoryFails()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The save must report a reason and must not create the missing folder on the way.
    const Result<void> result = SaveBytes(dir.filePath(QStringLiteral("missing/out.txt")), "x");
    QVERIFY(!result.ok());
    QVERIFY(!result.reason().isEmpty());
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
    QVERIFY(SaveBytes(path, old).ok());

    struct rlimit saved;
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    // Exceeding the limit raises SIGXFSZ, whose default action ends the process. With the signal
    // ignored, the write returns an error that SaveBytes can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again without privileges. The 14 old
    // bytes fit below 100 and the 1000 new ones don't.
    small.rlim_cur = 100;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    const Result<void> result = SaveBytes(path, QByteArray(1000, 'x'));
    // Limit and handler are restored before the checks, since a failing check would leave the test
    // with both still changed.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!result.ok());
    QVERIFY(!result.reason().isEmpty());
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
    // Taken after the stray file exists, so a later difference can only come from the save
    // attempts, including a leftover hidden temporary file.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden);

    const Result<void> saved = SaveBytes(path, "new\r\n");
    QVERIFY(!saved.ok());
    QCOMPARE(saved.failure().cause, FailureCause::PatternName);
    const Result<void> lines = WriteTextLines(path, { QStringLiteral("new") });
    QVERIFY(!lines.ok());
    QCOMPARE(readAll(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden), before);

    const Result<QStringList> read = ReadTextLines(path);
    QVERIFY(!read.ok());
    QCOMPARE(read.failure().cause, FailureCause::PatternName);
}

void TestTextFile::saveNeverReplacesAFifo_data()
{
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("a FIFO") << false;
    QTest::newRow("a link to a FIFO") << true;
}

void TestTextFile::saveNeverReplacesAFifo()
{
    // A save follows links; what it finds must be a file it may replace. (A
    // FIFO stands for the devices, which a test must not risk replacing.)
    QFETCH(bool, throughLink);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString path = throughLink ? dir.filePath(QStringLiteral("Rytmo.ini")) : fifo;
    if (throughLink)
        QVERIFY(QFile::link(fifo, path));

    const Result<void> saved = SaveBytes(path, "x\r\n");
    QVERIFY(!saved.ok());
    QCOMPARE(saved.failure().cause, FailureCause::NotRegularFile);
    // The FIFO is examined by its type and not read, because opening one for reading waits for a
    // writer.
    QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
    // With a link, the link must remain too: it is neither replaced by a file nor removed.
    QCOMPARE(QFileInfo(path).isSymLink(), throughLink);
}

void TestTextFile::saveKeepsWhatTheFileIs_data()
{
    QTest::addColumn<QString>("old"); // "none", "file" or "link"
    QTest::addColumn<int>("mode"); // of the old file
    QTest::newRow("a new file") << "none" << 0;
    QTest::newRow("a file for its owner alone") << "file" << 0600;
    QTest::newRow("a file others may read") << "file" << 0644;
    QTest::newRow("a link to a file in another folder") << "link" << 0640;
}

// A save replaces the file with one that has the old one's permissions
// (a new file the user's umask), follows a link to the file it names and
// leaves the link, and leaves nothing else behind in either folder.
void TestTextFile::saveKeepsWhatTheFileIs()
{
    QFETCH(QString, old);
    QFETCH(int, mode);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("here")) && QDir(dir.path()).mkdir("there"));
    const QString path = dir.filePath(QStringLiteral("here/Rytmo.ini"));
    // Where the bytes must end up: the link's target in the other folder for "link", otherwise the
    // saved path itself.
    const QString file = old == u"link" ? dir.filePath(QStringLiteral("there/Rytmo.ini")) : path;
    if (old != u"none") {
        QVERIFY(SaveBytes(file, "old\r\n").ok());
        // Set explicitly after the first save, so the old permissions do not depend on the user's
        // umask.
        QCOMPARE(chmod(QFile::encodeName(file).constData(), mode_t(mode)), 0);
    }
    if (old == u"link")
        QVERIFY(QFile::link(QStringLiteral("../there/Rytmo.ini"), path));
    // The umask can be read only by setting it, so it is set to 0 and put back at once.
    const mode_t mask = umask(0);
    umask(mask);

    const Result<void> saved = SaveBytes(path, "new\r\n");
    QVERIFY2(saved.ok(), qPrintable(saved.reason()));
    QCOMPARE(readAll(file), QByteArray("new\r\n"));
    struct stat st;
    // lstat does not follow links, so a target that had itself become a link would be noticed.
    QCOMPARE(lstat(QFile::encodeName(file).constData(), &st), 0);
    QVERIFY(S_ISREG(st.st_mode));
    // A new file gets 0666 less the umask: with a umask of 022 that is 0644. An existing one keeps
    // its mode exactly.
    QCOMPARE(int(st.st_mode & 0777), old == u"none" ? int(0666 & ~mask) : mode);
    QCOMPARE(QFileInfo(path).isSymLink(), old == u"link");
    // Hidden and system entries are listed as well, so that temporary files and dangling links
    // would show up.
    const auto names = [&](const char *folder) {
        return QDir(dir.filePath(QString::fromLatin1(folder)))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    };
    QCOMPARE(names("here"), QStringList { "Rytmo.ini" });
    QCOMPARE(names("there"), old == u"link" ? QStringList { "Rytmo.ini" } : QStringList());
}

void TestTextFile::rewriteWhereNoNewFileMayBeMade_data()
{
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<int>("oldFile"); // 0 none, 1 writable, 2 read-only
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("inPlace"); // the old file rewritten rather than replaced

    QTest::newRow("folder open to new files: replaced atomically") << true << 1 << true << false;
    QTest::newRow("folder forbids new files, file writable: rewritten in place")
        << false << 1 << true << true;
    QTest::newRow("folder forbids new files, file read-only: refused")
        << false << 2 << false << false;
    QTest::newRow("folder forbids new files, no file yet: refused") << false << 0 << false << false;
}

void TestTextFile::rewriteWhereNoNewFileMayBeMade()
{
#ifdef Q_OS_UNIX
    QFETCH(bool, folderWritable);
    QFETCH(int, oldFile);
    QFETCH(bool, ok);
    QFETCH(bool, inPlace);

    // Root ignores the folder's permissions: as root the save runs in a
    // child that has become "nobody"; anyone else is subject to them anyway.
    const bool root = geteuid() == 0;
    const struct passwd *nobody = root ? getpwnam("nobody") : nullptr;
    if (root && !nobody)
        QSKIP("running as root, and there is no user nobody to save as");
    // The ids are copied right away, since getpwnam returns a pointer to storage that later
    // lookups may overwrite. When not root these are the process's own ids, and the chown calls
    // below change nothing.
    const uid_t uid = root ? nobody->pw_uid : geteuid();
    const gid_t gid = root ? nobody->pw_gid : getegid();

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A temporary directory is open to its owner alone. Execute permission for the others lets
    // "nobody" pass through to the folders inside without being able to list it.
    QVERIFY(QFile::setPermissions(dir.path(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup
            | QFile::ExeOther));
    const QString folder = dir.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/table.dat");
    const QByteArray old("old table\r\n");
    if (oldFile != 0) {
        QVERIFY(SaveBytes(path, old).ok());
        QCOMPARE(chown(QFile::encodeName(path).constData(), uid, gid), 0);
        QCOMPARE(chmod(QFile::encodeName(path).constData(), oldFile == 1 ? 0644 : 0444), 0);
    }
    QCOMPARE(chown(QFile::encodeName(folder).constData(), uid, gid), 0);
    // Done after the old file is in place, because 0555 forbids adding entries to the folder.
    QCOMPARE(chmod(QFile::encodeName(folder).constData(), folderWritable ? 0755 : 0555), 0);
    // The user's state folder, where an in-place rewrite keeps its journal.
    const QString stateHome = dir.filePath(QStringLiteral("state"));
    QVERIFY(QDir().mkdir(stateHome));
    QCOMPARE(chown(QFile::encodeName(stateHome).constData(), uid, gid), 0);
    const QByteArray savedStateHome = qgetenv("XDG_STATE_HOME");
    // Set before the child is started, so that it inherits the value and both branches use the
    // same state folder.
    qputenv("XDG_STATE_HOME", QFile::encodeName(stateHome));
    struct stat before = {};
    // The inode number noted here later tells a rewrite in place from a replacement.
    const bool existed = stat(QFile::encodeName(path).constData(), &before) == 0;

    const QByteArray contents("new table, longer than the old one\r\n");
    bool saved = false;
    QString error;
    if (!root) {
        const Result<void> result = SaveBytes(path, contents);
        saved = result.ok();
        error = result.reason();
    } else {
        const QByteArray answer = test::answerFromChild([&]() -> QByteArray {
            // The order matters: once setuid has given up root, the process may no longer change
            // its groups. An empty answer reports that a step failed, and can't be mistaken for a
            // result, which begins with "1" or "0".
            if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
                return QByteArray();
            const Result<void> result = SaveBytes(path, contents);
            return QByteArray(result.ok() ? "1" : "0") + result.reason().toUtf8();
        });
        QVERIFY2(!answer.isEmpty(), "the save as nobody did not run");
        saved = answer.startsWith('1');
        error = QString::fromUtf8(answer.mid(1));
    }
    // The folder is made writable again so that the temporary directory can be removed at the end,
    // whatever the checks below find.
    chmod(QFile::encodeName(folder).constData(), 0755);
    if (savedStateHome.isNull())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", savedStateHome);

    QVERIFY2(saved == ok, qPrintable(error));
    // Nothing is left in the state folder: a journal goes once its rewrite
    // is on disk, and a refused save never made one.
    QCOMPARE(QDir(stateHome + QStringLiteral("/rytmo"))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList());
    if (!ok) {
        QCOMPARE(error, FailureReason(FailureCause::NoPermission));
        QCOMPARE(readAll(path), oldFile != 0 ? old : QByteArray());
        // Reading a missing file is expected to give empty bytes, so existence is checked
        // separately: a refused save must not leave an empty file behind.
        QCOMPARE(QFile::exists(path), oldFile != 0);
        return;
    }
    QCOMPARE(readAll(path), contents);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList { "table.dat" });
    struct stat after = {};
    QCOMPARE(stat(QFile::encodeName(path).constData(), &after), 0);
    // Without an old file the earlier inode number would be a meaningless 0.
    QVERIFY(existed);
    // Writing into the existing file keeps its inode number. A replacement is made while the old
    // file still exists, so it must have another.
    QCOMPARE(after.st_ino == before.st_ino, inPlace);
#else
    QSKIP("needs POSIX permissions");
#endif
}

// Runs the tests without creating an application object. The moc output is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
