// Saves that run out of room. The four windows that write files - the
// person list's OK, the settings dialog's OK, the correlation data window's
// save button and a chart saved as a bitmap - must show their failure
// message, report no success, keep the old file whole and keep in memory
// everything the user did, so that a second try, once there is room again,
// saves it all.
//
// Two ways to run out of room: a small tmpfs mounted for the test and
// filled up (writes fail with ENOSPC, as on a full disk; needs the right to
// mount, which CI has as root), and a file-size limit (RLIMIT_FSIZE: writes
// past it fail, for any user). Where a way is not available the row is
// skipped with the reason.

#include "core/correlationtable.h"
#include "core/settings.h"
#include "files/correlationfile.h"
#include "tests/support/bytes.h"
#include "tests/support/testsupport.h"
#include "ui/charts/chartout.h"
#include "ui/charts/chartview.h"
#include "ui/data/bnamelst.h"
#include "ui/data/getfile.h"
#include "ui/data/ryrelset.h"
#include "ui/kit/hintbutton.h"
#include "ui/shell/benv.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <cmath>

#ifdef Q_OS_LINUX
#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

using namespace rytmo;
using rytmo::test::control;
using rytmo::test::ModalScript;
using rytmo::test::ProgramDir;
using rytmo::test::readAll;
using rytmo::test::SeenMessage;

// Declared outside the unnamed namespace because Q_DECLARE_METATYPE has to stand at global scope.
// The macro lets a Fault travel through the test table and back out with QFETCH.
enum class Fault { FullDisk, SizeLimit };
Q_DECLARE_METATYPE(Fault)

namespace {

// A directory where saves run out of room between close() and open().
class Room
{
public:
    // Makes the directory and, for FullDisk, mounts a tmpfs over it; SizeLimit needs nothing until
    // close(). A failed mount is not an error of the test: it leaves skipReason set for OPEN_ROOM
    // and the object can still be destroyed.
    explicit Room(Fault fault)
        : m_fault(fault)
    {
        // A directory inside the temporary one, so that the mount covers only this level and
        // m_base can be removed once it is unmounted.
        m_path = m_base.path() + QStringLiteral("/room");
        QDir().mkpath(m_path);
#ifdef Q_OS_LINUX
        if (fault == Fault::FullDisk) {
            // The small size keeps the filler small: close() has to take up nearly all of it.
            if (::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs",
                    MS_NOSUID | MS_NODEV, "size=8m,mode=0755")
                != 0) {
                skipReason = QStringLiteral("cannot mount a tmpfs: %1").arg(qt_error_string(errno));
                return;
            }
            // Set only after a successful mount, so the destructor unmounts nothing that was not
            // mounted here.
            m_mounted = true;
        }
#else
        skipReason = QStringLiteral("needs Linux (tmpfs, RLIMIT_FSIZE)");
#endif
    }

    // A failed check returns from the test at once, perhaps between close() and open(), so the
    // limit and the filler are undone here too. MNT_DETACH takes the mount away even if a file on
    // it is still open. m_base is destroyed after this body and so removes its directory only when
    // the mount is gone.
    ~Room()
    {
        open();
#ifdef Q_OS_LINUX
        if (m_mounted)
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
#endif
    }

    // Without a name this is the directory itself, with no slash at its end.
    QString path(const QString &name = {}) const
    {
        return name.isEmpty() ? m_path : m_path + u'/' + name;
    }

    // From now on a file can grow to at most room bytes: on the full disk
    // that is all the space left (in whole pages), with the size limit the
    // largest size any file may have.
    bool close(qint64 room = 0)
    {
#ifdef Q_OS_LINUX
        // The limit holds for the whole process and not just for this directory, so it should last
        // no longer than the save under test.
        if (m_fault == Fault::SizeLimit) {
            if (getrlimit(RLIMIT_FSIZE, &m_savedLimit) != 0)
                return false;
            // A write past the limit raises SIGXFSZ, which by default ends the process. Ignored,
            // it lets the write fail with an error that the program can report.
            m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit = m_savedLimit;
            // Only the soft limit is lowered. The hard limit stays, because a process without
            // privileges could not raise it again in open().
            limit.rlim_cur = rlim_t(room);
            m_limited = setrlimit(RLIMIT_FSIZE, &limit) == 0;
            return m_limited;
        }
        struct statvfs fs;
        if (statvfs(QFile::encodeName(m_path).constData(), &fs) != 0)
            return false;
        // f_bavail counts the blocks open to ordinary users, in units of f_frsize.
        const qint64 free = qint64(fs.f_bavail) * qint64(fs.f_frsize);
        const int fd = ::open(QFile::encodeName(path(QStringLiteral("filler"))).constData(),
            O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd < 0)
            return false;
        // With 8388608 bytes free and a room of 4096 the filler takes 8384512. If no more than
        // room is free already, nothing has to be allocated. posix_fallocate() reserves the space
        // for real, unlike a sparse file, and returns its error number directly, 0 for success.
        const qint64 fill = free - room;
        const bool filled = fill <= 0 || ::posix_fallocate(fd, 0, off_t(fill)) == 0;
        ::close(fd);
        // Set even if the allocation failed, since the filler exists by now and open() has to
        // remove it.
        m_filled = true;
        // Measured again rather than worked out, because the filler's own size does not prove how
        // much is left.
        return filled && freeBytes() <= room;
#else
        Q_UNUSED(room);
        return false;
#endif
    }

    // Room again.
    void open()
    {
#ifdef Q_OS_LINUX
        // The flags make a second call do nothing, which matters because the destructor calls
        // open() again after the test has done so. The limit is raised before the old signal
        // handler returns.
        if (m_limited) {
            setrlimit(RLIMIT_FSIZE, &m_savedLimit);
            std::signal(SIGXFSZ, m_oldHandler);
            m_limited = false;
        }
        if (m_filled) {
            QFile::remove(path(QStringLiteral("filler")));
            m_filled = false;
        }
#endif
    }

    // Gives -1 where the space cannot be found out, as on systems other than Linux.
    qint64 freeBytes() const
    {
#ifdef Q_OS_LINUX
        struct statvfs fs;
        if (statvfs(QFile::encodeName(m_path).constData(), &fs) == 0)
            return qint64(fs.f_bavail) * qint64(fs.f_frsize);
#endif
        return -1;
    }

    // Empty as long as the room can be used; otherwise the text shown for the skipped row.
    QString skipReason;

private:
    Fault m_fault;
    QTemporaryDir m_base;
    QString m_path;
    // These three record what has been set up and must be undone: the mount by the destructor, the
    // filler and the limit by open().
    bool m_mounted = false;
    bool m_filled = false;
    bool m_limited = false;
#ifdef Q_OS_LINUX
    struct rlimit m_savedLimit
    {
    };
    void (*m_oldHandler)(int) = SIG_DFL;
#endif
};

// A macro and not a function, because QSKIP returns from the function it stands in. It also
// declares the Room in the test's own scope, where it lives until the test ends.
#define OPEN_ROOM(room, fault)                                                                     \
    Room room(fault);                                                                              \
    if (!room.skipReason.isEmpty())                                                                \
        QSKIP(qPrintable(room.skipReason));

// The message of a failed save: an exclamation with the given title,
// beginning with the given text. The script it came from lets no success
// message come besides it.
#define VERIFY_FAILURE_MESSAGE(message, wantTitle, wantStart)                                      \
    do {                                                                                           \
        const SeenMessage &m = (message);                                                          \
        QVERIFY(m.seen);                                                                           \
        QCOMPARE(m.icon, QMessageBox::Warning);                                                    \
        QCOMPARE(m.title, QString(wantTitle));                                                     \
        QVERIFY2(m.text.startsWith(wantStart), qPrintable(m.text));                                \
        QVERIFY2(m.text.size() > QString(wantStart).size(), "no reason given");                    \
    } while (false)

// The lines of a small settings file. Each person adds a Name line of its own, so an empty list
// gives a file with no Name line.
QStringList settingsLines(const QString &name, const QStringList &persons)
{
    QStringList lines { QStringLiteral("氏名= ") + name, QStringLiteral("生年月日= 60/01/01"),
        QStringLiteral("DataDir= /data/"), QStringLiteral("Printer= カラー") };
    for (const QString &p : persons)
        lines.append(QStringLiteral("Name= ") + p);
    return lines;
}

// Three curves of 15 points. The sine keeps each value between -1 and 1, as on the fixed axis, and
// each series runs 4 points ahead of the one before: series 1 starts at sin(4 * 0.4), the value
// series 0 has at its fifth point.
ChartModel sampleChart()
{
    ChartModel model;
    model.graphTitle = QStringLiteral("鈴木さんのバイオリズム");
    model.bottomTitle = QStringLiteral("日");
    model.fixedY = FixedAxis { -1, 1, 5 };
    model.setShape(3, 15);
    for (int s = 0; s < 3; ++s) {
        model.series[s].legend = QString::number(s);
        model.series[s].colour = 9 + s;
        model.series[s].marker = s;
        for (int d = 0; d < 15; ++d) {
            model.series[s].points[d].value = std::sin((d + 4 * s) * 0.4);
            model.series[s].points[d].label = QString::number(d + 1);
        }
    }
    return model;
}

// Encodes the image into memory to learn how many bytes the file takes. The rows that are one byte
// short rest on this matching what ChartOut writes, pixel format included. An encoder that writes
// nothing gives 0, which the caller rejects.
qint64 bmpSize(const QImage &image)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "BMP");
    writer.write(image.convertToFormat(QImage::Format_RGB32));
    return buffer.size();
}

// Shared by the three tests that need no other column; the name "fault" is the one QFETCH looks
// up.
void addFaultRows()
{
    QTest::addColumn<Fault>("fault");
    QTest::newRow("full disk") << Fault::FullDisk;
    QTest::newRow("file-size limit") << Fault::SizeLimit;
}

} // namespace

// The tests follow one course: save an older file, change something in the window, close the room,
// try to save and check the message, the window and the old file, then open the room and save
// again. The second try uses the same window without typing anything again, which proves that the
// failed one lost nothing.
class TestFaults : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void personListOk_data() { addFaultRows(); }
    void personListOk();
    void settingsOk_data() { addFaultRows(); }
    void settingsOk();
    void correlationSave_data() { addFaultRows(); }
    void correlationSave();
    void chartBitmap_data();
    void chartBitmap();
};

void TestFaults::personListOk()
{
    QFETCH(Fault, fault);
    ModalScript script;
    OPEN_ROOM(room, fault);
    ProgramDir program;
    // Both ReadSettings() and the dialog's OK find the settings file through programDir, so this
    // puts the file where room can run out.
    program.state.programDir = room.path();
    const QString settings = room.path(SettingsFileName);
    QVERIFY(WriteTextLines(settings,
        settingsLines(
            QStringLiteral("鈴木"), { QStringLiteral("A                        80/01/01  ") }))
                .ok());
    ReadSettings(program.state);
    const QByteArray oldFile = readAll(settings);
    // Copies of the file and of the list in memory, taken before the dialog can touch either.
    const QStringList oldList = program.state.settings.PersonList;

    BNameLst dialog(program.state);
    dialog.show();
    control<QLineEdit>(dialog, "txtName")->setText(QStringLiteral("山田"));
    control<QLineEdit>(dialog, "txtBirthDay")->setText(QStringLiteral("60/01/01"));
    control<QPushButton>(dialog, "cmndAdd")->click();
    const QStringList edited = dialog.lines();
    QCOMPARE(edited.size(), 3);

    // With the size limit 64 bytes are too few for the settings file but more than none, so a save
    // can break off part way through; on the full disk there is no room at all.
    QVERIFY(room.close(fault == Fault::SizeLimit ? 64 : 0));
    {
        SeenMessage failure;
        // Registered before the click, because the click opens the message box and does not return
        // until it is answered.
        script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &failure));
        control<HintButton>(dialog, "cmndOK")->click();
        // Opened before the checks: the size limit would also hold for anything else this process
        // writes, and a failed check leaves the test at once.
        room.open();
        QVERIFY(script.done());
        VERIFY_FAILURE_MESSAGE(failure, QStringLiteral("ネームリスト"),
            QStringLiteral("設定ファイル ") + QDir::toNativeSeparators(settings)
                + QStringLiteral(" に書き込めませんでした。\n"));
    }
    QVERIFY2(dialog.isVisible(), "the dialog closed as if the list were stored");
    QCOMPARE(dialog.lines(), edited);
    // The shared list may change only once the file is written; otherwise the rest of the program
    // would use persons that are not stored.
    QCOMPARE(program.state.settings.PersonList, oldList);
    QCOMPARE(readAll(settings), oldFile);

    // Room again: the same OK stores the whole edited list.
    {
        // No message is expected this time, so a second failure message would fail the script.
        control<HintButton>(dialog, "cmndOK")->click();
        QVERIFY(script.done());
    }
    QVERIFY(!dialog.isVisible());
    // A fresh state, so that the values compared come from the file and not from what the dialog
    // left in memory.
    SharedState reread;
    reread.programDir = room.path();
    ReadSettings(reread);
    QCOMPARE(reread.settings.PersonList.size(), qsizetype(2));
    QCOMPARE(reread.settings.PersonList.at(1), edited.at(2).mid(4));
    QVERIFY(script.done());
}

void TestFaults::settingsOk()
{
    QFETCH(Fault, fault);
    ModalScript script;
    OPEN_ROOM(room, fault);
    ProgramDir program;
    program.state.programDir = room.path();
    const QString settings = room.path(SettingsFileName);
    QVERIFY(WriteTextLines(settings, settingsLines(QStringLiteral("鈴木"), {})).ok());
    ReadSettings(program.state);
    const QByteArray oldFile = readAll(settings);

    BEnv dialog(program.state);
    dialog.show();
    auto *txtName = control<QLineEdit>(dialog, "txtName");
    txtName->setText(QStringLiteral("高橋"));
    auto *txtBirthDay = control<QLineEdit>(dialog, "txtBirthDay");
    txtBirthDay->setText(QStringLiteral("95/07/27"));
    control<QLineEdit>(dialog, "txtDataDir")->setText(room.path());

    // 40 bytes are fewer than the settings lines need, so the size limit strikes within the file.
    QVERIFY(room.close(fault == Fault::SizeLimit ? 40 : 0));
    {
        SeenMessage failure;
        script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &failure));
        control<HintButton>(dialog, "cmndOK")->click();
        room.open();
        QVERIFY(script.done());
        VERIFY_FAILURE_MESSAGE(failure, QStringLiteral("動作環境"),
            QStringLiteral("設定ファイル ") + QDir::toNativeSeparators(settings)
                + QStringLiteral(" に書き込めませんでした。\n"));
    }
    QVERIFY2(dialog.isVisible(), "the dialog closed as if the settings were stored");
    QCOMPARE(txtName->text(), QStringLiteral("高橋"));
    QCOMPARE(txtBirthDay->text(), QStringLiteral("95/07/27"));
    // The boxes keep the new name and date while the shared settings keep the old ones: a failed
    // OK must neither clear the input nor take it over.
    QCOMPARE(program.state.settings.UserName, QStringLiteral("鈴木"));
    QCOMPARE(program.state.settings.UserBirthDate, QStringLiteral("60/01/01"));
    QCOMPARE(readAll(settings), oldFile);

    {
        control<HintButton>(dialog, "cmndOK")->click();
        QVERIFY(script.done());
    }
    QVERIFY(!dialog.isVisible());
    // Read back into an empty state, so the new name can only come from the file.
    SharedState reread;
    reread.programDir = room.path();
    ReadSettings(reread);
    QCOMPARE(reread.settings.UserName, QStringLiteral("高橋"));
    QCOMPARE(reread.settings.UserBirthDate, QStringLiteral("95/07/27"));
    QVERIFY(script.done());
}

void TestFaults::correlationSave()
{
    QFETCH(Fault, fault);
    ModalScript script;
    OPEN_ROOM(room, fault);
    ProgramDir program;
    program.state.settings.UserName = QStringLiteral("鈴木");
    program.state.settings.UserBirthDate = QStringLiteral("60/01/01");
    program.state.settings.DataDir = room.path() + u'/';

    // An older save of another table, which a failed save must leave whole.
    const QString path = room.path(QStringLiteral("相関.dat"));
    CorrelationTable older;
    older.input();
    // This cell makes the older table differ from the one typed below, so an overwritten file
    // could not pass for the old one.
    older.setCell(1, 2, QStringLiteral("前回"));
    QVERIFY(SaveCorrelationFile(path, older).ok());
    const QByteArray oldFile = readAll(path);

    RYRelSet dialog(program.state);
    dialog.show();
    control<HintButton>(dialog, "cmndInput")->click();
    auto *txtInput = control<QLineEdit>(dialog, "txtInput");
    // The empty entry ends the row of names: the second name is in cell (1, 3), and the date typed
    // next goes to (2, 1), the start of the following row.
    for (const QString &typed : { QStringLiteral("数学"), QStringLiteral("英語"), QString() }) {
        txtInput->setText(typed);
        QTest::keyClick(txtInput, Qt::Key_Return);
    }
    txtInput->setText(QStringLiteral("95/07/27"));
    QTest::keyClick(txtInput, Qt::Key_Return);
    const QString typedTable = dialog.table().tableText();
    QCOMPARE(dialog.table().cell(1, 3), QStringLiteral("英語"));
    QCOMPARE(dialog.table().cell(2, 1), QStringLiteral("95/07/27"));

    QVERIFY(room.close(fault == Fault::SizeLimit ? 100 : 0));
    {
        SeenMessage failure;
        // The order matters: the file is chosen first, and only then can the save fail and show
        // its message. No other window is expected in between, not even one asking about the file
        // that already exists.
        script.expect<Getfile>(test::choose(path));
        script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &failure));
        control<HintButton>(dialog, "cmndOut")->click();
        room.open();
        QVERIFY(script.done());
        VERIFY_FAILURE_MESSAGE(failure, CorrelationDataTitle(), SaveFailedMessage(path) + u'\n');
    }
    // The typed table must survive in the window, since the second try saves it from there.
    QCOMPARE(dialog.table().tableText(), typedTable);
    QCOMPARE(readAll(path), oldFile);

    {
        SeenMessage saved;
        script.expect<Getfile>(test::choose(path));
        script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &saved));
        control<HintButton>(dialog, "cmndOut")->click();
        QVERIFY(script.done());
        QVERIFY(saved.seen);
        QCOMPARE(saved.text, SavedMessage(path));
    }
    // The message alone does not prove a good save, so the file is loaded into a new table and its
    // text compared with the text noted before the failure.
    const Result<CorrelationFileContents> load = LoadCorrelationFile(path);
    QVERIFY2(load.ok(), qPrintable(load.reason()));
    CorrelationTable back;
    QCOMPARE(back.LoadTableText(load->nCols, load->nRows, load->tableText), SetupOutcome::Done);
    QCOMPARE(back.tableText(), typedTable);
    QVERIFY(script.done());
}

void TestFaults::chartBitmap_data()
{
    QTest::addColumn<Fault>("fault");
    // Room for all of the bitmap but this many bytes; -1: no room at all.
    QTest::addColumn<int>("shortBy");
    // The two kinds of row stop the save at different points: with no room at all, or only near
    // the end, when nearly the whole bitmap has been written.
    QTest::newRow("full disk, no room") << Fault::FullDisk << -1;
    QTest::newRow("full disk, room for all but the end") << Fault::FullDisk << 1;
    QTest::newRow("file-size limit, no room") << Fault::SizeLimit << -1;
    QTest::newRow("file-size limit, all but the last byte") << Fault::SizeLimit << 1;
}

void TestFaults::chartBitmap()
{
    QFETCH(Fault, fault);
    QFETCH(int, shortBy);
    ModalScript script;
    OPEN_ROOM(room, fault);
    ProgramDir program;
    program.state.settings.DataDir = room.path() + u'/';

    QWidget window;
    window.resize(640, 480);
    auto *chart = new ChartView(&window);
    chart->setGeometry(0, 0, 640, 480);
    chart->setModel(sampleChart());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Taken once the window is exposed. It gives the size of the bitmap and is compared again
    // after the failure, when the chart must still hold the same picture.
    const QImage shown = chart->heldImage();
    QVERIFY(!shown.isNull());

    const QString title = QStringLiteral("バイオリズム");
    const QString path = room.path(QStringLiteral("chart.bmp"));
    // Not a real bitmap: only its bytes matter, and an image written over it could not be mistaken
    // for it.
    const QByteArray oldFile("an older bitmap");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(oldFile) == oldFile.size());
    }

    const qint64 size = bmpSize(shown);
    qint64 allowed = 0;
    if (shown.isNull() || size <= 0)
        QFAIL("no bitmap size");
    if (shortBy >= 0) {
        // For a bitmap of 10000 bytes and shortBy 1 this is 9999, which the size limit takes as it
        // is. On the full disk 9999 / 4096 * 4096 gives 8192, two whole pages. With shortBy -1
        // allowed stays 0.
        allowed = size - shortBy;
        // A full disk has room in whole pages: as many as fit below the end.
        if (fault == Fault::FullDisk)
            allowed = allowed / 4096 * 4096;
    }
    QVERIFY(room.close(allowed));
    {
        SeenMessage failure;
        script.expect<Getfile>(test::choose(path));
        script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &failure));
        ChartOut(program.state, &window, QStringLiteral("File"), chart, title);
        room.open();
        QVERIFY(script.done());
        VERIFY_FAILURE_MESSAGE(failure, title,
            QStringLiteral("ファイル ") + QDir::toNativeSeparators(path) + QStringLiteral(" に\n")
                + title + QStringLiteral("のグラフを出力できませんでした。\n"));
    }
    QCOMPARE(readAll(path), oldFile);
    // Saving must not redraw or drop the picture in the window.
    QCOMPARE(chart->heldImage(), shown);

    {
        SeenMessage saved;
        script.expect<Getfile>(test::choose(path));
        script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &saved));
        ChartOut(program.state, &window, QStringLiteral("File"), chart, title);
        QVERIFY(script.done());
        QVERIFY(saved.seen);
        // The icon tells success from failure here: the failed save showed Warning.
        QCOMPARE(saved.icon, QMessageBox::Information);
    }
    // Decoding the file shows that it is a readable bitmap and no longer the old bytes. A failed
    // read gives a null image of size 0 x 0, which does not match.
    QImageReader reader(path, "BMP");
    QCOMPARE(reader.read().size(), shown.size());
    QVERIFY(script.done());
}

// Supplies main() with a QApplication, which the windows and the chart need, and runs the tests
// row by row.
QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
