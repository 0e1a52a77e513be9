// A save killed at any moment leaves the old file or the new one, whole.
//
// The test starts itself again as a writer that saves two versions of a
// file in turn, as fast as it can, and kills it with SIGKILL after a random
// wait; then it reads the file and requires one of the two versions, exact
// to the last entry. Also in a folder that forbids new files, where the
// file is rewritten in place: there the writer runs as an unprivileged user
// (nobody, when the test runs as root, who ignores the folder's
// permissions), and after each kill the test first does what the next start
// does, finishing an interrupted rewrite from its journal. The writer marks the start and the end
// of every save on its standard output, so the test also knows that its kills land in the middle of
// saves.

#include "core/correlationtable.h"
#include "core/rewrite.h"
#include "core/settings.h"
#include "files/correlationfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace rytmo;

namespace {

constexpr int Kills = 50;
// A rewrite in place is slower, and every other kill is aimed at it.
constexpr int InPlaceKills = 30;
// Big enough that a save takes a while: about 0.8 MB of settings.
constexpr int Persons = 20000;

SharedState settingsVersion(const QString &dir, int version)
{
    SharedState state;
    state.programDir = dir;
    state.settings.UserName = version == 0 ? QStringLiteral("甲野") : QStringLiteral("乙川");
    state.settings.UserBirthDate
        = version == 0 ? QStringLiteral("60/01/01") : QStringLiteral("95/07/27");
    state.settings.DataDir = version == 0 ? QStringLiteral("/data/a/") : QStringLiteral("/data/b/");
    state.settings.PrinterMode
        = version == 0 ? QStringLiteral("モノクロ") : QStringLiteral("カラー");
    state.settings.PersonList.clear();
    for (int i = 0; i < Persons; ++i)
        state.settings.PersonList.append(QStringLiteral("%1%2 山田太郎        6%3/01/01  ")
                                             .arg(version == 0 ? u'A' : u'B')
                                             .arg(i, 6, 10, QChar(u'0'))
                                             .arg(i % 10));
    return state;
}

CorrelationTable tableVersion(int version)
{
    CorrelationTable table;
    table.SetupTable(CorrelationTable::MaxCols, CorrelationTable::MaxRows);
    for (int r = 2; r < table.Rows(); ++r) {
        table.setCell(r, 1, QStringLiteral("95/%1/%2").arg(r % 12 + 1).arg(r % 28 + 1));
        for (int c = 2; c < table.Cols(); ++c)
            table.setCell(r, c, QStringLiteral("%1.%2.%3").arg(version).arg(r).arg(c));
    }
    for (int c = 2; c < table.Cols(); ++c)
        table.setCell(1, c, QStringLiteral("試験%1-%2").arg(version).arg(c));
    return table;
}

QString tablePath(const QString &dir)
{
    return dir + QStringLiteral("/相関.dat");
}

// Saves of the two versions of one kind of file, built once.
class Saver
{
public:
    Saver(const QString &kind, const QString &dir)
        : m_settings(kind == u"settings")
        , m_dir(dir)
    {
        for (int version = 0; version < 2; ++version) {
            if (m_settings)
                m_states[version] = settingsVersion(dir, version);
            else
                m_tables[version] = tableVersion(version);
        }
    }

    bool save(int version)
    {
        if (m_settings)
            return WriteSettings(m_states[version], m_states[version].settings,
                m_states[version].settings.personSlotCount())
                .ok();
        return SaveCorrelationFile(tablePath(m_dir), m_tables[version]).ok();
    }

    // Which version the file holds, or -1 when it is neither whole (what
    // then says what it holds).
    int onDisk(QString *what) const
    {
        if (m_settings) {
            SharedState read;
            read.programDir = m_dir;
            ReadSettings(read);
            for (int version = 0; version < 2; ++version) {
                const SharedState &expected = m_states[version];
                if (read.settings.UserName == expected.settings.UserName
                    && read.settings.UserBirthDate == expected.settings.UserBirthDate
                    && read.settings.DataDir == expected.settings.DataDir
                    && read.settings.PrinterMode == expected.settings.PrinterMode
                    && read.settings.PersonList == expected.settings.PersonList)
                    return version;
            }
            *what = QStringLiteral("name \"%1\", %2 persons, last \"%3\"")
                        .arg(read.settings.UserName)
                        .arg(read.settings.PersonList.size())
                        .arg(read.settings.PersonList.last());
            return -1;
        }
        const Result<CorrelationFileContents> load = LoadCorrelationFile(tablePath(m_dir));
        CorrelationTable read;
        if (!load.ok()
            || read.LoadTableText(load->nCols, load->nRows, load->tableText)
                != SetupOutcome::Done) {
            *what = QStringLiteral("not loadable: %1 / %2 rows")
                        .arg(load.reason(), load ? load->dataNumText : QString());
            return -1;
        }
        for (int version = 0; version < 2; ++version) {
            if (read.tableText() == m_tables[version].tableText())
                return version;
        }
        *what = QStringLiteral("%1 rows, last row \"%2\"")
                    .arg(read.Rows())
                    .arg(read.tableText().section(u'\r', -1));
        return -1;
    }

private:
    bool m_settings;
    QString m_dir;
    SharedState m_states[2];
    CorrelationTable m_tables[2];
};

// The writer: saves version 0, 1, 0, 1 ... until it is killed. "S" before
// and "C" after each save, written straight to the descriptor so that no
// buffer hides where it was.
int writer(const QString &kind, const QString &dir, bool unprivileged)
{
    if (unprivileged && geteuid() == 0) {
        const struct passwd *nobody = getpwnam("nobody");
        if (!nobody || setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0
            || setuid(nobody->pw_uid) != 0)
            return 3;
    }
    Saver saver(kind, dir);
    for (int version = 0;; version = 1 - version) {
        if (::write(STDOUT_FILENO, "S", 1) != 1)
            return 2;
        if (!saver.save(version))
            return 1;
        if (::write(STDOUT_FILENO, "C", 1) != 1)
            return 2;
    }
}

} // namespace

class TestKillSave : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void killedSave_data();
    void killedSave();
};

void TestKillSave::killedSave_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("settings file") << QStringLiteral("settings") << false;
    QTest::newRow("correlation data file") << QStringLiteral("table") << false;
    QTest::newRow("settings file, rewritten in place") << QStringLiteral("settings") << true;
    QTest::newRow("correlation data file, rewritten in place") << QStringLiteral("table") << true;
}

void TestKillSave::killedSave()
{
#ifndef Q_OS_UNIX
    QSKIP("needs SIGKILL");
#else
    QFETCH(QString, kind);
    QFETCH(bool, inPlace);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString dir = scratch.filePath(QStringLiteral("data"));
    const QString state = scratch.filePath(QStringLiteral("state"));
    QVERIFY(QDir().mkdir(dir) && QDir().mkdir(state));
    Saver saver(kind, dir);
    QVERIFY(saver.save(0));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QByteArray savedStateHome = qgetenv("XDG_STATE_HOME");
    if (inPlace) {
        // The writer's file in a folder it may not add files to.
        const struct passwd *nobody = geteuid() == 0 ? getpwnam("nobody") : nullptr;
        if (geteuid() == 0 && !nobody)
            QSKIP("running as root, and there is no user nobody to save as");
        const uid_t uid = nobody ? nobody->pw_uid : geteuid();
        const gid_t gid = nobody ? nobody->pw_gid : getegid();
        const QString file
            = kind == u"settings" ? dir + QStringLiteral("/Rytmo.ini") : tablePath(dir);
        QCOMPARE(chmod(QFile::encodeName(scratch.path()).constData(), 0755), 0);
        QCOMPARE(chown(QFile::encodeName(file).constData(), uid, gid), 0);
        QCOMPARE(chown(QFile::encodeName(state).constData(), uid, gid), 0);
        QCOMPARE(chmod(QFile::encodeName(dir).constData(), 0555), 0);
        environment.insert(QStringLiteral("XDG_STATE_HOME"), state);
        qputenv("XDG_STATE_HOME", QFile::encodeName(state));
    }
    const auto restore = qScopeGuard([&] {
        chmod(QFile::encodeName(dir).constData(), 0755);
        if (savedStateHome.isNull())
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", savedStateHome);
    });
    const QString journals = state + QStringLiteral("/rytmo");

    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("random waits from seed %u", seed);
    QRandomGenerator random(seed);

    int midSave = 0;
    int saves = 0;
    int journalled = 0;
    const int kills = inPlace ? InPlaceKills : Kills;
    for (int kill = 0; kill < kills; ++kill) {
        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--save-loop"), kind, dir,
                inPlace ? QStringLiteral("in-place") : QStringLiteral("atomic") });
        QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
        // Wait for the first save to begin, then a random while longer.
        QVERIFY2(child.waitForReadyRead(20000), "the writer never started a save");
        QByteArray seen;
        if (inPlace) {
            // A rewrite in place takes longer (the journal, two syncs), the
            // more so in a sanitizer build: time one save from its start to
            // its end, and kill within the next two.
            QElapsedTimer saveTime;
            saveTime.start();
            seen = child.readAllStandardOutput();
            while (!seen.contains('C')) {
                QVERIFY2(child.waitForReadyRead(20000), "the writer never finished a save");
                seen += child.readAllStandardOutput();
            }
            const qint64 us = std::max<qint64>(saveTime.nsecsElapsed() / 1000, 1000);
            if (kill % 2 == 0) {
                QThread::usleep(random.bounded(qint64(0), 2 * us));
            } else {
                // Every other kill aims at the rewrite itself: once its
                // journal is there, within the next few milliseconds.
                QElapsedTimer waited;
                waited.start();
                while (
                    QDir(journals).entryList({ QStringLiteral("*.rewrite") }, QDir::Files).isEmpty()
                    && waited.elapsed() < 20000)
                    QThread::usleep(100);
                QThread::usleep(random.bounded(0, 3000));
            }
        } else {
            QThread::usleep(random.bounded(1000, 60000));
        }
        child.kill();
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        const QByteArray marks = seen + child.readAllStandardOutput();
        saves += int(marks.count('C'));
        if (marks.endsWith('S'))
            ++midSave;

        if (inPlace) {
            // What the next start does.
            if (!QDir(journals).entryList(QDir::Files).isEmpty())
                ++journalled;
            const QList<UnfinishedRewrite> unfinished = FinishInterruptedRewrites();
            QVERIFY2(unfinished.isEmpty(),
                qPrintable(unfinished.isEmpty() ? QString() : unfinished.first().failure.reason));
            QVERIFY(QDir(journals).entryList(QDir::Files).isEmpty());
        }
        QString what;
        const int version = saver.onDisk(&what);
        QVERIFY2(version >= 0,
            qPrintable(
                QStringLiteral("kill %1 (%2 saves done): %3").arg(kill).arg(saves).arg(what)));
    }
    qInfo(
        "%d kills, %d of them in the middle of a save; %d saves completed", kills, midSave, saves);
    // The writer does nothing but save, so nearly every kill lands in one;
    // without any, the test would not have tested anything.
    QVERIFY2(midSave > 0, "no kill landed in the middle of a save");
    if (inPlace) {
        qInfo("%d kills left a journal to finish", journalled);
        QVERIFY2(journalled > 0, "no kill landed in the middle of a rewrite");
        QVERIFY2(saves > 0, "no rewrite in place was completed");
    }
#endif
}

int main(int argc, char **argv)
{
    if (argc == 5 && qstrcmp(argv[1], "--save-loop") == 0)
        return writer(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
            qstrcmp(argv[4], "in-place") == 0);
    QCoreApplication app(argc, argv);
    TestKillSave test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_killsave.moc"
