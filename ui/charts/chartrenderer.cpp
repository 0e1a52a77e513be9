/*
 * Draws a chart model into a rectangle in layers, each covering the one before. paintChart gets
 * the geometry from layoutChart once and hands that same layout to the grid, series, frame, legend
 * and text painters, which place nothing by themselves beyond aligning lines to pixels. Series and
 * legend share one MarkerPlacer, so a marker rendered for the plot can be copied again for the
 * legend. The placer may only queue its markers, so a painter that places some has to call finish
 * before it gives up its clip.
 */
#include "ui/charts/chartrenderer.h"

#include "ui/charts/chartlayout.h"
#include "ui/kit/panel3d.h"

#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QSet>

#include <array>
#include <cmath>

namespace rytmo {

namespace {

// One look for every chart; the monochrome style differs only in the series.
const QColor ChartFill(255, 255, 255);
// Also the fill of open markers in the plot, so it has to stay the colour that paintChart puts
// behind them.
const QColor PlotFill(255, 255, 255);
const QColor BorderColour(160, 160, 160);
const QColor GridColour(224, 224, 224);
const QColor ZeroLineColour(150, 150, 150);
const QColor FrameColour(90, 90, 90);
const QColor TextColour(0, 0, 0);

// In the painter's logical units, so widths grow with its scale. Dash lengths follow the width: 6,
// 3 is 12 on and 6 off for a series line, 9 and 4.5 for a best-fit line.
constexpr double SeriesLineWidth = 2;
constexpr double BestFitLineWidth = 1.5;

// Dash patterns in units of the pen width; index 0 is a solid line.
QList<qreal> dashPattern(int index)
{
    static const std::array<QList<qreal>, 10> patterns { {
        {},
        { 6, 3 },
        { 1, 2 },
        { 6, 2, 1, 2 },
        { 6, 2, 1, 2, 1, 2 },
        { 12, 4 },
        { 12, 3, 4, 3 },
        { 3, 3 },
        { 12, 2, 1, 2, 1, 2, 1, 2 },
        { 9, 3, 3, 3, 3, 3 },
    } };
    // The second remainder brings negative indexes into range too: 13 gives 3 and -3 gives 7.
    return patterns[std::size_t(((index % 10) + 10) % 10)];
}

QColor seriesColour(const ChartSeries &series, ChartStyle style)
{
    return style == ChartStyle::Monochrome ? QColor(0, 0, 0) : paletteColour(series.colour);
}

// Lines are told apart by colour where colours differ; where they cannot be
// (monochrome, or series sharing a colour) by dash pattern.
QPen seriesPen(const ChartModel &model, int index, ChartStyle style, double width)
{
    const ChartSeries &series = model.series[index];
    QPen pen(seriesColour(series, style), width);
    // Flat caps keep the dashes at their listed lengths; square or round caps would reach into the
    // gaps and nearly close the short ones.
    pen.setCapStyle(Qt::FlatCap);
    // A mitred join would stick out beyond the data point at a steep peak.
    pen.setJoinStyle(Qt::RoundJoin);
    bool dashed = style == ChartStyle::Monochrome;
    // Compares palette indexes and stops at the first match. With colours 3, 5, 3 the first and
    // third series count as dashed, but the first stays solid because its pattern is number 0.
    for (int i = 0; i < model.series.size() && !dashed; ++i)
        dashed = i != index && model.series[i].colour == series.colour;
    // Series 0, 10, 20 and so on keep the pen's solid style. The pattern goes by the position in
    // the model, so the plot and the legend arrive at the same one.
    if (dashed && index % 10 != 0)
        pen.setDashPattern(dashPattern(index));
    return pen;
}

// x + 0.5 of the pixel that holds x: a one-pixel line there is sharp.
double sharp(double x)
{
    return std::floor(x) + 0.5;
}

void paintText(QPainter &painter, const ChartTextItem &item)
{
    painter.setFont(chartFont(item.percent));
    painter.setPen(TextColour);
    // The layout has already fitted the text, so glyphs that reach slightly past the rectangle are
    // drawn whole.
    const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip;
    if (!item.vertical) {
        painter.drawText(item.rect, flags, item.text);
        return;
    }
    painter.save();
    // With the origin at the centre and turned a quarter left, the text needs a rectangle with its
    // sides swapped: an item 20 wide and 100 high is drawn into (-50, -10, 100, 20), which covers
    // the original area on the page.
    painter.translate(item.rect.center());
    painter.rotate(-90);
    painter.drawText(QRectF(-item.rect.height() / 2, -item.rect.width() / 2, item.rect.height(),
                         item.rect.width()),
        flags, item.text);
    painter.restore();
}

void paintGrid(QPainter &painter, const ChartLayout &layout, const ChartModel &model)
{
    const QRectF &plot = layout.plot;
    auto horizontal = [&](double y, const QColor &colour) {
        // Lines within a pixel of the plot's edge are left out, since the frame runs there. This
        // drops the grid line of an end tick where area and plot share that edge.
        if (y <= plot.top() + 1 || y >= plot.bottom() - 1)
            return;
        painter.setPen(QPen(colour, 1));
        painter.drawLine(QPointF(plot.left(), sharp(y)), QPointF(plot.right(), sharp(y)));
    };
    auto vertical = [&](double x, const QColor &colour) {
        if (x <= plot.left() + 1 || x >= plot.right() - 1)
            return;
        painter.setPen(QPen(colour, 1));
        painter.drawLine(QPointF(sharp(x), plot.top()), QPointF(sharp(x), plot.bottom()));
    };

    // Values are mapped within area, but the lines run across the whole plot, which can be larger.
    // For y the bottom goes first because pixels count downwards while values grow upwards.
    const QRectF &area = layout.area;
    for (double t : layout.y.ticks)
        horizontal(mapValue(layout.y, t, area.bottom(), area.top()), GridColour);
    if (model.kind == ChartKind::Line) {
        // Grid lines stand only at labelled points: 8 categories with a step of 3 give lines at 0,
        // 3 and 6. The step has to be at least 1 or the loop would not end.
        for (int k = 0; k < layout.categories; k += layout.labelStep)
            vertical(xPixel(layout, model, k), GridColour);
    } else {
        for (double t : layout.x.ticks)
            vertical(mapValue(layout.x, t, area.left(), area.right()), GridColour);
        // Drawn after the tick lines so that it covers a grid line at zero. A range that merely
        // starts or ends at zero gets no zero line.
        if (layout.x.min < 0 && layout.x.max > 0)
            vertical(mapValue(layout.x, 0, area.left(), area.right()), ZeroLineColour);
    }
    if (layout.y.min < 0 && layout.y.max > 0)
        horizontal(mapValue(layout.y, 0, area.bottom(), area.top()), ZeroLineColour);
}

void paintFrameAndTicks(QPainter &painter, const ChartLayout &layout, const ChartModel &model)
{
    const QRectF &plot = layout.plot;
    painter.setPen(QPen(FrameColour, 1));
    painter.setBrush(Qt::NoBrush);
    // Half a pixel inwards on each side puts the one-pixel outline wholly inside the plot.
    painter.drawRect(
        QRectF(plot.left() + 0.5, plot.top() + 0.5, plot.width() - 1, plot.height() - 1));
    const QRectF &area = layout.area;
    for (double t : layout.y.ticks) {
        // Keeps the lowest tick in line with the frame: with the plot's bottom at 200, a tick at
        // 200 becomes 199 and then 199.5, the centre of the frame's bottom line.
        const double y
            = sharp(std::min(mapValue(layout.y, t, area.bottom(), area.top()), plot.bottom() - 1));
        painter.drawLine(QPointF(plot.left() - 4, y), QPointF(plot.left(), y));
    }
    auto tick = [&](double x) {
        x = sharp(std::min(x, plot.right() - 1));
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 4));
    };
    if (model.kind == ChartKind::Line) {
        // Unlike the grid, ticks ignore labelStep, so points without a label are marked too.
        for (int k = 0; k < layout.categories; ++k)
            tick(xPixel(layout, model, k));
    } else {
        for (double t : layout.x.ticks)
            tick(mapValue(layout.x, t, area.left(), area.right()));
    }
}

// Places the markers of one chart. On a painter that draws onto pixels at a
// plain scale each shape is rendered once per colour, size and phase and
// copied to its places; otherwise every marker is drawn as its path.
class MarkerPlacer
{
public:
    // Takes a snapshot of the painter's transform, so the painter must have its final scale and
    // offset by now and keep them while the placer is in use. Copies need whole device pixels and
    // one positive scale for both axes: a rotation, unequal scales, a view transform or a device
    // that is not raster leads to drawing paths.
    MarkerPlacer(QPainter &painter, MarkerDrawing drawing)
        : m_painter(painter)
    {
        const QTransform t = painter.deviceTransform();
        const QPaintEngine *engine = painter.paintEngine();
        m_stamped = drawing == MarkerDrawing::Stamped && engine
            && engine->type() == QPaintEngine::Raster && painter.device()
            && painter.device()->devicePixelRatio() == 1 && t == painter.worldTransform()
            && t.type() <= QTransform::TxScale && t.m11() == t.m22() && t.m11() > 0;
        m_scale = t.m11();
        m_transform = t;
    }

    // Points of a new series may share a place with those of the last one.
    void newSeries()
    {
        // Only the places are forgotten; the rendered stamps stay for the next series.
        m_marked.clear();
        m_markedAt.clear();
    }

    // A place that the series has already marked is not marked again, so
    // that smoothed edges look the same as for a single point.
    void place(const QPointF &centre, MarkerShape shape, double size, const QColor &colour,
        const QColor &background)
    {
        // Paths are drawn at once and finish has nothing left to do. The list of places is
        // searched for each point, so the time grows with the square of the number of distinct
        // places.
        if (!m_stamped) {
            if (m_markedAt.contains(centre))
                return;
            m_markedAt.append(centre);
            paintMarker(m_painter, centre, shape, size, colour, background);
            return;
        }
        const QPointF device = m_transform.map(centre);
        // Far outside any device (or not a number): clipped away in any case.
        if (!(std::abs(device.x()) < MaxPlace && std::abs(device.y()) < MaxPlace))
            return;
        // Rounds to quarter pixels and splits off the whole pixel: 10.3 becomes 41 quarters, pixel
        // 10 and phase 1; -0.3 becomes -1 quarter, pixel -1 and phase 3. The limit checked above
        // keeps the pixel numbers within an int.
        const qint64 qx = std::llround(device.x() * Phases);
        const qint64 qy = std::llround(device.y() * Phases);
        const qint64 ix = floorDiv(qx, Phases);
        const qint64 iy = floorDiv(qy, Phases);
        if (m_marked.contains({ qx, qy }))
            return;
        m_marked.insert({ qx, qy });
        const int px = int(qx - ix * Phases);
        const int py = int(qy - iy * Phases);
        const QImage stamp = stampFor({ shape, px, py, colour.rgba(), background.rgba(), size });
        // The upper left corner lies halfWidth before the centre pixel, matching the offset at
        // which stampFor draws the shape.
        m_queue.append({ QPoint(int(ix) - halfWidth(size), int(iy) - halfWidth(size)), stamp });
    }

    // Draws the copies placed since the last call.
    void finish()
    {
        if (m_queue.isEmpty())
            return;
        m_painter.save();
        // Device pixels: the copies go where they were rendered for.
        m_painter.setWorldTransform(QTransform());
        // Copied in the order of placing, so later series lie over earlier ones.
        for (const Queued &q : std::as_const(m_queue))
            m_painter.drawImage(q.at, q.stamp);
        m_painter.restore();
        m_queue.clear();
    }

private:
    static constexpr int Phases = 4; // sub-pixel positions per device pixel and axis
    static constexpr double MaxPlace = 1 << 28; // device pixels from the origin

    // What decides a stamp's pixels. The scale is missing because it is fixed for the life of the
    // placer; if it could change, it would have to be added here.
    struct Key
    {
        MarkerShape shape;
        int px, py;
        QRgb colour, background;
        double size;
        bool operator==(const Key &) const = default;
        friend size_t qHash(const Key &k, size_t seed = 0)
        {
            return qHashMulti(seed, int(k.shape), k.px, k.py, k.colour, k.background, k.size);
        }
    };

    struct Queued
    {
        QPoint at;
        QImage stamp; // shared with the stamp in the cache
    };

    // Rounds towards minus infinity, for b > 0: -5 / 4 gives -2, where plain division gives -1 and
    // would leave a negative phase.
    static qint64 floorDiv(qint64 a, qint64 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

    // Device pixels from a copy's centre pixel to its edge: the largest
    // shape reaches 1.2 radii plus the pen and its mitre, and smoothing
    // adds one pixel.
    int halfWidth(double size) const
    {
        // Size 8 at scale 1: 4 * 1.25 + 1.5 is 6.5, rounded up to 7, plus 1 is 8, which makes a
        // stamp of 18 by 18 pixels.
        return int(std::ceil((size / 2 * 1.25 + 1.5) * m_scale)) + 1;
    }

    // The reference points into the cache and holds only until the next insertion, so the caller
    // takes a copy, which shares the pixels.
    const QImage &stampFor(const Key &key)
    {
        auto found = m_stamps.find(key);
        if (found != m_stamps.end())
            return found.value();
        const int half = halfWidth(key.size);
        QImage stamp(2 * half + 2, 2 * half + 2, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined content, which would show around the shape.
        stamp.fill(Qt::transparent);
        QPainter painter(&stamp);
        // Shifted before scaling, so that the phase counts in device pixels and not in chart
        // pixels.
        painter.translate(half + double(key.px) / Phases, half + double(key.py) / Phases);
        painter.scale(m_scale, m_scale);
        paintMarker(painter, QPointF(0, 0), key.shape, key.size, QColor::fromRgba(key.colour),
            QColor::fromRgba(key.background));
        painter.end();
        return m_stamps.insert(key, stamp).value();
    }

    QPainter &m_painter;
    bool m_stamped = false;
    double m_scale = 1;
    QTransform m_transform;
    QHash<Key, QImage> m_stamps;
    QList<Queued> m_queue;
    QSet<std::pair<qint64, qint64>> m_marked; // in quarter device pixels
    QList<QPointF> m_markedAt;
};

// Best-fit lines go first, then the lines of the series, then the markers, so no line crosses a
// marker of another series.
void paintSeries(QPainter &painter, const ChartLayout &layout, const ChartModel &model,
    ChartStyle style, MarkerPlacer &markers)
{
    const QRectF &plot = layout.plot;

    if (model.bestFit) {
        painter.save();
        painter.setClipRect(plot);
        for (int i = 0; i < model.series.size(); ++i) {
            const auto segment = bestFitSegment(model, i);
            if (!segment)
                continue;
            painter.setPen(seriesPen(model, i, style, BestFitLineWidth));
            const QRectF &area = layout.area;
            const QPointF a(xPixel(layout, model, segment->x1()),
                mapValue(layout.y, segment->y1(), area.bottom(), area.top()));
            const QPointF b(xPixel(layout, model, segment->x2()),
                mapValue(layout.y, segment->y2(), area.bottom(), area.top()));
            painter.drawLine(a, b);
        }
        painter.restore();
    }

    // The axis ranges leave room for a marker inside the frame; anything
    // beyond it is a value outside a fixed axis and is cut off.
    painter.save();
    painter.setClipRect(plot);
    if (model.kind == ChartKind::Line) {
        for (int i = 0; i < model.series.size(); ++i) {
            painter.setPen(seriesPen(model, i, style, SeriesLineWidth));
            painter.setBrush(Qt::NoBrush);
            QPolygonF run;
            // A point that is not shown ends the run and leaves a gap. With points 0, 1 and 3
            // shown and 2 missing, a line joins 0 and 1; point 3 alone gets no line but still its
            // marker.
            auto flush = [&] {
                if (run.size() > 1)
                    painter.drawPolyline(run);
                run.clear();
            };
            for (int k = 0; k < model.series[i].points.size(); ++k) {
                if (pointShown(model, i, k))
                    run.append(pointPixel(layout, model, i, k));
                else
                    flush();
            }
            flush();
        }
    }
    for (int i = 0; i < model.series.size(); ++i) {
        const ChartSeries &series = model.series[i];
        markers.newSeries();
        const QColor colour = seriesColour(series, style);
        for (int k = 0; k < series.points.size(); ++k) {
            if (pointShown(model, i, k))
                markers.place(pointPixel(layout, model, i, k), markerShape(series.marker),
                    layout.markerSize, colour, PlotFill);
        }
    }
    // Has to come before restore: queued copies drawn later would no longer be clipped to the
    // plot.
    markers.finish();
    painter.restore();
}

void paintLegendSamples(QPainter &painter, const ChartLayout &layout, const ChartModel &model,
    ChartStyle style, MarkerPlacer &markers)
{
    // A scatter chart without best-fit lines has no line to explain, so its samples are markers
    // only.
    const bool lines = model.kind == ChartKind::Line || model.bestFit;
    for (const LegendEntry &entry : layout.legend) {
        const ChartSeries &series = model.series[entry.series];
        const QPointF centre = entry.sample.center();
        if (lines) {
            painter.setPen(seriesPen(model, entry.series, style,
                model.kind == ChartKind::Line ? SeriesLineWidth : BestFitLineWidth));
            painter.drawLine(QPointF(entry.sample.left(), centre.y()),
                QPointF(entry.sample.right(), centre.y()));
        }
        markers.newSeries();
        markers.place(centre, markerShape(series.marker), layout.markerSize,
            seriesColour(series, style), ChartFill);
        // Finished per entry, so the marker lies over its own line.
        markers.finish();
    }
}

// Scales offsets from the centre by r, with y pointing down: for r = 4.8 around (100, 50), the
// offset (0, -1) becomes (100, 45.2), the top.
QPolygonF regularShape(const QPointF &c, double r, std::initializer_list<QPointF> unit)
{
    QPolygonF polygon;
    for (const QPointF &p : unit)
        polygon.append(c + p * r);
    return polygon;
}

} // namespace

MarkerShape markerShape(int marker)
{
    // Wraps numbers outside 0..9 in both directions: 12 gives 2 and -1 gives 9.
    return MarkerShape(((marker % 10) + 10) % 10);
}

// The background fills open shapes only, and hides lines that pass behind them; filled shapes and
// crosses ignore it. Pen, brush and smoothing are restored for the caller.
void paintMarker(QPainter &painter, const QPointF &centre, MarkerShape shape, double size,
    const QColor &colour, const QColor &background)
{
    const double r = size / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen outline(colour, 1);
    outline.setJoinStyle(Qt::MiterJoin);
    QPen openOutline(colour, 1.6);
    openOutline.setJoinStyle(Qt::MiterJoin);
    const QBrush filled(colour);
    const QBrush hollow(background);
    const double t = r * 1.2; // triangles look small at the same radius
    switch (shape) {
    case MarkerShape::FilledCircle:
        painter.setPen(outline);
        painter.setBrush(filled);
        painter.drawEllipse(centre, r, r);
        break;
    case MarkerShape::FilledSquare:
        painter.setPen(outline);
        painter.setBrush(filled);
        painter.drawRect(QRectF(centre.x() - r * 0.85, centre.y() - r * 0.85, r * 1.7, r * 1.7));
        break;
    case MarkerShape::TriangleUp:
        painter.setPen(outline);
        painter.setBrush(filled);
        // The corners lie on a circle 120 degrees apart, so the triangle is equilateral and
        // balanced on the data point.
        painter.drawPolygon(
            regularShape(centre, t, { { 0, -1 }, { 0.866, 0.5 }, { -0.866, 0.5 } }));
        break;
    case MarkerShape::FilledDiamond:
        painter.setPen(outline);
        painter.setBrush(filled);
        painter.drawPolygon(
            regularShape(centre, r * 1.15, { { 0, -1 }, { 1, 0 }, { 0, 1 }, { -1, 0 } }));
        break;
    case MarkerShape::OpenCircle:
        painter.setPen(openOutline);
        painter.setBrush(hollow);
        // The smaller radius makes up for the thicker pen: at size 8, 3.7 plus half of 1.6 reaches
        // 4.5, as the filled circle does with 4 plus half of 1.
        painter.drawEllipse(centre, r - 0.3, r - 0.3);
        break;
    case MarkerShape::OpenSquare:
        painter.setPen(openOutline);
        painter.setBrush(hollow);
        painter.drawRect(QRectF(centre.x() - r * 0.8, centre.y() - r * 0.8, r * 1.6, r * 1.6));
        break;
    case MarkerShape::TriangleDown:
        painter.setPen(outline);
        painter.setBrush(filled);
        painter.drawPolygon(
            regularShape(centre, t, { { 0, 1 }, { 0.866, -0.5 }, { -0.866, -0.5 } }));
        break;
    case MarkerShape::OpenDiamond:
        painter.setPen(openOutline);
        painter.setBrush(hollow);
        painter.drawPolygon(
            regularShape(centre, r * 1.1, { { 0, -1 }, { 1, 0 }, { 0, 1 }, { -1, 0 } }));
        break;
    case MarkerShape::DiagonalCross: {
        QPen pen(colour, 2, Qt::SolidLine, Qt::FlatCap);
        painter.setPen(pen);
        // The arms run diagonally, so 0.85 gives about 1.2 radii of length, a little more than the
        // 1.1 of the upright cross.
        const double d = r * 0.85;
        painter.drawLine(centre + QPointF(-d, -d), centre + QPointF(d, d));
        painter.drawLine(centre + QPointF(-d, d), centre + QPointF(d, -d));
        break;
    }
    case MarkerShape::UprightCross: {
        QPen pen(colour, 2, Qt::SolidLine, Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(centre + QPointF(-r * 1.1, 0), centre + QPointF(r * 1.1, 0));
        painter.drawLine(centre + QPointF(0, -r * 1.1), centre + QPointF(0, r * 1.1));
        break;
    }
    }
    painter.restore();
}

void paintChart(QPainter &painter, const QRectF &rect, const ChartModel &model, ChartStyle style,
    MarkerDrawing drawing)
{
    const ChartLayout layout = layoutChart(model, rect);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(rect, ChartFill);
    painter.setPen(QPen(BorderColour, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));

    if (layout.hasPlot) {
        painter.fillRect(layout.plot, PlotFill);
        paintGrid(painter, layout, model);
        // Created after the caller's transform is in place and used for both plot and legend; the
        // painters in between restore any transform they change.
        MarkerPlacer markers(painter, drawing);
        paintSeries(painter, layout, model, style, markers);
        // After the series, so that the frame covers lines and markers cut off at the plot's edge.
        paintFrameAndTicks(painter, layout, model);
        paintLegendSamples(painter, layout, model, style, markers);
    }
    for (const ChartTextItem &item : layout.texts)
        paintText(painter, item);
    painter.restore();
}

} // namespace rytmo
