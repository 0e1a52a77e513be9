/*
 * Drives the file chooser Getfile by mouse and keyboard, as a user would, and compares the
 * resulting directory, file list, path box and size line with real files in temporary directories.
 * Most tests put the data directory into program.state, open the window with openChooser() and
 * then act on widgets that control() finds by name. Tests of the returned path call ChooseFile()
 * instead, so the handler that does the clicking has to be registered with ModalScript before that
 * call. The settings have to be filled in before either way of opening. Functions ending in _data
 * supply rows to the test of the same name.
 */
#include "core/fileinfo.h"
#include "tests/support/testsupport.h"
#include "ui/data/getfile.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <ctime>
#include <memory>

using namespace rytmo;
using rytmo::test::control;
using rytmo::test::ModalScript;
using rytmo::test::ProgramDir;

namespace {

// The size line shows this text once start() has run and no file is taken. Before start() the same
// label carries another, full-width wording, which layout() checks.
const QString Heading = QStringLiteral("ﾌｧｲﾙｻｲｽﾞ(Byte)・ﾀｲﾑｽﾀﾝﾌﾟ");

// Writes size bytes of 'x' and, if changed is valid, sets the modification time; left out, the
// file keeps the time of its creation. A failing QVERIFY2 here returns from this helper alone: the
// failure is recorded, but the caller runs on.
void makeFile(const QString &path, qint64 size, const QDateTime &changed = {})
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path + u": " + file.errorString()));
    QVERIFY2(
        file.write(QByteArray(size, 'x')) == size, qPrintable(path + u": " + file.errorString()));
    // Closing flushes the buffered bytes first, so that no later write can replace the time set
    // below. The file is reopened with ReadWrite because WriteOnly by itself would truncate it to
    // zero bytes.
    file.close();
    if (changed.isValid())
        QVERIFY2(file.open(QIODevice::ReadWrite)
                && file.setFileTime(changed, QFileDevice::FileModificationTime),
            qPrintable(path + u": " + file.errorString()));
}

// A data directory with files of several kinds and two subdirectories.
struct DataDir
{
    // The member dir is constructed before this body runs, so path() can be used at once. A failed
    // check in here ends the constructor early and leaves the remaining files out.
    DataDir()
    {
        // The size is above 999 so that the thousands separator shows: these values appear as
        // "1,234" and "96/09/13 12:34:56". The time is local time, which initTestCase() fixes
        // beforehand.
        makeFile(path(QStringLiteral("Vorna.Dat")), 1234,
            QDateTime(QDate(1996, 9, 13), QTime(12, 34, 56)));
        makeFile(path(QStringLiteral("x.dat")), 10);
        makeFile(path(QStringLiteral("notes.txt")), 5);
        // Empty and without a dot: it shows that "*.*" also takes names with no extension, and how
        // a size of zero is displayed.
        makeFile(path(QStringLiteral("README")), 0);
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Another")));
        // Has to follow the mkdir of "sub", since opening a file for writing does not create its
        // directory.
        makeFile(path(QStringLiteral("sub/inner.dat")), 7);
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    // The chooser shows paths with the platform's separators, so expected texts are built from
    // this form and not from dir.path().
    QString native() const { return QDir::toNativeSeparators(dir.path()); }
    // Deletes the directory and its contents when the DataDir goes out of scope. The tests declare
    // it before the chooser, so the files outlive the window.
    QTemporaryDir dir;
};

// Opens the window without a modal loop, so the test keeps control and can inspect it between
// steps. DataDir is handed to start() here; a test that changes the setting afterwards has to do
// so knowing that this start has already used the old value.
std::unique_ptr<Getfile> openChooser(ProgramDir &program, const QString &pattern)
{
    auto chooser = std::make_unique<Getfile>(program.state);
    chooser->start(pattern, program.state.settings.DataDir);
    chooser->show();
    return chooser;
}

// As a user double-clicks: a click, then the double click and its release.
// (A double-click event alone, without the press before it, is not one.)
void doubleClick(QWidget *viewport, const QPoint &pos)
{
    QTest::mouseClick(viewport, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, pos);
    // The double click may already have closed the window, as it does when a file is taken; a
    // hidden list is sent no release.
    if (viewport->isVisible())
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, pos);
}

// Searches the whole tree, because Dir1 nests directories under their parents and a subdirectory
// is not a top-level item. If a name occurs more than once, the first match is used.
QTreeWidgetItem *directoryItem(Getfile &chooser, const QString &name)
{
    const QList<QTreeWidgetItem *> found
        = control<QTreeWidget>(chooser, "Dir1")
              ->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    // value(0) yields a null pointer for an empty list, where first() would not be allowed.
    return found.value(0);
}

void doubleClickDirectory(Getfile &chooser, const QString &name)
{
    QTreeWidgetItem *item = directoryItem(chooser, name);
    // Ends only this helper when the name is missing. The caller goes on, and its next comparison
    // of the directory sees that nothing moved.
    QVERIFY2(item, qPrintable(name));
    auto *Dir1 = control<QTreeWidget>(chooser, "Dir1");
    // The rectangle is in viewport coordinates, which is why the clicks go to the viewport and not
    // to Dir1 itself.
    const QRect rect = Dir1->visualItemRect(item);
    doubleClick(Dir1->viewport(), rect.center());
}

QListWidgetItem *fileItem(Getfile &chooser, const QString &name)
{
    const QList<QListWidgetItem *> found
        = control<QListWidget>(chooser, "File1")->findItems(name, Qt::MatchExactly);
    return found.value(0);
}

// Gives the click position for a file, in viewport coordinates. A name not in the list gives (-1,
// -1), which lies outside the viewport. A default QPoint() would not do: QTest takes that as the
// centre of the widget and could hit some other file.
QPoint fileCentre(Getfile &chooser, const QString &name)
{
    QListWidgetItem *item = fileItem(chooser, name);
    return item ? control<QListWidget>(chooser, "File1")->visualItemRect(item).center()
                : QPoint(-1, -1);
}

} // namespace

// Qt Test finds the test functions through the private slots, so a new test has to be declared
// here to run at all. initTestCase() runs once before the others, and a slot with a _data partner
// runs once for each of its rows.
class TestGetfile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void layout();
    void startDirectory_data();
    void startDirectory();
    void startDirectoryOfAnInstalledProgram_data();
    void startDirectoryOfAnInstalledProgram();
    void rootHasNoDoubledSeparator();
    void driveListShowsTheVolume();
    void patternFiltersFiles_data();
    void patternFiltersFiles();
    void enterInPatternBoxRefilters();
    void choosingPatternFromListRefilters();
    void clickingFileFillsPath();
    void keyboardSelectionFillsPath();
    void directoryListEntersAndLeaves();
    void typedPathReturnedUnchanged_data();
    void typedPathReturnedUnchanged();
    void cancelGivesEmpty_data();
    void cancelGivesEmpty();
    void doubleClickIsOk();
};

void TestGetfile::initTestCase()
{
    // Time stamps are shown in local time.
    qputenv("TZ", "Asia/Tokyo");
    // Makes the C library take over the new TZ at once; functions such as localtime_r need not
    // look at the variable again by themselves.
    tzset();
}

void TestGetfile::layout()
{
    // The chooser is built without start(), so the texts and positions checked here are those the
    // constructor gives it, independent of any directory or pattern.
    ProgramDir program;
    Getfile chooser(program.state);
    QCOMPARE(chooser.objectName(), QStringLiteral("getfile"));
    QCOMPARE(chooser.windowTitle(), QStringLiteral("ファイルの選択"));
    QCOMPARE(control<QLabel>(chooser, "Label1")->text(), QStringLiteral("フルパス名"));
    QCOMPARE(control<QPushButton>(chooser, "cmdOk")->text(), QStringLiteral("ＯＫ"));
    QCOMPARE(control<QPushButton>(chooser, "cmdCancel")->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    QCOMPARE(control<QLabel>(chooser, "FileTimeSize")->text(),
        QStringLiteral("ファイルサイズ(Byte)・タイムスタンプ"));
    QCOMPARE(control<QLabel>(chooser, "Label2")->text(), QStringLiteral("ドライブ"));
    QCOMPARE(control<QLabel>(chooser, "Label3")->text(), QStringLiteral("ディレクトリ"));
    QCOMPARE(control<QLabel>(chooser, "Label4")->text(), QStringLiteral("ﾌｧｲﾙの種類"));
    QCOMPARE(control<QLabel>(chooser, "Label5")->text(), QStringLiteral("ファイル名"));
    QCOMPARE(control<QLineEdit>(chooser, "FullPath")->geometry(), QRect(8, 40, 313, 27));
    QCOMPARE(control<QTreeWidget>(chooser, "Dir1")->geometry(), QRect(8, 176, 161, 142));
    QCOMPARE(control<QListWidget>(chooser, "File1")->geometry(), QRect(184, 120, 137, 254));
    auto *FileType = control<QComboBox>(chooser, "FileType");
    QCOMPARE(FileType->geometry(), QRect(8, 352, 161, 26));
    QVERIFY(FileType->isEditable());
    QStringList items;
    for (int i = 0; i < FileType->count(); ++i)
        items.append(FileType->itemText(i));
    // The extra parentheses keep the comma inside the braces from being read as a separator
    // between macro arguments. Lists of one element do not need them.
    QCOMPARE(items, (QStringList { QStringLiteral("*.Dat"), QStringLiteral("*.*") }));
    // Every control lies inside the window.
    auto *Response = control<QLabel>(chooser, "Response");
    // geometry() is relative to the parent, so only direct children can be compared with the
    // window's own rectangle. Inner widgets, such as a list's viewport, are left out.
    for (QWidget *w : chooser.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (w != Response)
            QVERIFY2(chooser.rect().contains(w->geometry()), qPrintable(w->objectName()));
    }
    // No widget counts as visible before its window is shown, so the check on Response would pass
    // for nothing without this call.
    chooser.show();
    QVERIFY(!Response->isVisible());
    // Every control by its fixed name, each once.
    for (const char *name : { "Label1", "cmdOk", "cmdCancel", "FullPath", "FileTimeSize", "Label2",
             "Drive1", "Label3", "Dir1", "Label4", "FileType", "Label5", "File1", "Response" })
        control<QWidget>(chooser, name);
}

// A data directory counts only if it is an absolute path other than a lone "/"; otherwise the
// chooser starts in the program's directory.
void TestGetfile::startDirectory_data()
{
    QTest::addColumn<QString>("dataDir"); // "@" stands for the data directory
    QTest::addColumn<bool>("programDir"); // starts in the program's directory
    QTest::addColumn<QString>("subdirectory"); // expected below the data directory

    QTest::newRow("empty") << QString() << true << QString();
    // With a data directory of /tmp/abc the setting becomes "1/tmp/abc", which is no longer
    // absolute. The row with a blank works the same way.
    QTest::newRow("starts with a digit") << QStringLiteral("1@") << true << QString();
    QTest::newRow("starts with a blank") << QStringLiteral(" @") << true << QString();
    QTest::newRow("relative name") << QStringLiteral("data/") << true << QString();
    // The root directory does exist, yet this value is treated like an empty setting and not as a
    // wish to start there.
    QTest::newRow("an empty setting read back") << QStringLiteral("/") << true << QString();
    QTest::newRow("with a separator") << QStringLiteral("@/") << false << QString();
    QTest::newRow("without a separator") << QStringLiteral("@") << false << QString();
    QTest::newRow("a subdirectory") << QStringLiteral("@/sub") << false << QStringLiteral("sub");
    // Neither "gone" nor "gone/deeper" exists, so the chooser has to climb two levels to reach the
    // data directory.
    QTest::newRow("gone: its nearest parent")
        << QStringLiteral("@/gone/deeper/") << false << QString();
}

void TestGetfile::startDirectory()
{
    QFETCH(QString, dataDir);
    QFETCH(bool, programDir);
    QFETCH(QString, subdirectory);
    ProgramDir program;
    DataDir data;
    // The rows are made before the temporary directory exists, so its path can only be put in now.
    // The copy is needed because replace() changes the string it is called on.
    program.state.settings.DataDir = QString(dataDir).replace(u'@', data.dir.path());
    auto chooser = openChooser(program, QStringLiteral("*.Dat"));

    QString expected = programDir ? program.dir.path() : data.dir.path();
    if (!subdirectory.isEmpty())
        expected += u'/' + subdirectory;
    // Converted after joining, so that the '/' put before the subdirectory is converted too.
    expected = QDir::toNativeSeparators(expected);
    QCOMPARE(chooser->directory(), expected);
    QCOMPARE(control<QLineEdit>(*chooser, "FullPath")->text(),
        expected + QDir::separator() + QStringLiteral("*.Dat"));
    QCOMPARE(control<QLabel>(*chooser, "FileTimeSize")->text(), Heading);
    QCOMPARE(control<QComboBox>(*chooser, "FileType")->currentText(), QStringLiteral("*.Dat"));
    QTreeWidgetItem *current = control<QTreeWidget>(*chooser, "Dir1")->currentItem();
    QVERIFY(current);
    // A tree item carries only the last part of its path: for /tmp/abc/sub the current item reads
    // "sub".
    QCOMPARE(current->text(0), QFileInfo(expected).fileName());
}

// Whether the program's folder is writable matters only when there is no usable data directory:
// then the start is that folder or else the home directory. An absolute data directory is used in
// both cases.
void TestGetfile::startDirectoryOfAnInstalledProgram_data()
{
    QTest::addColumn<bool>("writable"); // may the user write the program's folder?
    QTest::addColumn<QString>("dataDir"); // "@" stands for the data directory
    QTest::addColumn<QString>("startsIn"); // "program", "home" or "data"

    QTest::newRow("no data directory, own folder") << true << QString() << "program";
    QTest::newRow("no data directory, folder not writable") << false << QString() << "home";
    QTest::newRow("relative, folder not writable") << false << QStringLiteral("data/") << "home";
    QTest::newRow("data directory, folder not writable") << false << QStringLiteral("@") << "data";
}

void TestGetfile::startDirectoryOfAnInstalledProgram()
{
    QFETCH(bool, writable);
    QFETCH(QString, dataDir);
    QFETCH(QString, startsIn);
    ProgramDir program;
    DataDir data;
    QTemporaryDir home;
    QVERIFY(home.isValid());
    program.state.userSettingsDir = home.filePath(QStringLiteral(".config/rytmo"));
    program.state.homeDir = home.path();
    // Stands in for the real permission check, whatever path is asked about, so the outcome does
    // not depend on the rights of the account running the tests. The value is captured by copy.
    program.state.canWrite = [writable](const QString &) { return writable; };
    program.state.settings.DataDir = QString(dataDir).replace(u'@', data.dir.path());
    auto chooser = openChooser(program, QStringLiteral("*.*"));

    // Turns the word from the row into a path, since the directories are created only in this
    // function.
    const QMap<QString, QString> dirs { { QStringLiteral("program"), program.dir.path() },
        { QStringLiteral("home"), home.path() }, { QStringLiteral("data"), data.dir.path() } };
    const QString expected = QDir::toNativeSeparators(dirs[startsIn]);
    QCOMPARE(chooser->directory(), expected);
    QCOMPARE(control<QLineEdit>(*chooser, "FullPath")->text(),
        expected + QDir::separator() + QStringLiteral("*.*"));
}

void TestGetfile::rootHasNoDoubledSeparator()
{
    ProgramDir program;
    auto chooser = openChooser(program, QStringLiteral("*.*"));
    chooser->setDirectory(QDir::rootPath());
    QCOMPARE(chooser->directory(), QDir::toNativeSeparators(QDir::rootPath()));
    QCOMPARE(control<QLineEdit>(*chooser, "FullPath")->text(),
        QDir::toNativeSeparators(QDir::rootPath()) + "*.*");
    auto *Dir1 = control<QTreeWidget>(*chooser, "Dir1");
    // The root has no parent to stand above it, so it is the single top-level item and also the
    // current one.
    QCOMPARE(Dir1->topLevelItemCount(), 1);
    QCOMPARE(Dir1->currentItem(), Dir1->topLevelItem(0));
}

void TestGetfile::driveListShowsTheVolume()
{
    ProgramDir program;
    DataDir data;
    program.state.settings.DataDir = data.dir.path();
    auto chooser = openChooser(program, QStringLiteral("*.*"));
    auto *Drive1 = control<QComboBox>(*chooser, "Drive1");
    QVERIFY(Drive1->count() >= 1);
    QCOMPARE(Drive1->itemText(0), QDir::toNativeSeparators(QDir::rootPath()));
    // The entry's data holds the root path of a volume; the selected one has to be the volume on
    // which the data directory lies.
    QCOMPARE(Drive1->currentData().toString(), QStorageInfo(data.dir.path()).rootPath());
    // Choosing the root volume from the list moves there (or stays, when the
    // data lies on it: the drive did not change).
    const QString before = chooser->directory();
    // setCurrentIndex() does not emit activated(), which Qt reserves for a choice by the user, so
    // the test emits it itself.
    Drive1->setCurrentIndex(0);
    Q_EMIT Drive1->activated(0);
    // If the temporary directory lies on the root volume, the choice changes nothing and the
    // directory stays as before. If it has a volume of its own, the chooser moves to the root.
    if (QStorageInfo(data.dir.path()).rootPath() == QDir::rootPath())
        QCOMPARE(chooser->directory(), before);
    else
        QCOMPARE(chooser->directory(), QDir::toNativeSeparators(QDir::rootPath()));
}

void TestGetfile::patternFiltersFiles_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("files");

    QTest::newRow("*.Dat ignores case")
        << QStringLiteral("*.Dat") << QStringList { "Vorna.Dat", "x.dat" };
    QTest::newRow("*.dat as the importer passes it")
        << QStringLiteral("*.dat") << QStringList { "Vorna.Dat", "x.dat" };
    // The expected order ignores case: by character code, "README" and "Vorna.Dat" would come
    // before "notes.txt".
    QTest::newRow("*.* takes every file, directories left out")
        << QStringLiteral("*.*") << QStringList { "notes.txt", "README", "Vorna.Dat", "x.dat" };
    QTest::newRow("*.bmp: none") << QStringLiteral("*.bmp") << QStringList {};
    // Without a wildcard the pattern matches a whole name, again ignoring case.
    QTest::newRow("a plain name") << QStringLiteral("readme") << QStringList { "README" };
}

void TestGetfile::patternFiltersFiles()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, files);
    ProgramDir program;
    DataDir data;
    program.state.settings.DataDir = data.dir.path();
    auto chooser = openChooser(program, pattern);
    QCOMPARE(chooser->fileNames(), files);
    auto *FileType = control<QComboBox>(*chooser, "FileType");
    QCOMPARE(FileType->currentText(), pattern);
    // A pattern that is not among the two entries, such as "*.bmp", is shown in the box but not
    // added to the list.
    QCOMPARE(FileType->count(), 2);
    QCOMPARE(control<QLineEdit>(*chooser, "FullPath")->text(),
        data.native() + QDir::separator() + pattern);
}

void TestGetfile::enterInPatternBoxRefilters()
{
    ModalScript script;
    ProgramDir program;
    DataDir data;
    program.state.settings.DataDir = data.dir.path();
    auto chooser = openChooser(program, QStringLiteral("*.Dat"));
    auto *FileType = control<QComboBox>(*chooser, "FileType");
    QLineEdit *edit = FileType->lineEdit();
    // keyClicks() types into the existing text, so the old pattern has to go first.
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("*.txt"));
    // Typing alone changes nothing yet.
    QCOMPARE(chooser->fileNames(), (QStringList { "Vorna.Dat", "x.dat" }));
    // Return is the main key; the second half of the test uses Key_Enter, the one on the keypad.
    // Both have to refilter.
    QTest::keyClick(edit, Qt::Key_Return);

    QCOMPARE(chooser->fileNames(), QStringList { "notes.txt" });
    QCOMPARE(control<QLineEdit>(*chooser, "FullPath")->text(),
        data.native() + QDir::separator() + "*.txt");
    auto *FileTimeSize = control<QLabel>(*chooser, "FileTimeSize");
    QCOMPARE(FileTimeSize->text(), Heading);
    QCOMPARE(FileType->currentText(), QStringLiteral("*.txt"));
    // Enter neither closes the window nor adds to the pattern list.
    QVERIFY(chooser->isVisible());
    QCOMPARE(control<QLabel>(*chooser, "Response")->text(), QString());
    QCOMPARE(FileType->count(), 2);

    // A name without a star that is an existing file shows its size line.
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("Vorna.Dat"));
    QTest::keyClick(edit, Qt::Key_Enter);
    QCOMPARE(chooser->fileNames(), QStringList { "Vorna.Dat" });
    // The size is right-aligned in 14 characters, here nine blanks and "1,234". Two blanks follow,
    // then the date with a two-digit year and the time.
    QCOMPARE(FileTimeSize->text(), QStringLiteral("         1,234  96/09/13 12:34:56"));
    QVERIFY(script.done());
}

void TestGetfile::choosingPatternFromListRefilters()
{
    ProgramDir program;
    DataDir data;
    program.state.settings.DataDir = data.dir.path();
    auto chooser = openChooser(program, QStringLiteral("*.txt"));
    QCOMPARE(chooser->fileNames(), QStringList { "notes.txt" });
    auto *FileType = control<QComboBox>(*chooser, "FileType");
    FileType->setFocus();
    // "*.txt" is not in the list, and the list position is still at the first entry, "*.Dat". Down
    // therefore lands on the second entry, "*.*", and Up later returns to the first.
    QTest::keyClick(FileType, Qt::Key_Down);
    QCOMPARE(FileType->currentText(), QStringLiteral("*.*"));
    QCOMPARE(chooser->fileNames(), (QStringList { "notes.txt", "README", "Vorna.Dat", "x.dat" }));
    auto *FullPath = control<QLineEdit>(*chooser, "FullPath");
    QCOMPARE(FullPath->text(), data.native() + QDir::separator() + "*.*");
    QTest::keyClick(FileType, Qt::Key_Up);
    QCOMPARE(FileType->currentText(), QStringLiteral("*.Dat"));
    QCOMPARE(chooser->fileNames(), (QStringList { "Vorna.Dat", "x.dat" }));
    QCOMPARE(FullPath->text(), data.native() + QDir::separator() + "*.Dat");
}

void TestGetfile::clickingFileFillsPath()
{
    ProgramDir program;
    DataDir data;
    // The trailing separator is deliberate here: the paths expected below still have just one
    // between directory and name.
    program.state.settings.DataDir = data.dir.path() + u'/';
    auto chooser = openChooser(program, QStringLiteral("*.*"));
    auto *File1 = control<QListWidget>(*chooser, "File1");
    QTest::mouseClick(
        File1->viewport(), Qt::LeftButton, {}, fileCentre(*chooser, QStringLiteral("Vorna.Dat")));
    auto *FullPath = control<QLineEdit>(*chooser, "FullPath");
    QCOMPARE(FullPath->text(), data.native() + QDir::separator() + "Vorna.Dat");
    auto *FileTimeSize = control<QLabel>(*chooser, "FileTimeSize");
    QCOMPARE(FileTimeSize->text(), QStringLiteral("         1,234  96/09/13 12:34:56"));

    QTest::mouseClick(
        File1->viewport(), Qt::LeftButton, {}, fileCentre(*chooser, QStringLiteral("README")));
    QCOMPARE(FullPath->text(), data.native() + QDir::separator() + "README");
    // README has the time of its creation, which no fixed text could match, so the expected line
    // comes from FileInfoText().
    QCOMPARE(FileTimeSize->text(), FileInfoText(data.path(QStringLiteral("README"))));
    // A size of zero is left blank: 14 blanks for the size and the two before the date make 16.
    QVERIFY(FileTimeSize->text().startsWith(QString(16, u' ')));

    // Clicking the same file again after typing takes the file again.
    FullPath->setText(QStringLiteral("typed"));
    // README is already the current row, so the selection does not change; the click itself has to
    // fill the box again.
    QTest::mouseClick(
        File1->viewport(), Qt::LeftButton, {}, fileCentre(*chooser, QStringLiteral("README")));
    QCOMPARE(FullPath->text(), data.native() + QDir::separator() + "README");
    QVERIFY(chooser->isVisible());
}

void TestGetfile::keyboardSelectionFillsPath()
{
    ProgramDir program;
    DataDir data;
    program.state.settings.DataDir = data.dir.path();
    auto chooser = openChooser(program, QStringLiteral("*.Dat"));
    auto *File1 = control<QListWidget>(*chooser, "File1");
    File1->setFocus();
    // Taking the focus chooses nothing.
    auto *FullPath = control<QLineEdit>(*chooser, "FullPath");
    QCOMPARE(FullPath->text(), data.native() + QDir::separator() + "*.Dat");
    // The click sets the row from which the Down key moves on: from Vorna.Dat to x.dat, the next
    // in the list.
    QTest::mouseClick(
        File1->viewport(), Qt::LeftButton, {}, fileCentre(*chooser, QStringLiteral("Vorna.Dat")));
    QTest::keyClick(File1, Qt::Key_Down);
    QCOMPARE(FullPath->text(), data.native() + QDir::separator() + "x.dat");
}

void TestGetfile::directoryListEntersAndLeaves()
{
    ProgramDir program;
    DataDir data;
    program.state.settings.DataDir = data.dir.path();
    auto chooser = openChooser(program, QStringLiteral("*.dat"));
    QVERIFY(directoryItem(*chooser, QStringLiteral("sub")));
    QVERIFY(directoryItem(*chooser, QStringLiteral("Another")));

    doubleClickDirectory(*chooser, QStringLiteral("sub"));
    const QString sub = QDir::toNativeSeparators(data.path(QStringLiteral("sub")));
    QCOMPARE(chooser->directory(), sub);
    // The pattern stays in force when the directory changes, so "*.dat" now filters the files of
    // "sub".
    QCOMPARE(chooser->fileNames(), QStringList { "inner.dat" });
    QCOMPARE(control<QLineEdit>(*chooser, "FullPath")->text(), sub + QDir::separator() + "*.dat");
    auto *Dir1 = control<QTreeWidget>(*chooser, "Dir1");
    QCOMPARE(Dir1->currentItem()->text(0), QStringLiteral("sub"));

    // The parent stands above it in the list; double-clicking goes back up.
    doubleClickDirectory(*chooser, QFileInfo(data.dir.path()).fileName());
    QCOMPARE(chooser->directory(), data.native());
    QCOMPARE(chooser->fileNames(), (QStringList { "Vorna.Dat", "x.dat" }));

    // A single click only marks a directory.
    QTreeWidgetItem *another = directoryItem(*chooser, QStringLiteral("Another"));
    QTest::mouseClick(Dir1->viewport(), Qt::LeftButton, {}, Dir1->visualItemRect(another).center());
    QCOMPARE(chooser->directory(), data.native());
}

// What stands in the path box is returned as it is: not trimmed, not completed and not checked for
// existence.
void TestGetfile::typedPathReturnedUnchanged_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("a name that does not exist") << QStringLiteral("/nowhere/相関 データ");
    QTest::newRow("blanks around it kept") << QStringLiteral("  chart  ");
    QTest::newRow("no extension added") << QStringLiteral("chart");
    // OK with an empty box returns an empty string, the same as cancelling, so the result alone
    // does not tell the two apart.
    QTest::newRow("empty box") << QString();
}

void TestGetfile::typedPathReturnedUnchanged()
{
    QFETCH(QString, typed);
    ModalScript script;
    ProgramDir program;
    // Has to come before ChooseFile(), which does not return until the window is closed. The
    // handler runs during that call, so it may refer to the local variables here.
    script.expect<Getfile>(QStringLiteral("相関データファイル名（登録）"), [&](Getfile &chooser) {
        control<QLineEdit>(chooser, "FullPath")->setText(typed);
        QTest::mouseClick(control<QPushButton>(chooser, "cmdOk"), Qt::LeftButton);
    });
    const QString chosen = ChooseFile(program.state, nullptr,
        QStringLiteral("相関データファイル名（登録）"), QStringLiteral("*.*"));
    QCOMPARE(chosen, typed);
    QVERIFY(script.done());
}

void TestGetfile::cancelGivesEmpty_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("ｷｬﾝｾﾙ") << QStringLiteral("button");
    QTest::newRow("close box") << QStringLiteral("close");
    QTest::newRow("Esc") << QStringLiteral("escape");
}

void TestGetfile::cancelGivesEmpty()
{
    QFETCH(QString, how);
    ModalScript script;
    ProgramDir program;
    DataDir data;
    program.state.settings.DataDir = data.dir.path();
    // Filled inside the handler, because ChooseFile() hands back only the path and the window is
    // out of reach once it has returned.
    QString response;
    script.expect<Getfile>([&](Getfile &shown) {
        auto *chooser = &shown;
        auto *File1 = control<QListWidget>(*chooser, "File1");
        QTest::mouseClick(
            File1->viewport(), Qt::LeftButton, {}, fileCentre(*chooser, QStringLiteral("x.dat")));
        // Three ways out that have to end alike. Esc is sent to the file list and not to the
        // window, as happens when the list has the focus.
        if (how == u"button")
            QTest::mouseClick(control<QPushButton>(*chooser, "cmdCancel"), Qt::LeftButton);
        else if (how == u"close")
            chooser->close();
        else
            QTest::keyClick(File1, Qt::Key_Escape);
        // Read after the window has been dismissed: each way of leaving has to have put "Cancel"
        // into this hidden label by then.
        response = control<QLabel>(*chooser, "Response")->text();
    });
    const QString chosen = ChooseFile(
        program.state, nullptr, QStringLiteral("相関図セーブ"), QStringLiteral("*.bmp"));
    QCOMPARE(chosen, QString());
    QCOMPARE(response, QStringLiteral("Cancel"));
    QVERIFY(script.done());
}

void TestGetfile::doubleClickIsOk()
{
    ModalScript script;
    ProgramDir program;
    DataDir data;
    program.state.settings.DataDir = data.dir.path();
    script.expect<Getfile>([&](Getfile &shown) {
        auto *chooser = &shown;
        // The position is worked out before the first click. That click puts the file into the
        // path box, and the double click then accepts it as the OK button would.
        doubleClick(control<QListWidget>(*chooser, "File1")->viewport(),
            fileCentre(*chooser, QStringLiteral("Vorna.Dat")));
    });
    const QString chosen = ChooseFile(program.state, nullptr,
        QStringLiteral("Vorna･Qesti ﾃﾞｨﾚｸﾄﾘ名（読込）"), QStringLiteral("*.dat"));
    // "*.dat" lists Vorna.Dat because case is ignored, and the path returned keeps the spelling of
    // the name on disk.
    QCOMPARE(chosen, data.native() + QDir::separator() + "Vorna.Dat");
    QVERIFY(script.done());
}

// Supplies main() with the application object that widgets need. The include after it brings in
// the moc output, required because the class with Q_OBJECT is defined in a source file and not in
// a header.
QTEST_MAIN(TestGetfile)
#include "tst_getfile.moc"
