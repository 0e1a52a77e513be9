/*
 * Shows one chart as a widget and reproduces it for bitmaps and printing. Edits gather in m_model
 * until draw() copies them to m_shown, the model that rendering and layout read. chartImage()
 * keeps its rendering in m_chart, which paintEvent and heldImage share, while renderTo paints
 * anew. A null m_chart makes the next request render again.
 */
#include "ui/charts/chartview.h"

#include "ui/charts/chartlayout.h"
#include "ui/kit/twips.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace rytmo {

ChartView::ChartView(QWidget *parent)
    : QWidget(parent)
{
    // paintEvent covers every pixel, so Qt need not clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("グラフ"));
}

ChartModel &ChartView::model()
{
    return m_model;
}

const ChartModel &ChartView::model() const
{
    return m_model;
}

void ChartView::setModel(const ChartModel &model)
{
    m_model = model;
    draw();
}

void ChartView::draw()
{
    m_shown = m_model;
    // chartImage() compares only pixel size and ratio, so a changed model would go unnoticed if
    // the old image stayed.
    m_chart = QImage();
    update();
}

QImage ChartView::heldImage() const
{
    // This copy shares its pixels with m_chart until the painter opens on it and detaches it, so
    // the children never get into the cache.
    QImage image = chartImage();
    if (laidOn().isEmpty())
        return image;
    QPainter painter(&image);
    paintChildren(painter);
    return image;
}

void ChartView::renderTo(QPainter &painter, const QRectF &target, ChartStyle style) const
{
    const QSizeF size = designSize();
    if (target.isEmpty() || size.isEmpty())
        return;
    // The smaller ratio fits both ways: a 600 x 400 view in a 1200 x 1000 target takes min(2, 2.5)
    // = 2 and leaves 100 above and below.
    const double scale = std::min(target.width() / size.width(), target.height() / size.height());
    painter.save();
    painter.translate(
        target.center() - QPointF(size.width() * scale / 2, size.height() * scale / 2));
    painter.scale(scale, scale);
    paintChart(painter, QRectF(QPointF(0, 0), size), m_shown, style);
    paintChildren(painter);
    painter.restore();
}

QRectF ChartView::plotRect() const
{
    return layoutChart(m_shown, QRectF(QPointF(0, 0), QSizeF(designSize()))).area;
}

QSize ChartView::sizeHint() const
{
    return twipsSize(9015, 6015);
}

void ChartView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), chartImage());
}

void ChartView::resizeEvent(QResizeEvent *event)
{
    m_chart = QImage();
    QWidget::resizeEvent(event);
}

const QImage &ChartView::chartImage() const
{
    const QSize size = designSize();
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    if (!m_chart.isNull() && m_chart.size() == pixels && m_chart.devicePixelRatio() == ratio)
        return m_chart;
    // Rendered in device pixels and marked with the ratio afterwards, so
    // that the renderer places its markers on whole device pixels.
    QImage image(pixels, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and rounding can leave an edge the chart does not fully
    // cover: 601 wide at ratio 1.5 is 901.5, rounded to 902.
    image.fill(Qt::white);
    QPainter painter(&image);
    if (ratio != 1)
        painter.scale(ratio, ratio);
    paintChart(painter, QRectF(QPointF(0, 0), QSizeF(size)), m_shown, ChartStyle::Colour);
    painter.end();
    image.setDevicePixelRatio(ratio);
    m_chart = image;
    return m_chart;
}

QSize ChartView::designSize() const
{
    return size().isEmpty() ? sizeHint() : size();
}

QList<QWidget *> ChartView::laidOn() const
{
    QList<QWidget *> shown;
    const auto children = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        // isHidden() asks about the child itself, so one that was shown still counts while the
        // view is off screen.
        if (!child->isHidden() && !child->isWindow())
            shown.append(child);
    }
    return shown;
}

void ChartView::paintChildren(QPainter &painter) const
{
    // Panels a window lays on the chart are part of what the user sees.
    const auto children = laidOn();
    for (QWidget *child : children) {
        painter.save();
        child->render(&painter, child->pos());
        painter.restore();
    }
}

} // namespace rytmo
