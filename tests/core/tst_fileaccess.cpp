// The reason line of failure messages: Japanese for every cause, whatever
// the system's language; the system's number where we have no words.
// Also the real faults of each kind, as the readers and the saver meet them.

#include "core/failure.h"
#include "core/fileaccess.h"
#include "core/messages.h"
#include "core/textfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

using namespace rytmo;

// Qt Test finds these private slots through the meta-object and calls them in the order declared.
// A slot with the _data suffix fills a table, and the slot without the suffix then runs once per
// row.
class TestFileAccess : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void reasons_data();
    void reasons();
    void ownCauses_data();
    void ownCauses();
    void everyErrnoInJapanese();
    void faults_data();
    void faults();
};

void TestFileAccess::reasons_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");

    const QString noPermission = QStringLiteral("アクセス権がありません。");
    const QString diskFull = QStringLiteral("ディスクの空きが足りません。");
    // Several errno values share one sentence: EACCES and EPERM both read as missing permission,
    // ENOSPC and EDQUOT both as a full disk.
    QTest::newRow("EACCES") << EACCES << noPermission;
    QTest::newRow("EPERM") << EPERM << noPermission;
    QTest::newRow("ENOSPC") << ENOSPC << diskFull;
    QTest::newRow("EDQUOT") << EDQUOT << diskFull;
    QTest::newRow("ENOENT") << ENOENT
                            << QStringLiteral("ファイルまたはディレクトリが見つかりません。");
    QTest::newRow("EROFS") << EROFS << QStringLiteral("読み取り専用のファイルシステムです。");
    QTest::newRow("EISDIR") << EISDIR << QStringLiteral("ファイルではなくディレクトリです。");
    QTest::newRow("EFBIG") << EFBIG << QStringLiteral("ファイルが大きすぎます。");
    QTest::newRow("ENOTDIR") << ENOTDIR
                             << QStringLiteral("パスの途中にディレクトリでないものがあります。");
    QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << QStringLiteral("ファイル名が長すぎます。");
    // The same sentence is expected for FailureCause::NotRegularFile in ownCauses_data(), so the
    // two texts have to change together.
    QTest::newRow("ESPIPE") << ESPIPE << QStringLiteral("通常のファイルではありません。");
    QTest::newRow("ELOOP") << ELOOP
                           << QStringLiteral(
                                  "シンボリックリンクが循環しているか、たどる段数が多すぎます。");
    QTest::newRow("EXDEV") << EXDEV << QStringLiteral("別のファイルシステムへは移せません。");
    QTest::newRow("EIO") << EIO << QStringLiteral("ディスクの読み書きでエラーが起きました。");
    QTest::newRow("ETXTBSY") << ETXTBSY
                             << QStringLiteral("ファイルは実行中のプログラムが使っています。");
    // For a number without a sentence of its own the reason is a general one with the number
    // inside, here 1234.
    QTest::newRow("no words of ours")
        << 1234 << QStringLiteral("ファイルを扱えませんでした（システムのエラー番号 1234）。");
}

void TestFileAccess::reasons()
{
    QFETCH(int, error);
    QFETCH(QString, reason);
    QCOMPARE(SystemFailure(error).reason, reason);
}

// The program's own refusals have their sentences too.
void TestFileAccess::ownCauses_data()
{
    QTest::addColumn<FailureCause>("cause");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not a regular file")
        << FailureCause::NotRegularFile << QStringLiteral("通常のファイルではありません。");
    QTest::newRow("over the cap") << FailureCause::OverCap
                                  << QStringLiteral("ファイルが大きすぎて読み込めません。");
    QTest::newRow("a pattern for a name")
        << FailureCause::PatternName
        << QStringLiteral("ファイル名に * や ? は使えません。ファイルを選んでください。");
    // The limit 32767 is part of the expected sentence, so this row fails if the number in the
    // message changes.
    QTest::newRow("a cell too long")
        << FailureCause::OverlongCell << QStringLiteral("32767 文字を超える長さのセルがあります。");
}

void TestFileAccess::ownCauses()
{
    QFETCH(FailureCause, cause);
    QFETCH(QString, reason);
    QCOMPARE(Failure(cause).reason, reason);
}

void TestFileAccess::everyErrnoInJapanese()
{
    // No English from the system, whatever errno a path met: no Latin
    // letter in any reason.
    for (int error = 1; error <= 133; ++error) {
        const QString reason = SystemFailure(error).reason;
        // An empty reason would slip through the letter check below, as that loop would have no
        // characters to look at.
        QVERIFY2(!reason.isEmpty(), qPrintable(QString::number(error)));
        // Only the ASCII letters A to Z and a to z are refused. The digits in the fallback
        // sentence for an unlisted number pass.
        for (const QChar c : reason)
            QVERIFY2(!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')),
                qPrintable(QStringLiteral("errno %1: %2").arg(error).arg(reason)));
    }
}

void TestFileAccess::faults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<FailureCause>("cause");

    // The second column picks the branch in faults(). A string that matches no branch there leaves
    // no failure recorded, so the row fails with "no failure".
    QTest::newRow("read: no such file") << "read missing" << FailureCause::NotFound;
    QTest::newRow("read: a directory") << "read directory" << FailureCause::IsDirectory;
    QTest::newRow("read: a path through a file")
        << "read through file" << FailureCause::NotDirectory;
    QTest::newRow("read: a symbolic link loop") << "read loop" << FailureCause::LinkLoop;
    QTest::newRow("save: through a symbolic link loop") << "save loop" << FailureCause::LinkLoop;
    QTest::newRow("save: no such directory") << "save missing dir" << FailureCause::NotFound;
    QTest::newRow("save: onto a directory") << "save onto directory" << FailureCause::IsDirectory;
    QTest::newRow("save: a read-only file") << "save read-only" << FailureCause::NoPermission;
    QTest::newRow("save: over the file-size limit")
        << "save size limit" << FailureCause::FileTooLarge;
    QTest::newRow("write: disk full (/dev/full)") << "write full" << FailureCause::DiskFull;
}

void TestFileAccess::faults()
{
    QFETCH(QString, fault);
    QFETCH(FailureCause, cause);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("file.txt"));
    // Each row starts in a fresh directory with this small file already there, so the read-only
    // and size-limit rows save over an existing file.
    QVERIFY(SaveBytes(file, "old\r\n").ok());

    // Stays empty unless the chosen call fails, so an unexpected success is told apart from a
    // failure with the wrong cause.
    std::optional<Failure> failure;
    // Generic because reading and saving may return different result types; it needs only ok() and
    // failure() from them.
    const auto failed = [&](const auto &result) {
        if (!result.ok())
            failure = result.failure();
    };
    if (fault == u"read missing") {
        failed(ReadTextFile(dir.filePath(QStringLiteral("none.txt")), 100));
    } else if (fault == u"read directory") {
        failed(ReadTextFile(dir.path(), 100));
    } else if (fault == u"read through file") {
        // file.txt is a regular file, so the system cannot step through it to reach "x" and
        // reports ENOTDIR.
        failed(ReadTextFile(file + QStringLiteral("/x"), 100));
    } else if (fault == u"read loop" || fault == u"save loop") {
        const QString loop = dir.filePath(QStringLiteral("loop"));
        // The link names itself as its target, so following it never ends and the system gives up
        // with ELOOP. The save row goes through the link as if it were a directory.
        QVERIFY(QFile::link(loop, loop));
        if (fault == u"read loop")
            failed(ReadTextFile(loop, 100));
        else
            failed(SaveBytes(loop + QStringLiteral("/out.txt"), "x"));
    } else if (fault == u"save missing dir") {
        failed(SaveBytes(dir.filePath(QStringLiteral("none/out.txt")), "x"));
    } else if (fault == u"save onto directory") {
        failed(SaveBytes(dir.path(), "x"));
    } else if (fault == u"save read-only") {
        // Permission bits do not stop root, so the save could succeed there; only this row is
        // skipped.
        if (geteuid() == 0)
            QSKIP("root may write a read-only file");
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));
        failed(SaveBytes(file, "x"));
    } else if (fault == u"save size limit") {
        struct rlimit saved;
        QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
        // The default action of SIGXFSZ ends the process. With the signal ignored, a write past
        // the limit fails with EFBIG instead, which is the error wanted here.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        // Only the soft limit is lowered, since a process without privileges could not raise a
        // lowered hard limit again. The 1000 bytes saved below are well over these 100.
        small.rlim_cur = 100;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        failed(SaveBytes(file, QByteArray(1000, 'x')));
        // The limit and the handler go back before the checks at the end, which return early on
        // failure and would otherwise leave both changed for later rows and for the test log.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    } else if (fault == u"write full") {
        QFile full(QStringLiteral("/dev/full"));
        // Unbuffered, so that the write reaches the device at once. With a buffer, write() would
        // accept the byte and the error would show only at a later flush.
        if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            QSKIP("no /dev/full");
        QCOMPARE(full.write("x", 1), qint64(-1));
        failure = FileDeviceFailure(full);
    }
    // Has to come before the two comparisons: it returns from the function when the optional is
    // empty, so they do not dereference nothing.
    QVERIFY2(failure, "no failure");
    QCOMPARE(failure->cause, cause);
    // Whatever operation met the fault, the sentence must be the one that belongs to its cause.
    QCOMPARE(failure->reason, FailureReason(cause));
}

// Runs the slots without creating an application object, so the code called here has to work
// without one.
QTEST_APPLESS_MAIN(TestFileAccess)
#include "tst_fileaccess.moc"
