#pragma once

// The correlation data table: a rectangle of text cells that the data window
// shows in its grid, the data file stores and the correlation chart reads.
//
// Layout: row 0 holds the corner, the date heading and the event column
// numbers; row 1 the number heading, the event-name heading and the event
// names; column 0 the running numbers of the data rows; column 1 the dates;
// rows >= 2, columns >= 2 the event values. Cells hold text exactly as typed
// or loaded; nothing here converts them to numbers.
//
// The window keeps its grid in step with this model: it calls the model for
// every action (set-up, load, Enter, add, delete, title toggle) and then
// copies Rows()/Cols(), the cells, the fixed rows and the current cell into
// its widgets. Everything that can be decided without a widget is decided
// here, including the window and table sizes of a set-up (SetupGeometry).
// Its messages (CorrelationLimitMessage, PasteTooLargeMessage,
// PasteCellTooLongMessage) are in core/messages.h.

#include "core/messages.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace rytmo {

// Title of the limit message and of the data-file messages.
QString CorrelationDataTitle(); // "相関データ"

// Captions of the title toggle: each names the mode a click switches to.
QString TwoTitleRowsCaption(); // "２行"
QString OneTitleRowCaption(); // "１行"

// "   1" for 1: n right-aligned in four characters (longer numbers as they are).
QString RowNumberText(int n);

struct CellPos
{
    int row = 0;
    int col = 0;
    friend bool operator==(const CellPos &, const CellPos &) = default;
};

// Text on the clipboard is a block of cells, as a spreadsheet copies them,
// when it holds a tab or a line break; other text goes into the cell editor.
bool IsCellBlockText(const QString &text);

// The cells of block text: rows end at CR LF, LF or CR (a line end at the
// very end starts no row), cells are separated by tabs. Rows may differ in
// length; an empty text is no row.
QList<QStringList> CellBlock(const QString &text);

// The rows of CellBlock(text) and the length of its longest row, counted
// without splitting the text: a block too large for the table is refused
// before a clipboard of a whole log file is made into millions of cells.
struct BlockShape
{
    qsizetype rows = 0;
    qsizetype cols = 0;
};
BlockShape CellBlockShape(const QString &text);

// How many rows and columns a block may have from a cell.
struct BlockRoom
{
    int rows = 0;
    int cols = 0;
};

enum class PasteOutcome {
    Done,
    TooLarge, // past the last column or the add button's row limit: PasteTooLargeMessage
    CellTooLong, // a cell longer than the cell editor holds: PasteCellTooLongMessage
    NotACell, // no current cell (an empty table)
};

enum class SetupOutcome {
    Done,
    RefusedWithMessage, // too big: the window shows CorrelationLimitMessage()
    RefusedSilently, // fewer than one row or column: nothing to show
};

class CorrelationTable
{
public:
    static constexpr int MaxCols = 12; // number, date and 10 event columns
    static constexpr int MaxRows = 352; // set-up and load: 2 title rows + 350 data rows
    static constexpr int MaxAddedRows = 2000; // the add button stops here
    static constexpr int MinRowsForDelete = 4; // delete keeps at least one data row
    // The longest cell: what the cell editor holds. Far above any real
    // cell (a date, a score, an event name); a file with a longer one is
    // refused before a cell is laid out.
    static constexpr int MaxCellLength = 32767;

    // An empty table: 0 x 0, nothing current, one fixed row and column.
    CorrelationTable() = default;

    int Rows() const { return m_rows; }
    int Cols() const { return m_cols; }

    // Empty text outside the table.
    QString cell(int row, int col) const;
    // Ignored outside the table.
    void setCell(int row, int col, const QString &text);

    // Sizes and titles the table. Refused (nothing changes) when nCols > 12 or
    // nRows > 352 - with the limit message - or when either is < 1, silently.
    // Otherwise cells inside both the old and the new size keep their text,
    // new cells are empty, the title cells of rows 0 and 1 and of column 0 are
    // written (event names emptied), data cells are not touched, one fixed row
    // and column are set and the current cell becomes (2, 1).
    //
    // Small tables are allowed (a load of a file with only its title rows, an
    // import that found no round): title cells that do not exist are not
    // written, and the current cell is (2, 1) moved into the table, i.e.
    // (min(2, Rows - 1), min(1, Cols - 1)), which may then be a title cell.
    SetupOutcome SetupTable(int nCols, int nRows);

    // SetupTable(nCols, nRows), then fills the table from text from (0, 0):
    // lines end at CR (an LF right after a CR belongs to the line end), cells
    // are separated by tabs. Lines beyond Rows and pieces beyond Cols are
    // ignored; cells the text does not reach keep their text; title cells are
    // overwritten. A CR at the very end ends the last line and starts no new
    // one. Then one fixed row and column and current cell (1, 1).
    // When the set-up refuses, nothing at all changes.
    SetupOutcome LoadTableText(int nCols, int nRows, const QString &text);

    // The input button: SetupTable(12, 12), every cell of rows 2.. and
    // columns 1.. emptied, current cell (1, 2). There is no question before a
    // former table is dropped.
    void input();

    // Rows joined by CR, cells by tab, no CR after the last row. Independent
    // of the fixed rows.
    QString tableText() const;

    // The cells of the rectangle with corners a and b (inside the table) as
    // a spreadsheet reads them: cells separated by tabs, each row ended by LF.
    QString blockText(CellPos a, CellPos b) const;

    // The rows and columns a block pasted at the current cell may have: up to
    // the last column, and up to the add button's limit of rows (rows beyond
    // the table are added).
    BlockRoom pasteRoom() const;
    // A paste of block at the current cell, one block cell per table cell
    // from there, as a spreadsheet pastes. Rows beyond the table are added at
    // its end, empty, and column 0 renumbered, as the add button numbers them.
    // Refused, with nothing changed, when the block does not fit pasteRoom()
    // or a cell is longer than MaxCellLength. The current cell stays.
    // A paste that is done keeps the table as it was for undoPaste().
    PasteOutcome pasteBlock(const QList<QStringList> &block);

    // Whether the table is as the last block paste left it: no cell, row or
    // size has changed by anything else since (an Enter that stores the text
    // a cell already holds changes nothing; moving the current cell, the
    // title toggle and a save change no cell either).
    bool canUndoPaste() const { return m_beforePaste.has_value(); }
    // Puts the rows and cells back as they were before that paste and makes
    // its cell current again (the first row under the fixed rows, when the
    // toggle has fixed its row since). Once only; false when there is
    // nothing to undo.
    bool undoPaste();

    // A block of cells marked from the current cell, as a spreadsheet marks
    // one: the current cell is one corner, blockEnd() the other. A single
    // cell is no block. The other corner is kept to the cells that may be
    // current; the block is dropped whenever the current cell moves or the
    // table changes.
    bool hasBlock() const { return m_hasBlock && !(m_blockEnd == m_current); }
    // The other corner: the current cell when there is no block.
    CellPos blockEnd() const { return hasBlock() ? m_blockEnd : m_current; }
    // A Shift+click or a drag to end (moved into the cells that may be
    // current).
    void setBlockEnd(CellPos end);
    // Shift+arrow: the other corner moves by rows and cols, as far as the
    // table goes.
    void extendBlock(int rows, int cols);
    void clearBlock() { m_hasBlock = false; }
    // What Ctrl+C copies of a block: blockText() of its corners; empty
    // without a block.
    QString markedText() const;
    // The whole table, title cells included, as blockText() writes it.
    QString wholeText() const;

    CellPos currentCell() const { return m_current; }
    // A click on a cell: false (and no change) for a cell outside the table or
    // in the fixed rows or column.
    bool setCurrentCell(int row, int col);

    // The cell Enter moves to from the current cell, given the event names as
    // they stand: no event name in the current column, or the last column -
    // column 1 of the next row; otherwise the next column of the same row.
    // From the last row the next row is (2, 1).
    CellPos enterTarget() const;
    // Enter in the cell editor: the current cell takes text (each tab, CR and
    // LF in it as one blank, OneCellText), then the current
    // cell moves to enterTarget() (computed after the store, so a name typed
    // into row 1 counts). Returns the new current cell.
    CellPos enter(const QString &text);

    // The add button. Ignored (false) when the current row is <= 1 or the table
    // has 2000 rows. Otherwise inserts an empty row at the current row,
    // renumbers column 0 and keeps the current cell (now on the new row).
    bool addRow();
    // The delete button. Ignored (false) when the current row is <= 1 or the
    // table has 3 rows or fewer. Otherwise removes the current row, renumbers
    // column 0; the current row keeps its index, or becomes the last row when
    // that index no longer exists.
    bool deleteRow();

    // Fixed rows are 1 or 2 (0 after makePlain()); fixed columns 1 (0 after
    // makePlain()). With two fixed rows the current cell is never in row 1.
    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }
    // Caption of the title toggle: "２行" while one title row is fixed by the
    // toggle, "１行" while two are.
    QString titleCaption() const;
    // The title toggle: "２行" -> two fixed rows, caption "１行", a current row
    // <= 1 moves to row 2 (in a table of fewer than 3 rows it stays where it
    // is); "１行" -> one fixed row, caption "２行".
    void toggleTitle();
    // No fixed rows or columns (OK, and the moment of a save); the caption
    // does not change.
    void makePlain();
    // One fixed row and one fixed column again; the caption does not change.
    void setOneFixedRow();

private:
    void writeTitles();
    void renumber();
    CellPos firstDataCell() const;
    // Every change of a cell, a row or the size goes through here: what a
    // paste left is gone, and so is a block that may no longer fit.
    void changed();

    struct Snapshot
    {
        int rows = 0;
        QList<QStringList> cells;
        CellPos current;
    };

    int m_rows = 0;
    int m_cols = 0;
    QList<QStringList> m_cells; // m_rows lists of m_cols texts
    CellPos m_current;
    int m_fixedRows = 1;
    int m_fixedCols = 1;
    bool m_twoTitleRows = false; // what the toggle last chose
    bool m_hasBlock = false;
    CellPos m_blockEnd;
    std::optional<Snapshot> m_beforePaste; // the table before the last paste
};

// Cell sizes in twips: column 0 620, column 1 1500, event columns 620;
// row 0 405, row 1 525, data rows 405.
int ColumnWidthTwips(int col);
int RowHeightTwips(int row);

// What a set-up does to the window, in twips. tx and ty are the width and
// height of one screen pixel (the grid line).
struct TableGeometry
{
    int tableLeft = 0;
    int tableTop = 0;
    int tableWidth = 0;
    int tableHeight = 0;
    int windowWidth = 0;
    int windowHeight = 0;
};

// The window's remark panel, which the table is placed under.
constexpr int RemarkTopTwips = 2940;
constexpr int RemarkHeightTwips = 495;

// Table and window size for a table of nCols x nRows: the table is 120 from
// the left and 85 under the remark panel; it is as wide as its columns plus
// room for the scroll bar (or 9500 - left - 720 when that is less) and as
// high as its rows (or 8000 - top - 720); the window leaves 720 around it and
// is kept between 6000 x 6630 and 9500 x 8000.
TableGeometry SetupGeometry(int nCols, int nRows, int tx, int ty);

} // namespace rytmo
