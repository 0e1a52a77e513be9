#include "ui/charts/chartlayout.h"

#include "core/regression.h"

#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace rytmo {

namespace {

constexpr double Pad = 6;       // between the chart's edge and its contents
constexpr double Gap = 4;       // between a text and what it belongs to
constexpr double TickLength = 4;
constexpr double LabelGap = 4;  // least space between two axis labels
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
        return e >= 0 ? n * std::pow(10.0, e) : n / std::pow(10.0, -e);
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
        for (double f : {1.0, 2.0, 2.5, 5.0}) {
            const Step step{f, e};
            if (step.size() >= rough * (1 - 1e-12))
                return step;
        }
        ++e;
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
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                      QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    // Grey-scale smoothing only: a monochrome chart stays grey, and the
    // screen and the held image agree on every pixel.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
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
        const double d = low == 0 ? 1 : std::abs(low) / 10;
        low -= d;
        high += d;
    }

    Step step = niceStepParts((high - low) / (maxTicks - 1));
    qint64 first = 0;
    qint64 last = 0;
    for (;;) {
        // The small allowance keeps a value that lies on a tick, like -0.9
        // with step 0.1, from adding a whole step for its last bit.
        first = qint64(std::floor(low / step.size() + 1e-9));
        last = qint64(std::ceil(high / step.size() - 1e-9));
        if (last - first + 1 <= maxTicks)
            break;
        step = niceStepParts(step.size() * 1.0001);
    }
    AxisScale scale;
    for (qint64 i = first; i <= last; ++i)
        scale.ticks.append(step.value(i));
    scale.min = scale.ticks.first();
    scale.max = scale.ticks.last();
    scale.decimals = step.decimals();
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
    const int count = std::max(2, axis.ticks);
    AxisScale scale;
    scale.min = low;
    scale.max = high;
    for (int i = 0; i < count; ++i)
        scale.ticks.append(i == count - 1 ? high : low + (high - low) * i / (count - 1));
    // As few decimals as write every tick exactly; thirds and the like get two.
    scale.decimals = 2;
    for (int d = 0; d <= 4; ++d) {
        const double factor = std::pow(10.0, d);
        const bool exact = std::all_of(scale.ticks.cbegin(), scale.ticks.cend(), [&](double t) {
            return std::abs(t * factor - std::round(t * factor)) < 1e-6;
        });
        if (exact) {
            scale.decimals = d;
            break;
        }
    }
    return scale;
}

QString tickLabel(double value, int decimals)
{
    QString text = QString::number(value, 'f', std::max(0, decimals));
    if (text.startsWith(u'-')
        && std::all_of(text.cbegin() + 1, text.cend(), [](QChar c) { return c == u'0' || c == u'.'; }))
        text.remove(0, 1);
    return text;
}

double mapValue(const AxisScale &scale, double value, double from, double to)
{
    if (scale.max == scale.min)
        return (from + to) / 2;
    return from + (value - scale.min) / (scale.max - scale.min) * (to - from);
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
           && k < model.series[series].points.size()
           && shown(model, model.series[series].points[k]);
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
    return QLineF(low, line->a + line->b * low, high, line->a + line->b * high);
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

ChartLayout layoutChart(const ChartModel &model, const QRectF &bounds)
{
    using Role = ChartTextItem::Role;
    ChartLayout layout;
    layout.bounds = bounds;
    layout.markerSize = model.kind == ChartKind::Line ? 7 : 9;
    // The axis ranges stop short of the frame by a marker's half, so that a
    // point at the end of a range is not cut by the frame. Line charts centre
    // their points in equal bands across and need no room at the sides.
    const double marginY = std::ceil(layout.markerSize / 2) + 1;
    const double marginX = model.kind == ChartKind::Line ? 0 : marginY;

    const int titlePercent = model.size(ChartText::GraphTitle);
    const int axisTitlePercent = model.size(ChartText::AxisTitles);
    const int labelPercent = model.size(ChartText::AxisLabels);
    const int legendPercent = model.size(ChartText::Legend);
    const QFont titleFont = chartFont(titlePercent);
    const QFont axisTitleFont = chartFont(axisTitlePercent);
    const QFont labelFont = chartFont(labelPercent);
    const QFont legendFont = chartFont(legendPercent);

    // The content area shrinks as each part takes its place.
    const double contentLeft = std::min(bounds.right(), bounds.left() + Pad + std::max(0.0, model.leftInset));
    const double contentRight = std::max(contentLeft, bounds.right() - Pad);
    double top = bounds.top() + Pad;
    double bottom = std::max(top, bounds.bottom() - Pad);
    double left = contentLeft;
    double right = contentRight;

    if (!model.graphTitle.isEmpty()) {
        const QString text = elided(titleFont, model.graphTitle, right - left);
        const double w = textWidth(titleFont, text);
        const double h = lineHeight(titleFont);
        const double cx = clampCentre(bounds.center().x(), w, left, right);
        layout.texts.append({Role::GraphTitle, text, QRectF(cx - w / 2, top, w, h), titlePercent, false});
        top += h + Gap;
    }
    qsizetype bottomTitleIndex = -1;
    if (!model.bottomTitle.isEmpty()) {
        const QString text = elided(axisTitleFont, model.bottomTitle, right - left);
        const double w = textWidth(axisTitleFont, text);
        const double h = lineHeight(axisTitleFont);
        bottomTitleIndex = layout.texts.size();
        layout.texts.append({Role::BottomTitle, text, QRectF(0, bottom - h, w, h), axisTitlePercent, false});
        bottom -= h + Gap;
    }
    double leftTitleX = 0;
    const bool hasLeftTitle = !model.leftTitle.isEmpty();
    if (hasLeftTitle) {
        leftTitleX = left;
        left += lineHeight(axisTitleFont) + Gap;
    }

    layout.hasPlot = !model.series.isEmpty();
    const double labelHeight = lineHeight(labelFont);
    // The lowest vertical label stands half below its tick; the horizontal
    // labels start below it.
    const double xLabelOffset = std::max(TickLength + 2, labelHeight / 2 - marginY + 2);

    // Vertical extent first: it depends only on text heights. The top tick
    // label stands half above the top of the range.
    const double plotTop = std::max(top, top + labelHeight / 2 - marginY);
    const double plotBottom = std::max(plotTop + 2 * marginY + 1, bottom - labelHeight - xLabelOffset);

    if (!layout.hasPlot) {
        layout.plot = QRectF(QPointF(left, plotTop), QPointF(std::max(left, right), plotBottom));
        layout.area = layout.plot;
    } else {
        Range xRange;
        Range yRange;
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

        const double areaTop = plotTop + marginY;
        const double areaBottom = plotBottom - marginY;
        layout.y = model.fixedY
                       ? fixedAxis(*model.fixedY)
                       : scaledAxis(yRange.low, yRange.high, int((areaBottom - areaTop) / (labelHeight * 1.8)) + 1);

        // Vertical labels, thinned if the axis is short for them.
        QList<double> yCentres;
        QList<double> yHeights;
        QStringList yTexts;
        double yLabelWidth = 0;
        for (double t : layout.y.ticks) {
            yCentres.append(-mapValue(layout.y, t, areaBottom, areaTop)); // ascending
            yHeights.append(labelHeight);
            yTexts.append(tickLabel(t, layout.y.decimals));
            yLabelWidth = std::max(yLabelWidth, textWidth(labelFont, yTexts.last()));
        }
        const int yStep = labelStep(yCentres, yHeights, 1);
        const double yColumn = yLabelWidth + TickLength + Gap;

        // The legend: one column to the right, or more if the entries do not fit.
        struct Entry
        {
            int series;
            QString text;
        };
        QList<Entry> entries;
        for (int i = 0; i < model.series.size(); ++i) {
            if (!model.series[i].legend.isEmpty())
                entries.append({i, model.series[i].legend});
        }
        const double entryHeight = std::max(lineHeight(legendFont), layout.markerSize + 4);
        const double sampleWidth = seriesDrawLines(model) ? 3 * layout.markerSize + 4 : layout.markerSize + 6;
        double legendLeft = right;
        double legendTop = top;
        int rowsPerColumn = 1;
        double columnWidth = 0;
        if (!entries.isEmpty()) {
            double widest = 0;
            for (const Entry &e : entries)
                widest = std::max(widest, textWidth(legendFont, e.text));
            columnWidth = std::min(sampleWidth + Gap + widest, bounds.width() * 0.3);
            legendTop = std::max(top, areaTop - entryHeight / 2);
            rowsPerColumn = std::max(1, int((bottom - legendTop) / entryHeight));
            const int columns = int((entries.size() + rowsPerColumn - 1) / rowsPerColumn);
            legendLeft = right - columns * columnWidth - (columns - 1) * Gap;
            right = legendLeft - LegendGap;
        }

        // Horizontal extent: the labels under the ends of the range must stay
        // inside, and the vertical labels need their column.
        QStringList xTexts;
        QList<double> xWidths;
        double areaLeft = 0;
        double areaRight = 0;
        auto placeAcross = [&](double widest) {
            areaLeft = std::max(left + yColumn + marginX, left + widest / 2);
            areaRight = std::max(areaLeft + 1, std::min(right - marginX, right - widest / 2));
        };
        if (model.kind == ChartKind::Line) {
            double widest = 0;
            for (int k = 0; k < layout.categories; ++k) {
                xTexts.append(categoryLabel(model, k));
                xWidths.append(textWidth(labelFont, xTexts.last()));
                widest = std::max(widest, xWidths.last());
            }
            placeAcross(widest);
        } else {
            // Fewer ticks until their labels fit side by side.
            for (int maxTicks = 11;; --maxTicks) {
                layout.x = scaledAxis(xRange.low, xRange.high, maxTicks);
                xTexts.clear();
                xWidths.clear();
                double widest = 0;
                for (double t : layout.x.ticks) {
                    xTexts.append(tickLabel(t, layout.x.decimals));
                    xWidths.append(textWidth(labelFont, xTexts.last()));
                    widest = std::max(widest, xWidths.last());
                }
                placeAcross(widest);
                const double spacing = (areaRight - areaLeft) / std::max<qsizetype>(1, layout.x.ticks.size() - 1);
                if (spacing >= widest + LabelGap || maxTicks <= 2)
                    break;
            }
        }

        // Whole pixels, so that the frame and the grid lines are sharp.
        layout.plot = QRectF(QPointF(std::round(areaLeft - marginX), std::round(plotTop)),
                             QPointF(std::round(areaRight + marginX), std::round(plotBottom)));
        layout.area = layout.plot.adjusted(marginX, marginY, -marginX, -marginY);

        QList<double> xCentres;
        for (int k = 0; k < xTexts.size(); ++k) {
            xCentres.append(model.kind == ChartKind::Line ? xPixel(layout, model, k)
                                                          : mapValue(layout.x, layout.x.ticks[k], layout.area.left(),
                                                                     layout.area.right()));
        }
        layout.labelStep = labelStep(xCentres, xWidths, LabelGap);
        const double xLabelTop = layout.plot.bottom() + xLabelOffset;
        for (qsizetype k = 0; k < xTexts.size(); k += layout.labelStep) {
            if (xTexts[k].isEmpty())
                continue;
            layout.texts.append({Role::XLabel, xTexts[k],
                                 QRectF(xCentres[k] - xWidths[k] / 2, xLabelTop, xWidths[k], labelHeight),
                                 labelPercent, false});
        }
        for (qsizetype i = 0; i < yTexts.size(); i += yStep) {
            const double cy = mapValue(layout.y, layout.y.ticks[i], layout.area.bottom(), layout.area.top());
            const double w = textWidth(labelFont, yTexts[i]);
            const double rightEdge = layout.plot.left() - TickLength - Gap;
            layout.texts.append({Role::YLabel, yTexts[i], QRectF(rightEdge - w, cy - labelHeight / 2, w, labelHeight),
                                 labelPercent, false});
        }

        for (qsizetype n = 0; n < entries.size(); ++n) {
            const int column = int(n / rowsPerColumn);
            const int row = int(n % rowsPerColumn);
            const double x0 = legendLeft + column * (columnWidth + Gap);
            const double y0 = legendTop + row * entryHeight;
            const double textRoom = columnWidth - sampleWidth - Gap;
            const QString text = elided(legendFont, entries[n].text, textRoom);
            const double w = textWidth(legendFont, text);
            const double h = lineHeight(legendFont);
            const QRectF textRect(x0 + sampleWidth + Gap, y0 + (entryHeight - h) / 2, w, h);
            layout.texts.append({Role::Legend, text, textRect, legendPercent, false});
            layout.legend.append({entries[n].series, QRectF(x0, y0, sampleWidth, entryHeight), textRect});
        }
    }

    if (bottomTitleIndex >= 0) {
        QRectF &r = layout.texts[bottomTitleIndex].rect;
        const double cx = clampCentre(layout.plot.center().x(), r.width(), contentLeft, contentRight);
        r.moveLeft(cx - r.width() / 2);
    }
    if (hasLeftTitle) {
        const double room = std::max(0.0, layout.plot.height());
        const QString text = elided(axisTitleFont, model.leftTitle, room);
        const double length = textWidth(axisTitleFont, text);
        const double thickness = lineHeight(axisTitleFont);
        const double cy = layout.plot.center().y();
        layout.texts.append({Role::LeftTitle, text, QRectF(leftTitleX, cy - length / 2, thickness, length),
                             axisTitlePercent, true});
    }
    return layout;
}

} // namespace rytmo
