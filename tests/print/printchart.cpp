// Driver of the print test.
//   printchart print 0|1    prints a three-line chart on the default printer
//                           through ChartOut, answering BioPri with the style
//                           (0 monochrome, 1 colour); writes the message it
//                           got ("icon: information|exclamation", then the
//                           text); exit 0 only when the success message was
//                           shown, 1 for any other message.
//   printchart measure PNG  prints "<max saturation> <dark pixels>" of a page
//                           image: saturation as max-min of R, G, B (0..255),
//                           dark pixels those clearly darker than paper.

#include "core/sharedstate.h"
#include "tests/support/testsupport.h"
#include "ui/charts/biopri.h"
#include "ui/charts/chartout.h"
#include "ui/charts/chartview.h"
#include "ui/kit/hintbutton.h"
#include "ui/kit/panel3d.h"

#include <QApplication>
#include <QImage>
#include <QTextStream>

#include <cmath>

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

int print(int style)
{
    SharedState state;
    state.programDir = QCoreApplication::applicationDirPath();

    ChartView view;
    view.resize(640, 420);
    view.setModel(sampleChart());
    view.show();

    test::SeenMessage seen;
    test::ModalScript script;
    script.expect<BioPri>(test::printChoice(style));
    script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &seen));

    ChartOut(state, &view, QStringLiteral("Printer"), &view, QStringLiteral("バイオリズム"));
    const bool answered = script.done();

    const bool information = seen.icon == QMessageBox::Information;
    QTextStream(stdout) << "icon: " << (information ? "information" : "exclamation") << '\n'
                        << seen.text << Qt::endl;
    const QString expected = QStringLiteral("プリンタに\nバイオリズムのグラフを出力しました。");
    if (!answered || seen.text != expected || !information)
        return 1;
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
    if (args.size() == 3 && args[1] == u"print" && (args[2] == u"0" || args[2] == u"1"))
        return print(args[2].toInt());
    if (args.size() == 3 && args[1] == u"measure")
        return measure(args[2]);
    QTextStream(stderr) << "usage: printchart print 0|1 | printchart measure PNG" << Qt::endl;
    return 64;
}
