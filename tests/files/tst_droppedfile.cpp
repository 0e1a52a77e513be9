/*
 * Sorts lists of dropped URLs into an outcome and a path, and pins the texts shown when a drop is
 * refused. initTestCase() first puts a file, a folder and a link to that folder into the scratch
 * folder, and the table rows refer to them by name. outcome() turns the names of a row into URLs
 * and compares both fields of the result.
 */
#include "core/messages.h"
#include "files/droppedfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace rytmo;

// Lets a test table hold the enum in a column and hand it back through QFETCH.
Q_DECLARE_METATYPE(rytmo::DropOutcome)

class TestDroppedFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void outcome_data();
    void outcome();
    void messages();

private:
    QTemporaryDir m_dir;
    // The local "path" fetched in outcome() hides this method, so it is called there as
    // this->path().
    QString path(const QString &name) const { return m_dir.filePath(name); }
};

void TestDroppedFile::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QFile file(path(QStringLiteral("table.dat")));
    // Opening for writing is enough to create the file; the rows need it to exist, not to hold
    // anything.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("scores")));
    QVERIFY(QFile::link(path(QStringLiteral("scores")), path(QStringLiteral("to scores"))));
}

void TestDroppedFile::outcome_data()
{
    // Names in the scratch folder, "web:" for a web address, "text:" for an
    // address that names no file at all.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<DropOutcome>("outcome");
    QTest::addColumn<QString>("path"); // of the one file or folder
    QTest::newRow("nothing") << QStringList() << DropOutcome::NotFiles << "";
    QTest::newRow("a web address") << QStringList { "web:" } << DropOutcome::NotFiles << "";
    QTest::newRow("not an address of a file")
        << QStringList { "text:" } << DropOutcome::NotFiles << "";
    // One address that is no local file turns the whole drop into NotFiles, even beside a good
    // file.
    QTest::newRow("a file and a web address")
        << QStringList { "table.dat", "web:" } << DropOutcome::NotFiles << "";
    QTest::newRow("a file") << QStringList { "table.dat" } << DropOutcome::OneFile << "table.dat";
    // Whether it can be read is the load's to find out, with its message.
    QTest::newRow("a file that is not there")
        << QStringList { "gone.dat" } << DropOutcome::OneFile << "gone.dat";
    QTest::newRow("two files") << QStringList { "table.dat", "gone.dat" }
                               << DropOutcome::SeveralFiles << "";
    QTest::newRow("a file and a folder")
        << QStringList { "table.dat", "scores" } << DropOutcome::SeveralFiles << "";
    QTest::newRow("a folder") << QStringList { "scores" } << DropOutcome::Folder << "scores";
    // A link counts as the folder it leads to, but the path handed back is the link's own, not its
    // target's.
    QTest::newRow("a link to a folder")
        << QStringList { "to scores" } << DropOutcome::Folder << "to scores";
}

void TestDroppedFile::outcome()
{
    QFETCH(QStringList, names);
    QFETCH(DropOutcome, outcome);
    QFETCH(QString, path);
    QList<QUrl> urls;
    for (const QString &name : names) {
        if (name == u"web:")
            urls.append(QUrl(QStringLiteral("https://example.com/table.dat")));
        else if (name == u"text:")
            urls.append(QUrl(QStringLiteral("table.dat")));
        else
            urls.append(QUrl::fromLocalFile(this->path(name)));
    }
    const DroppedFile drop = DroppedFileOf(urls);
    QCOMPARE(drop.outcome, outcome);
    // An empty column stands for no path. Passed through this->path() it would become the scratch
    // folder instead of an empty string.
    QCOMPARE(drop.path, path.isEmpty() ? QString() : this->path(path));
}

void TestDroppedFile::messages()
{
    QCOMPARE(SeveralFilesDroppedMessage(),
        QStringLiteral("ドロップできるファイルは１つだけです。\n"
                       "ファイルを１つだけドロップしてください。"));
    QCOMPARE(FolderDroppedMessage(QStringLiteral("/data/scores")),
        QStringLiteral("フォルダ /data/scores は\n"
                       "読み込めません。ファイルをドロップしてください。"));
}

QTEST_APPLESS_MAIN(TestDroppedFile)
#include "tst_droppedfile.moc"
