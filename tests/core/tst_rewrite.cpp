// A file rewritten in place, killed half-way: the next start finds the
// journal and writes the new contents whole, whatever size the old and the
// new contents have. The rewrite is really cut off: a child process stops
// itself half-way through the file (the test hook), is found stopped with
// the file holding a mix of old and new, and is killed with SIGKILL.
// Journals that no longer belong to their file are dropped, never written.

#include "core/rewrite.h"

#include "core/fileaccess.h"
#include "tests/support/bytes.h"
#include "tests/support/specialfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <functional>
#include <memory>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace rytmo;
using rytmo::test::readAll;
using rytmo::test::writeAll;

namespace {

// Runs step in a child process with the stop hook set, until the child
// stops itself or ends; SIGKILLs a stopped child. Returns whether it
// stopped (the rewrite was cut off half-way).
bool killedInTheMiddle(const std::function<void()> &step)
{
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        qputenv(StopInRewriteVariable, "1");
        step();
        _exit(0);
    }
    int status = 0;
    if (waitpid(child, &status, WUNTRACED) != child)
        return false;
    const bool stopped = WIFSTOPPED(status);
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return stopped && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

QByteArray pattern(char first, int size)
{
    QByteArray bytes(size, first);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(first + i % 7);
    return bytes;
}

} // namespace

class TestRewrite : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void rewrites_data();
    void rewrites();
    void killedRewriteFinishedAtNextStart_data();
    void killedRewriteFinishedAtNextStart();
    void killedFinishFinishedAtTheNext();
    void journalOutlivingItsFile_data();
    void journalOutlivingItsFile();
    void unwritableFileKeepsItsJournal_data();
    void unwritableFileKeepsItsJournal();
    void sizeLimitLeavesOldFile();

private:
    QString journals() const;
    QStringList journalFiles() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    QByteArray m_savedStateHome;
};

void TestRewrite::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(QStringLiteral("Rytmo.ini"));
    m_savedStateHome = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("state"))));
}

void TestRewrite::cleanup()
{
    if (m_savedStateHome.isNull())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", m_savedStateHome);
    m_dir.reset();
}

QString TestRewrite::journals() const
{
    return m_dir->filePath(QStringLiteral("state/rytmo"));
}

QStringList TestRewrite::journalFiles() const
{
    return QDir(journals()).entryList(QDir::Files | QDir::Hidden);
}

void TestRewrite::rewrites_data()
{
    QTest::addColumn<int>("oldSize");
    QTest::addColumn<int>("newSize");
    QTest::newRow("longer") << 1000 << 5000;
    QTest::newRow("shorter") << 5000 << 1000;
    QTest::newRow("as long") << 3000 << 3000;
    QTest::newRow("emptied") << 3000 << 0;
    QTest::newRow("from empty") << 0 << 3000;
}

void TestRewrite::rewrites()
{
    // The same file, new contents, no journal left.
    QFETCH(int, oldSize);
    QFETCH(int, newSize);
    QVERIFY(writeAll(m_path, pattern('a', oldSize)));
    struct stat before = {};
    QCOMPARE(stat(QFile::encodeName(m_path).constData(), &before), 0);
    const Result<void> saved = RewriteInPlace(m_path, pattern('A', newSize));
    QVERIFY2(saved.ok(), qPrintable(saved.reason()));
    QCOMPARE(readAll(m_path), pattern('A', newSize));
    struct stat after = {};
    QCOMPARE(stat(QFile::encodeName(m_path).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(journalFiles(), QStringList());
    QVERIFY(FinishInterruptedRewrites().isEmpty());
}

void TestRewrite::killedRewriteFinishedAtNextStart_data()
{
    rewrites_data();
}

void TestRewrite::killedRewriteFinishedAtNextStart()
{
    QFETCH(int, oldSize);
    QFETCH(int, newSize);
    const QByteArray old = pattern('a', oldSize);
    const QByteArray contents = pattern('A', newSize);
    QVERIFY(writeAll(m_path, old));

    QVERIFY(killedInTheMiddle([&] { (void)RewriteInPlace(m_path, contents); }));
    QCOMPARE(journalFiles().size(), 1);
    const QByteArray cutOff = readAll(m_path);
    if (newSize > 1 && oldSize > 0)
        QVERIFY2(cutOff != old && cutOff != contents, "the kill did not land in the rewrite");

    // The next start.
    const QList<UnfinishedRewrite> unfinished = FinishInterruptedRewrites();
    QVERIFY(unfinished.isEmpty());
    QCOMPARE(readAll(m_path), contents);
    QCOMPARE(journalFiles(), QStringList());
}

void TestRewrite::killedFinishFinishedAtTheNext()
{
    // A start killed while it finishes a rewrite leaves the journal for the
    // one after.
    const QByteArray contents = pattern('A', 8000);
    QVERIFY(writeAll(m_path, pattern('a', 6000)));
    QVERIFY(killedInTheMiddle([&] { (void)RewriteInPlace(m_path, contents); }));
    QVERIFY(killedInTheMiddle([&] { FinishInterruptedRewrites(); }));
    QCOMPARE(journalFiles().size(), 1);
    QVERIFY(FinishInterruptedRewrites().isEmpty());
    QCOMPARE(readAll(m_path), contents);
    QCOMPARE(journalFiles(), QStringList());
}

void TestRewrite::journalOutlivingItsFile_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("the file is gone") << "removed";
    QTest::newRow("another file took its name") << "replaced";
    QTest::newRow("the journal is damaged") << "damaged";
    QTest::newRow("a journal never finished") << "part";
}

void TestRewrite::journalOutlivingItsFile()
{
    // Such a journal is dropped, and no file is written from it.
    QFETCH(QString, change);
    QVERIFY(writeAll(m_path, pattern('a', 4000)));
    QVERIFY(killedInTheMiddle([&] { (void)RewriteInPlace(m_path, pattern('A', 4000)); }));
    const QStringList files = journalFiles();
    QCOMPARE(files.size(), 1);
    const QString journal = journals() + u'/' + files.first();
    QByteArray expected = readAll(m_path);
    if (change == u"removed") {
        QVERIFY(QFile::remove(m_path));
    } else if (change == u"replaced") {
        expected = "another file\r\n";
        QVERIFY(writeAll(m_path + QStringLiteral(".new"), expected));
        QVERIFY(::rename(QFile::encodeName(m_path + QStringLiteral(".new")).constData(),
                    QFile::encodeName(m_path).constData())
            == 0);
    } else if (change == u"damaged") {
        QByteArray bytes = readAll(journal);
        bytes[bytes.size() - 1] = char(bytes.at(bytes.size() - 1) ^ 1);
        QVERIFY(writeAll(journal, bytes));
    } else {
        QVERIFY(QFile::rename(journal, journal + QStringLiteral(".part")));
    }
    QVERIFY(FinishInterruptedRewrites().isEmpty());
    QCOMPARE(journalFiles(), QStringList());
    if (change == u"removed")
        QVERIFY(!QFileInfo::exists(m_path));
    else
        QCOMPARE(readAll(m_path), expected);
}

void TestRewrite::unwritableFileKeepsItsJournal_data()
{
    QTest::addColumn<bool>("folderGone");
    QTest::newRow("a directory took the file's place") << false;
    QTest::newRow("the file's folder is not there (a drive not mounted)") << true;
}

void TestRewrite::unwritableFileKeepsItsJournal()
{
    // The file cannot be written now: the journal stays for the next
    // start, and the message says where.
    QFETCH(bool, folderGone);
    const QString folder = m_dir->filePath(QStringLiteral("drive"));
    QVERIFY(QDir().mkdir(folder));
    m_path = folder + QStringLiteral("/Rytmo.ini");
    QVERIFY(writeAll(m_path, pattern('a', 4000)));
    QVERIFY(killedInTheMiddle([&] { (void)RewriteInPlace(m_path, pattern('A', 4000)); }));
    const QString journal = journals() + u'/' + journalFiles().first();
    if (folderGone) {
        QVERIFY(QDir(folder).removeRecursively());
    } else {
        QVERIFY(QFile::remove(m_path));
        QVERIFY(QDir().mkdir(m_path));
    }
    const QList<UnfinishedRewrite> unfinished = FinishInterruptedRewrites();
    const FailureCause cause = folderGone ? FailureCause::NotFound : FailureCause::IsDirectory;
    QCOMPARE(unfinished.size(), 1);
    QCOMPARE(unfinished.first().path, m_path);
    QCOMPARE(unfinished.first().failure, Failure(cause));
    QCOMPARE(unfinished.first().journal, journal);
    QCOMPARE(UnfinishedRewriteMessage(unfinished.first()),
        QStringLiteral("ファイル ") + m_path
            + QStringLiteral(" の前回の書き換えを終えられませんでした。\n") + FailureReason(cause)
            + QStringLiteral("\n書き換える内容は ") + journal
            + QStringLiteral(" に残してあります。"));
    QVERIFY(QFileInfo::exists(journal));
}

void TestRewrite::sizeLimitLeavesOldFile()
{
    // Under a file-size limit the rewrite fails before a byte of the file
    // changes.
    const QByteArray old = pattern('a', 3000);
    QVERIFY(writeAll(m_path, old));
    const QByteArray answer = test::answerFromChild([&]() -> QByteArray {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = { 4096, 4096 };
        setrlimit(RLIMIT_FSIZE, &limit);
        const Result<void> saved = RewriteInPlace(m_path, pattern('A', 20000));
        return QByteArray(saved.ok() ? "1" : "0") + saved.reason().toUtf8();
    });
    QVERIFY(answer.startsWith('0'));
    QVERIFY2(QString::fromUtf8(answer.mid(1)).endsWith(FailureReason(FailureCause::FileTooLarge)),
        answer.constData());
    QCOMPARE(readAll(m_path), old);
    QCOMPARE(journalFiles(), QStringList());
}

QTEST_GUILESS_MAIN(TestRewrite)
#include "tst_rewrite.moc"
