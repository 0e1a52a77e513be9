#pragma once

// What a chart shows, as plain data: the chart windows fill it, the
// renderer draws it on the screen, into an image or on a printer page.

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace rytmo {

enum class ChartKind { Line, Scatter };

// The kinds of text whose size is set separately, in percent of the base size.
enum class ChartText { GraphTitle = 0, AxisTitles = 1, AxisLabels = 2, Legend = 3 };

struct ChartPoint
{
    double value = 0; // vertical position
    double x = 0; // horizontal position (scatter charts)
    QString label; // axis label under the point (line charts); duplicates allowed
    bool valid = true; // false: no value (left out of the drawing and the best-fit line)
};

struct ChartSeries
{
    QString legend;
    int colour = 0; // 16-colour palette index
    int marker = 0; // 0..9, ten distinct shapes
    QList<ChartPoint> points;
};

struct FixedAxis
{
    double min = -1;
    double max = 1;
    int ticks = 5; // tick marks including both ends
};

struct ChartModel
{
    ChartKind kind = ChartKind::Line;
    QList<ChartSeries> series;
    QString graphTitle;
    QString bottomTitle;
    QString leftTitle;
    std::array<int, 4> textSize { 100, 100, 100, 100 };
    std::optional<FixedAxis> fixedY; // empty: scaled to the data
    bool bestFit = false; // a least-squares line per series
    // Width in pixels at the left edge that the chart leaves empty, for
    // controls a window lays on the chart. Part of the design, like the text
    // sizes, so reset() keeps it.
    double leftInset = 0;

    // All data and texts back to an empty chart; text sizes and the inset are kept.
    void reset()
    {
        const auto sizes = textSize;
        const double inset = leftInset;
        *this = ChartModel();
        textSize = sizes;
        leftInset = inset;
    }
    void setTextSize(ChartText text, int percent) { textSize[std::size_t(text)] = percent; }
    void setAllTextSizes(int percent) { textSize.fill(percent); }
    int size(ChartText text) const { return textSize[std::size_t(text)]; }

    // seriesCount series of pointCount default points each.
    void setShape(int seriesCount, int pointCount)
    {
        series.resize(seriesCount);
        for (ChartSeries &s : series)
            s.points.resize(pointCount);
    }
};

} // namespace rytmo
