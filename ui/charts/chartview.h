#pragma once

// The chart view every chart window draws through. A window edits model()
// in place and calls draw(); until then the view keeps showing the chart of
// the previous draw(), so a half-filled model is never on screen. The held
// image and the printed page come from the same renderer as the screen.

#include "ui/charts/chartmodel.h"
#include "ui/charts/chartrenderer.h"

#include <QImage>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace rytmo {

class ChartView : public QWidget
{
    Q_OBJECT
public:
    explicit ChartView(QWidget *parent = nullptr);

    // The model being edited; shown from the next draw() on.
    ChartModel &model();
    const ChartModel &model() const;
    // Replaces the model and draws it.
    void setModel(const ChartModel &model);
    // Shows the model as it is now.
    void draw();

    // The chart exactly as shown, controls laid on it included, at its
    // on-screen pixel size.
    QImage heldImage() const;
    // The chart as shown, scaled to fit target with its on-screen proportions
    // and centred there; for pages and other devices.
    void renderTo(QPainter &painter, const QRectF &target, ChartStyle style) const;
    // Where the axis ranges of the chart as shown lie, in the view's
    // coordinates: the top is the vertical maximum, the bottom its minimum.
    QRectF plotRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize designSize() const;
    void paintChildren(QPainter &painter) const;

    ChartModel m_model;
    ChartModel m_shown;
};

} // namespace rytmo
