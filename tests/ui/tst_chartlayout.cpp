/*
 * Checks chart geometry as plain numbers and texts, without painting. niceStep() is tested alone,
 * then scaledAxis() and fixedAxis() through the labels of their ticks, then mapValue() and
 * labelStep(), and finally layoutChart() on whole models, whose result is passed to pointPixel()
 * or xPixel() together with the same model. Expected ticks are written as one joined string, which
 * fixes their number, order and decimals together. Rows near the limits of double also go through
 * checkScale(), which states the rules a scale must keep whatever ticks are chosen.
 */
#include "ui/charts/chartlayout.h"

#include <QSet>
#include <QTest>

#include <cmath>
#include <limits>

using namespace rytmo;

namespace {

// Uses the tickLabel() overload that takes the whole scale, so the labels appear in the form
// chosen for that axis, such as 0.50 next to 1.00.
QString joined(const AxisScale &scale)
{
    QStringList texts;
    for (double t : scale.ticks)
        texts << tickLabel(scale, t);
    return texts.join(u',');
}

// The distance from -Largest to Largest is no longer a finite double, so rows with both ends show
// whether the scale copes without a usable high - low.
constexpr double Largest = std::numeric_limits<double>::max();

// What every scale must hold for the data [low, high]: at least two finite
// ticks, strictly ascending, from min to max and covering the data, labels
// no longer than longest and all different.
void checkScale(const AxisScale &scale, double low, double high, int maxTicks, int longest)
{
    // The joined labels serve as the failure text. A failed check leaves only this helper; the
    // test is marked as failed but its remaining lines still run.
    const QString ticks = joined(scale);
    // An axis needs two ticks to span a range, so two are allowed even when fewer were asked for.
    QVERIFY2(
        scale.ticks.size() >= 2 && scale.ticks.size() <= std::max(2, maxTicks), qPrintable(ticks));
    for (qsizetype i = 0; i < scale.ticks.size(); ++i) {
        QVERIFY2(std::isfinite(scale.ticks[i]), qPrintable(ticks));
        if (i > 0)
            QVERIFY2(scale.ticks[i - 1] < scale.ticks[i], qPrintable(ticks));
    }
    // Compared exactly: the ends of the axis are the outer ticks themselves, not values close to
    // them.
    QVERIFY(scale.min == scale.ticks.first() && scale.max == scale.ticks.last());
    QVERIFY2(scale.min <= low && scale.max >= high, qPrintable(ticks));
    QStringList labels;
    for (double t : scale.ticks) {
        labels << tickLabel(scale, t);
        QVERIFY2(labels.last().size() <= longest, qPrintable(labels.last()));
    }
    // A set drops duplicates, so the sizes differ as soon as two ticks share a label, for example
    // when rounding hides the step between them.
    QCOMPARE(QSet<QString>(labels.cbegin(), labels.cend()).size(), labels.size());
    // The data maps into the axis, not to infinity or off it.
    for (double v : { low, high }) {
        // 400 and 0 are the pixels of min and max, as on an upright axis whose pixels count
        // downwards. The tolerance of 1e-9 leaves room for rounding at the ends.
        const double px = mapValue(scale, v, 400, 0);
        QVERIFY2(
            px >= -1e-9 && px <= 400 + 1e-9, qPrintable(QStringLiteral("%1 at %2").arg(v).arg(px)));
    }
}

// Builds three series whose sine values stay within -1 and 1 and so fit a fixed axis with those
// ends. Adding i shifts each series, so the three differ at the same point.
ChartModel lineChart(int points, const QStringList &labels = {})
{
    ChartModel model;
    model.kind = ChartKind::Line;
    model.setShape(3, points);
    for (int i = 0; i < 3; ++i) {
        model.series[i].legend = QStringLiteral("系列%1").arg(i + 1);
        for (int k = 0; k < points; ++k) {
            model.series[i].points[k].value = std::sin(k * 0.4 + i);
            // Points beyond the given labels are numbered from 1; with no labels given, that is
            // all of them.
            model.series[i].points[k].label
                = k < labels.size() ? labels[k] : QString::number(k + 1);
        }
    }
    return model;
}

} // namespace

class TestChartLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A slot with a _data partner runs once per row of that partner; the ones without, such as
    // mapping(), run once.
    void niceSteps_data();
    void niceSteps();
    void scaled_data();
    void scaled();
    void fixed_data();
    void fixed();
    void labels_data();
    void labels();
    void extremeScales_data();
    void extremeScales();
    void extremeFixed_data();
    void extremeFixed();
    void extremeLayout_data();
    void extremeLayout();
    void mapping();
    void thinning_data();
    void thinning();
    void lineChartPoints();
    void scatterPoints();
    void fixedAxisEnds();
    void bestFitSegments_data();
    void bestFitSegments();
    void scaleCoversBestFit();
    void legendEntries();
    void emptyChart();
};

// The steps are 1, 2, 2.5 or 5 times a power of ten, and the smallest one not below the rough
// value wins. 0.246 is 2.46 tenths and goes up to 0.25; 7 is above 5 and goes on to 10.
void TestChartLayout::niceSteps_data()
{
    QTest::addColumn<double>("rough");
    QTest::addColumn<double>("step");
    QTest::newRow("exactly one") << 1.0 << 1.0;
    QTest::newRow("just above one") << 1.01 << 2.0;
    QTest::newRow("a quarter") << 0.246 << 0.25;
    QTest::newRow("between 2.5 and 5") << 0.3 << 0.5;
    QTest::newRow("up to the next power") << 7.0 << 10.0;
    QTest::newRow("tens") << 12.0 << 20.0;
    QTest::newRow("hundreds") << 230.0 << 250.0;
    QTest::newRow("small") << 0.0021 << 0.0025;
    // No power of ten fits a value of zero or less, so the step falls back to 1.
    QTest::newRow("not positive") << -3.0 << 1.0;
}

void TestChartLayout::niceSteps()
{
    QFETCH(double, rough);
    QFETCH(double, step);
    const double got = niceStep(rough);
    // Compared with == because QCOMPARE lets doubles differ slightly, and a step that is slightly
    // off would show up in the ticks built from it.
    QVERIFY2(got == step, qPrintable(QStringLiteral("%1 gave %2").arg(rough).arg(got, 0, 'g', 17)));
}

void TestChartLayout::scaled_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<int>("maxTicks");
    QTest::addColumn<QString>("ticks");

    // The limit of 9 ticks allows 8 steps: 1.97 / 8 is about 0.246, which goes up to 0.25.
    // Extended outwards to multiples of the step, the axis runs from -1 to 1 with exactly 9 ticks.
    QTest::newRow("cycle values") << -0.98 << 0.99 << 9
                                  << "-1.00,-0.75,-0.50,-0.25,0.00,0.25,0.50,0.75,1.00";
    QTest::newRow("cycle values, few ticks") << -0.98 << 0.99 << 5 << "-1.0,-0.5,0.0,0.5,1.0";
    QTest::newRow("scores") << 28.6 << 106.3 << 11 << "20,30,40,50,60,70,80,90,100,110";
    QTest::newRow("ends on ticks")
        << -0.9 << -0.2 << 8 << "-0.9,-0.8,-0.7,-0.6,-0.5,-0.4,-0.3,-0.2";
    // 25 / 5 gives a step of 5, but from -40 to -10 that makes 7 ticks where 6 are allowed. The
    // next step, 10, needs only 4.
    QTest::newRow("negative, step grows to fit") << -37.0 << -12.0 << 6 << "-40,-30,-20,-10";
    // A single value has no spread, so a range is made around it. The expected ticks fit a tenth
    // on each side: 63 to 77 over 4 steps is 3.5, taken up to 5, which gives 60 to 80.
    QTest::newRow("single value") << 70.0 << 70.0 << 5 << "60,65,70,75,80";
    QTest::newRow("single negative value")
        << -0.5 << -0.5 << 5 << "-0.550,-0.525,-0.500,-0.475,-0.450";
    // A tenth of zero is zero, so zero alone gets the range -1 to 1, the same as when there is no
    // data.
    QTest::newRow("single zero") << 0.0 << 0.0 << 5 << "-1.0,-0.5,0.0,0.5,1.0";
    QTest::newRow("reversed") << 10.0 << 0.0 << 3 << "0,5,10";
    QTest::newRow("nothing to show") << nan << nan << 5 << "-1.0,-0.5,0.0,0.5,1.0";
    // The missing end is dropped and the other is treated as a single value: 4 gets 3.6 to 4.4 in
    // steps of 0.2.
    QTest::newRow("one end missing") << nan << 4.0 << 5 << "3.6,3.8,4.0,4.2,4.4";
    QTest::newRow("large") << 1234.0 << 98765.0 << 6 << "0,20000,40000,60000,80000,100000";
    QTest::newRow("two ticks at most") << 0.1 << 0.9 << 2 << "0,1";
}

void TestChartLayout::scaled()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, maxTicks);
    QFETCH(QString, ticks);
    const AxisScale scale = scaledAxis(low, high, maxTicks);
    QCOMPARE(joined(scale), ticks);
    QVERIFY(scale.ticks.size() <= maxTicks);
    QVERIFY2(scale.min == scale.ticks.first() && scale.max == scale.ticks.last(),
        "ends are the outer ticks");
    // NaN ends have nothing to cover, so those rows skip this check. min and max sort the ends for
    // the reversed row.
    if (std::isfinite(low) && std::isfinite(high))
        QVERIFY(scale.min <= std::min(low, high) && scale.max >= std::max(low, high));
    // Tick values are the decimals they are written as, not 0.30000000000000004.
    for (double t : scale.ticks) {
        // Reading the label back must give the very same double. Ticks added up step by step would
        // drift, as three times 0.1 does.
        const double written = tickLabel(t, scale.decimals).toDouble();
        QVERIFY2(t == written, qPrintable(QStringLiteral("tick %1").arg(t, 0, 'g', 17)));
    }
}

void TestChartLayout::fixed_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("ticks");
    QTest::newRow("two-person axis") << -1.0 << 1.0 << 5 << "-1.0,-0.5,0.0,0.5,1.0";
    QTest::newRow("whole numbers") << 0.0 << 100.0 << 3 << "0,50,100";
    // A fixed axis keeps its ends and its count, so the step need not be round. The labels are cut
    // to two decimals while the ticks stay at the thirds, which is why fixed() does not read
    // labels back as scaled() does.
    QTest::newRow("thirds") << 0.0 << 1.0 << 4 << "0.00,0.33,0.67,1.00";
    QTest::newRow("given the wrong way round") << 1.0 << -1.0 << 5 << "-1.0,-0.5,0.0,0.5,1.0";
    // One tick cannot span the axis, so the count is raised to 2 and both ends get one.
    QTest::newRow("fewer than two ticks") << -1.0 << 1.0 << 1 << "-1,1";
}

void TestChartLayout::fixed()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(int, count);
    QFETCH(QString, ticks);
    const AxisScale scale = fixedAxis(FixedAxis { min, max, count });
    QCOMPARE(joined(scale), ticks);
    // Swapped ends are put in order, so min is the smaller one whichever way they were given.
    QVERIFY(scale.min == std::min(min, max) && scale.max == std::max(min, max));
}

void TestChartLayout::labels_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::newRow("negative") << -0.5 << 1 << "-0.5";
    // Rounding to two decimals leaves only the sign, which must be dropped: 0.00, not -0.00. The
    // next row asks the same of a zero that carries a sign.
    QTest::newRow("tiny negative is zero") << -0.0001 << 2 << "0.00";
    QTest::newRow("negative zero") << -0.0 << 0 << "0";
    QTest::newRow("whole") << 110.0 << 0 << "110";
    QTest::newRow("padded") << 0.5 << 2 << "0.50";
}

void TestChartLayout::labels()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(tickLabel(value, decimals), text);
}

void TestChartLayout::extremeScales_data()
{
    const double tiny = std::numeric_limits<double>::denorm_min();
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<int>("maxTicks");
    // The usual limit is 10 characters. Rows that allow 24 hold values so close together that only
    // many digits can tell their labels apart.
    QTest::addColumn<int>("longest");
    QTest::addColumn<QString>("ticks"); // empty: only the rules are checked

    // The spread of 2e308 is beyond the largest double, about 1.8e308, yet the step of 2.5e307 for
    // 8 intervals is an ordinary number. Zero is written plainly among the labels with exponents.
    QTest::newRow("1e308 both ways")
        << -1e308 << 1e308 << 9 << 10
        << "-1.0e+308,-7.5e+307,-5.0e+307,-2.5e+307,0,2.5e+307,5.0e+307,7.5e+307,1.0e+308";
    QTest::newRow("1e308 both ways, few ticks") << -1e308 << 1e308 << 3 << 10 << "-1e+308,0,1e+308";
    QTest::newRow("all doubles") << -Largest << Largest << 9 << 10 << "";
    QTest::newRow("all doubles, two ticks") << -Largest << Largest << 2 << 10 << "";
    QTest::newRow("up to the largest") << 1e308 << Largest << 5 << 10 << "";
    QTest::newRow("the largest alone") << Largest << Largest << 5 << 10 << "";
    // One character more than for the largest value, for the minus sign.
    QTest::newRow("the lowest alone") << -Largest << -Largest << 5 << 11 << "";
    QTest::newRow("around 1e300") << 1.2e300 << 9.7e300 << 6 << 10
                                  << "0,2e+300,4e+300,6e+300,8e+300,1e+301";
    QTest::newRow("1e300 alone") << 1e300 << 1e300 << 5 << 10
                                 << "9.00e+299,9.50e+299,1.00e+300,1.05e+300,1.10e+300";
    QTest::newRow("tiny") << 1e-300 << 3e-300 << 5 << 10
                          << "1.0e-300,1.5e-300,2.0e-300,2.5e-300,3.0e-300";
    // tiny is the smallest positive double and subnormal numbers are whole multiples of it, so no
    // step can be finer. For tiny alone, a tenth to each side does not exist.
    QTest::newRow("subnormal") << 5 * tiny << 1000 * tiny << 5 << 10 << "";
    QTest::newRow("subnormal alone") << tiny << tiny << 5 << 10 << "";
    // No double lies between these two, so the axis has to reach beyond the data to get further
    // ticks.
    QTest::newRow("one double apart") << 1e300 << std::nextafter(1e300, Largest) << 5 << 24 << "";
    // A thousand ticks would need a step of about 1e-18, but doubles just above 1 are about
    // 2.2e-16 apart. Adding such a step would change nothing, so far fewer ticks must come out.
    QTest::newRow("tiny spread for many ticks") << 1.0 << 1.0 + 1e-15 << 1000 << 24 << "";
    // 1000000000 has exactly 10 characters and stays as it is. In the next row 10000000000 has 11,
    // so the whole axis changes to exponents, with 5e+09 beside 1e+10.
    QTest::newRow("ten digits stay plain") << 0.0 << 1e9 << 3 << 10 << "0,500000000,1000000000";
    QTest::newRow("eleven digits are short") << 0.0 << 1e10 << 3 << 10 << "0,5e+09,1e+10";
}

void TestChartLayout::extremeScales()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, maxTicks);
    QFETCH(int, longest);
    QFETCH(QString, ticks);
    const AxisScale scale = scaledAxis(low, high, maxTicks);
    checkScale(scale, low, high, maxTicks, longest);
    // Rows without expected ticks rely on checkScale() alone.
    if (!ticks.isEmpty())
        QCOMPARE(joined(scale), ticks);
}

void TestChartLayout::extremeFixed_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("ticks");
    QTest::newRow("1e308 both ways") << -1e308 << 1e308 << 5 << "-1e+308,-5e+307,0,5e+307,1e+308";
    // The labels are rounded from about 1.798e308. Read back as a number, 1.8e+308 would exceed
    // the range of double, so these labels are compared only as text.
    QTest::newRow("all doubles") << -Largest << Largest << 3 << "-1.8e+308,0,1.8e+308";
    QTest::newRow("1e300") << 0.0 << 1e300 << 3 << "0,5e+299,1e+300";
    QTest::newRow("tiny thirds") << 0.0 << 3e-300 << 4 << "0,1e-300,2e-300,3e-300";
}

void TestChartLayout::extremeFixed()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(int, count);
    QFETCH(QString, ticks);
    const AxisScale scale = fixedAxis(FixedAxis { min, max, count });
    checkScale(scale, min, max, count, 10);
    // Even at these sizes the ends must come back exactly as given, not recomputed from a step.
    QVERIFY(scale.min == min && scale.max == max);
    QCOMPARE(joined(scale), ticks);
}

void TestChartLayout::extremeLayout_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QList<double>>("xs");

    const QList<double> cycle { -0.9, -0.3, 0.2, 0.8 };
    QTest::newRow("scatter, 1e308 both ways")
        << int(ChartKind::Scatter) << QList<double> { 1e308, -1e308, 5, 1e307 } << cycle;
    QTest::newRow("scatter, all doubles")
        << int(ChartKind::Scatter) << QList<double> { Largest, -Largest, Largest, 0 } << cycle;
    QTest::newRow("scatter, near 1e300")
        << int(ChartKind::Scatter) << QList<double> { 1.2e300, 3.4e300, 9.9e300, 5e300 } << cycle;
    QTest::newRow("scatter, tiny")
        << int(ChartKind::Scatter) << QList<double> { 1e-300, 2e-300, 3e-300, 1.5e-300 } << cycle;
    // Puts the extreme values on the x axis; in the other rows x runs only from -0.9 to 0.8.
    QTest::newRow("scatter, extreme across")
        << int(ChartKind::Scatter) << QList<double> { 1, 2, 3, 4 }
        << QList<double> { -Largest, 1e300, Largest, 0 };
    QTest::newRow("line, 1e308 both ways")
        << int(ChartKind::Line) << QList<double> { 1e308, -1e308, 0, 1e308 } << cycle;
    QTest::newRow("line, near 1e300")
        << int(ChartKind::Line) << QList<double> { 1.2e300, 3.4e300, 9.9e300, 5e300 } << cycle;
}

void TestChartLayout::extremeLayout()
{
    QFETCH(int, kind);
    QFETCH(QList<double>, values);
    QFETCH(QList<double>, xs);

    ChartModel model;
    model.kind = ChartKind(kind);
    // The best-fit line is asked for with scatter charts only, so the line rows lay out the data
    // points alone.
    model.bestFit = model.kind == ChartKind::Scatter;
    model.graphTitle = QStringLiteral("バイオリズム相関図");
    model.bottomTitle = QStringLiteral("体力");
    model.leftTitle = QStringLiteral("値");
    model.setShape(2, int(values.size()));
    for (int i = 0; i < 2; ++i) {
        model.series[i].legend = QStringLiteral("項目%1").arg(i + 1);
        for (int k = 0; k < values.size(); ++k)
            model.series[i].points[k]
                = { values[k] / (i + 1), xs[k], QString::number(k + 1), true };
    }
    // The correlation chart's size.
    const QRectF bounds(0, 0, 601, 401);
    const ChartLayout layout = layoutChart(model, bounds);

    QVERIFY(layout.hasPlot);
    // Extreme values must not push anything out of the bounds: first the plot is checked, then
    // every text, then each point.
    QVERIFY2(bounds.contains(layout.plot),
        qPrintable(QStringLiteral("plot %1,%2 %3x%4")
                       .arg(layout.plot.x())
                       .arg(layout.plot.y())
                       .arg(layout.plot.width())
                       .arg(layout.plot.height())));
    // It keeps a plot's size: short labels leave most of the width to it.
    QVERIFY2(
        layout.plot.width() > bounds.width() / 2, qPrintable(QString::number(layout.plot.width())));
    QVERIFY(layout.plot.height() > bounds.height() / 2);
    for (const ChartTextItem &text : layout.texts) {
        QVERIFY2(bounds.contains(text.rect), qPrintable(text.text));
        // Long numbers as tick labels would take their room from the plot, hence the limit of 10
        // characters on both axes.
        if (text.role == ChartTextItem::Role::YLabel || text.role == ChartTextItem::Role::XLabel)
            QVERIFY2(text.text.size() <= 10, qPrintable(text.text));
    }
    // Only a scatter chart places its points by x, so only there is the x scale checked against
    // xs. 11 is the most ticks accepted and 10 the longest label.
    if (model.kind == ChartKind::Scatter)
        checkScale(layout.x, *std::min_element(xs.cbegin(), xs.cend()),
            *std::max_element(xs.cbegin(), xs.cend()), 11, 10);
    for (int i = 0; i < 2; ++i) {
        for (int k = 0; k < values.size(); ++k) {
            const QPointF p = pointPixel(layout, model, i, k);
            QVERIFY2(layout.plot.contains(p),
                qPrintable(QStringLiteral("point %1 of series %2 at %3,%4")
                               .arg(k)
                               .arg(i)
                               .arg(p.x())
                               .arg(p.y())));
        }
        // A segment may be missing, which is no error here; if there is one, its ends must not
        // have overflowed.
        if (const auto segment = bestFitSegment(model, i))
            QVERIFY(std::isfinite(segment->y1()) && std::isfinite(segment->y2()));
    }
}

void TestChartLayout::mapping()
{
    const AxisScale scale = fixedAxis(FixedAxis { -1, 1, 5 });
    // The first pixel belongs to min and the second to max, whichever is larger. With 200 and 100
    // the axis runs upwards on the screen, and the middle value 0 falls on 150.
    QCOMPARE(mapValue(scale, -1, 200, 100), 200.0);
    QCOMPARE(mapValue(scale, 1, 200, 100), 100.0);
    QCOMPARE(mapValue(scale, 0, 200, 100), 150.0);
    // 0.5 lies three quarters of the way from -1 to 1, and 0.75 * 400 is 300.
    QCOMPARE(mapValue(scale, 0.5, 0, 400), 300.0);
    QCOMPARE(mapValue(scale, 2, 0, 400), 600.0); // beyond the range: outside, not clamped
}

void TestChartLayout::thinning_data()
{
    QTest::addColumn<QList<double>>("centres");
    QTest::addColumn<QList<double>>("widths");
    QTest::addColumn<int>("step");
    QTest::newRow("room for all") << QList<double> { 0, 20, 40 } << QList<double> { 10, 10, 10 }
                                  << 1;
    // With a gap of 4, two labels of width 8 need their centres 8 / 2 + 8 / 2 + 4 = 12 apart.
    // Neighbours are only 10 apart, but every other label is 20 from the next.
    QTest::newRow("every other") << QList<double> { 0, 10, 20, 30 } << QList<double> { 8, 8, 8, 8 }
                                 << 2;
    // Labels of width 12 need 16 between centres. Steps of 1 and 2 give 6 and 12, and step 3 gives
    // 18.
    QTest::newRow("every third") << QList<double> { 0, 6, 12, 18, 24 }
                                 << QList<double> { 12, 12, 12, 12, 12 } << 3;
    // Narrow single digits next to wide double digits.
    QTest::newRow("one wide label decides")
        << QList<double> { 0, 10, 20, 30 } << QList<double> { 4, 4, 14, 4 } << 2;
    // The centres are 14 apart and 5 + 5 + 4 is 14: a distance that just meets the gap is enough.
    QTest::newRow("exactly the gap") << QList<double> { 0, 14 } << QList<double> { 10, 10 } << 1;
    QTest::newRow("one label") << QList<double> { 5 } << QList<double> { 100 } << 1;
    QTest::newRow("none") << QList<double> {} << QList<double> {} << 1;
}

void TestChartLayout::thinning()
{
    QFETCH(QList<double>, centres);
    QFETCH(QList<double>, widths);
    QFETCH(int, step);
    // The last argument is the gap to keep between labels; the rows are worked out for 4.
    QCOMPARE(labelStep(centres, widths, 4), step);
}

void TestChartLayout::lineChartPoints()
{
    ChartModel model = lineChart(15);
    model.fixedY = FixedAxis { -1, 1, 5 };
    const ChartLayout layout = layoutChart(model, QRectF(0, 0, 601, 269));
    QCOMPARE(layout.categories, 15);
    // 15 points share the width of the axes equally, so point k lies k + 0.5 bands from the left
    // edge.
    const double band = layout.area.width() / 15;
    // Points sit in the middle of equal bands, the first and last half a band in.
    QCOMPARE(xPixel(layout, model, 0), layout.area.left() + band / 2);
    QCOMPARE(xPixel(layout, model, 14), layout.area.right() - band / 2);
    // 1 is the upper end of the fixed axis, so the point must lie on the top edge. The value is
    // changed after the layout was made, and pointPixel() reads it from the model; the scale stays
    // valid because it is fixed.
    model.series[1].points[7].value = 1;
    QCOMPARE(pointPixel(layout, model, 1, 7),
        QPointF(layout.area.left() + 7.5 * band, layout.area.top()));
    QVERIFY(layout.plot.contains(layout.area));
}

void TestChartLayout::scatterPoints()
{
    ChartModel model;
    model.kind = ChartKind::Scatter;
    model.setShape(1, 3);
    // The value, drawn upwards, comes first in the braces and x second: this point lies at x -0.5
    // and height 60.
    model.series[0].points[0] = { 60, -0.5, {}, true };
    model.series[0].points[1] = { 70, 0, {}, true };
    model.series[0].points[2] = { 80, 0.5, {}, true };
    const ChartLayout layout = layoutChart(model, QRectF(0, 0, 601, 401));
    QVERIFY(layout.x.min <= -0.5 && layout.x.max >= 0.5);
    QVERIFY(layout.y.min <= 60 && layout.y.max >= 80);
    for (int k = 0; k < 3; ++k) {
        const QPointF p = pointPixel(layout, model, 0, k);
        QVERIFY2(layout.area.contains(p),
            qPrintable(QStringLiteral("point %1 outside the axes").arg(k)));
    }
    // Larger values lie right and up.
    QVERIFY(pointPixel(layout, model, 0, 0).x() < pointPixel(layout, model, 0, 2).x());
    // Pixels count downwards, so the smaller value has the larger y.
    QVERIFY(pointPixel(layout, model, 0, 0).y() > pointPixel(layout, model, 0, 2).y());
    // Each point at the mapped value of its own coordinates.
    const QPointF middle = pointPixel(layout, model, 0, 1);
    QCOMPARE(middle.x(), mapValue(layout.x, 0, layout.area.left(), layout.area.right()));
    // bottom() is passed for min and top() for max, which turns the upright axis the right way
    // round.
    QCOMPARE(middle.y(), mapValue(layout.y, 70, layout.area.bottom(), layout.area.top()));
}

void TestChartLayout::fixedAxisEnds()
{
    // A fixed axis ignores the data: values beyond it lie outside the axes.
    ChartModel model;
    model.kind = ChartKind::Scatter;
    model.setShape(1, 1);
    model.series[0].points[0] = { 3, 0.2, {}, true };
    model.fixedY = FixedAxis { -1, 1, 5 };
    const ChartLayout layout = layoutChart(model, QRectF(0, 0, 601, 401));
    QCOMPARE(joined(layout.y), QStringLiteral("-1.0,-0.5,0.0,0.5,1.0"));
    // 3 is above the axis end of 1, so its pixel lies above the top edge; it is not moved onto the
    // edge.
    QVERIFY(pointPixel(layout, model, 0, 0).y() < layout.area.top());
    // The single x gets a range around it, with the point in the middle.
    QCOMPARE(pointPixel(layout, model, 0, 0).x(), layout.area.center().x());
}

void TestChartLayout::bestFitSegments_data()
{
    QTest::addColumn<QList<double>>("xs");
    QTest::addColumn<QList<double>>("ys");
    QTest::addColumn<QList<bool>>("valid");
    QTest::addColumn<bool>("hasLine");
    QTest::addColumn<QLineF>("segment");

    // The points lie on y = 70 + 20 * x. They are given out of order, so the ends must come from
    // the smallest and largest x: 60 at -0.5 and 80 at 0.5.
    QTest::newRow("from the smallest to the largest x")
        << QList<double> { 0.5, -0.5, 0 } << QList<double> { 80, 60, 70 }
        << QList<bool> { true, true, true } << true << QLineF(-0.5, 60, 0.5, 80);
    // The invalid point is kept out of both the slope and the ends; counted, it would pull the
    // line down and stretch it to x 0.9.
    QTest::newRow("invalid points left out")
        << QList<double> { -0.5, 0, 0.5, 0.9 } << QList<double> { 60, 70, 80, -500 }
        << QList<bool> { true, true, true, false } << true << QLineF(-0.5, 60, 0.5, 80);
    QTest::newRow("one point") << QList<double> { 0.2 } << QList<double> { 5 }
                               << QList<bool> { true } << false << QLineF();
    // Without any spread in x the slope would be a division by zero, so there is no line. The rows
    // with a single usable point are the same case.
    QTest::newRow("all at one x") << QList<double> { 0.2, 0.2, 0.2 } << QList<double> { 5, 6, 7 }
                                  << QList<bool> { true, true, true } << false << QLineF();
    QTest::newRow("one valid point left") << QList<double> { 0.2, 0.4 } << QList<double> { 5, 6 }
                                          << QList<bool> { true, false } << false << QLineF();
}

void TestChartLayout::bestFitSegments()
{
    QFETCH(QList<double>, xs);
    QFETCH(QList<double>, ys);
    QFETCH(QList<bool>, valid);
    QFETCH(bool, hasLine);
    QFETCH(QLineF, segment);
    ChartModel model;
    model.kind = ChartKind::Scatter;
    model.setShape(1, int(xs.size()));
    for (int k = 0; k < xs.size(); ++k)
        model.series[0].points[k] = { ys[k], xs[k], {}, valid[k] };
    const auto got = bestFitSegment(model, 0);
    QCOMPARE(bool(got), hasLine);
    // Without a line got is empty and must not be dereferenced.
    if (hasLine) {
        QVERIFY2(got->p1() == segment.p1() && got->p2() == segment.p2(),
            qPrintable(QStringLiteral("(%1, %2) - (%3, %4)")
                           .arg(got->x1())
                           .arg(got->y1())
                           .arg(got->x2())
                           .arg(got->y2())));
    }
}

void TestChartLayout::scaleCoversBestFit()
{
    // The line through these points runs above every point at the right end.
    ChartModel model;
    model.kind = ChartKind::Scatter;
    model.bestFit = true;
    model.setShape(1, 4);
    // The means are x 2.75 and y 75, and the slope is 275 / 70.75, about 3.89. At x = 10 the line
    // reaches about 103.2 although no point is above 100, so a scale fitted to the points alone
    // might end below the line.
    const QList<QPointF> points { { 0, 100 }, { 0, 0 }, { 1, 100 }, { 10, 100 } };
    for (int k = 0; k < 4; ++k)
        model.series[0].points[k] = { points[k].y(), points[k].x(), {}, true };
    const auto segment = bestFitSegment(model, 0);
    QVERIFY(segment);
    const ChartLayout layout = layoutChart(model, QRectF(0, 0, 601, 401));
    QVERIFY(layout.y.min <= std::min(segment->y1(), segment->y2()));
    QVERIFY(layout.y.max >= std::max(segment->y1(), segment->y2()));
}

void TestChartLayout::legendEntries()
{
    ChartModel model = lineChart(15);
    model.series[1].legend.clear(); // no legend text: no entry
    const ChartLayout layout = layoutChart(model, QRectF(0, 0, 601, 269));
    QCOMPARE(layout.legend.size(), 2);
    QCOMPARE(layout.legend[0].series, 0);
    // Entries keep the index of their series, not their place in the legend: with series 1 left
    // out, the second entry belongs to series 2.
    QCOMPARE(layout.legend[1].series, 2);
    // The legend stands to the right of the plot with its entries below one another, each sample
    // level with the middle of its text.
    QVERIFY(layout.legend[0].sample.left() >= layout.plot.right());
    QVERIFY(layout.legend[1].sample.top() >= layout.legend[0].sample.bottom());
    QCOMPARE(layout.legend[0].sample.center().y(), layout.legend[0].text.center().y());
}

void TestChartLayout::emptyChart()
{
    ChartModel model;
    model.graphTitle = QStringLiteral("タイトル");
    const ChartLayout layout = layoutChart(model, QRectF(0, 0, 300, 200));
    // A model without series has no plot, and callers can tell by hasPlot. The title is still laid
    // out as the only text.
    QVERIFY(!layout.hasPlot);
    QCOMPARE(layout.texts.size(), 1);
    QVERIFY(layout.legend.isEmpty());
}

QTEST_MAIN(TestChartLayout)
#include "tst_chartlayout.moc"
