#include "ui/charts/chartlayout.h"

#include "core/regression.h"

#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace rytmo {

namespace {

constexpr double Pad = 6; // between the chart's edge and its contents
constexpr double Gap = 4; // between a text and what it belongs to
constexpr double TickLength = 4;
constexpr double LabelGap = 4; // least space between two axis labels
constexpr double LegendGap = 12; // between the plot's labels and the legend

// A step f * 10^e. Values i * step are computed as (i * f) / 10^-e for
// negative e, so 0.1 * 3 comes out as the double nearest 0.3, as written.
struct Step
{
    double f = 1;
    int e = 0;

    double value(qint64 i) const
    {
        const double n = double(i) * f;
        if (e >= 0)
            return n * std::pow(10.0, e);
        // Below 1e-308 the power itself would overflow: divided in two steps.
        if (e < -300)
            return n / std::pow(10.0, -e / 2) / std::pow(10.0, -e + e / 2);
        return n / std::pow(10.0, -e);
    }
    double size() const { return value(1); }
    int decimals() const { return std::max(0, (f == 2.5 ? 1 : 0) - e); }
};

Step niceStepParts(double rough)
{
    if (!(rough > 0) || !std::isfinite(rough))
        return {};
    int e = int(std::floor(std::log10(rough)));
    for (;;) {
        for (double f : { 1.0, 2.0, 2.5, 5.0 }) {
            const Step step { f, e };
            if (step.size() >= rough * (1 - 1e-12))
                return step;
        }
        ++e;
    }
}

constexpr double Largest = std::numeric_limits<double>::max();
// Tick numbers beyond this no longer step one by one in a double.
constexpr double LargestTickIndex = 9007199254740992.0; // 2^53
// Longest plain tick label, in characters; longer ones take the short form.
constexpr qsizetype LongestPlainLabel = 10;

// count ticks evenly from low to high, both included, also where high - low
// is beyond the largest double.
QList<double> evenTicks(double low, double high, int count)
{
    QList<double> ticks;
    const double span = high - low;
    for (int i = 0; i < count; ++i) {
        if (i == count - 1) {
            ticks.append(high);
        } else if (std::isfinite(span * i)) {
            ticks.append(low + span * i / (count - 1));
        } else {
            const double share = double(i) / (count - 1);
            ticks.append(low * (1 - share) + high * share);
        }
    }
    // Rounding may merge ticks of a range only a few doubles wide.
    ticks.erase(std::unique(ticks.begin(), ticks.end()), ticks.end());
    if (ticks.size() < 2)
        ticks = { low, high };
    return ticks;
}

// Multiples of a nice step covering [low, high] (low < high, both finite),
// at most maxTicks of them; none where the multiples would not be finite,
// distinct or within reach of exact tick numbers.
std::optional<std::pair<QList<double>, Step>> niceTicks(double low, double high, int maxTicks)
{
    const double span = high - low;
    const double rough
        = std::isfinite(span) ? span / (maxTicks - 1) : (high / 2 - low / 2) / (maxTicks - 1) * 2;
    Step step = niceStepParts(rough);
    for (;;) {
        const double size = step.size();
        if (!(size > 0) || !std::isfinite(size) || !std::isfinite(size * 1.0001))
            return std::nullopt;
        // The small allowance keeps a value that lies on a tick, like -0.9
        // with step 0.1, from adding a whole step for its last bit.
        const double first = std::floor(low / size + 1e-9);
        const double last = std::ceil(high / size - 1e-9);
        if (!(std::abs(first) <= LargestTickIndex && std::abs(last) <= LargestTickIndex))
            return std::nullopt;
        if (last - first + 1 <= maxTicks) {
            QList<double> ticks;
            for (qint64 i = qint64(first); i <= qint64(last); ++i)
                ticks.append(step.value(i));
            // A tick on the data's end may come out a rounding above it.
            const double slack = size * 1e-6;
            const bool usable = ticks.size() >= 2 && ticks.first() <= low + slack
                && ticks.last() >= high - slack && std::isfinite(ticks.first())
                && std::isfinite(ticks.last())
                && std::adjacent_find(ticks.cbegin(), ticks.cend(), std::greater_equal<double>())
                    == ticks.cend();
            if (!usable)
                return std::nullopt;
            return std::make_pair(ticks, step);
        }
        step = niceStepParts(size * 1.0001);
    }
}

// Half the smallest distance between two neighbouring ticks (halves, so
// that the distance of -1e308 and 1e308 does not overflow).
double smallestHalfGap(const QList<double> &ticks)
{
    double gap = std::numeric_limits<double>::infinity();
    for (qsizetype i = 1; i < ticks.size(); ++i)
        gap = std::min(gap, ticks[i] / 2 - ticks[i - 1] / 2);
    return gap;
}

// value / 10^exponent for exponents a double cannot hold as a power of ten.
double scaledDown(double value, int exponent)
{
    const int half = exponent / 2;
    return value / std::pow(10.0, half) / std::pow(10.0, exponent - half);
}

// value as mantissa and exponent with decimals digits after the point;
// "0" for a tick that is zero but for rounding.
QString shortLabel(double value, int decimals, double halfGap)
{
    if (std::abs(value) / 2 <= halfGap * 1e-9)
        return QStringLiteral("0");
    return QString::number(value, 'e', decimals);
}

// How far the short label of value with decimals digits is from value,
// in parts of the smallest tick distance.
double shortLabelError(double value, int decimals, double halfGap)
{
    const QString label = shortLabel(value, decimals, halfGap);
    const qsizetype e = label.indexOf(u'e');
    if (e < 0)
        return std::abs(value) / 2 / halfGap;
    const int exponent = label.mid(e + 1).toInt();
    const double mantissa = label.left(e).toDouble();
    return std::abs(mantissa - scaledDown(value, exponent)) / (2 * scaledDown(halfGap, exponent));
}

// Plain labels unless one would be long or two would read the same; then
// the short form with as few mantissa digits as put every label within a
// hundredth of a tick step.
void chooseLabelForm(AxisScale &scale)
{
    QStringList plain;
    for (double t : scale.ticks)
        plain.append(tickLabel(t, scale.decimals));
    scale.exponent = std::any_of(plain.cbegin(), plain.cend(), [](const QString &label) {
        return label.size() > LongestPlainLabel;
    }) || std::adjacent_find(plain.cbegin(), plain.cend()) != plain.cend();
    if (!scale.exponent)
        return;
    const double halfGap = smallestHalfGap(scale.ticks);
    for (scale.decimals = 0; scale.decimals < 16; ++scale.decimals) {
        const bool close = std::all_of(scale.ticks.cbegin(), scale.ticks.cend(),
            [&](double t) { return shortLabelError(t, scale.decimals, halfGap) <= 1e-2; });
        if (close)
            break;
    }
}

struct Range
{
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();

    void add(double v)
    {
        if (!std::isfinite(v))
            return;
        low = std::min(low, v);
        high = std::max(high, v);
    }
};

bool shown(const ChartModel &model, const ChartPoint &point)
{
    return point.valid && std::isfinite(point.value)
        && (model.kind == ChartKind::Line || std::isfinite(point.x));
}

double lineHeight(const QFont &font)
{
    return QFontMetricsF(font).height();
}

double textWidth(const QFont &font, const QString &text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

QString elided(const QFont &font, const QString &text, double width)
{
    return QFontMetricsF(font).elidedText(text, Qt::ElideRight, std::max(0.0, width));
}

// A centre moved so that [centre - width/2, centre + width/2] stays in [low, high].
double clampCentre(double centre, double width, double low, double high)
{
    if (width >= high - low)
        return (low + high) / 2;
    return std::clamp(centre, low + width / 2, high - width / 2);
}

QString categoryLabel(const ChartModel &model, int k)
{
    for (const ChartSeries &s : model.series) {
        if (k < s.points.size() && !s.points[k].label.isEmpty())
            return s.points[k].label;
    }
    return {};
}

bool seriesDrawLines(const ChartModel &model)
{
    return model.kind == ChartKind::Line || model.bestFit;
}

} // namespace

QFont chartFont(int percent)
{
    QFont font;
    font.setFamilies({ QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
        QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Sans Serif") });
    font.setStyleHint(QFont::SansSerif);
    // Grey-scale smoothing only: a monochrome chart stays grey, and the
    // screen and the held image agree on every pixel.
    font.setStyleStrategy(
        QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    // Pixels, not points: the size must not depend on the device's resolution,
    // a page scales the whole chart instead.
    font.setPixelSize(std::max(1, int(std::lround(ChartBaseTextPixels * percent / 100.0))));
    return font;
}

double niceStep(double rough)
{
    return niceStepParts(rough).size();
}

AxisScale scaledAxis(double low, double high, int maxTicks)
{
    maxTicks = std::max(2, maxTicks);
    if (!std::isfinite(low) && !std::isfinite(high)) {
        low = -1;
        high = 1;
    } else if (!std::isfinite(low)) {
        low = high;
    } else if (!std::isfinite(high)) {
        high = low;
    }
    if (low > high)
        std::swap(low, high);
    if (low == high) {
        // Values too small to be told from 0 are treated as 0.
        const double d
            = std::abs(low) >= std::numeric_limits<double>::min() ? std::abs(low) / 10 : 1;
        low = std::max(-Largest, low - d);
        high = std::min(Largest, high + d);
    }

    AxisScale scale;
    if (auto nice = niceTicks(low, high, maxTicks)) {
        scale.ticks = nice->first;
        scale.decimals = nice->second.decimals();
    } else {
        scale.ticks = evenTicks(low, high, std::clamp(maxTicks, 2, 5));
        scale.decimals = 0;
    }
    scale.min = scale.ticks.first();
    scale.max = scale.ticks.last();
    chooseLabelForm(scale);
    return scale;
}

AxisScale fixedAxis(const FixedAxis &axis)
{
    double low = axis.min;
    double high = axis.max;
    if (!std::isfinite(low) || !std::isfinite(high) || low == high)
        return scaledAxis(low, high, std::max(2, axis.ticks));
    if (low > high)
        std::swap(low, high);
    AxisScale scale;
    scale.min = low;
    scale.max = high;
    scale.ticks = evenTicks(low, high, std::max(2, axis.ticks));
    // As few decimals as write every tick exactly; thirds and the like get two.
    scale.decimals = 2;
    for (int d = 0; d <= 4; ++d) {
        const double factor = std::pow(10.0, d);
        const bool exact = std::all_of(scale.ticks.cbegin(), scale.ticks.cend(),
            [&](double t) { return std::abs(t * factor - std::round(t * factor)) < 1e-6; });
        if (exact) {
            scale.decimals = d;
            break;
        }
    }
    chooseLabelForm(scale);
    return scale;
}

QString tickLabel(double value, int decimals)
{
    QString text = QString::number(value, 'f', std::max(0, decimals));
    if (text.startsWith(u'-') && std::all_of(text.cbegin() + 1, text.cend(), [](QChar c) {
            return c == u'0' || c == u'.';
        }))
        text.remove(0, 1);
    return text;
}

QString tickLabel(const AxisScale &scale, double value)
{
    return scale.exponent ? shortLabel(value, scale.decimals, smallestHalfGap(scale.ticks))
                          : tickLabel(value, scale.decimals);
}

double mapValue(const AxisScale &scale, double value, double from, double to)
{
    if (scale.max == scale.min)
        return (from + to) / 2;
    double offset = value - scale.min;
    double span = scale.max - scale.min;
    if (!std::isfinite(offset) || !std::isfinite(span)) {
        // A range wider than the largest double: the same ratio from halves.
        offset = value / 2 - scale.min / 2;
        span = scale.max / 2 - scale.min / 2;
    }
    return from + offset / span * (to - from);
}

int labelStep(const QList<double> &centres, const QList<double> &widths, double gap)
{
    const qsizetype n = std::min(centres.size(), widths.size());
    for (qsizetype step = 1; step < n; ++step) {
        bool fits = true;
        for (qsizetype i = 0; i + step < n && fits; i += step) {
            const double rightEdge = centres[i] + widths[i] / 2;
            const double leftEdge = centres[i + step] - widths[i + step] / 2;
            fits = leftEdge - rightEdge >= gap;
        }
        if (fits)
            return int(step);
    }
    return int(std::max<qsizetype>(1, n));
}

bool pointShown(const ChartModel &model, int series, int k)
{
    return series >= 0 && series < model.series.size() && k >= 0
        && k < model.series[series].points.size() && shown(model, model.series[series].points[k]);
}

double pointX(const ChartModel &model, int series, int k)
{
    return model.kind == ChartKind::Line ? double(k) : model.series[series].points[k].x;
}

std::optional<QLineF> bestFitSegment(const ChartModel &model, int series)
{
    if (series < 0 || series >= model.series.size())
        return std::nullopt;
    const ChartSeries &s = model.series[series];
    QList<QPointF> points;
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (int k = 0; k < s.points.size(); ++k) {
        const ChartPoint &p = s.points[k];
        if (!shown(model, p))
            continue;
        const double x = pointX(model, series, k);
        points.append(QPointF(x, p.value));
        low = std::min(low, x);
        high = std::max(high, x);
    }
    const auto line = BestFitLine(points);
    if (!line)
        return std::nullopt;
    const QLineF segment(low, line->a + line->b * low, high, line->a + line->b * high);
    // Values near the largest double overflow on the way; such a line cannot be drawn.
    if (!std::isfinite(segment.y1()) || !std::isfinite(segment.y2()))
        return std::nullopt;
    return segment;
}

double xPixel(const ChartLayout &layout, const ChartModel &model, double x)
{
    if (model.kind == ChartKind::Line) {
        const double band = layout.area.width() / std::max(1, layout.categories);
        return layout.area.left() + (x + 0.5) * band;
    }
    return mapValue(layout.x, x, layout.area.left(), layout.area.right());
}

QPointF pointPixel(const ChartLayout &layout, const ChartModel &model, int series, int k)
{
    const ChartPoint &p = model.series[series].points[k];
    return QPointF(xPixel(layout, model, pointX(model, series, k)),
        mapValue(layout.y, p.value, layout.area.bottom(), layout.area.top()));
}

namespace {

// The fonts and sizes of the four kinds of text.
struct ChartFonts
{
    int titlePercent;
    int axisTitlePercent;
    int labelPercent;
    int legendPercent;
    QFont title;
    QFont axisTitle;
    QFont label;
    QFont legend;

    explicit ChartFonts(const ChartModel &model)
        : titlePercent(model.size(ChartText::GraphTitle))
        , axisTitlePercent(model.size(ChartText::AxisTitles))
        , labelPercent(model.size(ChartText::AxisLabels))
        , legendPercent(model.size(ChartText::Legend))
        , title(chartFont(titlePercent))
        , axisTitle(chartFont(axisTitlePercent))
        , label(chartFont(labelPercent))
        , legend(chartFont(legendPercent))
    {
    }
};

// The room left for the plot; each part of the chart takes its place from it.
struct Room
{
    double contentLeft; // the content's left and right edges, for centring the bottom title
    double contentRight;
    double left;
    double right;
    double top;
    double bottom;
};

// Where the axis titles go once the plot is known.
struct TitlePlaces
{
    qsizetype bottomTitle = -1; // index into layout.texts
    bool leftTitle = false;
    double leftTitleX = 0;
};

// The graph title at the top and the bottom title at the bottom; the left
// title only reserves its column (its length depends on the plot).
TitlePlaces placeTitles(
    const ChartModel &model, const ChartFonts &fonts, Room &room, ChartLayout &layout)
{
    using Role = ChartTextItem::Role;
    TitlePlaces places;
    if (!model.graphTitle.isEmpty()) {
        const QString text = elided(fonts.title, model.graphTitle, room.right - room.left);
        const double w = textWidth(fonts.title, text);
        const double h = lineHeight(fonts.title);
        const double cx = clampCentre(layout.bounds.center().x(), w, room.left, room.right);
        layout.texts.append({ Role::GraphTitle, text, QRectF(cx - w / 2, room.top, w, h),
            fonts.titlePercent, false });
        room.top += h + Gap;
    }
    if (!model.bottomTitle.isEmpty()) {
        const QString text = elided(fonts.axisTitle, model.bottomTitle, room.right - room.left);
        const double w = textWidth(fonts.axisTitle, text);
        const double h = lineHeight(fonts.axisTitle);
        places.bottomTitle = layout.texts.size();
        layout.texts.append({ Role::BottomTitle, text, QRectF(0, room.bottom - h, w, h),
            fonts.axisTitlePercent, false });
        room.bottom -= h + Gap;
    }
    places.leftTitle = !model.leftTitle.isEmpty();
    if (places.leftTitle) {
        places.leftTitleX = room.left;
        room.left += lineHeight(fonts.axisTitle) + Gap;
    }
    return places;
}

// The bottom title centred under the plot, the left title along it.
void finishTitles(const ChartModel &model, const ChartFonts &fonts, const Room &room,
    const TitlePlaces &places, ChartLayout &layout)
{
    if (places.bottomTitle >= 0) {
        QRectF &r = layout.texts[places.bottomTitle].rect;
        const double cx
            = clampCentre(layout.plot.center().x(), r.width(), room.contentLeft, room.contentRight);
        r.moveLeft(cx - r.width() / 2);
    }
    if (places.leftTitle) {
        const double space = std::max(0.0, layout.plot.height());
        const QString text = elided(fonts.axisTitle, model.leftTitle, space);
        const double length = textWidth(fonts.axisTitle, text);
        const double thickness = lineHeight(fonts.axisTitle);
        const double cy = layout.plot.center().y();
        layout.texts.append({ ChartTextItem::Role::LeftTitle, text,
            QRectF(places.leftTitleX, cy - length / 2, thickness, length), fonts.axisTitlePercent,
            true });
    }
}

// The data's extent across and up, best-fit lines included; also counts the
// categories of a line chart.
void measureData(const ChartModel &model, ChartLayout &layout, Range &xRange, Range &yRange)
{
    for (const ChartSeries &s : model.series) {
        for (const ChartPoint &p : s.points) {
            if (!shown(model, p))
                continue;
            yRange.add(p.value);
            if (model.kind == ChartKind::Scatter)
                xRange.add(p.x);
        }
        layout.categories = std::max(layout.categories, int(s.points.size()));
    }
    if (model.bestFit) {
        for (int i = 0; i < model.series.size(); ++i) {
            if (const auto segment = bestFitSegment(model, i)) {
                yRange.add(segment->y1());
                yRange.add(segment->y2());
            }
        }
    }
}

// The vertical tick labels, thinned to every step-th if the axis is short
// for them, and the width of their column beside the plot.
struct VerticalLabels
{
    QStringList texts;
    int step = 1;
    double column = 0;
};

VerticalLabels verticalLabels(
    const ChartLayout &layout, const QFont &font, double areaTop, double areaBottom)
{
    VerticalLabels labels;
    const double height = lineHeight(font);
    QList<double> centres;
    QList<double> heights;
    double widest = 0;
    for (double t : layout.y.ticks) {
        centres.append(-mapValue(layout.y, t, areaBottom, areaTop)); // ascending
        heights.append(height);
        labels.texts.append(tickLabel(layout.y, t));
        widest = std::max(widest, textWidth(font, labels.texts.last()));
    }
    labels.step = labelStep(centres, heights, 1);
    labels.column = widest + TickLength + Gap;
    return labels;
}

// The legend: one column at the right edge, or more if the entries do not
// fit one below the other. Planned before the horizontal axis, which takes
// the room the legend leaves.
struct LegendPlan
{
    struct Entry
    {
        int series;
        QString text;
    };
    QList<Entry> entries;
    double entryHeight = 0;
    double sampleWidth = 0;
    double left = 0;
    double top = 0;
    int rowsPerColumn = 1;
    double columnWidth = 0;
};

LegendPlan planLegend(const ChartModel &model, const ChartLayout &layout, const QFont &font,
    double areaTop, Room &room)
{
    LegendPlan plan;
    for (int i = 0; i < model.series.size(); ++i) {
        if (!model.series[i].legend.isEmpty())
            plan.entries.append({ i, model.series[i].legend });
    }
    plan.entryHeight = std::max(lineHeight(font), layout.markerSize + 4);
    plan.sampleWidth = seriesDrawLines(model) ? 3 * layout.markerSize + 4 : layout.markerSize + 6;
    plan.left = room.right;
    plan.top = room.top;
    if (plan.entries.isEmpty())
        return plan;
    double widest = 0;
    for (const LegendPlan::Entry &e : plan.entries)
        widest = std::max(widest, textWidth(font, e.text));
    plan.columnWidth = std::min(plan.sampleWidth + Gap + widest, layout.bounds.width() * 0.3);
    plan.top = std::max(room.top, areaTop - plan.entryHeight / 2);
    plan.rowsPerColumn = std::max(1, int((room.bottom - plan.top) / plan.entryHeight));
    const int columns = int((plan.entries.size() + plan.rowsPerColumn - 1) / plan.rowsPerColumn);
    plan.left = room.right - columns * plan.columnWidth - (columns - 1) * Gap;
    room.right = plan.left - LegendGap;
    return plan;
}

// The horizontal labels and where the axis range lies across: the labels
// under the ends of the range must stay inside, and the vertical labels
// need their column. A scatter chart takes fewer ticks until its labels fit
// side by side.
struct HorizontalLabels
{
    QStringList texts;
    QList<double> widths;
    double areaLeft = 0;
    double areaRight = 0;
};

HorizontalLabels horizontalLabels(const ChartModel &model, const QFont &font, const Room &room,
    double yColumn, double marginX, const Range &xRange, ChartLayout &layout)
{
    HorizontalLabels labels;
    auto placeAcross = [&](double widest) {
        labels.areaLeft = std::max(room.left + yColumn + marginX, room.left + widest / 2);
        labels.areaRight = std::max(
            labels.areaLeft + 1, std::min(room.right - marginX, room.right - widest / 2));
    };
    if (model.kind == ChartKind::Line) {
        double widest = 0;
        for (int k = 0; k < layout.categories; ++k) {
            labels.texts.append(categoryLabel(model, k));
            labels.widths.append(textWidth(font, labels.texts.last()));
            widest = std::max(widest, labels.widths.last());
        }
        placeAcross(widest);
        return labels;
    }
    for (int maxTicks = 11;; --maxTicks) {
        layout.x = scaledAxis(xRange.low, xRange.high, maxTicks);
        labels.texts.clear();
        labels.widths.clear();
        double widest = 0;
        for (double t : layout.x.ticks) {
            labels.texts.append(tickLabel(layout.x, t));
            labels.widths.append(textWidth(font, labels.texts.last()));
            widest = std::max(widest, labels.widths.last());
        }
        placeAcross(widest);
        const double spacing = (labels.areaRight - labels.areaLeft)
            / std::max<qsizetype>(1, layout.x.ticks.size() - 1);
        if (spacing >= widest + LabelGap || maxTicks <= 2)
            break;
    }
    return labels;
}

// The tick labels under and beside the placed plot.
void placeAxisLabels(const ChartModel &model, const ChartFonts &fonts,
    const HorizontalLabels &across, const VerticalLabels &up, double xLabelOffset,
    ChartLayout &layout)
{
    using Role = ChartTextItem::Role;
    const double labelHeight = lineHeight(fonts.label);
    QList<double> xCentres;
    for (int k = 0; k < across.texts.size(); ++k) {
        xCentres.append(model.kind == ChartKind::Line
                ? xPixel(layout, model, k)
                : mapValue(layout.x, layout.x.ticks[k], layout.area.left(), layout.area.right()));
    }
    layout.labelStep = labelStep(xCentres, across.widths, LabelGap);
    const double xLabelTop = layout.plot.bottom() + xLabelOffset;
    for (qsizetype k = 0; k < across.texts.size(); k += layout.labelStep) {
        if (across.texts[k].isEmpty())
            continue;
        layout.texts.append({ Role::XLabel, across.texts[k],
            QRectF(xCentres[k] - across.widths[k] / 2, xLabelTop, across.widths[k], labelHeight),
            fonts.labelPercent, false });
    }
    for (qsizetype i = 0; i < up.texts.size(); i += up.step) {
        const double cy
            = mapValue(layout.y, layout.y.ticks[i], layout.area.bottom(), layout.area.top());
        const double w = textWidth(fonts.label, up.texts[i]);
        const double rightEdge = layout.plot.left() - TickLength - Gap;
        layout.texts.append({ Role::YLabel, up.texts[i],
            QRectF(rightEdge - w, cy - labelHeight / 2, w, labelHeight), fonts.labelPercent,
            false });
    }
}

// Each legend entry in its column and row: the sample and the text beside it.
void placeLegend(const LegendPlan &plan, const ChartFonts &fonts, ChartLayout &layout)
{
    for (qsizetype n = 0; n < plan.entries.size(); ++n) {
        const int column = int(n / plan.rowsPerColumn);
        const int row = int(n % plan.rowsPerColumn);
        const double x0 = plan.left + column * (plan.columnWidth + Gap);
        const double y0 = plan.top + row * plan.entryHeight;
        const double textRoom = plan.columnWidth - plan.sampleWidth - Gap;
        const QString text = elided(fonts.legend, plan.entries[n].text, textRoom);
        const double w = textWidth(fonts.legend, text);
        const double h = lineHeight(fonts.legend);
        const QRectF textRect(x0 + plan.sampleWidth + Gap, y0 + (plan.entryHeight - h) / 2, w, h);
        layout.texts.append(
            { ChartTextItem::Role::Legend, text, textRect, fonts.legendPercent, false });
        layout.legend.append({ plan.entries[n].series,
            QRectF(x0, y0, plan.sampleWidth, plan.entryHeight), textRect });
    }
}

} // namespace

ChartLayout layoutChart(const ChartModel &model, const QRectF &bounds)
{
    ChartLayout layout;
    layout.bounds = bounds;
    layout.markerSize = model.kind == ChartKind::Line ? 7 : 9;
    // The axis ranges stop short of the frame by a marker's half, so that a
    // point at the end of a range is not cut by the frame. Line charts centre
    // their points in equal bands across and need no room at the sides.
    const double marginY = std::ceil(layout.markerSize / 2) + 1;
    const double marginX = model.kind == ChartKind::Line ? 0 : marginY;
    const ChartFonts fonts(model);

    Room room;
    room.contentLeft
        = std::min(bounds.right(), bounds.left() + Pad + std::max(0.0, model.leftInset));
    room.contentRight = std::max(room.contentLeft, bounds.right() - Pad);
    room.top = bounds.top() + Pad;
    room.bottom = std::max(room.top, bounds.bottom() - Pad);
    room.left = room.contentLeft;
    room.right = room.contentRight;

    const TitlePlaces titles = placeTitles(model, fonts, room, layout);

    layout.hasPlot = !model.series.isEmpty();
    const double labelHeight = lineHeight(fonts.label);
    // The lowest vertical label stands half below its tick; the horizontal
    // labels start below it.
    const double xLabelOffset = std::max(TickLength + 2, labelHeight / 2 - marginY + 2);

    // Vertical extent first: it depends only on text heights. The top tick
    // label stands half above the top of the range.
    const double plotTop = std::max(room.top, room.top + labelHeight / 2 - marginY);
    const double plotBottom
        = std::max(plotTop + 2 * marginY + 1, room.bottom - labelHeight - xLabelOffset);

    if (!layout.hasPlot) {
        layout.plot = QRectF(
            QPointF(room.left, plotTop), QPointF(std::max(room.left, room.right), plotBottom));
        layout.area = layout.plot;
        finishTitles(model, fonts, room, titles, layout);
        return layout;
    }

    Range xRange;
    Range yRange;
    measureData(model, layout, xRange, yRange);

    const double areaTop = plotTop + marginY;
    const double areaBottom = plotBottom - marginY;
    layout.y = model.fixedY ? fixedAxis(*model.fixedY)
                            : scaledAxis(yRange.low, yRange.high,
                                int((areaBottom - areaTop) / (labelHeight * 1.8)) + 1);
    const VerticalLabels up = verticalLabels(layout, fonts.label, areaTop, areaBottom);
    const LegendPlan legend = planLegend(model, layout, fonts.legend, areaTop, room);
    const HorizontalLabels across
        = horizontalLabels(model, fonts.label, room, up.column, marginX, xRange, layout);

    // Whole pixels, so that the frame and the grid lines are sharp.
    layout.plot = QRectF(QPointF(std::round(across.areaLeft - marginX), std::round(plotTop)),
        QPointF(std::round(across.areaRight + marginX), std::round(plotBottom)));
    layout.area = layout.plot.adjusted(marginX, marginY, -marginX, -marginY);

    placeAxisLabels(model, fonts, across, up, xLabelOffset, layout);
    placeLegend(legend, fonts, layout);
    finishTitles(model, fonts, room, titles, layout);
    return layout;
}

} // namespace rytmo
