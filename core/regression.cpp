#include "core/regression.h"

#include <cmath>

namespace rytmo {

std::optional<Line> BestFitLine(const QList<QPointF> &points)
{
    const qsizetype n = points.size();
    if (n < 2)
        return std::nullopt;
    // Equal x must be caught exactly: their mean can differ from them in the
    // last bit, which would leave a tiny Sxx and an absurd slope.
    bool allSameX = true;
    for (const QPointF &p : points)
        allSameX = allSameX && p.x() == points.first().x();
    if (allSameX)
        return std::nullopt;
    double sumX = 0;
    double sumY = 0;
    for (const QPointF &p : points) {
        sumX += p.x();
        sumY += p.y();
    }
    const double meanX = sumX / n;
    const double meanY = sumY / n;
    double sxx = 0;
    double sxy = 0;
    for (const QPointF &p : points) {
        sxx += (p.x() - meanX) * (p.x() - meanX);
        sxy += (p.x() - meanX) * (p.y() - meanY);
    }
    if (!(sxx > 0))
        return std::nullopt;
    const double b = sxy / sxx;
    const Line line { meanY - b * meanX, b };
    if (!std::isfinite(line.a) || !std::isfinite(line.b))
        return std::nullopt;
    return line;
}

} // namespace rytmo
