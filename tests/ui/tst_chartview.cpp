/*
 * Draws charts from synthetic models and checks the resulting pixels, the laid-out text and the
 * recorded paint commands. Builder functions fill a ChartModel; a test then either puts it through
 * a ChartView, where draw() turns the edited model into the held image, or hands it straight to
 * paintChart. Expected positions come from calling layoutChart with the same model and rectangle
 * and asking pointPixel, so no coordinates are written down. Most checks compare two renderings
 * for equality or difference, which is why the builders use fixed formulas and the helpers paint
 * onto a known background.
 */
#include "ui/charts/chartlayout.h"
#include "ui/charts/chartrenderer.h"
#include "ui/charts/chartview.h"
#include "ui/kit/panel3d.h"
#include "ui/kit/twips.h"

#include <QPainter>
#include <QPicture>
#include <QTest>

#include <cmath>
#include <functional>

using namespace rytmo;

namespace {

// Twips are 1/1440 inch. The tests use the converted sizes both as widget sizes and as image sizes
// in pixels, so one chart unit is one pixel wherever no extra scale is applied.
const QSize BiorhythmSize = twipsSize(9015, 4035);
const QSize ChartSize = twipsSize(9015, 6015);
// The same 615 twips appear as the panel's width in heldImageEqualsScreen, where the panel stands
// in the strip that this inset reserves. Change the two together.
const double LevelPanelWidth = twips(615);

using Builder = std::function<void(ChartModel &)>;

// What the biorhythm window puts into its chart (design sizes, then loading).
void buildBiorhythm(ChartModel &m, int points, int labelPercent, double inset)
{
    // These sizes precede reset(), and only the graph title and the axis labels are set again
    // after it. Whether the other sizes, and the inset, still count is therefore up to what
    // reset() keeps.
    m.setTextSize(ChartText::GraphTitle, 200);
    m.setTextSize(ChartText::AxisTitles, 150);
    m.setTextSize(ChartText::AxisLabels, 70);
    m.setTextSize(ChartText::Legend, 100);
    m.leftInset = inset;
    m.reset();
    m.setTextSize(ChartText::GraphTitle, 100);
    m.setTextSize(ChartText::AxisLabels, labelPercent);
    m.graphTitle = QStringLiteral("バイオリズム (山田, 60/01/01生)");
    m.bottomTitle = points == 31 ? QStringLiteral("95/02/01から１ヶ月間を表示")
                                 : QStringLiteral("95/07/27の前後２週間を表示");
    m.kind = ChartKind::Line;
    // Has to come before the loop, which indexes three series and their points without adding any.
    m.setShape(3, points);
    // The values are sines, so they stay within -1 to 1. With the axis fixed, changing one point's
    // value cannot rescale the chart and move the others.
    m.fixedY = FixedAxis { -1, 1, 5 };
    const QStringList names { QStringLiteral("体力"), QStringLiteral("感情"),
        QStringLiteral("知性") };
    const int colours[3] = { 9, 2, 12 };
    const int periods[3] = { 23, 28, 33 };
    for (int i = 0; i < 3; ++i) {
        m.series[i].legend = names[i];
        m.series[i].colour = colours[i];
        m.series[i].marker = i;
        for (int k = 0; k < points; ++k) {
            // The month starts at day 0, while the two weeks run from -7 to 7 around it. Point 7
            // of 15 is thus the same day as point 0 of 31.
            const int day = points == 31 ? k : k - 7;
            // The remainder is the day within the cycle and the rest turns it into an angle. For
            // day 0 and period 23, 12991 % 23 = 19, and sin(19 * 2 * 3.141592 / 23) is about
            // -0.888. In the two-week view k = 7 gets the label (7 + 19) % 31 + 1 = 27, the day
            // named in the bottom title, and k = 12 wraps round to 1.
            m.series[i].points[k].value
                = std::sin((12991 + day) % periods[i] * 2 * 3.141592 / periods[i]);
            // 1 .. 28, then 1, 2, 3 in the month view.
            m.series[i].points[k].label
                = QString::number(points == 31 ? k % 28 + 1 : (k + 19) % 31 + 1);
        }
    }
}

// What the correlation window puts into its chart for one cycle.
void buildCorrelation(ChartModel &m, int events, int colour, const QString &cycle)
{
    // Neither a left title nor a fixed axis is set below, so resetLeavesNothing can tell whether
    // reset() cleared those of a former two-person chart.
    m.reset();
    m.setAllTextSizes(100);
    m.kind = ChartKind::Scatter;
    m.setShape(events, 12);
    for (int i = 0; i < events; ++i) {
        for (int j = 0; j < 12; ++j) {
            // Computed rather than random, so that two calls with the same arguments give
            // identical charts. The factor (i - 4.5) * 6 goes from -27 for the first event to 27
            // for the tenth, which makes some best-fit lines fall and others rise. The remainder
            // adds a scatter of 0 to 16.
            m.series[i].points[j].x = std::sin(j * 0.9 + i);
            m.series[i].points[j].value
                = 60 + (i - 4.5) * 6 * m.series[i].points[j].x + (j * 7 + i * 3) % 17;
        }
    }
    m.graphTitle = QStringLiteral("バイオリズム相関図(ABC, 60/01/01生)");
    m.bottomTitle = cycle;
    for (int i = 0; i < events; ++i) {
        // Ten events use the markers 9 down to 0, each once. More than ten would make the number
        // negative.
        m.series[i].marker = 10 - (i + 1);
        // The tenth entry is much longer than the others, which makes the ten-event chart a hard
        // case for the legend's width.
        m.series[i].legend = i == 9 ? QStringLiteral("ゴルフ（後半）のスコアの合計")
                                    : QStringLiteral("項目%1").arg(i + 1);
        m.series[i].colour = colour;
    }
    m.bestFit = true;
}

// What the two-person window puts into its chart.
void buildTwoPerson(ChartModel &m, const QString &person0, const QString &person1)
{
    m.reset();
    m.setTextSize(ChartText::GraphTitle, 100);
    m.setTextSize(ChartText::AxisLabels, 100);
    m.setTextSize(ChartText::AxisTitles, 150);
    m.setTextSize(ChartText::Legend, 100);
    m.graphTitle = QStringLiteral("バイオ－バイオ (95/07/27)");
    m.bottomTitle = person0;
    m.leftTitle = person1;
    m.kind = ChartKind::Scatter;
    // Two points for each series, and the loop below puts both at the same place.
    // sharedPositionOneMarker depends on this: it compares the chart with one that has a single
    // point per series.
    m.setShape(3, 2);
    m.fixedY = FixedAxis { -1, 1, 5 };
    const QStringList names { QStringLiteral("体力"), QStringLiteral("感情"),
        QStringLiteral("知性") };
    const int colours[3] = { 9, 2, 12 };
    const int markers[3] = { 7, 5, 3 };
    // These equal the sines that buildBiorhythm computes for day 0 with the periods 23, 28 and 33:
    // the remainders of 12991 are 19, 27 and 22.
    const double xs[3] = { -0.8878857152003309, -0.2225221628475068, -0.8660249680575809 };
    const double ys[3] = { 0.5, 0.9, -0.3 };
    for (int i = 0; i < 3; ++i) {
        m.series[i].legend = names[i];
        m.series[i].colour = colours[i];
        m.series[i].marker = markers[i];
        for (ChartPoint &p : m.series[i].points) {
            p.x = xs[i];
            p.value = ys[i];
        }
    }
}

// Draws without a widget, at one pixel per chart unit. The magenta ground makes any pixel the
// chart leaves unpainted stand out instead of passing for white paper.
QImage render(const ChartModel &model, const QSize &size, ChartStyle style = ChartStyle::Colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    paintChart(painter, QRectF(QPointF(0, 0), QSizeF(size)), model, style);
    return image;
}

// QImage's equality also compares the format, so a grabbed image and a held one have to be brought
// to the same format before their pixels can be compared.
QImage rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// One series with the points in the given order. Legend, titles and axis range stay as the model
// has them by default, so two results differ only by what the caller passed in.
ChartModel scatterOf(const QList<QPointF> &points, int colour = 9, int marker = 9)
{
    ChartModel m;
    m.kind = ChartKind::Scatter;
    m.setShape(1, int(points.size()));
    m.series[0].colour = colour;
    m.series[0].marker = marker;
    for (int k = 0; k < points.size(); ++k) {
        m.series[0].points[k].x = points[k].x();
        m.series[0].points[k].value = points[k].y();
    }
    return m;
}

QPoint pixelOf(const QPointF &p)
{
    return QPoint(int(std::floor(p.x())), int(std::floor(p.y())));
}

// Comparing these texts instead of the raw numbers lets a failing QCOMPARE print readable
// channels. Alpha is left out.
QString describe(QRgb c)
{
    return QStringLiteral("(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

// The chart drawn at scale times its size, markers drawn as given.
QImage renderScaled(const ChartModel &model, const QSize &size, double scale, MarkerDrawing markers)
{
    // Only the image and the painter are scaled. paintChart still gets the unscaled rectangle, so
    // a layout made for size fits at each scale once its positions are multiplied: 300 x 200 at
    // 1.5 becomes a 450 x 300 image.
    QImage image((QSizeF(size) * scale).toSize(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    painter.scale(scale, scale);
    paintChart(painter, QRectF(QPointF(0, 0), QSizeF(size)), model, ChartStyle::Colour, markers);
    return image;
}

// How far a pixel is from the one under it without the marker, all channels summed.
int ink(const QImage &image, const QImage &empty, int x, int y)
{
    // Both images must have the same size, since one pair of coordinates reads both. The result
    // runs from 0 for equal pixels to 3 * 255 = 765 for black against white.
    const QRgb a = image.pixel(x, y);
    const QRgb b = empty.pixel(x, y);
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
        + std::abs(qBlue(a) - qBlue(b));
}

struct InkSpot
{
    double total = 0;
    QPointF centre; // the ink-weighted mean of the pixel centres
};

// Sums up what a marker adds to a picture, so that two ways of drawing it can be compared by place
// and by amount even where no single edge pixel agrees.
InkSpot inkSpot(const QImage &image, const QImage &empty)
{
    InkSpot spot;
    double sx = 0;
    double sy = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int w = ink(image, empty, x, y);
            spot.total += w;
            // The half makes this the pixel's centre. A single inked pixel in column 4 gives 4.5,
            // on the same scale as the positions from pointPixel.
            sx += w * (x + 0.5);
            sy += w * (y + 0.5);
        }
    }
    // Equal images have no ink, and dividing would give NaN. The centre then stays at (0, 0), so
    // callers check total first.
    if (spot.total > 0)
        spot.centre = QPointF(sx / spot.total, sy / spot.total);
    return spot;
}

} // namespace

// Lets a Builder travel through the columns of a data table, where addColumn and QFETCH need a
// metatype. The macro specialises a global template and therefore stands outside the anonymous
// namespace.
Q_DECLARE_METATYPE(Builder)

class TestChartView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test finds the slots by name: it runs the one ending in _data first, then calls its
    // partner once for each row. Renaming only one of a pair separates the test from its rows.
    void pointAtComputedPixel_data();
    void pointAtComputedPixel();
    void resetLeavesNothing_data();
    void resetLeavesNothing();
    void sharedPositionOneMarker_data();
    void sharedPositionOneMarker();
    void markersDiffer_data();
    void markersDiffer();
    void monochromeHasNoColour_data();
    void monochromeHasNoColour();
    void heldImageEqualsScreen_data();
    void heldImageEqualsScreen();
    void showsModelAsOfDraw();
    void pageReproducesChart();
    void bestFitLine_data();
    void bestFitLine();
    void invalidPointsNotDrawn();
    void textNeverOverlaps_data();
    void textNeverOverlaps();
    void stampedMarkerWhereVectorIs_data();
    void stampedMarkerWhereVectorIs();
    void stampedChartDiffersOnlyAtMarkers_data();
    void stampedChartDiffersOnlyAtMarkers();
    void viewRendersAgainForNewSize();
    void printerDrawsMarkersAsPaths();
};

void TestChartView::pointAtComputedPixel_data()
{
    QTest::addColumn<Builder>("build");
    QTest::addColumn<int>("series");
    QTest::addColumn<int>("point");
    QTest::addColumn<QSize>("size");

    QTest::newRow("scatter") << Builder([](ChartModel &m) {
        m = scatterOf({ { 0.3, 0.7 }, { -0.4, 0.1 } }, 9, 9);
        m.setShape(2, 2);
        m.series[1].colour = 12;
        // The initialiser takes the value first and x second, the reverse of the QPointF lists
        // above. This point is at x = 0.9, value -0.9, and the next one at the opposite corner, so
        // the axes reach well past the tested point.
        m.series[1].points[0] = { -0.9, 0.9, {}, true };
        m.series[1].points[1] = { 0.9, -0.9, {}, true };
    }) << 0 << 0 << ChartSize;
    // Point 11 is day 4, where 12995 % 23 = 0 and the first curve crosses zero. The other two are
    // then near 0.62 and -0.97, far enough away not to cover the tested marker. Marker 9 replaces
    // the builder's 0 in all these rows.
    QTest::newRow("line chart") << Builder([](ChartModel &m) {
        buildBiorhythm(m, 15, 100, 0);
        m.series[0].marker = 9;
    }) << 0 << 11 << BiorhythmSize;
    // Point 30 is the last of the month, which also tests the right-hand end of the axis. The
    // three curves are apart there too, at about 0.73, 0.22 and -0.46.
    QTest::newRow("line chart, month") << Builder([](ChartModel &m) {
        buildBiorhythm(m, 31, 60, LevelPanelWidth);
        m.series[0].marker = 9;
    }) << 0 << 30 << BiorhythmSize;
    QTest::newRow("fixed axis") << Builder([](ChartModel &m) {
        buildTwoPerson(m, QStringLiteral("甲"), QStringLiteral("乙"));
        m.series[0].marker = 9;
    }) << 0 << 1 << ChartSize;
}

// Ties the layout to the painting: the pixel that pointPixel names must carry the series' colour
// in the held image. If the two used different geometry, the tests that look up pixels through a
// layout would be looking in the wrong place.
void TestChartView::pointAtComputedPixel()
{
    QFETCH(Builder, build);
    QFETCH(int, series);
    QFETCH(int, point);
    QFETCH(QSize, size);
    ChartView view;
    view.resize(size);
    build(view.model());
    view.draw();
    const ChartModel &model = view.model();
    // The ink is compared with palette entry 9 below, so a row whose builder leaves the tested
    // series in another colour is stopped here rather than failing later as a wrong pixel.
    QCOMPARE(model.series[series].colour, 9);

    const QImage image = view.heldImage();
    // Laid out for the widget's own size, whereas the held image measures that size times the
    // device pixel ratio. Positions can be used as pixel coordinates directly because the ratio is
    // taken to be 1.
    const ChartLayout layout = layoutChart(model, QRectF(QPointF(0, 0), QSizeF(size)));
    const QPoint at = pixelOf(pointPixel(layout, model, series, point));
    QVERIFY2(layout.area.contains(at), "the point lies inside the axes");
    QCOMPARE(describe(image.pixel(at)), describe(paletteColour(9).rgb()));
    // The marker is a few pixels across, not everywhere.
    QVERIFY(image.pixel(at + QPoint(0, 12)) != paletteColour(9).rgb()
        || image.pixel(at - QPoint(0, 12)) != paletteColour(9).rgb());
}

void TestChartView::resetLeavesNothing_data()
{
    QTest::addColumn<Builder>("before");
    QTest::addColumn<Builder>("after");
    QTest::addColumn<QSize>("size");

    QTest::newRow("another cycle, fewer events")
        << Builder([](ChartModel &m) { buildCorrelation(m, 10, 9, QStringLiteral("体力")); })
        << Builder([](ChartModel &m) { buildCorrelation(m, 3, 12, QStringLiteral("知性")); })
        << ChartSize;
    // The first chart has a left title and a fixed axis that the second builder never mentions. In
    // the next row it is bestFit that the second builder leaves alone. Only reset() can remove
    // these.
    QTest::newRow("two-person chart, then a correlation") << Builder([](ChartModel &m) {
        buildTwoPerson(m, QStringLiteral("山田太郎"), QStringLiteral("鈴木花子"));
    }) << Builder([](ChartModel &m) { buildCorrelation(m, 2, 2, QStringLiteral("感情")); })
                                                          << ChartSize;
    QTest::newRow("correlation, then a two-person chart")
        << Builder([](ChartModel &m) { buildCorrelation(m, 10, 9, QStringLiteral("体力")); })
        << Builder([](ChartModel &m) { buildTwoPerson(m, QStringLiteral("甲"), QString()); })
        << ChartSize;
    // Here the number of points shrinks from 31 to 15 while the kind, the series and the colours
    // stay the same, so leftover points or labels would be what shows.
    QTest::newRow("month, then two weeks")
        << Builder([](ChartModel &m) { buildBiorhythm(m, 31, 60, LevelPanelWidth); })
        << Builder([](ChartModel &m) { buildBiorhythm(m, 15, 100, LevelPanelWidth); })
        << BiorhythmSize;
}

void TestChartView::resetLeavesNothing()
{
    QFETCH(Builder, before);
    QFETCH(Builder, after);
    QFETCH(QSize, size);

    ChartView used;
    used.resize(size);
    before(used.model());
    used.draw();
    // An image held by value keeps its pixels when the view draws again, because QImage copies on
    // write.
    const QImage first = used.heldImage();
    after(used.model());
    used.draw();

    ChartView fresh;
    fresh.resize(size);
    // The same builder on a view that has never drawn anything gives the reference. Exact equality
    // is possible because the builders are deterministic.
    after(fresh.model());
    fresh.draw();

    QVERIFY2(first != fresh.heldImage(),
        "the two charts must look different for this test to mean anything");
    QVERIFY2(used.heldImage() == fresh.heldImage(), "something of the former chart is left");
}

void TestChartView::sharedPositionOneMarker_data()
{
    QTest::addColumn<Builder>("shared");
    QTest::addColumn<Builder>("single");

    // The marker is captured by value because the builder runs only when the test does, long after
    // this loop has ended.
    for (int marker : { 9, 7, 5, 1 }) {
        QTest::addRow("two points at one place, marker %d", marker) << Builder(
            [marker](ChartModel &m) {
                m = scatterOf({ { 0.3, 0.4 }, { 0.3, 0.4 } }, 9, marker);
            }) << Builder([marker](ChartModel &m) {
            m = scatterOf({ { 0.3, 0.4 } }, 9, marker);
        });
    }
    QTest::newRow("three points, two at one place") << Builder([](ChartModel &m) {
        // The repeated place comes first and third, with another point in between, so comparing
        // each point only with the one before it would not be enough to pass.
        m = scatterOf({ { 0.1, 0.2 }, { 0.5, 0.6 }, { 0.1, 0.2 } }, 12, 8);
    }) << Builder([](ChartModel &m) {
        m = scatterOf({ { 0.1, 0.2 }, { 0.5, 0.6 } }, 12, 8);
    });
    QTest::newRow("two-person chart") << Builder([](ChartModel &m) {
        buildTwoPerson(m, QStringLiteral("甲"), QStringLiteral("乙"));
    }) << Builder([](ChartModel &m) {
        buildTwoPerson(m, QStringLiteral("甲"), QStringLiteral("乙"));
        for (ChartSeries &s : m.series)
            s.points.resize(1);
    });
}

// Equality is exact down to the edge pixels. A second marker blended over the first would darken
// its soft edges, so the comparison notices more than a shifted marker.
void TestChartView::sharedPositionOneMarker()
{
    QFETCH(Builder, shared);
    QFETCH(Builder, single);
    ChartModel a;
    shared(a);
    ChartModel b;
    single(b);
    ChartModel none = b;
    // Takes away the first point of each series to get a chart to compare against. Otherwise two
    // charts that both lacked their markers would count as equal and pass.
    for (ChartSeries &s : none.series)
        s.points.first().valid = false;
    QVERIFY2(render(b, ChartSize) != render(none, ChartSize), "the marker is drawn");
    QVERIFY2(
        render(a, ChartSize) == render(b, ChartSize), "points at one place show as one marker");
}

void TestChartView::markersDiffer_data()
{
    QTest::addColumn<ChartStyle>("style");
    QTest::newRow("colour") << ChartStyle::Colour;
    QTest::newRow("monochrome") << ChartStyle::Monochrome;
}

// Draws one point with each of the ten markers and compares all 45 pairs of cut-outs. The models
// differ in nothing but the marker number.
void TestChartView::markersDiffer()
{
    QFETCH(ChartStyle, style);
    // This local colour hides the function ink() for the rest of the test. Monochrome output is
    // expected in pure black, whatever the series' colour.
    const QRgb ink = style == ChartStyle::Colour ? paletteColour(9).rgb() : qRgb(0, 0, 0);
    QList<QImage> shapes;
    for (int marker = 0; marker < 10; ++marker) {
        const ChartModel m = scatterOf({ { 0.5, 0.5 } }, 9, marker);
        // The rectangle must match the size given to render() below, or the cut-out would miss the
        // marker. It takes 8 pixels on each side of the point's own pixel, 17 in all.
        const ChartLayout layout = layoutChart(m, QRectF(0, 0, 300, 200));
        const QPoint at = pixelOf(pointPixel(layout, m, 0, 0));
        const QImage shape
            = render(m, QSize(300, 200), style).copy(QRect(at - QPoint(8, 8), QSize(17, 17)));
        bool inked = false;
        for (int y = 0; y < shape.height(); ++y) {
            for (int x = 0; x < shape.width(); ++x)
                inked = inked || shape.pixel(x, y) == ink;
        }
        QVERIFY2(
            inked, qPrintable(QStringLiteral("marker %1 is drawn in the series' ink").arg(marker)));
        shapes.append(shape);
    }
    for (int a = 0; a < 10; ++a) {
        for (int b = a + 1; b < 10; ++b)
            QVERIFY2(shapes[a] != shapes[b],
                qPrintable(QStringLiteral("markers %1 and %2 look the same").arg(a).arg(b)));
    }
}

void TestChartView::monochromeHasNoColour_data()
{
    QTest::addColumn<Builder>("build");
    QTest::addColumn<QSize>("size");
    QTest::newRow("biorhythm month")
        << Builder([](ChartModel &m) { buildBiorhythm(m, 31, 60, LevelPanelWidth); })
        << BiorhythmSize;
    QTest::newRow("correlation with best-fit lines")
        << Builder([](ChartModel &m) { buildCorrelation(m, 10, 12, QStringLiteral("知性")); })
        << ChartSize;
    QTest::newRow("two persons") << Builder([](ChartModel &m) {
        buildTwoPerson(m, QStringLiteral("山田"), QStringLiteral("鈴木"));
    }) << ChartSize;
}

void TestChartView::monochromeHasNoColour()
{
    QFETCH(Builder, build);
    QFETCH(QSize, size);
    ChartView view;
    view.resize(size);
    build(view.model());
    view.draw();

    auto output = [&](ChartStyle style) {
        QImage image(size, QImage::Format_RGB32);
        // White instead of the usual magenta: any ground left showing beside the chart would
        // itself count as a coloured pixel.
        image.fill(Qt::white);
        QPainter painter(&image);
        view.renderTo(painter, QRectF(QPointF(0, 0), QSizeF(size)), style);
        return image;
    };
    // Returns the first pixel, row by row, whose channels are not all equal, or (-1, -1) if there
    // is none. Greys pass, so soft edges in monochrome are allowed.
    auto coloured = [](const QImage &image) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                if (qRed(c) != qGreen(c) || qGreen(c) != qBlue(c))
                    return QPoint(x, y);
            }
        }
        return QPoint(-1, -1);
    };
    // Shows first that the search does find colour in this very chart. Without it, a blank output
    // would pass the monochrome check.
    QVERIFY2(
        coloured(output(ChartStyle::Colour)) != QPoint(-1, -1), "the colour output has colour");
    const QImage mono = output(ChartStyle::Monochrome);
    const QPoint at = coloured(mono);
    if (at != QPoint(-1, -1))
        QFAIL(qPrintable(QStringLiteral("coloured pixel %1 at %2, %3")
                             .arg(describe(mono.pixel(at)))
                             .arg(at.x())
                             .arg(at.y())));
}

void TestChartView::heldImageEqualsScreen_data()
{
    QTest::addColumn<Builder>("build");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("panels");
    QTest::newRow("biorhythm with level panels")
        << Builder([](ChartModel &m) { buildBiorhythm(m, 15, 100, LevelPanelWidth); })
        << BiorhythmSize << true;
    QTest::newRow("correlation") << Builder([](ChartModel &m) {
        buildCorrelation(m, 10, 9, QStringLiteral("体力"));
    }) << ChartSize << false;
    QTest::newRow("two persons") << Builder([](ChartModel &m) {
        buildTwoPerson(m, QStringLiteral("山田"), QStringLiteral("鈴木"));
    }) << ChartSize << false;
}

// The held image has to match what the widget shows, child panels included, since grab() paints
// the children as well.
void TestChartView::heldImageEqualsScreen()
{
    QFETCH(Builder, build);
    QFETCH(QSize, size);
    QFETCH(bool, panels);
    QWidget window;
    // Owned by the window, as the panel below is owned by the view, so both are deleted along with
    // it and need no delete here.
    auto *view = new ChartView(&window);
    view->setGeometry(QRect(QPoint(8, 8), size));
    window.resize(size + QSize(16, 16));
    if (panels) {
        auto *panel = new Panel3D(QStringLiteral("好調"), view);
        panel->setColours(QColor(128, 128, 128), Qt::white);
        panel->setGeometry(twipsRect(0, 600, 615, 375));
    }
    build(view->model());
    view->draw();
    window.show();
    // Waiting until the window is on the screen settles the device pixel ratio before it is used
    // to work out the expected size. At a ratio of 2 the held image has twice the widget's width
    // and height.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QImage held = view->heldImage();
    QCOMPARE(held.size(), (QSizeF(size) * view->devicePixelRatioF()).toSize());
    const QImage screen = rgb(view->grab().toImage());
    QCOMPARE(screen.size(), held.size());
    QVERIFY2(rgb(held) == screen, "the held image differs from the chart on the screen");
}

void TestChartView::showsModelAsOfDraw()
{
    ChartView view;
    view.resize(ChartSize);
    buildTwoPerson(view.model(), QStringLiteral("甲"), QStringLiteral("乙"));
    view.draw();
    const QImage drawn = view.heldImage();
    // Edits without draw() stay off the screen.
    view.model().series[0].points[0].value = -0.9;
    // Both points move, since they share one place and would otherwise split into two markers.
    view.model().series[0].points[1].value = -0.9;
    view.model().graphTitle = QStringLiteral("書きかけ");
    QVERIFY(view.heldImage() == drawn);
    view.draw();
    QVERIFY(view.heldImage() != drawn);

    ChartView other;
    other.resize(ChartSize);
    // No draw() follows: setModel() alone has to bring the given model into the picture.
    other.setModel(view.model());
    QVERIFY(other.heldImage() == view.heldImage());
}

void TestChartView::pageReproducesChart()
{
    ChartView view;
    view.resize(ChartSize);
    buildTwoPerson(view.model(), QStringLiteral("山田"), QStringLiteral("鈴木"));
    view.model().series[0].marker = 9;
    view.draw();

    // The same size: the very image that is held.
    {
        // The image is deliberately compared without a fill beforehand: its memory starts
        // undefined, so equality also requires renderTo to paint the whole page.
        QImage page(ChartSize, QImage::Format_RGB32);
        QPainter painter(&page);
        view.renderTo(painter, QRectF(QPointF(0, 0), QSizeF(ChartSize)), ChartStyle::Colour);
        painter.end();
        QVERIFY(page == rgb(view.heldImage()));
    }
    // A wider page: scaled to its height, centred across.
    const QSize pageSize(ChartSize.width() * 4, ChartSize.height() * 2);
    QImage page(pageSize, QImage::Format_RGB32);
    page.fill(Qt::magenta);
    QPainter painter(&page);
    view.renderTo(painter, QRectF(QPointF(0, 0), QSizeF(pageSize)), ChartStyle::Colour);
    painter.end();
    // With W as the chart's width, the scaled chart takes 2W of the 4W, leaving a margin of W on
    // each side. The pixels tested next lie 2 outside and 4 inside that edge, which allows for
    // rounding.
    const double left = (pageSize.width() - 2.0 * ChartSize.width()) / 2;
    QCOMPARE(page.pixel(int(left) - 2, pageSize.height() / 2), QColor(Qt::magenta).rgb());
    QVERIFY(page.pixel(int(left) + 4, pageSize.height() / 2) != QColor(Qt::magenta).rgb());
    const ChartLayout layout = layoutChart(view.model(), QRectF(QPointF(0, 0), QSizeF(ChartSize)));
    // The same mapping by hand: chart position times 2, moved right by the margin and not down, as
    // the chart fills the full height.
    const QPointF at = pointPixel(layout, view.model(), 0, 0) * 2 + QPointF(left, 0);
    QCOMPARE(describe(page.pixel(pixelOf(at))), describe(paletteColour(9).rgb()));
}

void TestChartView::bestFitLine_data()
{
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("three points") << QList<QPointF> { { -0.5, 60 }, { 0, 70 }, { 0.5, 80 } }
                                  << true;
    // With no spread in x a least-squares slope would divide by zero, so no line is expected. A
    // single point is the smallest case of the same thing.
    QTest::newRow("all at one x") << QList<QPointF> { { 0.2, 60 }, { 0.2, 70 }, { 0.2, 80 } }
                                  << false;
    QTest::newRow("one point") << QList<QPointF> { { 0.2, 60 } } << false;
}

void TestChartView::bestFitLine()
{
    QFETCH(QList<QPointF>, points);
    QFETCH(bool, drawn);
    ChartModel m = scatterOf(points, 12, 9);
    // Two one-point series widen the axes beyond the first series' points.
    for (const QPointF &p : { QPointF(-1, 50), QPointF(1, 90) }) {
        ChartSeries s;
        s.colour = 9;
        s.marker = 9;
        // Value first, then x, so p.y() precedes p.x(). With one point each, these series get no
        // line of their own; the axes now have to take in x from -1 to 1 and values from 50 to 90.
        s.points = { ChartPoint { p.y(), p.x(), {}, true } };
        m.series.append(s);
    }
    ChartModel withLine = m;
    withLine.bestFit = true;
    const QImage without = render(m, ChartSize);
    const QImage with = render(withLine, ChartSize);
    if (!drawn) {
        // Compares the whole picture, so it also shows that the two helper series gain no line
        // from bestFit.
        QVERIFY2(with == without, "no line for this series");
        return;
    }
    const ChartLayout layout = layoutChart(withLine, QRectF(QPointF(0, 0), QSizeF(ChartSize)));
    // Whether the series' red covers most of some pixel next to (x, y).
    auto redNear = [&](const QImage &image, double x, double y) {
        // The value is mapped from the bottom of the area to its top because pixel rows count
        // downwards. Searching the pixel's neighbours as well allows for a thin line that falls
        // between two rows.
        const QPoint at = pixelOf(QPointF(xPixel(layout, withLine, x),
            mapValue(layout.y, y, layout.area.bottom(), layout.area.top())));
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const QRgb c = image.pixel(at + QPoint(dx, dy));
                // On white, red ink leaves the red channel at 255 and lowers the other two in step
                // with its coverage: half covered gives about 128. Fainter traces do not count as
                // the line.
                if (qRed(c) == 255 && qGreen(c) < 128 && qBlue(c) < 128)
                    return true;
            }
        }
        return false;
    };
    // Between the markers, on the line y = 70 + 20 x.
    QVERIFY(redNear(with, -0.25, 65));
    // 70 + 20 * 0.3 = 76, and likewise 70 - 20 * 0.25 = 65 for the point before. Both lie clear of
    // the markers at -0.5, 0 and 0.5, whose own red would otherwise be found.
    QVERIFY(redNear(with, 0.3, 76));
    QVERIFY(!redNear(without, -0.25, 65));
    // The line stops at the series' smallest and largest x.
    QVERIFY(!redNear(with, 0.75, 85));
    // 70 - 20 * 0.75 = 55 is exactly where the line would pass if it ran on beyond the first point
    // at -0.5.
    QVERIFY(!redNear(with, -0.75, 55));
}

void TestChartView::invalidPointsNotDrawn()
{
    ChartModel m;
    buildBiorhythm(m, 15, 100, 0);
    m.series[1].points[5].valid = false;
    ChartModel moved = m;
    // The original value is about -0.62, so this one is about 0.92. It is still on the fixed axis
    // and far from the old place, so it would show if the point were drawn.
    moved.series[1].points[5].value = -m.series[1].points[5].value + 0.3;
    ChartModel allValid = m;
    allValid.series[1].points[5].valid = true;
    QVERIFY2(render(m, BiorhythmSize) == render(moved, BiorhythmSize),
        "an invalid point's value is not drawn");
    QVERIFY(render(m, BiorhythmSize) != render(allValid, BiorhythmSize));
}

void TestChartView::textNeverOverlaps_data()
{
    QTest::addColumn<Builder>("build");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("labels"); // labels under the chart; -1: thinned, but at least two

    QTest::newRow("biorhythm, two weeks")
        << Builder([](ChartModel &m) { buildBiorhythm(m, 15, 100, LevelPanelWidth); })
        << BiorhythmSize << 15;
    // Fewer points are not the only way to fit: at 60 % all 31 labels must appear, while the same
    // month at 100 % below may drop some.
    QTest::newRow("biorhythm, month at 60 %")
        << Builder([](ChartModel &m) { buildBiorhythm(m, 31, 60, LevelPanelWidth); })
        << BiorhythmSize << 31;
    QTest::newRow("biorhythm, month without inset")
        << Builder([](ChartModel &m) { buildBiorhythm(m, 31, 60, 0); }) << BiorhythmSize << 31;
    QTest::newRow("biorhythm, month at 100 %")
        << Builder([](ChartModel &m) { buildBiorhythm(m, 31, 100, LevelPanelWidth); })
        << BiorhythmSize << -1;
    // Sets the title back to 200 after the builder has reduced it to 100, which together with
    // labels at 70 gives the sizes the builder starts from before its reset().
    QTest::newRow("biorhythm, design sizes") << Builder([](ChartModel &m) {
        buildBiorhythm(m, 31, 70, LevelPanelWidth);
        m.setTextSize(ChartText::GraphTitle, 200);
    }) << BiorhythmSize << -1;
    QTest::newRow("correlation, ten events")
        << Builder([](ChartModel &m) { buildCorrelation(m, 10, 9, QStringLiteral("体力")); })
        << ChartSize << -1;
    QTest::newRow("correlation at 60 %") << Builder([](ChartModel &m) {
        buildCorrelation(m, 10, 9, QStringLiteral("体力"));
        m.setAllTextSizes(60);
    }) << ChartSize << -1;
    QTest::newRow("two persons, long names") << Builder([](ChartModel &m) {
        buildTwoPerson(m, QStringLiteral("ＡＢＣＤＥＦＧＨＩＪＫＬ"),
            QStringLiteral("山田山田山田山田山田山田"));
    }) << ChartSize << -1;
    // Points close to both ends of -1 to 1 push the axis to its limits, where the outermost labels
    // have the least room.
    QTest::newRow("two persons, wide spread") << Builder([](ChartModel &m) {
        buildTwoPerson(m, QStringLiteral("甲"), QStringLiteral("乙"));
        m.series[0].points[0].x = m.series[0].points[1].x = -0.999;
        m.series[1].points[0].x = m.series[1].points[1].x = 0.999;
    }) << ChartSize << -1;
}

// Checks rectangles from the layout only and paints nothing. Each piece of text and each legend
// sample must stay inside the chart, off the plot and clear of the others.
void TestChartView::textNeverOverlaps()
{
    QFETCH(Builder, build);
    QFETCH(QSize, size);
    QFETCH(int, labels);
    ChartModel model;
    build(model);
    const QRectF bounds(QPointF(0, 0), QSizeF(size));
    const ChartLayout layout = layoutChart(model, bounds);

    QList<QRectF> taken;
    for (const ChartTextItem &t : layout.texts) {
        QVERIFY2(!t.text.isEmpty(), "no empty text is laid out");
        taken.append(t.rect);
    }
    // The samples follow the texts in the list, so an index below layout.texts.size() means a
    // text. The messages below rely on this order.
    for (const LegendEntry &e : layout.legend)
        taken.append(e.sample);
    const double inset = model.leftInset;
    for (qsizetype i = 0; i < taken.size(); ++i) {
        const QRectF &r = taken[i];
        const QString what
            = i < layout.texts.size() ? layout.texts[i].text : QStringLiteral("legend sample");
        // The left limit is moved in by the inset, so nothing may enter the strip kept free for
        // the panels.
        QVERIFY2(r.left() >= bounds.left() + inset && r.right() <= bounds.right()
                && r.top() >= bounds.top() && r.bottom() <= bounds.bottom(),
            qPrintable(QStringLiteral("\"%1\" leaves its place").arg(what)));
        QVERIFY2(!r.intersects(layout.plot),
            qPrintable(QStringLiteral("\"%1\" lies on the plot").arg(what)));
        // Starting at i + 1 tests each pair once. QRectF does not count rectangles that merely
        // share an edge as intersecting, so items may touch.
        for (qsizetype j = i + 1; j < taken.size(); ++j) {
            const QString other
                = j < layout.texts.size() ? layout.texts[j].text : QStringLiteral("legend sample");
            QVERIFY2(!r.intersects(taken[j]),
                qPrintable(QStringLiteral("\"%1\" overlaps \"%2\"").arg(what, other)));
        }
    }
    const auto shown = std::count_if(layout.texts.cbegin(), layout.texts.cend(),
        [](const ChartTextItem &t) { return t.role == ChartTextItem::Role::XLabel; });
    if (labels >= 0)
        QCOMPARE(int(shown), labels);
    else
        QVERIFY2(
            shown >= 2, qPrintable(QStringLiteral("only %1 labels under the chart").arg(shown)));
    const auto yLabels = std::count_if(layout.texts.cbegin(), layout.texts.cend(),
        [](const ChartTextItem &t) { return t.role == ChartTextItem::Role::YLabel; });
    QVERIFY(yLabels >= 2);
    // Thinning is allowed for axis labels but not for the legend: each series keeps its entry,
    // even with ten of them.
    QCOMPARE(layout.legend.size(), model.series.size());
}

// Markers on pixels are copies of one rendering per shape, colour and
// quarter-pixel phase, against the paths they replace. A copy sits at most
// an eighth of a device pixel from where the path would be, and it is
// blended onto the chart as a whole where the path's fill and outline are
// blended one after the other, so the edge pixels differ: the ink's centre
// moves by at most 0.18 px and its amount by about 1 %.
void TestChartView::stampedMarkerWhereVectorIs_data()
{
    QTest::addColumn<int>("marker");
    QTest::addColumn<QPointF>("at"); // data position of the one point
    QTest::addColumn<double>("scale");
    // Uneven fractions, so that the markers fall between pixels in different ways. With two scales
    // and ten markers this makes 60 rows, and a fractional scale is added at the end.
    const QList<QPointF> places { { 0.1, 0.2 }, { 0.337, -0.41 }, { -0.73, 0.6615 } };
    for (const double scale : { 1.0, 2.0 }) {
        for (int marker = 0; marker < 10; ++marker) {
            for (qsizetype i = 0; i < places.size(); ++i)
                QTest::addRow("marker %d, place %d, scale %g", marker, int(i), scale)
                    << marker << places[i] << scale;
        }
    }
    QTest::newRow("scale 1.5") << 7 << QPointF(0.337, -0.41) << 1.5;
}

void TestChartView::stampedMarkerWhereVectorIs()
{
    QFETCH(int, marker);
    QFETCH(QPointF, at);
    QFETCH(double, scale);
    // Two fixed points in a corner keep the axes where they are.
    ChartModel m = scatterOf({ at, { -1, -1 }, { 1, 1 } }, 12, marker);
    // Only the tested point is switched off. The two corner points are in all three images, so
    // they cancel out and what remains is the ink of one marker.
    ChartModel none = m;
    none.series[0].points[0].valid = false;
    const QSize size(300, 200);
    const QImage empty = renderScaled(none, size, scale, MarkerDrawing::Vector);
    const QImage vector = renderScaled(m, size, scale, MarkerDrawing::Vector);
    const QImage stamped = renderScaled(m, size, scale, MarkerDrawing::Stamped);

    const ChartLayout layout = layoutChart(m, QRectF(QPointF(0, 0), QSizeF(size)));
    auto boxAround = [&](int k) {
        const QPointF centre = pointPixel(layout, m, 0, k) * scale;
        // A square of 24 chart units around the point, in device pixels: 48 across at scale 2.
        // toAlignedRect() rounds it outwards, so no partly covered pixel is cut off.
        return QRectF(centre - QPointF(12, 12) * scale, QSizeF(24, 24) * scale).toAlignedRect();
    };
    const QRect box = boxAround(0);
    // All three markers may differ between the two ways of drawing, but nothing else may. Only the
    // first box is used to measure place, amount and the worst pixel.
    const QRegion markers = QRegion(box) + boxAround(1) + boxAround(2);
    const InkSpot a = inkSpot(vector.copy(box), empty.copy(box));
    const InkSpot b = inkSpot(stamped.copy(box), empty.copy(box));
    // Also guards the division by a.total further down, as a failed check leaves the test.
    QVERIFY2(a.total > 0, "the marker is drawn");
    int worst = 0;
    for (int y = 0; y < vector.height(); ++y) {
        for (int x = 0; x < vector.width(); ++x) {
            const int d = ink(stamped, vector, x, y);
            if (box.contains(x, y))
                worst = std::max(worst, d);
            if (d > 0 && !markers.contains(QPoint(x, y)))
                QFAIL(qPrintable(
                    QStringLiteral("pixel %1, %2 outside the marker differs").arg(x).arg(y)));
        }
    }
    // Measured in device pixels and divided by the scale, as is the limit below. The limit is
    // therefore half a device pixel at each scale, for example 0.25 chart units at scale 2.
    const QPointF shift = (b.centre - a.centre) / scale;
    const double moved = std::hypot(shift.x(), shift.y());
    const double amount = b.total / a.total;
    QVERIFY2(moved <= 0.5 / scale,
        qPrintable(QStringLiteral("the copy lies %1 px from the path's place").arg(moved)));
    QVERIFY2(amount > 0.95 && amount < 1.05,
        qPrintable(QStringLiteral("the copy has %1 of the path's ink").arg(amount)));
    // Edge pixels only: none changes by more than a third of black on white
    // (the largest seen is 192, at the edge of the filled diamond).
    QVERIFY2(worst <= 255, qPrintable(QStringLiteral("a pixel differs by %1 of 765").arg(worst)));
}

void TestChartView::stampedChartDiffersOnlyAtMarkers_data()
{
    QTest::addColumn<Builder>("build");
    QTest::addColumn<QSize>("size");
    QTest::newRow("correlation, ten events")
        << Builder([](ChartModel &m) { buildCorrelation(m, 10, 9, QStringLiteral("体力")); })
        << ChartSize;
    QTest::newRow("two persons") << Builder([](ChartModel &m) {
        buildTwoPerson(m, QStringLiteral("山田"), QStringLiteral("鈴木"));
    }) << ChartSize;
    QTest::newRow("biorhythm month")
        << Builder([](ChartModel &m) { buildBiorhythm(m, 31, 60, LevelPanelWidth); })
        << BiorhythmSize;
    // Far beyond the fixed axis, where no device reaches: cut off, not placed.
    QTest::newRow("a value far beyond a fixed axis") << Builder([](ChartModel &m) {
        buildTwoPerson(m, QStringLiteral("山田"), QStringLiteral("鈴木"));
        for (ChartPoint &p : m.series[1].points)
            p.value = 1e300;
    }) << ChartSize;
}

void TestChartView::stampedChartDiffersOnlyAtMarkers()
{
    QFETCH(Builder, build);
    QFETCH(QSize, size);
    ChartModel m;
    build(m);
    const QImage vector = renderScaled(m, size, 1, MarkerDrawing::Vector);
    const QImage stamped = renderScaled(m, size, 1, MarkerDrawing::Stamped);
    // Has to hold first: if both calls took the same path, the search below would find no
    // differences and prove nothing.
    QVERIFY2(vector != stamped, "the two ways differ at the edges of the markers");

    const ChartLayout layout = layoutChart(m, QRectF(QPointF(0, 0), QSizeF(size)));
    QList<QPointF> centres;
    for (int i = 0; i < m.series.size(); ++i) {
        for (int k = 0; k < m.series[i].points.size(); ++k) {
            // Leaves out the points that the model does not show, which have no marker and so
            // excuse no difference near them.
            if (pointShown(m, i, k))
                centres.append(pointPixel(layout, m, i, k));
        }
    }
    // The legend draws markers too, so differences around the middle of its samples are expected.
    for (const LegendEntry &e : layout.legend)
        centres.append(e.sample.center());
    // Used as half the side of a square around each centre, so twice the marker size is allowed
    // across, which leaves room for outlines and soft edges.
    const double reach = layout.markerSize;
    int differing = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Equal pixels leave the loop early, so the search through the centres runs only for
            // the few that differ.
            if (vector.pixel(x, y) == stamped.pixel(x, y))
                continue;
            ++differing;
            const QPointF p(x + 0.5, y + 0.5);
            const bool nearMarker
                = std::any_of(centres.cbegin(), centres.cend(), [&](const QPointF &c) {
                      return std::abs(c.x() - p.x()) <= reach && std::abs(c.y() - p.y()) <= reach;
                  });
            if (!nearMarker)
                QFAIL(qPrintable(
                    QStringLiteral("pixel %1, %2 differs away from every marker").arg(x).arg(y)));
        }
    }
    QVERIFY(differing > 0);
}

// A new size is a new rendering, the same as a view made at that size.
void TestChartView::viewRendersAgainForNewSize()
{
    ChartView view;
    view.resize(ChartSize);
    buildCorrelation(view.model(), 10, 2, QStringLiteral("感情"));
    view.draw();
    const QImage first = view.heldImage();
    QCOMPARE(first.size(), ChartSize);
    const QSize smaller(ChartSize.width() - 40, ChartSize.height() - 30);
    view.resize(smaller);
    // There is no draw() after the resize, and the view is never shown, so Qt holds its resize
    // event back. The image must still come out at the new size.
    const QImage second = view.heldImage();

    ChartView fresh;
    fresh.resize(smaller);
    fresh.setModel(view.model());
    QCOMPARE(second.size(), smaller);
    QVERIFY(second == fresh.heldImage());
    // Going back must give the first picture again, pixel for pixel, so no trace of the smaller
    // rendering may remain.
    view.resize(ChartSize);
    QVERIFY(view.heldImage() == first);
}

// A device that is not made of pixels (a printer, a recorded picture) gets
// every marker as its own path, as if vectors had been asked for.
void TestChartView::printerDrawsMarkersAsPaths()
{
    ChartModel m;
    buildCorrelation(m, 10, 12, QStringLiteral("知性"));
    const QRectF rect(QPointF(0, 0), QSizeF(ChartSize));
    auto record = [&](MarkerDrawing markers) {
        // A QPicture records the painter's commands rather than pixels, so equal bytes mean that
        // the same drawing calls were made in the same order.
        QPicture picture;
        QPainter painter(&picture);
        paintChart(painter, rect, m, ChartStyle::Monochrome, markers);
        // Ends the recording before its data is read. The returned QByteArray is a copy, since the
        // picture is gone when the lambda returns.
        painter.end();
        return QByteArray(picture.data(), picture.size());
    };
    const QByteArray vector = record(MarkerDrawing::Vector);
    QVERIFY(!vector.isEmpty());
    QVERIFY2(record(MarkerDrawing::Stamped) == vector, "markers on a picture are paths");

    // On pixels the same chart is stamped: the fast way is taken there.
    QVERIFY(renderScaled(m, ChartSize, 1, MarkerDrawing::Stamped)
        != renderScaled(m, ChartSize, 1, MarkerDrawing::Vector));
}

// Supplies a main() with a QApplication, which the widgets in these tests need. The moc output is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestChartView)
#include "tst_chartview.moc"
