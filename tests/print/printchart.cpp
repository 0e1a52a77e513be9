// Driver of the print test.
//   printchart print 0|1 [OPTION...]
//       prints a three-line chart on the default printer through ChartOut,
//       answering BioPri with the style (0 monochrome, 1 colour); writes the
//       message it got ("icon: information|exclamation", then the text);
//       exit 0 only when the success message was shown, 1 for any other
//       message, 3 for the success message and a later one (--watch).
//     --watch SECONDS   then waits up to SECONDS for a later message about
//                       the job, answers it and writes "later:" and that
//                       message after the first
//     --library NAME    loads libcups under this name (one that does not
//                       exist: the library cannot be loaded)
//     --silent-server PATH
//                       prints through a server at the socket PATH that
//                       takes every connection and never answers
//     --report FILE     writes key=value lines: whether libcups was mapped
//                       before and after ChartOut (cups_before, cups_after),
//                       how long ChartOut took (chartout_ms) and how often a
//                       100 ms timer of the window's thread ticked meanwhile
//                       (ticks)
//   printchart measure PNG  prints "<max saturation> <dark pixels>" of a page
//                           image: saturation as max-min of R, G, B (0..255),
//                           dark pixels those clearly darker than paper.

#include "core/sharedstate.h"
#include "tests/support/testsupport.h"
#include "ui/charts/biopri.h"
#include "ui/charts/chartout.h"
#include "ui/charts/chartview.h"
#include "ui/charts/cupsprintsystem.h"
#include "ui/kit/hintbutton.h"
#include "ui/kit/panel3d.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTextStream>
#include <QTimer>

#include <cmath>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace rytmo;

namespace {

ChartModel sampleChart()
{
    ChartModel model;
    model.kind = ChartKind::Line;
    model.graphTitle = QStringLiteral("バイオリズム");
    model.bottomTitle = QStringLiteral("日");
    model.leftTitle = QStringLiteral("値");
    model.fixedY = FixedAxis { -1, 1, 5 };
    const int days = 29;
    const std::array<int, 3> periods { 23, 28, 33 };
    const std::array<int, 3> colours { 9, 2, 12 };
    const std::array<QString, 3> legends { QStringLiteral("体力"), QStringLiteral("感情"),
        QStringLiteral("知性") };
    model.setShape(3, days);
    for (int s = 0; s < 3; ++s) {
        ChartSeries &series = model.series[s];
        series.legend = legends[s];
        series.colour = colours[s];
        series.marker = s;
        for (int d = 0; d < days; ++d) {
            series.points[d].value = std::sin(2 * M_PI * (d + 5 * s) / periods[s]);
            series.points[d].label = QString::number(d + 1);
        }
    }
    return model;
}

struct PrintOptions
{
    int watchSeconds = 0;
    QString library = QStringLiteral("cups");
    QString silentServer;
    QString report;
};

bool cupsMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libcups.so");
}

// A print server that takes connections and never says a word: a thread
// that accepts and keeps every connection open until the program ends.
bool listenSilently(const QString &path)
{
    const int server = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (server < 0 || name.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    if (bind(server, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || listen(server, 16) != 0)
        return false;
    std::thread([server] {
        for (;;)
            accept(server, nullptr, nullptr); // kept open, never read
    }).detach();
    return true;
}

void writeMessage(QTextStream &out, const test::SeenMessage &seen)
{
    const bool information = seen.icon == QMessageBox::Information;
    out << "icon: " << (information ? "information" : "exclamation") << '\n'
        << seen.text << Qt::endl;
}

int print(int style, const PrintOptions &options)
{
    if (!options.silentServer.isEmpty()) {
        if (!listenSilently(options.silentServer))
            return 4;
        qputenv("CUPS_SERVER", QFile::encodeName(options.silentServer));
    }
    SharedState state;
    state.programDir = QCoreApplication::applicationDirPath();

    ChartView view;
    view.resize(640, 420);
    view.setModel(sampleChart());
    view.show();

    test::SeenMessage seen;
    test::ModalScript script(std::max(5, options.watchSeconds) * 1000);
    script.expect<BioPri>(test::printChoice(style));
    script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &seen));

    const bool cupsBefore = cupsMapped();
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(100);
    QElapsedTimer clock;
    clock.start();
    ChartOut(state, &view, QStringLiteral("Printer"), &view, QStringLiteral("バイオリズム"),
        std::make_shared<CupsPrintSystem>(options.library));
    const qint64 took = clock.elapsed();
    ticker.stop();
    const bool answered = script.done();

    QTextStream out(stdout);
    writeMessage(out, seen);
    const QString expected = QStringLiteral("プリンタに\nバイオリズムのグラフを出力しました。");
    const bool printed = answered && seen.text == expected && seen.icon == QMessageBox::Information;

    test::SeenMessage later;
    if (printed && options.watchSeconds > 0) {
        script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &later));
        script.done(); // a job that goes well brings no message: not one within the time
    }
    if (later.seen) {
        out << "later:" << Qt::endl;
        writeMessage(out, later);
    }
    if (!options.report.isEmpty()) {
        QFile report(options.report);
        if (report.open(QIODevice::WriteOnly))
            QTextStream(&report) << "cups_before=" << int(cupsBefore) << '\n'
                                 << "cups_after=" << int(cupsMapped()) << '\n'
                                 << "chartout_ms=" << took << '\n'
                                 << "ticks=" << ticks << '\n';
    }
    if (!printed)
        return 1;
    if (later.seen)
        return 3;
    const QString mode = style == 0 ? QStringLiteral("モノクロ") : QStringLiteral("カラー");
    return state.settings.PrinterMode == mode ? 0 : 2;
}

int measure(const QString &path)
{
    const QImage image = QImage(path).convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return 3;
    int saturation = 0;
    qint64 dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            saturation = std::max(saturation, std::max({ r, g, b }) - std::min({ r, g, b }));
            if (std::min({ r, g, b }) < 200)
                ++dark;
        }
    }
    QTextStream(stdout) << saturation << ' ' << dark << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == u"print" && (args[2] == u"0" || args[2] == u"1")
        && args.size() % 2 == 1) {
        PrintOptions options;
        for (qsizetype i = 3; i + 1 < args.size(); i += 2) {
            if (args[i] == u"--watch")
                options.watchSeconds = args[i + 1].toInt();
            else if (args[i] == u"--library")
                options.library = args[i + 1];
            else if (args[i] == u"--silent-server")
                options.silentServer = args[i + 1];
            else if (args[i] == u"--report")
                options.report = args[i + 1];
            else
                return 64;
        }
        return print(args[2].toInt(), options);
    }
    if (args.size() == 3 && args[1] == u"measure")
        return measure(args[2]);
    QTextStream(stderr) << "usage: printchart print 0|1 [--watch S] [--library NAME] "
                           "[--silent-server PATH] [--report FILE] | printchart measure PNG"
                        << Qt::endl;
    return 64;
}
