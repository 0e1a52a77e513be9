#include "core/regression.h"

namespace rytmo {

std::optional<Line> BestFitLine(const QList<QPointF> &points)
{
    const qsizetype n = points.size();
    if (n < 2)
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
    if (sxx == 0)
        return std::nullopt;
    const double b = sxy / sxx;
    return Line{meanY - b * meanX, b};
}

} // namespace rytmo
