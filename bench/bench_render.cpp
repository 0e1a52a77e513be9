// Chart rendering against raw QPainter calls: the month chart of the
// biorhythm window and a correlation chart of ten events and 350 records,
// as the windows fill them, painted by the chart renderer into an image of
// the chart's on-screen size; the baseline draws the same polylines,
// markers, best-fit lines, grid lines and texts (laid out once, outside the
// timing) with plain QPainter calls into the same image.
//
// Then the repaint of a chart that did not change, as an expose of the
// chart asks for it: the correlation chart's view against a plain copy of
// an image of the same size.
//
// Runs on whatever platform Qt is given; offscreen is the default.

#include "bench/benchclock.h"
#include "bench/benchtable.h"
#include "core/sharedstate.h"
#include "tests/support/control.h"
#include "ui/charts/chartlayout.h"
#include "ui/charts/chartrenderer.h"
#include "ui/charts/chartview.h"
#include "ui/charts/rybio.h"
#include "ui/charts/ryrel.h"
#include "ui/kit/hintbutton.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

using namespace rytmo;
using namespace rytmo::bench;
using rytmo::test::control;

namespace {

// Counts the paint events that reach the object it is installed on, so that main can tell whether
// a timed repaint painted at all. The counter belongs to the caller and must outlive the filter.
class PaintCount : public QObject
{
public:
    explicit PaintCount(int &count)
        : m_count(count)
    {
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_count;
        // The base class returns false, which lets the event go on to the widget. Returning true
        // here would swallow the paint, and the timing would measure nothing.
        return QObject::eventFilter(watched, event);
    }

private:
    int &m_count;
};

// What the baseline draws, in the renderer's own places.
struct RawChart
{
    // All places are in pixels and final. The markers and colours lists grow together, one entry
    // for each series and then one for each legend entry, so that paintRaw can pair them by index.
    QRectF bounds;
    QRectF plot;
    QList<QLineF> grid;
    QList<QPolygonF> lines;
    QList<QColor> colours;
    QList<QList<QPointF>> markers;
    QList<QLineF> fits;
    double markerSize = 8;
    struct Text
    {
        QRectF rect;
        QString text;
        QFont font;
        bool vertical = false;
    };
    QList<Text> texts;
};

// An index outside 0..15 is clamped to the nearest end: -1 gives black and 20 gives white.
QColor rawPaletteColour(int index)
{
    static const QColor colours[16] = { { 0, 0, 0 }, { 0, 0, 128 }, { 0, 128, 0 }, { 0, 128, 128 },
        { 128, 0, 0 }, { 128, 0, 128 }, { 128, 128, 0 }, { 192, 192, 192 }, { 128, 128, 128 },
        { 0, 0, 255 }, { 0, 255, 0 }, { 0, 255, 255 }, { 255, 0, 0 }, { 255, 0, 255 },
        { 255, 255, 0 }, { 255, 255, 255 } };
    return colours[qBound(0, index, 15)];
}

// Runs the layout once and turns the model into plain shapes, so that paintRaw does no mapping,
// tick or font work in its timed runs, while paintChart is handed the model itself each time.
RawChart rawChart(const ChartModel &model, const QRectF &bounds)
{
    const ChartLayout layout = layoutChart(model, bounds);
    RawChart raw;
    raw.bounds = bounds;
    raw.plot = layout.plot;
    raw.markerSize = layout.markerSize;
    for (double t : layout.y.ticks) {
        // The bottom edge is passed before the top because pixel rows count downwards: the low end
        // of the axis belongs at the bottom.
        const double y = mapValue(layout.y, t, layout.area.bottom(), layout.area.top());
        raw.grid.append(QLineF(layout.plot.left(), y, layout.plot.right(), y));
    }
    for (int s = 0; s < model.series.size(); ++s) {
        QPolygonF line;
        QList<QPointF> points;
        for (int k = 0; k < model.series[s].points.size(); ++k) {
            // A point that is not shown leaves no gap in the polyline: its neighbours on both
            // sides are joined directly.
            if (!pointShown(model, s, k))
                continue;
            const QPointF p = pointPixel(layout, model, s, k);
            points.append(p);
            line.append(p);
        }
        // Appended even when no point of the series is shown, as a skipped entry would shift the
        // colours of the series after it.
        raw.markers.append(points);
        raw.colours.append(rawPaletteColour(model.series[s].colour));
        if (model.kind == ChartKind::Line)
            raw.lines.append(line);
        if (model.bestFit) {
            // A series without a fit segment simply adds no line. The segment's ends are axis
            // values, so px maps them to pixels first.
            if (const auto fit = bestFitSegment(model, s)) {
                const auto px = [&](double x, double y) {
                    return QPointF(mapValue(layout.x, x, layout.area.left(), layout.area.right()),
                        mapValue(layout.y, y, layout.area.bottom(), layout.area.top()));
                };
                raw.fits.append(QLineF(px(fit->x1(), fit->y1()), px(fit->x2(), fit->y2())));
            }
        }
    }
    for (const ChartTextItem &item : layout.texts)
        raw.texts.append({ item.rect, item.text, chartFont(item.percent), item.vertical });
    // Legend samples go into the same lists as the series, so paintRaw needs no separate pass for
    // them: a level line through the sample's middle and a single marker at its centre.
    for (const LegendEntry &entry : layout.legend) {
        raw.lines.append(QPolygonF({ QPointF(entry.sample.left(), entry.sample.center().y()),
            QPointF(entry.sample.right(), entry.sample.center().y()) }));
        raw.markers.append({ entry.sample.center() });
        raw.colours.append(rawPaletteColour(model.series[entry.series].colour));
    }
    return raw;
}

// The order matters, since later shapes cover earlier ones: the white ground, grid, frame,
// polylines, markers, best fits, and the texts on top.
void paintRaw(QPainter &painter, const RawChart &raw)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(raw.bounds, Qt::white);
    painter.setPen(QPen(QColor(192, 192, 192), 1));
    for (const QLineF &line : raw.grid)
        painter.drawLine(line);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(raw.plot);
    for (qsizetype i = 0; i < raw.lines.size(); ++i) {
        painter.setPen(QPen(raw.colours.value(i), 2));
        painter.drawPolyline(raw.lines.at(i));
    }
    // drawEllipse takes radii about a centre, hence half the marker size: 8 becomes 4.
    const double r = raw.markerSize / 2;
    for (qsizetype i = 0; i < raw.markers.size(); ++i) {
        painter.setPen(QPen(raw.colours.value(i), 1));
        // The white filling hides the polyline where it passes under a marker.
        painter.setBrush(Qt::white);
        for (const QPointF &p : raw.markers.at(i))
            painter.drawEllipse(p, r, r);
    }
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    for (const QLineF &fit : raw.fits)
        painter.drawLine(fit);
    painter.setPen(Qt::black);
    const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip;
    for (const RawChart::Text &t : raw.texts) {
        painter.setFont(t.font);
        if (!t.vertical) {
            painter.drawText(t.rect, flags, t.text);
            continue;
        }
        // Vertical text turns about the centre of its rectangle, with width and height swapped: a
        // rectangle 20 wide and 100 high becomes (-50, -10, 100, 20) around the new origin.
        // Without save and restore, the following texts would be turned too.
        painter.save();
        painter.translate(t.rect.center());
        painter.rotate(-90);
        painter.drawText(
            QRectF(-t.rect.height() / 2, -t.rect.width() / 2, t.rect.height(), t.rect.width()),
            flags, t.text);
        painter.restore();
    }
}

// Each run opens its own painter on the shared image, on both sides, so the cost of beginning and
// ending a painter counts for both alike.
void compareChart(const char *name, const ChartModel &model, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    const QRectF bounds(QPointF(0, 0), QSizeF(size));
    const RawChart raw = rawChart(model, bounds);
    int points = 0;
    // Counts every point of the model, including those that pointShown leaves out of the baseline.
    for (const ChartSeries &s : model.series)
        points += int(s.points.size());
    const auto [subject, baseline] = compare(
        [&] {
            QPainter painter(&image);
            paintChart(painter, bounds, model, ChartStyle::Colour);
        },
        [&] {
            QPainter painter(&image);
            paintRaw(painter, raw);
        });
    char label[96];
    std::snprintf(
        label, sizeof label, "%s (%dx%d, %d points)", name, size.width(), size.height(), points);
    printRatio(label, subject, baseline, "raw QPainter");
}

// The repaint of a widget that did not change (its paint event, children
// and the flush to the window system), against one QPainter::drawImage of
// an image of its pixel size into another.
void comparePaint(const char *name, QWidget *widget)
{
    // The widget's size is in logical units: 400x300 at a device pixel ratio of 2 makes images of
    // 800x600.
    const QSize pixels = (QSizeF(widget->size()) * widget->devicePixelRatioF()).toSize();
    QImage source(pixels, QImage::Format_RGB32);
    source.fill(Qt::white);
    QImage target(pixels, QImage::Format_RGB32);
    // repaint() paints before it returns, whereas update() would only queue the paint and leave it
    // outside the timed run. The widget has to be visible for this.
    const auto [subject, baseline] = compare([&] { widget->repaint(); },
        [&] {
            QPainter painter(&target);
            painter.drawImage(0, 0, source);
        });
    char label[96];
    std::snprintf(label, sizeof label, "%s (%dx%d)", name, pixels.width(), pixels.height());
    printRatio(label, subject, baseline, "image copy");
}

const QString SubjectName = QStringLiteral("鈴木");
const QString SubjectBirthDate = QStringLiteral("60/01/01");

// The request of a table of records rows, with its point tables built as the
// data window's OK builds them.
CorrelationRequest builtTables(int records)
{
    return { SubjectName, SubjectBirthDate,
        BuildPointTables(correlationTable(records), SubjectBirthDate) };
}

} // namespace

int main(int argc, char **argv)
{
    // Must happen before the QApplication is built, because that is when Qt picks its platform. A
    // value already set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    SharedState state;
    std::printf("Chart rendering against raw QPainter calls (platform %s)\n\n",
        qPrintable(QGuiApplication::platformName()));

    const BiorhythmRequest monthRequest { SubjectName, SubjectBirthDate, QStringLiteral("95/07/01"),
        1 };
    RYBio month(state, prepareBiorhythm(monthRequest).value(), nullptr);
    const ChartView *monthChart = control<ChartView>(month, "Graph1");
    compareChart("month chart", monthChart->model(), monthChart->size());

    RYRel correlation(state, builtTables(350), nullptr);
    // The click comes before the model is read, so the measured chart is the one that stands after
    // the button's handler.
    control<HintButton>(correlation, "cmndBio1")->click();
    const ChartView *correlationChart = control<ChartView>(correlation, "grphRel");
    compareChart(
        "correlation chart, 10 events x 350", correlationChart->model(), correlationChart->size());

    std::printf("\nRepaint of an unchanged chart\n");
    {
        RYRel shown(state, builtTables(350), nullptr);
        shown.show();
        control<HintButton>(shown, "cmndBio1")->click();
        // Handles the pending show and paint events first, so that they fall neither into the
        // timing nor into the count below.
        QCoreApplication::processEvents();
        ChartView *view = control<ChartView>(shown, "grphRel");
        int paints = 0;
        PaintCount count(paints);
        view->installEventFilter(&count);
        comparePaint("correlation chart view", view);
        // With no paint counted, the repaints returned without drawing and the ratio above would
        // only look good.
        if (paints == 0)
            std::printf("(the chart was not painted: the figure means nothing)\n");
    }

    std::printf(
        "\nCorrelation chart: cost per record (linear when the added cost stays the same)\n");
    double previous = 0;
    int previousRecords = 0;
    // The added cost is the extra time divided by the extra records, so a fixed cost per chart
    // drops out: 100 us at 50 records and 180 us at 100 give 80 / 50 = 1.6 us. The first round has
    // no predecessor and shows its plain average.
    for (const int records : { 50, 100, 200, 350 }) {
        RYRel chart(state, builtTables(records), nullptr);
        control<HintButton>(chart, "cmndBio1")->click();
        const ChartView *view = control<ChartView>(chart, "grphRel");
        QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
        const QRectF bounds(QPointF(0, 0), QSizeF(image.size()));
        const ChartModel &model = view->model();
        const RawChart raw = rawChart(model, bounds);
        const auto [subject, baseline] = compare(
            [&] {
                QPainter painter(&image);
                paintChart(painter, bounds, model, ChartStyle::Colour);
            },
            [&] {
                QPainter painter(&image);
                paintRaw(painter, raw);
            },
            9, 100'000'000);
        const double us = subject.nsPerRun / 1000;
        std::printf(
            "%6d records %10.1f us %8.2f us/record  added %8.2f us/record  raw %8.2f us/record\n",
            records, us, us / records,
            previousRecords ? (us - previous) / (records - previousRecords) : us / records,
            baseline.nsPerRun / 1000 / records);
        previous = us;
        previousRecords = records;
    }
    return 0;
}
