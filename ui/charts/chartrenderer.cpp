#include "ui/charts/chartrenderer.h"

#include "ui/charts/chartlayout.h"
#include "ui/kit/panel3d.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>

#include <array>
#include <cmath>

namespace rytmo {

namespace {

// One look for every chart; the monochrome style differs only in the series.
const QColor ChartFill(255, 255, 255);
const QColor PlotFill(255, 255, 255);
const QColor BorderColour(160, 160, 160);
const QColor GridColour(224, 224, 224);
const QColor ZeroLineColour(150, 150, 150);
const QColor FrameColour(90, 90, 90);
const QColor TextColour(0, 0, 0);

constexpr double SeriesLineWidth = 2;
constexpr double BestFitLineWidth = 1.5;

// Dash patterns in units of the pen width; index 0 is a solid line.
QList<qreal> dashPattern(int index)
{
    static const std::array<QList<qreal>, 10> patterns{{
        {},
        {6, 3},
        {1, 2},
        {6, 2, 1, 2},
        {6, 2, 1, 2, 1, 2},
        {12, 4},
        {12, 3, 4, 3},
        {3, 3},
        {12, 2, 1, 2, 1, 2, 1, 2},
        {9, 3, 3, 3, 3, 3},
    }};
    return patterns[std::size_t(((index % 10) + 10) % 10)];
}

QColor seriesColour(const ChartSeries &series, ChartStyle style)
{
    return style == ChartStyle::Monochrome ? QColor(0, 0, 0) : PaletteColour(series.colour);
}

// Lines are told apart by colour where colours differ; where they cannot be
// (monochrome, or series sharing a colour) by dash pattern.
QPen seriesPen(const ChartModel &model, int index, ChartStyle style, double width)
{
    const ChartSeries &series = model.series[index];
    QPen pen(seriesColour(series, style), width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    bool dashed = style == ChartStyle::Monochrome;
    for (int i = 0; i < model.series.size() && !dashed; ++i)
        dashed = i != index && model.series[i].colour == series.colour;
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
    const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip;
    if (!item.vertical) {
        painter.drawText(item.rect, flags, item.text);
        return;
    }
    painter.save();
    painter.translate(item.rect.center());
    painter.rotate(-90);
    painter.drawText(QRectF(-item.rect.height() / 2, -item.rect.width() / 2, item.rect.height(), item.rect.width()),
                     flags, item.text);
    painter.restore();
}

void paintGrid(QPainter &painter, const ChartLayout &layout, const ChartModel &model)
{
    const QRectF &plot = layout.plot;
    auto horizontal = [&](double y, const QColor &colour) {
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

    const QRectF &area = layout.area;
    for (double t : layout.y.ticks)
        horizontal(mapValue(layout.y, t, area.bottom(), area.top()), GridColour);
    if (model.kind == ChartKind::Line) {
        for (int k = 0; k < layout.categories; k += layout.labelStep)
            vertical(xPixel(layout, model, k), GridColour);
    } else {
        for (double t : layout.x.ticks)
            vertical(mapValue(layout.x, t, area.left(), area.right()), GridColour);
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
    painter.drawRect(QRectF(plot.left() + 0.5, plot.top() + 0.5, plot.width() - 1, plot.height() - 1));
    const QRectF &area = layout.area;
    for (double t : layout.y.ticks) {
        const double y = sharp(std::min(mapValue(layout.y, t, area.bottom(), area.top()), plot.bottom() - 1));
        painter.drawLine(QPointF(plot.left() - 4, y), QPointF(plot.left(), y));
    }
    auto tick = [&](double x) {
        x = sharp(std::min(x, plot.right() - 1));
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 4));
    };
    if (model.kind == ChartKind::Line) {
        for (int k = 0; k < layout.categories; ++k)
            tick(xPixel(layout, model, k));
    } else {
        for (double t : layout.x.ticks)
            tick(mapValue(layout.x, t, area.left(), area.right()));
    }
}

void paintSeries(QPainter &painter, const ChartLayout &layout, const ChartModel &model, ChartStyle style)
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
        // A position is marked once however many points share it, so that
        // smoothed edges look the same as for a single point.
        QList<QPointF> drawn;
        for (int k = 0; k < series.points.size(); ++k) {
            if (!pointShown(model, i, k))
                continue;
            const QPointF at = pointPixel(layout, model, i, k);
            if (drawn.contains(at))
                continue;
            drawn.append(at);
            paintMarker(painter, at, series.marker, layout.markerSize, seriesColour(series, style), PlotFill);
        }
    }
    painter.restore();
}

void paintLegendSamples(QPainter &painter, const ChartLayout &layout, const ChartModel &model, ChartStyle style)
{
    const bool lines = model.kind == ChartKind::Line || model.bestFit;
    for (const LegendEntry &entry : layout.legend) {
        const ChartSeries &series = model.series[entry.series];
        const QPointF centre = entry.sample.center();
        if (lines) {
            painter.setPen(seriesPen(model, entry.series, style,
                                     model.kind == ChartKind::Line ? SeriesLineWidth : BestFitLineWidth));
            painter.drawLine(QPointF(entry.sample.left(), centre.y()), QPointF(entry.sample.right(), centre.y()));
        }
        paintMarker(painter, centre, series.marker, layout.markerSize, seriesColour(series, style), ChartFill);
    }
}

QPolygonF regularShape(const QPointF &c, double r, std::initializer_list<QPointF> unit)
{
    QPolygonF polygon;
    for (const QPointF &p : unit)
        polygon.append(c + p * r);
    return polygon;
}

} // namespace

void paintMarker(QPainter &painter, const QPointF &centre, int marker, double size, const QColor &colour,
                 const QColor &background)
{
    const double r = size / 2;
    const int shape = ((marker % 10) + 10) % 10;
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
    case 9: // filled circle
        painter.setPen(outline);
        painter.setBrush(filled);
        painter.drawEllipse(centre, r, r);
        break;
    case 8: // filled square
        painter.setPen(outline);
        painter.setBrush(filled);
        painter.drawRect(QRectF(centre.x() - r * 0.85, centre.y() - r * 0.85, r * 1.7, r * 1.7));
        break;
    case 7: // filled triangle, point up
        painter.setPen(outline);
        painter.setBrush(filled);
        painter.drawPolygon(regularShape(centre, t, {{0, -1}, {0.866, 0.5}, {-0.866, 0.5}}));
        break;
    case 6: // filled diamond
        painter.setPen(outline);
        painter.setBrush(filled);
        painter.drawPolygon(regularShape(centre, r * 1.15, {{0, -1}, {1, 0}, {0, 1}, {-1, 0}}));
        break;
    case 5: // open circle
        painter.setPen(openOutline);
        painter.setBrush(hollow);
        painter.drawEllipse(centre, r - 0.3, r - 0.3);
        break;
    case 4: // open square
        painter.setPen(openOutline);
        painter.setBrush(hollow);
        painter.drawRect(QRectF(centre.x() - r * 0.8, centre.y() - r * 0.8, r * 1.6, r * 1.6));
        break;
    case 3: // filled triangle, point down
        painter.setPen(outline);
        painter.setBrush(filled);
        painter.drawPolygon(regularShape(centre, t, {{0, 1}, {0.866, -0.5}, {-0.866, -0.5}}));
        break;
    case 2: // open diamond
        painter.setPen(openOutline);
        painter.setBrush(hollow);
        painter.drawPolygon(regularShape(centre, r * 1.1, {{0, -1}, {1, 0}, {0, 1}, {-1, 0}}));
        break;
    case 1: { // diagonal cross
        QPen pen(colour, 2, Qt::SolidLine, Qt::FlatCap);
        painter.setPen(pen);
        const double d = r * 0.85;
        painter.drawLine(centre + QPointF(-d, -d), centre + QPointF(d, d));
        painter.drawLine(centre + QPointF(-d, d), centre + QPointF(d, -d));
        break;
    }
    default: { // upright cross
        QPen pen(colour, 2, Qt::SolidLine, Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(centre + QPointF(-r * 1.1, 0), centre + QPointF(r * 1.1, 0));
        painter.drawLine(centre + QPointF(0, -r * 1.1), centre + QPointF(0, r * 1.1));
        break;
    }
    }
    painter.restore();
}

void paintChart(QPainter &painter, const QRectF &rect, const ChartModel &model, ChartStyle style)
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
        paintSeries(painter, layout, model, style);
        paintFrameAndTicks(painter, layout, model);
        paintLegendSamples(painter, layout, model, style);
    }
    for (const ChartTextItem &item : layout.texts)
        paintText(painter, item);
    painter.restore();
}

} // namespace rytmo
