#pragma once

// The grid of the correlation data window. It shows a CorrelationTable and
// keeps no cells of its own: the window changes the table, then tells the
// grid what changed.
//
// The fixed rows (row 0, or rows 0 and 1 after the title toggle) sit in a view
// of their own above the scrolling rows, so they stay in view while the data
// scrolls. The fixed column needs no such help: the grid never scrolls
// sideways. Title cells - the fixed rows and column - are drawn grey and can
// never become current.
//
// Interface: what changed, and where a cell is drawn. Its two views are its own.

#include <QFrame>

class QModelIndex;
class QTableView;

namespace rytmo {

class CorrelationTable;

class CorrelationGrid : public QFrame
{
    Q_OBJECT
public:
    explicit CorrelationGrid(const CorrelationTable &table, QWidget *parent = nullptr);

    // The table's size, its fixed rows or many of its cells changed. The first
    // scrolling row in view stays in view where it still exists; then the
    // table's current cell becomes the grid's.
    void reload();
    // One cell's text changed.
    void cellChanged(int row, int col);
    // Makes the table's current cell the grid's and scrolls it into view.
    void showCurrent();

    // The first scrolling row in view, or -1 when there is none.
    int firstScrollRow() const;
    // Where the cell (row, col) is drawn, inside its grid lines, in this
    // widget's coordinates; empty when the cell is not wholly in view.
    QRect cellRect(int row, int col) const;

    // Cell sizes in pixels as designed in twips, each with its grid line
    // (one pixel, 15 twips): 620 + 15 twips for an event column. Column
    // edges are rounded where the widths add up, so no column drifts from
    // its designed place: widths of 42 and 43 pixels.
    static int columnLeft(int col);
    static int columnWidth(int col);
    static int rowHeight(int row);

Q_SIGNALS:
    // The user moved the grid's current cell (mouse or keys) to (row, col).
    // The table decides whether that cell may be current; the window then
    // calls showCurrent().
    void cellPicked(int row, int col);
    // The scrolling rows moved: scrolled, or lined up anew by a layout.
    void scrolled();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    class Model;
    void applyLayout();
    QModelIndex indexOf(int row, int col) const;

    const CorrelationTable &m_table;
    QTableView *fixedView = nullptr; // the fixed rows only; objectName "fixedRows"
    // The rows below them; scrolls vertically. objectName "dataRows".
    QTableView *dataView = nullptr;
    Model *m_model = nullptr; // every row, for dataView
    Model *m_fixedModel = nullptr; // the fixed rows, for fixedView
    bool m_syncing = false;
};

} // namespace rytmo
