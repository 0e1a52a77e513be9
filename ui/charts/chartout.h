#pragma once

// Chart output for the chart windows' two output buttons: the chart as
// shown, saved as a Windows bitmap under a name from the file chooser, or
// printed on the default printer in the style BioPri asks for. Cancelling
// either question ends quietly; every other outcome is told in a message
// (the texts are in core/messages.h), and a failure is never reported as
// done.

#include "core/failure.h"
#include "ui/charts/chartview.h"

#include <QString>

#include <memory>

class QImage;
class QPdfWriter;
class QWidget;

namespace rytmo {

class PrintSystem;
class SharedState;

// destination is "File" or "Printer"; title names the chart in the chooser's
// caption and in the messages ("バイオリズム", "相関図", "バイオ－バイオ").
// Prints through CUPS.
void ChartOut(SharedState &state, QWidget *parent, const QString &destination, ChartView *chart,
    const QString &title);
// The same, printing through printing: the page goes to it as a PDF file,
// and only a job it confirmed is reported as printed. The window stays
// alive while the print system is asked (each call on a thread of its
// own), and a print system that does not answer within seconds fails the
// print. A job it took is watched for its first minute, also after ChartOut
// has returned (as long as the window at the top of parent lives), and a
// job the print system stops or aborts is told in a message of its own.
void ChartOut(SharedState &state, QWidget *parent, const QString &destination, ChartView *chart,
    const QString &title, std::shared_ptr<PrintSystem> printing);

// Writes image as BMP at path, atomically: on failure no file is left.
Result<void> saveChartBitmap(const QImage &image, const QString &path);

// The pixels a bitmap file of image holds: BMP has no alpha, so what is
// transparent is as on white paper.
QImage bitmapPixels(const QImage &image);

// Puts the chart on the clipboard as an image, the same pixels as its
// bitmap file (PNG, BMP and the other image types the platform offers).
// Copying shows no message, as in other programs.
void copyChart(const ChartView &chart);

// One page: the chart scaled to fit the page within its margins, keeping
// the shape it has on screen.
Result<void> printChart(QPdfWriter &page, const ChartView &chart, ChartStyle style);

} // namespace rytmo
