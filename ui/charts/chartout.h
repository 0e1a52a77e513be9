#pragma once

// Chart output for the chart windows' two output buttons: the chart as
// shown, saved as a Windows bitmap under a name from the file chooser, or
// printed on the default printer in the style BioPri asks for. Cancelling
// either question ends quietly; every other outcome is told in a message,
// and a failure is never reported as done.

#include "ui/charts/chartview.h"

#include <QString>

class QImage;
class QPrinter;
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
// and only a job it confirmed is reported as printed.
void ChartOut(SharedState &state, QWidget *parent, const QString &destination, ChartView *chart,
    const QString &title, PrintSystem &printing);

struct OutputResult
{
    bool ok = false;
    QString error; // the reason, for a message, when !ok
};

// Writes image as BMP at path, atomically: on failure no file is left.
OutputResult saveChartBitmap(const QImage &image, const QString &path);

// One page: the chart scaled to fit the printable area, keeping the shape
// it has on screen. Monochrome also sets the printer to grey scale.
OutputResult printChart(QPrinter &printer, const ChartView &chart, ChartStyle style);

} // namespace rytmo
