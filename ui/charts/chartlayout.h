#pragma once

// Geometry of a chart, without painting: where the plot, the texts, the
// legend and every point go for a model drawn into a rectangle. The renderer
// draws only what these functions computed, so the same model gives the same
// picture on the screen, in an image and on a page.
//
// All lengths are in the chart's own pixels (the view's logical pixels).

#include "ui/charts/chartmodel.h"

#include <QFont>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

namespace rytmo {

// The size that 100 % refers to, in pixels.
constexpr int ChartBaseTextPixels = 14;

// The chart's Japanese-capable sans-serif face at percent of the base size.
QFont chartFont(int percent);

// The extent of an axis and its tick marks.
struct AxisScale
{
    double min = -1;
    double max = 1;
    QList<double> ticks; // ascending, both ends included
    int decimals = 0; // decimals of the tick labels (of the mantissa in the short form)
    bool exponent = false; // labels in the short form, such as 1.2e+300
};

// The smallest step of the form 1, 2, 2.5 or 5 times a power of ten that is
// at least rough (rough > 0).
double niceStep(double rough);

// A scale on nice values that covers [low, high] with at most maxTicks ticks
// (at least 2). A single value or equal values get a range around them, a
// range that holds nothing finite gets -1 .. 1. Where nice values would run
// past the largest double (or lose their steps in rounding) the ticks go
// evenly from low to high instead: for finite data every tick is finite,
// and there are always at least two.
AxisScale scaledAxis(double low, double high, int maxTicks);

// The fixed range as given: ticks evenly from min to max, both included.
AxisScale fixedAxis(const FixedAxis &axis);

// A tick value as written on the axis: a plain decimal, never "-0".
QString tickLabel(double value, int decimals);
// A tick of scale as written on the axis: plain, or in the short form when
// the plain labels would be longer than a few digits (1e300, 1e-300).
QString tickLabel(const AxisScale &scale, double value);

// Pixel position of value on an axis drawn from pixel `from` (scale.min)
// to pixel `to` (scale.max); `to` is smaller than `from` for a vertical axis.
double mapValue(const AxisScale &scale, double value, double from, double to);

// The smallest step s >= 1 such that the labels 0, s, 2s, ... centred at
// centres (ascending) with the given widths keep at least gap apart.
int labelStep(const QList<double> &centres, const QList<double> &widths, double gap);

struct ChartTextItem
{
    enum class Role { GraphTitle, BottomTitle, LeftTitle, XLabel, YLabel, Legend };
    Role role = Role::GraphTitle;
    QString text; // as drawn: a text too long for its place is elided
    QRectF rect; // the area the text takes, in chart coordinates
    int percent = 100;
    bool vertical = false; // reads upwards, turned a quarter left
};

struct LegendEntry
{
    int series = 0;
    QRectF sample; // where the line and marker sample goes
    QRectF text; // the same as the entry's ChartTextItem
};

struct ChartLayout
{
    QRectF bounds;
    bool hasPlot = false; // a chart without series shows only its fill and texts
    QRectF plot; // the framed area
    QRectF area; // where the axis ranges lie: left/bottom the minimum, right/top the maximum
    AxisScale x; // scatter charts: the horizontal scale
    AxisScale y;
    int categories = 0; // line charts: the number of points per series
    int labelStep = 1; // line charts: every labelStep-th point is labelled
    double markerSize = 8;
    QList<ChartTextItem> texts;
    QList<LegendEntry> legend;
};

// The whole geometry of model drawn into bounds.
ChartLayout layoutChart(const ChartModel &model, const QRectF &bounds);

// Whether point k of a series is drawn: it exists, is valid and has finite
// coordinates.
bool pointShown(const ChartModel &model, int series, int k);

// The horizontal data position of point k of a series: its index on a line
// chart, its x on a scatter chart.
double pointX(const ChartModel &model, int series, int k);

// Horizontal pixel of a data position, and the pixel of a point.
double xPixel(const ChartLayout &layout, const ChartModel &model, double x);
QPointF pointPixel(const ChartLayout &layout, const ChartModel &model, int series, int k);

// The best-fit line of a series in data coordinates, from its smallest to
// its largest valid x. None for fewer than two valid points with distinct x.
std::optional<QLineF> bestFitSegment(const ChartModel &model, int series);

} // namespace rytmo
