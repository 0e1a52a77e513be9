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
// A block of cells is marked as in a spreadsheet: a drag from the cell a
// press made current, or a Shift+click, moves its other corner; the grid
// shows the table's block highlighted. A right click opens no cell and
// moves nothing: it asks the window for its menu.
//
// Interface: what changed, and where a cell is drawn; the block marked, the
// menu asked for and the keys pressed on it. Its two views are its own.

#include <QFrame>

class QKeyEvent;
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
    // Makes the table's current cell the grid's and scrolls it into view,
    // and shows the table's block.
    void showCurrent();
    // Scrolls the block's other corner into view (Shift+arrow moved it).
    void showBlockEnd();
    // A drag that started on the window's editor, over the current cell,
    // and is at pos (in this widget's coordinates): it marks a block as a
    // drag from the cell itself does.
    void dragFromCurrent(QPoint pos);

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
    // A Shift+click or a drag marked a block from the current cell to
    // (row, col), which may be a title cell; the table keeps the corner to
    // the cells that may be current.
    void blockPicked(int row, int col);
    // A right click (or the menu key) on the grid, at pos on the screen.
    void menuRequested(const QPoint &pos);
    // A key pressed while the grid has the focus, before the grid's own
    // handling; the window accepts the event when it used the key.
    void keyPressed(QKeyEvent *event);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Model;
    void applyLayout();
    void showBlock();
    QModelIndex indexOf(int row, int col) const;
    // The cell at pos of the view's viewport; a point beyond its edges
    // counts as the nearest cell in view.
    QModelIndex nearestIndex(QTableView *view, QPoint pos) const;
    // The drag is at pos of the view's viewport: scrolls beyond its edges
    // and marks the block to the nearest cell.
    void dragTo(QTableView *view, QPoint pos);

    const CorrelationTable &m_table;
    QTableView *fixedView = nullptr; // the fixed rows only; objectName "fixedRows"
    // The rows below them; scrolls vertically. objectName "dataRows".
    QTableView *dataView = nullptr;
    Model *m_model = nullptr; // every row, for dataView
    Model *m_fixedModel = nullptr; // the fixed rows, for fixedView
    bool m_syncing = false;
    // The cell a left press landed on, while the button is down: a drag
    // marks a block only from a cell the press made current.
    int m_pressedRow = -1;
    int m_pressedCol = -1;
};

} // namespace rytmo
