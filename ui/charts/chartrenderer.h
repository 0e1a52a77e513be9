#pragma once

// The one drawing path of every chart: the view's held image (which is
// what its paint event shows) and the printed page both call paintChart.

#include "ui/charts/chartmodel.h"

#include <QColor>
#include <QPointF>

class QPainter;
class QRectF;

namespace rytmo {

// Colour is print style 1, Monochrome print style 0: black and greys only,
// series told apart by marker and dash pattern.
enum class ChartStyle { Colour, Monochrome };

// How markers are drawn. Stamped renders each shape once per colour, size
// and quarter-pixel phase and places copies, where the painter draws onto
// pixels at a plain scale (images, the screen); elsewhere (a printer, a
// rotated painter) it draws like Vector, every marker as its own path.
// A copy sits at most an eighth of a device pixel from the path's place.
enum class MarkerDrawing { Stamped, Vector };

// Draws the whole chart of model into rect (fill, texts, axes, grid, series,
// best-fit lines, legend). Leaves the painter's state as it was.
void paintChart(QPainter &painter, const QRectF &rect, const ChartModel &model, ChartStyle style,
    MarkerDrawing markers = MarkerDrawing::Stamped);

// The ten marker shapes, by the marker number a series carries.
enum class MarkerShape {
    UprightCross = 0,
    DiagonalCross = 1,
    OpenDiamond = 2,
    TriangleDown = 3,
    OpenSquare = 4,
    OpenCircle = 5,
    FilledDiamond = 6,
    TriangleUp = 7,
    FilledSquare = 8,
    FilledCircle = 9,
};

// The shape of a marker number; numbers outside 0 to 9 are taken modulo 10.
MarkerShape markerShape(int marker);

// Draws shape centred at centre, size pixels across. Open shapes are filled
// with background so that lines beneath them do not show through.
void paintMarker(QPainter &painter, const QPointF &centre, MarkerShape shape, double size,
    const QColor &colour, const QColor &background);

} // namespace rytmo
