/*
 * Tests how a biorhythm chart leaves the program: as a bitmap on disk, as a printed page, or
 * through the output buttons of the chart windows. A typical test shows a ChartView with the
 * sample chart, queues answers to the coming dialogs in a ModalScript, then calls ChartOut, which
 * runs those dialogs before it returns. The test then compares the recorded captions and messages
 * with the files on disk. For printing, AnsweringPrintSystem takes the place of the real print
 * system and records each lookup, PDF and status question under one lock. Tests that pass no print
 * system depend on initTestCase having pointed CUPS at a dead socket first.
 */
#include "core/paths.h"
#include "core/sharedstate.h"
#include "tests/support/testsupport.h"
#include "ui/charts/biopri.h"
#include "ui/charts/boboset.h"
#include "ui/charts/chartout.h"
#include "ui/charts/chartview.h"
#include "ui/charts/chartwindow.h"
#include "ui/charts/cupsprintsystem.h"
#include "ui/charts/printsystem.h"
#include "ui/charts/ryrel.h"
#include "ui/data/getfile.h"
#include "ui/data/ryrelset.h"
#include "ui/kit/hintbutton.h"
#include "ui/kit/panel3d.h"
#include "ui/shell/rytmo.h"

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QPdfWriter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <condition_variable>
#include <mutex>

using namespace rytmo;
using rytmo::test::ChooserAnswer;
using rytmo::test::control;
using rytmo::test::ModalScript;
using rytmo::test::ProgramDir;

namespace {

// These two words are the values PrinterMode holds after OK in the print dialog, so the tests
// compare the setting with them character by character.
const QString Mono = QStringLiteral("モノクロ");
const QString Colour = QStringLiteral("カラー");
const QString Bio = QStringLiteral("バイオリズム");

// Builds the chart shared by the tests: three series of 15 points on a fixed axis from -1 to 1.
// All values are sines, so none leaves that axis.
ChartModel sampleChart()
{
    ChartModel model;
    model.graphTitle = QStringLiteral("鈴木さんのバイオリズム");
    model.bottomTitle = QStringLiteral("日");
    model.fixedY = FixedAxis { -1, 1, 5 };
    // savesBitmap searches the saved picture for pure blue and pure red as series colours, so a
    // change to these numbers has to be matched there.
    const std::array<int, 3> colours { 9, 2, 12 };
    const std::array<QString, 3> legends { QStringLiteral("体力"), QStringLiteral("感情"),
        QStringLiteral("知性") };
    // The shape comes first because the loops below index series and points directly, up to
    // series[2].points[14].
    model.setShape(3, 15);
    for (int s = 0; s < 3; ++s) {
        model.series[s].legend = legends[s];
        model.series[s].colour = colours[s];
        model.series[s].marker = s;
        for (int d = 0; d < 15; ++d) {
            // Each series runs four points ahead of the one before, so the curves do not cover
            // each other: at d = 0 the values are sin(0) = 0, sin(1.6), about 1, and sin(3.2),
            // about -0.06.
            model.series[s].points[d].value = std::sin((d + 4 * s) * 0.4);
            model.series[s].points[d].label = QString::number(d + 1);
        }
    }
    return model;
}

// Lists one level of a directory, hidden entries included, so a leftover dot file shows up in a
// before and after comparison. The order is by name, which lets two lists be compared directly.
// Changes inside subdirectories are not seen.
QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Differing pixels between two images of the same size, or -1 when the sizes differ.
qint64 differingPixels(const QImage &a, const QImage &b)
{
    // The -1 makes a size mismatch fail a comparison with 0, just as a differing pixel does.
    if (a.size() != b.size())
        return -1;
    // Both images get the same 32-bit layout, so that their scan lines can be read as QRgb
    // whatever format they came in.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    qint64 count = 0;
    for (int row = 0; row < x.height(); ++row) {
        // The mask in the inner loop drops the top byte, which is alpha in a QRgb, so that only
        // red, green and blue decide.
        const QRgb *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const QRgb *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            count += (p[col] & 0xffffff) != (q[col] & 0xffffff);
    }
    return count;
}

// Answers for the print system as told, and keeps what it was handed:
// the PDF is read while it exists, during the call. The chart output calls
// it from threads of its own, so everything it keeps is behind a lock.
class AnsweringPrintSystem : public PrintSystem
{
public:
    // The tests set the public fields before they call ChartOut, because writing them takes no
    // lock while the print threads may already be reading. Left alone, the queue reports that
    // there is no default printer.
    Result<PrintQueue> queue = Failure(FailureCause::NoDefaultPrinter);
    // The refusal is only the starting value; a test that wants the job taken assigns a job number
    // instead.
    Result<int> job = Failure(FailureCause::PrintRefused, QString());
    // The job's states, one per question; the last one stays.
    QList<JobStatus> states { { JobState::Completed, {} } };
    int lookupMs = 0; // how long the printer lookup takes
    struct Handed
    {
        // The PDF is kept as bytes because the file behind path is gone by the time a test looks.
        // The path is kept so that a test can check exactly that.
        QString printer;
        QString title;
        bool monochrome = false;
        QByteArray pdf;
        QString path;
    };

    Result<PrintQueue> defaultPrinter() override
    {
        // The wait below gives the lock up while it sleeps, so lookups() and release() can still
        // get in during a long lookup. The m_free condition ends the wait even if release() came
        // before it began, and ignores wake-ups without cause. With lookupMs at 0 it returns at
        // once.
        std::unique_lock<std::mutex> lock(m_guard);
        ++m_lookups;
        // Ends early when the test lets it go.
        m_release.wait_for(lock, std::chrono::milliseconds(lookupMs), [this] { return m_free; });
        return queue;
    }
    Result<int> printPdf(
        const QString &printer, const QString &path, const QString &title, bool monochrome) override
    {
        // The file has to be read within this call, since the caller removes it afterwards. The
        // lock is taken only once the file is open, and covers the reading and the append.
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const std::lock_guard<std::mutex> lock(m_guard);
        m_handed.append({ printer, title, monochrome, file.readAll(), path });
        return job;
    }
    JobStatus jobStatus(const QString &printer, int id) override
    {
        const std::lock_guard<std::mutex> lock(m_guard);
        m_asked.append({ printer, id });
        // The question just appended counts, so the first one gets states[0]. With three states,
        // questions 1, 2 and 3 get indexes 0, 1 and 2, and question 4 gets index 2 again. The list
        // must hold at least one state, or the index would be -1.
        return states[std::min<qsizetype>(m_asked.size(), states.size()) - 1];
    }

    int lookups()
    {
        const std::lock_guard<std::mutex> lock(m_guard);
        return m_lookups;
    }
    // Hands out a copy made under the lock, so a test can go through it while a print thread
    // appends to the original.
    QList<Handed> handed()
    {
        const std::lock_guard<std::mutex> lock(m_guard);
        return m_handed;
    }
    QList<std::pair<QString, int>> asked()
    {
        const std::lock_guard<std::mutex> lock(m_guard);
        return m_asked;
    }
    // Ends a lookup that still waits.
    void release()
    {
        {
            // The inner block drops the lock before the notify, so the woken lookup can take it
            // straight away.
            const std::lock_guard<std::mutex> lock(m_guard);
            m_free = true;
        }
        m_release.notify_all();
    }

private:
    // Guards the counters, lists and m_free below; m_release waits on it too.
    std::mutex m_guard;
    std::condition_variable m_release;
    bool m_free = false;
    int m_lookups = 0;
    QList<Handed> m_handed;
    QList<std::pair<QString, int>> m_asked;
};

// A print system whose default printer pdfq takes every job as number id.
std::shared_ptr<AnsweringPrintSystem> takingEveryJob(int id)
{
    // Shared ownership matters: a lookup thread can still be inside this object after ChartOut has
    // given up on it, as in printSystemSilent. The states stay at their default, so a watched job
    // counts as completed at the first question.
    auto printing = std::make_shared<AnsweringPrintSystem>();
    printing->queue = PrintQueue { QStringLiteral("pdfq"), {} };
    printing->job = id;
    return printing;
}

} // namespace

// Qt Test runs the private slots in the order declared, with initTestCase before the others, and
// calls a slot ending in _data to get the rows for the test of the same name. A new test therefore
// needs its declaration here, and its _data slot needs the exact suffix.
class TestChartOut : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void bioPriLayout();
    void bioPriOpensFromPrinterMode_data();
    void bioPriOpensFromPrinterMode();
    void bioPriCancelKeepsPrinterMode_data();
    void bioPriCancelKeepsPrinterMode();
    void savesBitmap_data();
    void savesBitmap();
    void chooserCancelWritesNothing();
    void patternLeftInPathBox();
    void unwritableBitmap_data();
    void unwritableBitmap();
    void destinations_data();
    void destinations();
    void printCancelled();
    void noDefaultPrinter_data();
    void noDefaultPrinter();
    void printAnswer_data();
    void printAnswer();
    void windowAliveWhileAsking();
    void printSystemSilent();
    void noScratchFolder();
    void jobWatched_data();
    void jobWatched();
    void jobReasons_data();
    void jobReasons();
    void mediaNames_data();
    void mediaNames();
    void printChartOnPage_data();
    void printChartOnPage();
    void chartWindowsOutput_data();
    void chartWindowsOutput();

private:
    // Held by the test object so that the folder, and with it the unused socket path, stays
    // reserved for the whole run. The folder is removed when the object goes.
    std::unique_ptr<QTemporaryDir> m_dead;
};

void TestChartOut::initTestCase()
{
    // No printer reachable: CUPS is asked at a socket nobody listens on.
    m_dead.reset(new QTemporaryDir);
    // CUPS takes a value starting with a slash as the path of a local socket. This must be set
    // before the first test that prints, or a print server on the developer's machine would be
    // asked.
    qputenv("CUPS_SERVER", QFile::encodeName(m_dead->filePath(QStringLiteral("no-cupsd.sock"))));
    // LPDEST and PRINTER can name a default printer to CUPS from the environment, so both are
    // cleared to give the same result on every machine.
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
}

void TestChartOut::bioPriLayout()
{
    ProgramDir program;
    BioPri dialog(program.state.settings);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("プリンター"));
    QCOMPARE(dialog.size(), QSize(206, 97));
    auto *optPri0 = control<OptionButton3D>(dialog, "optPri0");
    QCOMPARE(optPri0->text(), Mono);
    auto *optPri1 = control<OptionButton3D>(dialog, "optPri1");
    QCOMPARE(optPri1->text(), Colour);
    auto *cmndOK = control<HintButton>(dialog, "cmndOK");
    // The caption is in full-width letters, so a plain ASCII OK would not compare equal, while the
    // other button's caption is plain ASCII.
    QCOMPARE(cmndOK->text(), QStringLiteral("ＯＫ"));
    auto *cmndEnd = control<HintButton>(dialog, "cmndEnd");
    QCOMPARE(cmndEnd->text(), QStringLiteral("Cancel"));
    QCOMPARE(optPri0->geometry(), QRect(16, 12, 113, 33));
    QCOMPARE(optPri1->geometry(), QRect(16, 52, 113, 33));
    QCOMPARE(cmndOK->geometry(), QRect(136, 12, 57, 33));
    QCOMPARE(cmndEnd->geometry(), QRect(136, 52, 57, 33));
}

void TestChartOut::bioPriOpensFromPrinterMode_data()
{
    // mode is the setting before the dialog opens, selected the option that must then be on,
    // choice the option the user clicks, with -1 for no click, and stored the setting after OK.
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("stored");

    QTest::newRow("empty, OK") << "" << 0 << -1 << Mono;
    QTest::newRow("monochrome, OK") << Mono << 0 << -1 << Mono;
    QTest::newRow("colour, OK") << Colour << 1 << -1 << Colour;
    // OK writes the setting even when nothing was clicked, so an unknown word opens as monochrome
    // and is replaced by the monochrome word.
    QTest::newRow("unknown, OK") << "xyz" << 0 << -1 << Mono;
    QTest::newRow("half-width kana is not colour") << "ｶﾗｰ" << 0 << -1 << Mono;
    QTest::newRow("colour, user picks monochrome") << Colour << 1 << 0 << Mono;
    QTest::newRow("empty, user picks colour") << "" << 0 << 1 << Colour;
}

void TestChartOut::bioPriOpensFromPrinterMode()
{
    QFETCH(QString, mode);
    QFETCH(int, selected);
    QFETCH(int, choice);
    QFETCH(QString, stored);

    ProgramDir program;
    program.state.settings.PrinterMode = mode;
    BioPri dialog(program.state.settings);
    dialog.show();
    // Index 0 is monochrome and 1 is colour, and 1 - selected is the other option, which must be
    // off.
    QVERIFY(control<OptionButton3D>(dialog, "optPri", selected)->isChecked());
    QVERIFY(!control<OptionButton3D>(dialog, "optPri", 1 - selected)->isChecked());
    // The answer already follows the selected option before OK, as its index in text. For an empty
    // mode with choice 1 it reads "0" here, "1" after the click, and OK then stores the colour
    // word.
    QCOMPARE(dialog.responce(), QString::number(selected));
    QCOMPARE(program.state.settings.PrinterMode, mode); // opening changes nothing

    if (choice >= 0) {
        auto *option = control<OptionButton3D>(dialog, "optPri", choice);
        // A real mouse click, 8 pixels from the left edge at half height, is used here instead of
        // setChecked, so the button's own mouse handling is tested as well.
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
        QVERIFY(option->isChecked());
        QCOMPARE(dialog.responce(), QString::number(choice));
    }
    control<HintButton>(dialog, "cmndOK")->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.responce(), stored == Colour ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(program.state.settings.PrinterMode, stored);
}

void TestChartOut::bioPriCancelKeepsPrinterMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("closeBox");

    QTest::newRow("Cancel, empty mode") << "" << false;
    QTest::newRow("Cancel, colour") << Colour << false;
    QTest::newRow("Cancel, unknown") << "xyz" << false;
    QTest::newRow("close box, monochrome") << Mono << true;
}

void TestChartOut::bioPriCancelKeepsPrinterMode()
{
    QFETCH(QString, mode);
    QFETCH(bool, closeBox);

    ProgramDir program;
    program.state.settings.PrinterMode = mode;
    BioPri dialog(program.state.settings);
    dialog.show();
    // Both options are switched on in turn, ending at monochrome. A dialog that stored each change
    // at once would leave the monochrome word where the first three rows expect the old mode.
    control<OptionButton3D>(dialog, "optPri1")->setChecked(true);
    control<OptionButton3D>(dialog, "optPri0")->setChecked(true);
    if (closeBox)
        dialog.close();
    else
        control<HintButton>(dialog, "cmndEnd")->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // After Cancel or the close box the answer is empty, which tells it apart from the "0" and "1"
    // that OK leaves.
    QVERIFY(dialog.responce().isEmpty());
    QCOMPARE(program.state.settings.PrinterMode, mode);
}

void TestChartOut::savesBitmap_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("chosen"); // relative to a fresh directory
    QTest::addColumn<QString>("written");

    // The rows fix one rule: what follows the last dot of the file name is replaced by .bmp, or
    // .bmp is added when the name has no dot. Dots in directory names do not count, so v1.0/chart
    // becomes v1.0/chart.bmp, while a.b.c loses only its last part.
    QTest::newRow("no extension") << Bio << "bio"
                                  << "bio.bmp";
    // The extension is rewritten in lower case. The test then checks that CHART.BMP does not exist
    // beside CHART.bmp, which needs a file system that tells upper and lower case apart.
    QTest::newRow("upper-case BMP") << Bio << "CHART.BMP"
                                    << "CHART.bmp";
    QTest::newRow("other extension") << QStringLiteral("相関図") << "CHART.TXT"
                                     << "CHART.bmp";
    QTest::newRow("dot in a directory") << QStringLiteral("バイオ－バイオ") << "v1.0/chart"
                                        << "v1.0/chart.bmp";
    QTest::newRow("hidden directory") << Bio << ".local/x"
                                      << ".local/x.bmp";
    QTest::newRow("last dot of the name") << Bio << "a.b.c"
                                          << "a.b.bmp";
}

void TestChartOut::savesBitmap()
{
    QFETCH(QString, title);
    QFETCH(QString, chosen);
    QFETCH(QString, written);

    ProgramDir program;
    QTemporaryDir out;
    // The two directories named in the rows must exist beforehand, so that a failed save can only
    // come from the way the name is built.
    QVERIFY(QDir(out.path()).mkpath(QStringLiteral("v1.0")));
    QVERIFY(QDir(out.path()).mkpath(QStringLiteral(".local")));

    ChartView view;
    view.resize(480, 300);
    view.setModel(sampleChart());
    view.show();
    // The picture is taken only after the window has been exposed, so the comparisons below have a
    // painted chart to work with.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage shown = view.heldImage();
    QVERIFY(!shown.isNull());

    ModalScript script;
    test::SeenMessage message;
    test::ChooserAnswer chooser;
    // The answers are queued before the ChartOut call and in the order the dialogs appear, because
    // ChartOut does not return until they have been closed. What the chooser showed is copied out
    // for the checks that follow.
    script.expect<Getfile>(test::choose(out.filePath(chosen), &chooser));
    script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &message));
    ChartOut(program.state, &view, QStringLiteral("File"), &view, title);

    QCOMPARE(chooser.caption, title + QStringLiteral("セーブ"));
    QCOMPARE(chooser.pattern, QStringLiteral("*.bmp"));
    const QString path = out.filePath(written);
    QVERIFY(message.seen);
    QCOMPARE(message.text,
        QStringLiteral("ファイル ") + QDir::toNativeSeparators(path) + QStringLiteral(" に\n")
            + title + QStringLiteral("のグラフを出力しました。"));
    QCOMPARE(message.title, title);
    QCOMPARE(message.icon, QMessageBox::Information);
    QVERIFY(script.done());

    // Only the .bmp file: the name as typed is not written.
    if (chosen != written)
        QVERIFY2(!QFile::exists(out.filePath(chosen)), qPrintable(chosen));

    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray bytes = file.readAll();
    // A BMP file starts with the letters BM, followed by its total size in four bytes, lowest byte
    // first. Bytes 36 10 00 00 in hex give 0x1036 = 4150. The last byte is widened to quint32
    // before the shift, because shifting an int by 24 could run into its sign bit. A truncated
    // file fails the size comparison.
    QVERIFY(bytes.startsWith("BM"));
    const quint32 declared = quint8(bytes[2]) | quint8(bytes[3]) << 8 | quint8(bytes[4]) << 16
        | quint32(quint8(bytes[5])) << 24;
    QCOMPARE(qint64(declared), qint64(bytes.size()));

    QImageReader reader(path, "BMP");
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    // The bitmap is in device pixels: a 480 by 300 view gives 480 by 300 at ratio 1 and 960 by 600
    // at ratio 2.
    QCOMPARE(image.size(), view.size() * view.devicePixelRatioF());
    // The file is compared with the image held before saving and with a fresh grab of the view, so
    // the saved chart is the one on screen and saving has not altered the view.
    QCOMPARE(differingPixels(image, shown), 0);
    QCOMPARE(differingPixels(image, view.grab().toImage()), 0);

    // Titles and lines are in it: more than one colour, some of the series colours.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y) & 0xffffff);
    // Two colours could be mere text on a background, so a third is required before the series
    // colours are looked for.
    QVERIFY(colours.size() > 2);
    QVERIFY(colours.contains(qRgb(0, 0, 255) & 0xffffff));
    QVERIFY(colours.contains(qRgb(255, 0, 0) & 0xffffff));
}

void TestChartOut::chooserCancelWritesNothing()
{
    ProgramDir program;
    const QStringList before = filesIn(program.dir.path());
    ChartView view;
    view.resize(300, 200);
    view.setModel(sampleChart());
    view.show();

    ModalScript script;
    test::ChooserAnswer chooser;
    // Only the chooser is queued: after a cancel there is no message box to answer, neither for
    // success nor for failure.
    script.expect<Getfile>(test::choose(QString(), &chooser));
    ChartOut(program.state, &view, QStringLiteral("File"), &view, Bio);

    QCOMPARE(chooser.caption, Bio + QStringLiteral("セーブ"));
    QCOMPARE(filesIn(program.dir.path()), before);
    QVERIFY(script.done());
}

// OK in the chooser without picking a file hands back the directory and
// "*.bmp": no bitmap is written under that name, not even over a stray file
// that has it, and no success is reported.
void TestChartOut::patternLeftInPathBox()
{
    ProgramDir program;
    QTemporaryDir out;
    // The chooser starts in DataDir, so its path box shows this folder followed by the pattern,
    // which is the path checked further down.
    program.state.settings.DataDir = out.path();
    const QString pattern = out.filePath(QStringLiteral("*.bmp"));
    {
        // The block closes the stray file before the chart is output, so its three bytes are on
        // disk and a later read can show whether they were touched.
        QFile stray(pattern);
        QVERIFY(stray.open(QIODevice::WriteOnly));
        stray.write("old");
    }
    const QStringList before = filesIn(out.path());

    ChartView view;
    view.resize(300, 200);
    view.setModel(sampleChart());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    ModalScript script;
    test::SeenMessage message;
    test::ChooserAnswer chooser;
    script.expect<Getfile>(test::chooseAsShown(&chooser));
    script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &message));
    ChartOut(program.state, &view, QStringLiteral("File"), &view, Bio);

    QCOMPARE(chooser.caption, Bio + QStringLiteral("セーブ"));
    QCOMPARE(chooser.fullPath, QDir::toNativeSeparators(pattern));
    QVERIFY(message.seen);
    const test::SeenMessage &m = message;
    // The warning names the path as it was shown, pattern included, and ends with the text that
    // belongs to the PatternName cause.
    QCOMPARE(m.text,
        QStringLiteral("ファイル ") + QDir::toNativeSeparators(pattern) + QStringLiteral(" に\n")
            + Bio + QStringLiteral("のグラフを出力できませんでした。\n")
            + FailureReason(FailureCause::PatternName));
    QCOMPARE(m.icon, QMessageBox::Warning);
    QCOMPARE(m.title, Bio);
    QCOMPARE(filesIn(out.path()), before);
    QFile stray(pattern);
    QVERIFY(stray.open(QIODevice::ReadOnly));
    QCOMPARE(stray.readAll(), QByteArray("old"));
    QVERIFY(script.done());
}

void TestChartOut::unwritableBitmap_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");

    // Neither can be written, not even by root.
    QTest::newRow("under a regular file") << "plain/chart"
                                          << "plain/chart.bmp";
    QTest::newRow("name of a directory") << "folder.txt"
                                         << "folder.bmp";
    QTest::newRow("a folder, no name") << "folder.bmp/"
                                       << "folder.bmp/";
}

void TestChartOut::unwritableBitmap()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);

    ProgramDir program;
    QTemporaryDir out;
    QFile plain(out.filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    // The text is 15 bytes long, so the check proves that the whole of it was written.
    QVERIFY2(plain.write("not a directory") == 15, qPrintable(plain.errorString()));
    plain.close();
    QVERIFY(QDir(out.path()).mkdir(QStringLiteral("folder.bmp")));
    const QStringList before = filesIn(out.path());

    ChartView view;
    view.resize(300, 200);
    view.setModel(sampleChart());
    view.show();

    ModalScript script;
    test::SeenMessage message;
    script.expect<Getfile>(test::choose(out.filePath(chosen)));
    script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &message));
    ChartOut(program.state, &view, QStringLiteral("File"), &view, Bio);

    QVERIFY(message.seen);
    const test::SeenMessage &m = message;
    QCOMPARE(m.icon, QMessageBox::Warning);
    QCOMPARE(m.title, Bio);
    const QString head = QStringLiteral("ファイル ")
        + QDir::toNativeSeparators(out.filePath(written)) + QStringLiteral(" に\n") + Bio
        + QStringLiteral("のグラフを出力できませんでした。\n");
    // Only the beginning of the message is fixed. The reason after it differs between the rows, so
    // the test merely demands that there is one.
    QVERIFY2(m.text.startsWith(head), qPrintable(m.text));
    QVERIFY2(m.text.size() > head.size(), "no reason given");
    QVERIFY(!m.text.contains(QStringLiteral("出力しました")));
    QCOMPARE(filesIn(out.path()), before);
    QVERIFY(QFileInfo(out.filePath(QStringLiteral("plain"))).isFile());
    QVERIFY(script.done());
}

void TestChartOut::destinations_data()
{
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("opens");

    // The last column is the title of the first window to open. For a file it is the chart title
    // followed by the word for saving, so this row also shows that the title is passed on.
    QTest::newRow("File saves a file") << "File" << QStringLiteral("相関図セーブ");
    QTest::newRow("Printer prints") << "Printer" << QStringLiteral("プリンター");
}

void TestChartOut::destinations()
{
    QFETCH(QString, destination);
    QFETCH(QString, opens);

    ProgramDir program;
    ChartView view;
    view.setModel(sampleChart());
    view.show();
    ModalScript script;

    // Any widget with the expected title will do, and it is dismissed at once, as only the choice
    // of path is tested here.
    script.expect<QWidget>(opens, test::dismiss());
    ChartOut(program.state, &view, destination, &view, QStringLiteral("相関図"));
    QVERIFY(script.done());
}

void TestChartOut::printCancelled()
{
    ProgramDir program;
    // Colour is set first because it differs from the monochrome that an empty setting opens with,
    // so a reset would be noticed.
    program.state.settings.PrinterMode = Colour;
    ChartView view;
    view.setModel(sampleChart());
    view.show();
    ModalScript script;

    script.expect<BioPri>(QStringLiteral("プリンター"), test::printChoice(-1));
    ChartOut(program.state, &view, QStringLiteral("Printer"), &view, Bio);
    QCOMPARE(program.state.settings.PrinterMode, Colour);
    QVERIFY(script.done());
}

void TestChartOut::noDefaultPrinter_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("mode");

    QTest::newRow("monochrome") << 0 << Mono;
    QTest::newRow("colour") << 1 << Colour;
}

void TestChartOut::noDefaultPrinter()
{
    QFETCH(int, choice);
    QFETCH(QString, mode);

    ProgramDir program;
    ChartView view;
    view.setModel(sampleChart());
    view.show();
    ModalScript script;
    test::SeenMessage message;

    script.expect<BioPri>(QStringLiteral("プリンター"), test::printChoice(choice));
    script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &message));
    // No print system is passed, so ChartOut uses its own and meets the dead socket set up in
    // initTestCase.
    ChartOut(
        program.state, &view, QStringLiteral("Printer"), &view, QStringLiteral("バイオ－バイオ"));

    QVERIFY(message.seen);
    QCOMPARE(message.icon, QMessageBox::Warning);
    QCOMPARE(message.title, QStringLiteral("バイオ－バイオ"));
    // Nobody listens at CUPS' socket: that alone is the reason, with no
    // "no default printer" before it.
    QCOMPARE(message.text,
        QStringLiteral("バイオ－バイオのグラフを印刷できませんでした。\n"
                       "印刷システムに接続できません。"));
    // The choice made in the dialog stays, as after any OK there.
    QCOMPARE(program.state.settings.PrinterMode, mode);
    QVERIFY(script.done());
}

void TestChartOut::printAnswer_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("lookupError");
    QTest::addColumn<int>("jobId");
    QTest::addColumn<QString>("jobError");
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("handedOver");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("success");

    // The refusal text is given to the print system and expected again, unchanged, as the last
    // line of the message.
    const QString refused
        = QStringLiteral("プリンタが印刷を受け付けていません。（not accepting jobs）");
    // A job number above 0 means the job is taken, and 0 that it is refused with jobError. The
    // success message does not name the printer, whereas the refusal below names pdfq.
    QTest::newRow("job taken, monochrome")
        << "pdfq"
        << "" << 17 << "" << 0 << true << "プリンタに\nバイオリズムのグラフを出力しました。"
        << true;
    QTest::newRow("job taken, colour")
        << "pdfq"
        << "" << 1 << "" << 1 << true << "プリンタに\nバイオリズムのグラフを出力しました。" << true;
    QTest::newRow("queue refuses the job")
        << "pdfq"
        << "" << 0 << refused << 1 << true
        << "プリンタ pdfq に\nバイオリズムのグラフを出力できませんでした。\n" + refused << false;
    // With no printer and no lookup error the queue keeps its default failure. Here the reason
    // comes before the line saying what failed; in the two rows after it, the reason comes last.
    QTest::newRow("no default printer")
        << ""
        << "" << 0 << "" << 0 << false
        << "既定のプリンタがありません。\nバイオリズムのグラフを印刷できませんでした。" << false;
    QTest::newRow("print system not reachable")
        << ""
        << "印刷システムに接続できません。（Host is down）" << 0 << "" << 0 << false
        << "バイオリズムのグラフを印刷できませんでした。\n"
           "印刷システムに接続できません。（Host is down）"
        << false;
    QTest::newRow("print library missing")
        << ""
        << "印刷システムのライブラリが見つかりません。" << 0 << "" << 0 << false
        << "バイオリズムのグラフを印刷できませんでした。\n"
           "印刷システムのライブラリが見つかりません。"
        << false;
}

void TestChartOut::printAnswer()
{
    QFETCH(QString, printer);
    QFETCH(QString, lookupError);
    QFETCH(int, jobId);
    QFETCH(QString, jobError);
    QFETCH(int, choice);
    QFETCH(bool, handedOver);
    QFETCH(QString, message);
    QFETCH(bool, success);

    ProgramDir program;
    ChartView view;
    view.setModel(sampleChart());
    view.show();
    auto printing = std::make_shared<AnsweringPrintSystem>();
    // A printer, or why there is none: no reason is no default printer.
    if (!printer.isEmpty())
        printing->queue = PrintQueue { printer, {} };
    else if (!lookupError.isEmpty())
        printing->queue = Failure(FailureCause::PrintSystemUnreachable, lookupError);
    // The job answer is set in the rows without a printer too, but there it must not be reached:
    // handedOver is false and the recorded list has to stay empty.
    if (jobId > 0)
        printing->job = jobId;
    else
        printing->job = Failure(FailureCause::PrinterNotAccepting, jobError);
    ModalScript script;
    test::SeenMessage answered;

    script.expect<BioPri>(QStringLiteral("プリンター"), test::printChoice(choice));
    script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &answered));
    ChartOut(program.state, &view, QStringLiteral("Printer"), &view, Bio, printing);

    // One output may look the printer up only once, whether or not a printer is found.
    QCOMPARE(printing->lookups(), 1);
    const auto jobs = printing->handed();
    QCOMPARE(jobs.size(), handedOver ? 1 : 0);
    if (handedOver) {
        const auto &handed = jobs[0];
        QCOMPARE(handed.printer, printer);
        QCOMPARE(handed.title, Bio);
        // Option 0 in the dialog is monochrome, so choice 0 must arrive as true and choice 1 as
        // false.
        QCOMPARE(handed.monochrome, choice == 0);
        QVERIFY2(handed.pdf.startsWith("%PDF"), "not a PDF");
        // The newline in the pattern matters: without it the count would include the page tree's
        // "/Type /Pages" entry as well.
        QCOMPARE(handed.pdf.count("/Type /Page\n"), 1);
        // The page was a scratch file, gone once the job is handed over.
        QVERIFY(!QFile::exists(handed.path));
    }
    QVERIFY(answered.seen);
    QCOMPARE(answered.text, message);
    QCOMPARE(answered.title, Bio);
    QCOMPARE(answered.icon, success ? QMessageBox::Information : QMessageBox::Warning);
    QVERIFY(script.done());
}

// While the print system is asked the windows go on: a timer of the window's
// thread keeps ticking through a lookup that takes 1.5 s.
void TestChartOut::windowAliveWhileAsking()
{
    ProgramDir program;
    ChartView view;
    view.setModel(sampleChart());
    view.show();
    auto printing = takingEveryJob(5);
    printing->lookupMs = 1500;
    ModalScript script;
    test::SeenMessage answered;
    QTimer ticks;
    int ticked = 0;
    QObject::connect(&ticks, &QTimer::timeout, [&] { ++ticked; });

    // The timer starts as the dialog is answered, so time spent before the print begins is not
    // counted.
    script.expect<BioPri>(QStringLiteral("プリンター"), [&](BioPri &dialog) {
        ticks.start(50);
        test::printChoice(0)(dialog);
    });
    script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &answered));
    ChartOut(program.state, &view, QStringLiteral("Printer"), &view, Bio, printing);
    ticks.stop();

    QVERIFY(script.done());
    QCOMPARE(answered.text, QStringLiteral("プリンタに\nバイオリズムのグラフを出力しました。"));
    // 1500 ms at 50 ms a tick allows about 30 ticks. Asking for 10 leaves room for a slow machine,
    // while a window blocked for the whole lookup would fall well short.
    QVERIFY2(ticked >= 10, qPrintable(QStringLiteral("%1 ticks in 1.5 s").arg(ticked)));
}

// A print system that never answers: the print fails after seconds with
// that reason, and nothing is handed over.
void TestChartOut::printSystemSilent()
{
    ProgramDir program;
    ChartView view;
    view.setModel(sampleChart());
    view.show();
    auto printing = takingEveryJob(5);
    // A minute is far beyond the 15 s allowed below, so the print can only end in time if ChartOut
    // stops waiting by itself.
    printing->lookupMs = 60000;
    ModalScript script(20000);
    test::SeenMessage answered;

    script.expect<BioPri>(QStringLiteral("プリンター"), test::printChoice(1));
    script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &answered));
    QElapsedTimer clock;
    clock.start();
    ChartOut(program.state, &view, QStringLiteral("Printer"), &view, Bio, printing);
    // The time is taken before the release, so it measures ChartOut alone. The release then lets
    // the waiting lookup thread finish now instead of sleeping out its minute.
    const qint64 waited = clock.elapsed();
    printing->release();

    QVERIFY(script.done());
    QCOMPARE(answered.text,
        QStringLiteral(
            "バイオリズムのグラフを印刷できませんでした。\n印刷システムが応答しません。"));
    QCOMPARE(answered.icon, QMessageBox::Warning);
    QVERIFY2(waited < 15000, qPrintable(QString::number(waited)));
    QVERIFY(printing->handed().isEmpty());
}

// The page is drawn into a folder of its own for temporary files; where
// none can be made the print fails before anything is handed over, and
// says why in Japanese.
void TestChartOut::noScratchFolder()
{
    ProgramDir program;
    ChartView view;
    view.setModel(sampleChart());
    view.show();
    auto printing = takingEveryJob(5);
    // On Unix, Qt takes the folder for temporary files from TMPDIR, so pointing it at a missing
    // folder makes creating a scratch folder fail.
    const QByteArray savedTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(program.path(QStringLiteral("no such folder"))));
    // The guard runs however the function is left, including the early return of a failed check,
    // so later tests get their temporary folder back. A null value means the variable was not set,
    // and is restored by removing it again.
    const auto restore = qScopeGuard([&] {
        if (savedTemp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", savedTemp);
    });
    ModalScript script;
    test::SeenMessage answered;

    script.expect<BioPri>(QStringLiteral("プリンター"), test::printChoice(0));
    script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &answered));
    ChartOut(program.state, &view, QStringLiteral("Printer"), &view, Bio, printing);

    QVERIFY(script.done());
    // The printer is named because its lookup succeeded before the folder was needed. The lines
    // then go from the printer to the failed step to the system's own error.
    QCOMPARE(answered.text,
        QStringLiteral("プリンタ pdfq に\nバイオリズムのグラフを出力できませんでした。\n"
                       "一時フォルダを作れませんでした。\n"
                       "ファイルまたはディレクトリが見つかりません。"));
    QCOMPARE(answered.icon, QMessageBox::Warning);
    QVERIFY(printing->handed().isEmpty());
    // The missing folder must not be created as a way round the failure.
    QVERIFY(!QFileInfo::exists(program.path(QStringLiteral("no such folder"))));
}

void TestChartOut::jobWatched_data()
{
    // The states are the answers to successive questions, and the one reason in a row is attached
    // to each of its states.
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("message"); // empty: none

    const int pending = int(JobState::Pending), held = int(JobState::Held),
              printing = int(JobState::Processing), stopped = int(JobState::Stopped),
              aborted = int(JobState::Aborted), done = int(JobState::Completed),
              unknown = int(JobState::Unknown);
    const QString head
        = QStringLiteral("プリンタ pdfq に\nバイオリズムのグラフを出力できませんでした。\n");
    QTest::newRow("printed") << QList<int> { pending, printing, done } << QString() << QString();
    // The message is put together from the common head, a sentence for the stop, and the reason
    // given by the print system.
    QTest::newRow("stopped after a while")
        << QList<int> { pending, printing, stopped } << QStringLiteral("プリンタが停止しています。")
        << head + QStringLiteral("印刷システムが印刷を止めました。プリンタが停止しています。");
    QTest::newRow("aborted, no reason")
        << QList<int> { aborted } << QString()
        << head + QStringLiteral("印刷システムが印刷を中止しました。");
    // The reason is the same sentence that an abort already gets, and the message must show it
    // once, not twice.
    QTest::newRow("aborted by the system")
        << QList<int> { printing, aborted } << QStringLiteral("印刷システムが印刷を中止しました。")
        << head + QStringLiteral("印刷システムが印刷を中止しました。");
    // A queue that waits (disabled) or a hold is not a failure; neither is
    // a question the print system left unanswered.
    QTest::newRow("held") << QList<int> { held } << QString() << QString();
    QTest::newRow("waiting in a disabled queue")
        << QList<int> { pending } << QString() << QString();
    QTest::newRow("no answer, then printed")
        << QList<int> { unknown, unknown, done } << QString() << QString();
}

// A job the print system took is watched after the success message: a stop
// or an abort is told in a message of its own, naming the printer.
void TestChartOut::jobWatched()
{
    QFETCH(QList<int>, states);
    QFETCH(QString, reason);
    QFETCH(QString, message);

    ProgramDir program;
    ChartView view;
    view.setModel(sampleChart());
    view.show();
    auto printing = takingEveryJob(42);
    // The default Completed state has to go first, or the first question would end the watch
    // before the row's own states are reached.
    printing->states.clear();
    for (int state : states)
        printing->states.append({ JobState(state), reason });
    ModalScript script(10000);
    test::SeenMessage printed, failed;

    script.expect<BioPri>(QStringLiteral("プリンター"), test::printChoice(0));
    script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &printed));
    if (!message.isEmpty())
        script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &failed));
    ChartOut(program.state, &view, QStringLiteral("Printer"), &view, Bio, printing);

    QCOMPARE(printed.text, QStringLiteral("プリンタに\nバイオリズムのグラフを出力しました。"));
    // Among the rows without a message, only those ending in Completed let the watch stop. For
    // held and pending it must go on.
    const bool over = states.last() == int(JobState::Completed);
    if (message.isEmpty() && over) {
        // Asked until the job was done, then no more.
        QTRY_COMPARE_WITH_TIMEOUT(printing->asked().size(), states.size(), 10000);
        // Gives one question too many 1.5 s to turn up. For pending, printing, done the count has
        // to stay at 3.
        QTest::qWait(1500);
        QCOMPARE(printing->asked().size(), states.size());
    } else if (message.isEmpty()) {
        // Still asked past the states given (the last one stays), no message.
        QTRY_VERIFY_WITH_TIMEOUT(printing->asked().size() > states.size() + 1, 10000);
    }
    // The script has to be finished before the second message is read, since failed is filled only
    // when that box is answered.
    QVERIFY(script.done());
    if (!message.isEmpty()) {
        QCOMPARE(failed.text, message);
        QCOMPARE(failed.icon, QMessageBox::Warning);
        QCOMPARE(failed.title, Bio);
        // Not asked again after the message.
        const qsizetype asked = printing->asked().size();
        QTest::qWait(1500);
        QCOMPARE(printing->asked().size(), asked);
    }
    // The questions must go to the printer that took the job and carry the number that printPdf
    // returned.
    for (const auto &[printer, id] : printing->asked()) {
        QCOMPARE(printer, QStringLiteral("pdfq"));
        QCOMPARE(id, 42);
    }
}

void TestChartOut::jobReasons_data()
{
    QTest::addColumn<QStringList>("keywords");
    QTest::addColumn<QString>("text");

    QTest::newRow("none") << QStringList { "none" } << QString();
    // Two keywords for the same state give one sentence, while two separate errors, as in the jam
    // and toner row, give both in the order received.
    QTest::newRow("stopped printer, and the printer paused")
        << QStringList { "printer-stopped", "paused" } << "プリンタが停止しています。";
    QTest::newRow("progress only")
        << QStringList { "job-printing", "processing-to-stop-point" } << QString();
    // A keyword counts the same with the ending -error and without one, but the endings -warning
    // and -report take it out of the reasons.
    QTest::newRow("printer errors, severity taken off") << QStringList { "media-jam-error",
        "toner-empty" } << "用紙が詰まっています。トナーがありません。";
    QTest::newRow("warnings and reports are no reason")
        << QStringList { "toner-low-warning", "media-empty-report" } << QString();
    // A keyword without a translation is dropped when another one has a text. Only when nothing
    // else is left is it shown as it came, in full-width brackets, as in the last row.
    QTest::newRow("known before unknown") << QStringList { "cups-waiting-for-job-completed",
        "document-format-error" } << "文書の形式に誤りがあります。";
    QTest::newRow("no word of ours")
        << QStringList { "cups-something-new", "none" } << "（cups-something-new）";
}

void TestChartOut::jobReasons()
{
    QFETCH(QStringList, keywords);
    QFETCH(QString, text);
    QCOMPARE(jobReasonText(keywords), text);
}

void TestChartOut::mediaNames_data()
{
    QTest::addColumn<QString>("name");
    // Invalid is marked by -1 because the PageSizeId values start at 0, so 0 already stands for a
    // real size.
    QTest::addColumn<int>("id"); // QPageSize::PageSizeId; -1: invalid

    QTest::newRow("A4") << "iso_a4_210x297mm" << int(QPageSize::A4);
    QTest::newRow("Letter") << "na_letter_8.5x11in" << int(QPageSize::Letter);
    QTest::newRow("B5 (JIS)") << "jis_b5_182x257mm" << int(QPageSize::JisB5);
    // The size is read from the last part of the name, and one that matches no standard sheet is
    // still valid, as a custom size. A bare A4 has no dimensions to read, and a width of 0 makes
    // no page.
    QTest::newRow("custom") << "custom_100x150mm_100x150mm" << int(QPageSize::Custom);
    QTest::newRow("a PPD name") << "A4" << -1;
    QTest::newRow("no size") << "iso_a4_0x297mm" << -1;
}

void TestChartOut::mediaNames()
{
    QFETCH(QString, name);
    QFETCH(int, id);
    const QPageSize size = pageSizeFromMediaName(name);
    QCOMPARE(size.isValid(), id >= 0);
    if (id >= 0)
        QCOMPARE(int(size.id()), id);
}

void TestChartOut::printChartOnPage_data()
{
    // The style travels as an int, a type Qt Test can store in a column without further
    // registration, and is cast back in the test.
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("writable");

    QTest::newRow("monochrome") << int(ChartStyle::Monochrome) << true;
    QTest::newRow("colour") << int(ChartStyle::Colour) << true;
    QTest::newRow("output cannot be opened") << int(ChartStyle::Colour) << false;
}

void TestChartOut::printChartOnPage()
{
    QFETCH(int, style);
    QFETCH(bool, writable);
    const auto chartStyle = ChartStyle(style);

    QTemporaryDir out;
    // The folders missing/dir are not created, so the writer cannot open its output there.
    const QString pdf = writable ? out.filePath(QStringLiteral("page.pdf"))
                                 : out.filePath(QStringLiteral("missing/dir/page.pdf"));
    ChartView view;
    view.resize(480, 300);
    view.setModel(sampleChart());
    view.show();

    Result<void> printed;
    {
        // The writer lives in a block of its own because the PDF is complete only once it has been
        // destroyed. The result is declared outside the block so that it outlasts the writer.
        QPdfWriter page(pdf);
        page.setPageLayout(QPageLayout(
            QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10)));
        printed = printChart(page, view, chartStyle);
    }

    QCOMPARE(printed.ok(), writable);
    // A page that cannot be opened must come back as a failure with a reason, and leave no file.
    // There is nothing to read after that, so the row ends here.
    if (!writable) {
        QVERIFY(!printed.reason().isEmpty());
        QVERIFY(!QFile::exists(pdf));
        return;
    }
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // A4 is 210 by 297 mm, which at 72 points to 25.4 mm comes to 595 by 842 points after
    // rounding. The margins set above do not shrink the sheet size checked next.
    QCOMPARE(bytes.count("/Type /Page\n"), 1);
    // A4 in points.
    QVERIFY(bytes.contains("/MediaBox [0 0 595.000000 842.000000]"));
}

void TestChartOut::chartWindowsOutput_data()
{
    QTest::addColumn<QString>("chain");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("title");

    const QString two = QStringLiteral("バイオ－バイオ");
    const QString rel = QStringLiteral("相関図");
    // index picks the output button of the chart window: 0 saves to a file and 1 prints.
    QTest::newRow("biorhythm, file") << "biorhythm" << 0 << Bio;
    QTest::newRow("biorhythm, printer") << "biorhythm" << 1 << Bio;
    QTest::newRow("correlation, file") << "correlation" << 0 << rel;
    QTest::newRow("correlation, printer") << "correlation" << 1 << rel;
    QTest::newRow("two persons, file") << "two persons" << 0 << two;
    QTest::newRow("two persons, printer") << "two persons" << 1 << two;
}

namespace {

// Fills the request dialog of a chain and confirms it.
void confirmRequest(QDialog &request)
{
    // The casts tell the request dialogs apart. The two-person dialog and the value table are
    // filled in, and a dialog of any other class goes straight to OK with what it already shows.
    if (auto *two = qobject_cast<BoBioSet *>(&request)) {
        for (int i = 0; i < 2; ++i) {
            control<QLineEdit>(*two, "txtName", i)->setText(QStringLiteral("person%1").arg(i));
            control<QLineEdit>(*two, "txtBirthDay", i)
                ->setText(i == 0 ? QStringLiteral("60/01/01") : QStringLiteral("61/02/03"));
        }
    }
    if (auto *table = qobject_cast<RYRelSet *>(&request)) {
        // The entries below all go through the same text box, so input is started first and each
        // Return hands over one text before the next is set.
        control<HintButton>(*table, "cmndInput")->click();
        // An event name, then two dated values.
        const QStringList typed { QStringLiteral("国語"), QString(), QStringLiteral("95/07/27"),
            QStringLiteral("70"), QString(), QStringLiteral("60/01/01"), QStringLiteral("80") };
        // The texts give the event name, then 70 for 95/07/27 and 80 for 60/01/01, with an empty
        // entry before each date. The order is part of the test, as the box takes them one after
        // another.
        auto *txtInput = control<QLineEdit>(*table, "txtInput");
        for (const QString &text : typed) {
            txtInput->setText(text);
            QTest::keyClick(txtInput, Qt::Key_Return);
        }
        control<QLineEdit>(*table, "txtName")->setText(QStringLiteral("ABC"));
    }
    control<QAbstractButton>(request, "cmndOK")->click();
}

} // namespace

// The main menu's chains hand the chart windows' output buttons to ChartOut
// with the window's title.
void TestChartOut::chartWindowsOutput()
{
    QFETCH(QString, chain);
    QFETCH(int, index);
    QFETCH(QString, title);

    ProgramDir program;
    // confirmRequest types nothing into the biorhythm chain's request, so the name and birth date
    // are put in the settings before the menu is made.
    program.writeSettings({ QStringLiteral("氏名= 鈴木"), QStringLiteral("生年月日= 55/05/05") });
    QTemporaryDir out;
    const QString chosen = out.filePath(QStringLiteral("chain"));
    Rytmo menu(program.state);
    menu.show();
    ModalScript script;
    test::SeenMessage message;

    // Remembers the title of a chart window whose output button was disabled. It is checked at the
    // end, because a failed check inside the handler would only leave the handler and the chain
    // would run on.
    QString noOutput;
    // The handlers are queued in the order the windows open: the request, for the correlation a
    // question, the chart window, and then the dialogs that its output button opens.
    script.expect<QDialog>(confirmRequest);
    // OK in the data window asks whether to chart.
    if (chain == u"correlation")
        script.expect<QMessageBox>(QStringLiteral("相関図作成"), test::answer(QMessageBox::Yes));
    // The click on the output button runs the whole output, with its dialogs, before it returns.
    // The chart window is closed afterwards, even when the button was disabled, so that the chain
    // can come to its end.
    script.expect<ChartWindow>([&](ChartWindow &chart) {
        if (auto *rel = qobject_cast<RYRel *>(&chart))
            control<HintButton>(*rel, "cmndBio1")->click(); // the output buttons wait for a chart
        HintButton *output = control<HintButton>(chart, "cmndOut", index);
        if (!output->isEnabled())
            noOutput = chart.windowTitle();
        else
            output->click();
        chart.close();
    });
    if (index == 0) {
        // The title is part of what is expected here, so a chart window that passed on a wrong
        // title would not match.
        script.expect<Getfile>(title + QStringLiteral("セーブ"), test::choose(chosen));
        script.expect<QMessageBox>(title, test::answer(QMessageBox::Ok, &message));
    } else {
        // The printer rows stop at the dialog with a cancel, since reaching it already shows that
        // the button leads to printing.
        script.expect<BioPri>(QStringLiteral("プリンター"), test::printChoice(-1));
    }
    if (chain == u"biorhythm")
        menu.runBiorhythmChain();
    else if (chain == u"correlation")
        menu.runCorrelationChain();
    else
        menu.runTwoPersonChain();

    QVERIFY(script.done());
    QVERIFY2(noOutput.isEmpty(), qPrintable(u"no output button in " + noOutput));
    // A cancelled print leaves no message and no file, so the remaining checks are for the file
    // rows.
    if (index == 1)
        return;
    QVERIFY(message.seen);
    QCOMPARE(message.title, title);
    QCOMPARE(message.text,
        QStringLiteral("ファイル ") + chosen + QStringLiteral(".bmp に\n") + title
            + QStringLiteral("のグラフを出力しました。"));
    // The chosen name has no extension, so the bitmap is looked for under the name with .bmp
    // added, and must decode as a BMP image.
    QImageReader reader(chosen + QStringLiteral(".bmp"), "BMP");
    QVERIFY2(!reader.read().isNull(), qPrintable(reader.errorString()));
}

// The test class is declared in a .cpp file with Q_OBJECT, so its moc output has to be included
// below, after the class definition.
QTEST_MAIN(TestChartOut)
#include "tst_chartout.moc"
