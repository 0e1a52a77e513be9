#pragma once

#include <QList>
#include <QPointF>

#include <optional>

namespace rytmo {

// y = a + b * x
struct Line
{
    double a = 0; // intercept
    double b = 0; // slope
};

// Ordinary least squares of y on x. No line for fewer than two points, when
// all x are equal (the slope is undefined) or when a coordinate is not finite.
std::optional<Line> BestFitLine(const QList<QPointF> &points);

} // namespace rytmo
