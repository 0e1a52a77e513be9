#include "ui/data/correlationgrid.h"

#include "core/correlationtable.h"
#include "ui/kit/fonts.h"
#include "ui/kit/twips.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>

namespace rytmo {

namespace {

const QColor TitleBackground(192, 192, 192);
// Far more than the widest cell shows; a cell of a few ten thousand
// characters would otherwise be laid out whole for every paint.
constexpr qsizetype ShownCellLength = 64;

void setUpView(QTableView *view, QAbstractItemModel *model)
{
    view->setModel(model);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->horizontalHeader()->setMinimumSectionSize(1);
    view->verticalHeader()->setMinimumSectionSize(1);
    view->horizontalHeader()->setDefaultSectionSize(CorrelationGrid::columnWidth(0));
    view->verticalHeader()->setDefaultSectionSize(CorrelationGrid::rowHeight(2));
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The cell editor of the window covers the current cell, and a block is
    // marked by the grid's own handling of the mouse (the view's would move
    // the current cell along with a drag); the view only shows the block.
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setTabKeyNavigation(false);
    // The grid's own menu (CorrelationGrid::menuRequested), never Qt's.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideNone);
    view->setFont(msMinchoFont(12));
}

// The scrolling rows. Scrolled to its end, a table view lines the last row
// up with the bottom, which cuts the first row in view into a sliver under
// the fixed rows; this one keeps the first row in view whole there,
// allowing one more step at the end where the rows do not fill the view.
// A new layout (rows shown or hidden, the view resized) lines the rows up
// again from the scroll bar's value, and says so when they moved, also
// where the value stayed.
class ScrollingRows : public QTableView
{
public:
    ScrollingRows(std::function<void()> rowsMoved, QWidget *parent)
        : QTableView(parent)
        , m_rowsMoved(std::move(rowsMoved))
    {
    }

protected:
    void updateGeometries() override
    {
        const int before = verticalHeader()->offset();
        QTableView::updateGeometries();
        QScrollBar *bar = verticalScrollBar();
        QHeaderView *rows = verticalHeader();
        const int bottomAligned = rows->length() - viewport()->height();
        if (bar->maximum() > 0 && bottomAligned > 0) {
            const int first = rows->logicalIndexAt(bottomAligned - rows->offset());
            if (first >= 0 && rows->sectionPosition(first) != bottomAligned)
                bar->setMaximum(bar->maximum() + 1);
        }
        lineUpRows();
        if (rows->offset() != before)
            m_rowsMoved();
    }

    void scrollContentsBy(int dx, int dy) override
    {
        QTableView::scrollContentsBy(dx, dy);
        QScrollBar *bar = verticalScrollBar();
        if (bar->maximum() > 0 && bar->value() == bar->maximum())
            lineUpRows();
    }

private:
    // The first row in view is the one the scroll bar's value names, whole.
    void lineUpRows()
    {
        const int offset = verticalHeader()->offset();
        verticalHeader()->setOffsetToSectionPosition(verticalScrollBar()->value());
        if (verticalHeader()->offset() != offset)
            viewport()->update();
    }

    std::function<void()> m_rowsMoved;
};

} // namespace

// Reads the table on every call, so it never holds a copy of a cell.
class CorrelationGrid::Model : public QAbstractTableModel
{
public:
    // With fixedOnly, the model has only the fixed rows.
    Model(const CorrelationTable &table, bool fixedOnly, QObject *parent)
        : QAbstractTableModel(parent)
        , m_table(table)
        , m_fixedOnly(fixedOnly)
    {
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        if (parent.isValid())
            return 0;
        return m_fixedOnly ? std::min(m_table.fixedRows(), m_table.Rows()) : m_table.Rows();
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_table.Cols();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return m_table.cell(index.row(), index.column()).left(ShownCellLength);
        case Qt::BackgroundRole:
            return QBrush(isTitle(index) ? TitleBackground : QColor(Qt::white));
        case Qt::ForegroundRole:
            // Black on title cells too, although they are not enabled.
            return QBrush(Qt::black);
        case Qt::TextAlignmentRole:
            // Texts are shown as they stand; the running numbers carry their
            // own blanks to stand right-aligned.
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid() || isTitle(index))
            return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

    bool isTitle(const QModelIndex &index) const
    {
        return index.row() < m_table.fixedRows() || index.column() < m_table.fixedCols();
    }

    void reset()
    {
        beginResetModel();
        endResetModel();
    }

    void changed(int row, int col)
    {
        const QModelIndex i = index(row, col);
        if (i.isValid())
            Q_EMIT dataChanged(i, i);
    }

private:
    const CorrelationTable &m_table;
    const bool m_fixedOnly;
};

CorrelationGrid::CorrelationGrid(const CorrelationTable &table, QWidget *parent)
    : QFrame(parent)
    , m_table(table)
{
    // The outer grid line on the left and at the top (paintEvent); each
    // cell draws its own on its right and at its bottom, so the designed
    // size holds the cells and the scroll bar with nothing left over.
    setFrameStyle(QFrame::NoFrame);

    m_model = new Model(m_table, false, this);
    m_fixedModel = new Model(m_table, true, this);
    fixedView = new QTableView(this);
    fixedView->setObjectName(QStringLiteral("fixedRows"));
    dataView = new ScrollingRows([this] { Q_EMIT scrolled(); }, this);
    dataView->setObjectName(QStringLiteral("dataRows"));
    setUpView(fixedView, m_fixedModel);
    setUpView(dataView, m_model);
    fixedView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixedView->setFocusPolicy(Qt::NoFocus);
    dataView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    fixedView->setAccessibleName(QStringLiteral("相関データの見出し"));
    dataView->setAccessibleName(QStringLiteral("相関データ"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(fixedView);
    layout->addWidget(dataView, 1);

    connect(dataView->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex &current) {
            if (!m_syncing && current.isValid())
                Q_EMIT cellPicked(current.row(), current.column());
        });
    connect(
        dataView->verticalScrollBar(), &QScrollBar::valueChanged, this, &CorrelationGrid::scrolled);
    dataView->installEventFilter(this);
    for (QTableView *view : { fixedView, dataView }) {
        view->viewport()->installEventFilter(this);
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &pos) {
            Q_EMIT menuRequested(view->viewport()->mapToGlobal(pos));
        });
    }

    applyLayout();
}

void CorrelationGrid::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawLine(0, 0, width() - 1, 0);
    painter.drawLine(0, 0, 0, height() - 1);
}

int CorrelationGrid::columnLeft(int col)
{
    int left = 0;
    for (int c = 0; c < col; ++c)
        left += ColumnWidthTwips(c) + TwipsPerPixel;
    return twips(left);
}

int CorrelationGrid::columnWidth(int col)
{
    return columnLeft(col + 1) - columnLeft(col);
}

int CorrelationGrid::rowHeight(int row)
{
    return twips(RowHeightTwips(row) + TwipsPerPixel);
}

void CorrelationGrid::reload()
{
    // A grid at the top of its rows stays there: when the event-name row
    // stops being fixed (a save with two fixed rows), it shows right under
    // the fixed row instead of above the view.
    const bool atTop = dataView->verticalScrollBar()->value() == 0;
    const int first = firstScrollRow();
    m_syncing = true;
    m_model->reset();
    m_fixedModel->reset();
    applyLayout();
    dataView->doItemsLayout();
    if (atTop)
        dataView->scrollToTop();
    else if (first >= m_table.fixedRows() && first < m_table.Rows())
        dataView->scrollTo(indexOf(first, 0), QAbstractItemView::PositionAtTop);
    m_syncing = false;
    showCurrent();
}

void CorrelationGrid::cellChanged(int row, int col)
{
    m_model->changed(row, col);
    m_fixedModel->changed(row, col);
}

void CorrelationGrid::showCurrent()
{
    const CellPos current = m_table.currentCell();
    const QModelIndex index = indexOf(current.row, current.col);
    m_syncing = true;
    if (index.isValid() && current.row >= m_table.fixedRows()) {
        dataView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        // The first data row comes with the title rows above it: Enter
        // wrapping from the last row to (2, 1) shows the event names too.
        if (current.row <= 2)
            dataView->scrollToTop();
        else
            dataView->scrollTo(index, QAbstractItemView::EnsureVisible);
    } else {
        dataView->selectionModel()->clearCurrentIndex();
    }
    showBlock();
    m_syncing = false;
}

void CorrelationGrid::showBlockEnd()
{
    const CellPos end = m_table.blockEnd();
    if (end.row >= m_table.fixedRows())
        dataView->scrollTo(indexOf(end.row, end.col), QAbstractItemView::EnsureVisible);
}

void CorrelationGrid::showBlock()
{
    QItemSelection block;
    if (m_table.hasBlock()) {
        const CellPos a = m_table.currentCell();
        const CellPos b = m_table.blockEnd();
        block.select(indexOf(std::min(a.row, b.row), std::min(a.col, b.col)),
            indexOf(std::max(a.row, b.row), std::max(a.col, b.col)));
    }
    dataView->selectionModel()->select(block, QItemSelectionModel::ClearAndSelect);
}

bool CorrelationGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dataView && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        key->ignore();
        Q_EMIT keyPressed(key);
        if (key->isAccepted())
            return true;
        key->accept(); // as it came, for the view
        return QFrame::eventFilter(watched, event);
    }
    QTableView *view = watched == fixedView->viewport() ? fixedView
        : watched == dataView->viewport()               ? dataView
                                                        : nullptr;
    if (!view)
        return QFrame::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton)
            return true; // the menu comes with the context-menu event
        if (mouse->button() != Qt::LeftButton)
            break;
        const QModelIndex at = view->indexAt(mouse->position().toPoint());
        if (mouse->modifiers().testFlag(Qt::ShiftModifier)) {
            if (at.isValid())
                Q_EMIT blockPicked(at.row(), at.column());
            return true;
        }
        m_pressedRow = at.isValid() ? at.row() : -1;
        m_pressedCol = at.isValid() ? at.column() : -1;
        break; // the view makes the cell current (cellPicked)
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!mouse->buttons().testFlag(Qt::LeftButton))
            break;
        const CellPos current = m_table.currentCell();
        if (m_pressedRow >= 0 && m_pressedRow == current.row && m_pressedCol == current.col)
            dragTo(view, mouse->position().toPoint());
        // The view's own drag would move the current cell along.
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_pressedRow = m_pressedCol = -1;
        break;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

void CorrelationGrid::dragTo(QTableView *view, QPoint pos)
{
    // Beyond the bottom or the top the rows scroll a row at a time.
    QScrollBar *bar = dataView->verticalScrollBar();
    if (view == dataView && pos.y() >= dataView->viewport()->height())
        bar->setValue(bar->value() + 1);
    else if (view == dataView && pos.y() < 0)
        bar->setValue(bar->value() - 1);
    const QModelIndex at = nearestIndex(view, pos);
    if (at.isValid())
        Q_EMIT blockPicked(at.row(), at.column());
}

void CorrelationGrid::dragFromCurrent(QPoint pos)
{
    const bool overFixed = fixedView->isVisible() && pos.y() < fixedView->geometry().bottom();
    QTableView *view = overFixed ? fixedView : dataView;
    dragTo(view, view->viewport()->mapFrom(this, pos));
}

QModelIndex CorrelationGrid::nearestIndex(QTableView *view, QPoint pos) const
{
    const QRect area = view->viewport()->rect();
    if (area.isEmpty())
        return {};
    const QPoint inside(
        std::clamp(pos.x(), 0, area.width() - 1), std::clamp(pos.y(), 0, area.height() - 1));
    int row = view->rowAt(inside.y());
    int col = view->columnAt(inside.x());
    // Below the last row or right of the last column: the last one.
    if (row < 0)
        row = view->model()->rowCount() - 1;
    if (col < 0)
        col = view->model()->columnCount() - 1;
    return view->model()->index(row, col);
}

int CorrelationGrid::firstScrollRow() const
{
    return dataView->rowAt(0);
}

QRect CorrelationGrid::cellRect(int row, int col) const
{
    QTableView *view = row < m_table.fixedRows() ? fixedView : dataView;
    const QModelIndex index = view->model()->index(row, col);
    if (!index.isValid())
        return {};
    const QRect rect = view->visualRect(index);
    if (!rect.isValid() || !view->viewport()->rect().contains(rect))
        return {};
    return QRect(view->viewport()->mapTo(this, rect.topLeft()), rect.size());
}

void CorrelationGrid::applyLayout()
{
    const int rows = m_table.Rows();
    const int fixed = std::min(m_table.fixedRows(), rows);
    for (QTableView *view : { fixedView, dataView }) {
        for (int c = 0; c < m_table.Cols(); ++c)
            view->setColumnWidth(c, columnWidth(c));
        if (rows > 1)
            view->setRowHeight(1, rowHeight(1));
    }
    // Only rows 0 and 1 are ever fixed.
    int fixedHeight = 0;
    for (int r = 0; r < std::min(rows, 2); ++r) {
        dataView->setRowHidden(r, r < fixed);
        if (r < fixed)
            fixedHeight += rowHeight(r);
    }
    fixedView->setFixedHeight(fixedHeight);
    fixedView->setVisible(fixedHeight > 0);
    // The window places its editor right after a change, so the views take
    // their new sizes now rather than at the next layout pass.
    layout()->activate();
}

QModelIndex CorrelationGrid::indexOf(int row, int col) const
{
    return m_model->index(row, col);
}

} // namespace rytmo
