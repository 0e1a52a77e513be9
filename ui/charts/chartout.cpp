#include "ui/charts/chartout.h"

#include "core/bmpname.h"
#include "core/sharedstate.h"
#include "core/textfile.h"
#include "ui/charts/biopri.h"
#include "ui/charts/cupsprintsystem.h"
#include "ui/data/getfile.h"
#include "ui/kit/messagebox.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

namespace rytmo {

namespace {

const QString Done = QStringLiteral("のグラフを出力しました。");
const QString NotDone = QStringLiteral("のグラフを出力できませんでした。");

void saveToFile(SharedState &state, QWidget *parent, ChartView *chart, const QString &title)
{
    const QImage image = chart->heldImage();
    const QString chosen
        = ChooseFile(state, parent, title + QStringLiteral("セーブ"), QStringLiteral("*.bmp"));
    if (chosen.isEmpty())
        return;

    const QString path = BitmapFileName(chosen);
    const QString shown = QDir::toNativeSeparators(path);
    const OutputResult saved = saveChartBitmap(image, path);
    if (!saved.ok) {
        showMessage(parent,
            QStringLiteral("ファイル ") + shown + QStringLiteral(" に\n") + title + NotDone + u'\n'
                + saved.error,
            title, MessageIcon::Exclamation);
        return;
    }
    showMessage(parent,
        QStringLiteral("ファイル ") + shown + QStringLiteral(" に\n") + title + Done, title,
        MessageIcon::Information);
}

// The page as Qt would have sent it to printerName (its paper, margins and
// orientation), written to a PDF file instead.
void setUpPdf(QPrinter &printer, const QString &printerName, const QString &path)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (!info.isNull()) {
        const QPrinter native(info, QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageLayout(native.pageLayout());
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
    }
    printer.setOutputFileName(path);
}

void print(SharedState &state, QWidget *parent, ChartView *chart, const QString &title,
    PrintSystem &printing)
{
    const std::optional<ChartStyle> asked = askPrintStyle(state.settings, parent);
    if (!asked)
        return;
    const ChartStyle style = *asked;

    const PrintQueue queue = printing.defaultPrinter();
    if (queue.name.isEmpty()) {
        QString text = QStringLiteral("既定のプリンタがありません。\n") + title
            + QStringLiteral("のグラフを印刷できませんでした。");
        if (!queue.error.isEmpty())
            text += u'\n' + queue.error;
        showMessage(parent, text, title, MessageIcon::Exclamation);
        return;
    }
    auto failed = [&](const QString &reason) {
        showMessage(parent,
            QStringLiteral("プリンタ ") + queue.name + QStringLiteral(" に\n") + title + NotDone
                + u'\n' + reason,
            title, MessageIcon::Exclamation);
    };

    // Qt's own printing to CUPS drops CUPS' answer; the page is drawn by Qt
    // into a file and handed over here, where the answer is seen.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        failed(QStringLiteral("一時フォルダを作れませんでした。\n") + scratch.errorString());
        return;
    }
    const QString pdf = scratch.filePath(QStringLiteral("chart.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    setUpPdf(printer, queue.name, pdf);
    printer.setDocName(title);
    const OutputResult printed = printChart(printer, *chart, style);
    if (!printed.ok) {
        failed(printed.error);
        return;
    }
    const PrintJob job = printing.printPdf(queue.name, pdf, title, style == ChartStyle::Monochrome);
    if (job.id <= 0) {
        failed(job.error);
        return;
    }
    showMessage(
        parent, QStringLiteral("プリンタに\n") + title + Done, title, MessageIcon::Information);
}

} // namespace

void ChartOut(SharedState &state, QWidget *parent, const QString &destination, ChartView *chart,
    const QString &title)
{
    CupsPrintSystem cups;
    ChartOut(state, parent, destination, chart, title, cups);
}

void ChartOut(SharedState &state, QWidget *parent, const QString &destination, ChartView *chart,
    const QString &title, PrintSystem &printing)
{
    if (!chart)
        return;
    if (destination == u"File")
        saveToFile(state, parent, chart, title);
    else if (destination == u"Printer")
        print(state, parent, chart, title, printing);
}

OutputResult saveChartBitmap(const QImage &image, const QString &path)
{
    OutputResult result;
    if (image.isNull()) {
        result.error = QStringLiteral("グラフの画像がありません。");
        return result;
    }
    // BMP has no alpha: what is transparent is written as on white paper.
    QImage opaque = image;
    if (image.hasAlphaChannel()) {
        opaque = QImage(image.size(), QImage::Format_RGB32);
        opaque.setDevicePixelRatio(image.devicePixelRatio());
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(QPointF(0, 0), image);
    }
    // Encoded in memory, then written by the atomic save that checks every
    // write: a buffered QSaveFile loses the error of its last flush and would
    // commit a cut-off bitmap on a disk that fills up at the very end.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "BMP");
    if (!writer.write(opaque)) {
        result.error = writer.errorString();
        return result;
    }
    const SaveResult saved = SaveBytes(path, bytes);
    if (!saved.ok) {
        result.error = saved.error;
        return result;
    }
    result.ok = true;
    return result;
}

OutputResult printChart(QPrinter &printer, const ChartView &chart, ChartStyle style)
{
    OutputResult result;
    printer.setColorMode(style == ChartStyle::Monochrome ? QPrinter::GrayScale : QPrinter::Color);

    QPainter painter;
    if (!painter.begin(&printer)) {
        result.error = QStringLiteral("印刷を始められませんでした。");
        return result;
    }

    // The view keeps its on-screen proportions and centres itself on the page.
    const QRectF page(0, 0, printer.width(), printer.height());
    chart.renderTo(painter, page, style);

    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        result.error = QStringLiteral("プリンタがエラーを返しました。");
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace rytmo
