#pragma once

// The chart view every chart window draws through. A window edits model()
// in place and calls draw(); until then the view keeps showing the chart of
// the previous draw(), so a half-filled model is never on screen. The chart
// is rendered once into an image for the shown model, pixel size and device
// pixel ratio; the paint event copies it and the held image is made from
// it, so the screen and the bitmap file are the same pixels. The printed
// page is drawn afresh by the same renderer, in vectors.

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
    void resizeEvent(QResizeEvent *event) override;

private:
    QSize designSize() const;
    // The shown model rendered at the design size and the current device
    // pixel ratio, without the controls laid on the chart.
    const QImage &chartImage() const;
    // The controls a window lays on the chart, as far as they are shown.
    QList<QWidget *> laidOn() const;
    void paintChildren(QPainter &painter) const;

    ChartModel m_model;
    ChartModel m_shown;
    mutable QImage m_chart; // null: render again when next needed
};

} // namespace rytmo
