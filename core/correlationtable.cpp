/*
 * Holds a grid of text cells with title rows, a current cell, a marked block and one step of paste
 * undo, and sizes the window around it. Edits through setCell drop the undo snapshot and the block
 * once a text really changes, so pasteBlock stores its snapshot last. The row and column counts
 * must match the cell lists, because the range checks look at the counts alone.
 */
#include "core/correlationtable.h"

#include "core/textutils.h"

#include <algorithm>

namespace rytmo {

QString CorrelationDataTitle()
{
    return QStringLiteral("相関データ");
}

QString TwoTitleRowsCaption()
{
    return QStringLiteral("２行");
}

QString OneTitleRowCaption()
{
    return QStringLiteral("１行");
}

QString RowNumberText(int n)
{
    return QString::number(n).rightJustified(4, u' ');
}

QString CorrelationTable::cell(int row, int col) const
{
    // A place outside the table reads as empty, so enterTarget may ask for row 1 even when the
    // table has a single row.
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols)
        return {};
    return m_cells.at(row).at(col);
}

void CorrelationTable::setCell(int row, int col, const QString &text)
{
    // Writes outside the table are dropped, which lets writeTitles fill two rows and columns
    // without checking for smaller tables.
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols)
        return;
    // Writing the same text is no change, so the paste can still be undone and the block stays
    // marked.
    if (m_cells.at(row).at(col) == text)
        return;
    changed();
    m_cells[row][col] = text;
}

void CorrelationTable::changed()
{
    m_beforePaste.reset();
    m_hasBlock = false;
}

SetupOutcome CorrelationTable::SetupTable(int nCols, int nRows)
{
    // Size is tested first, so too many rows together with no columns still gets the message.
    // Either refusal leaves the table as it was.
    if (nCols > MaxCols || nRows > MaxRows)
        return SetupOutcome::RefusedWithMessage;
    if (nCols < 1 || nRows < 1)
        return SetupOutcome::RefusedSilently;

    // Resizing keeps the cells that still fit: data from row 2 and column 1 on survives a new
    // setup, and only titles and row numbers are rewritten.
    m_cells.resize(nRows);
    for (QStringList &row : m_cells)
        row.resize(nCols);
    changed();
    // The counts must be set before writeTitles, since setCell checks against them.
    m_rows = nRows;
    m_cols = nCols;
    m_fixedRows = 1;
    m_fixedCols = 1;
    writeTitles();
    m_current = firstDataCell();
    return SetupOutcome::Done;
}

SetupOutcome CorrelationTable::LoadTableText(int nCols, int nRows, const QString &text)
{
    const SetupOutcome outcome = SetupTable(nCols, nRows);
    if (outcome != SetupOutcome::Done)
        return outcome;

    int row = 0;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n && row < m_rows) {
        // Rows end at a carriage return, and a line feed right after it is skipped below. A line
        // feed alone ends no row and stays in its cell.
        qsizetype end = text.indexOf(u'\r', start);
        if (end < 0)
            end = n;
        const QStringView line = QStringView(text).mid(start, end - start);
        // Cell by cell up to the column count: a line of a million tabs makes
        // no list of a million pieces.
        qsizetype at = 0;
        for (int col = 0; col < m_cols; ++col) {
            qsizetype tab = line.indexOf(u'\t', at);
            if (tab < 0)
                tab = line.size();
            m_cells[row][col] = line.mid(at, tab - at).toString();
            if (tab == line.size())
                break;
            at = tab + 1;
        }
        ++row;
        start = end + 1;
        if (start < n && text.at(start) == u'\n')
            ++start;
    }

    m_fixedRows = 1;
    m_fixedCols = 1;
    m_current = { std::min(1, m_rows - 1), std::min(1, m_cols - 1) };
    return SetupOutcome::Done;
}

void CorrelationTable::input()
{
    SetupTable(12, 12);
    // SetupTable keeps old data, so it is cleared here. Column 0 is left out because it holds the
    // row numbers just written.
    for (int r = 2; r < m_rows; ++r) {
        for (int c = 1; c < m_cols; ++c)
            m_cells[r][c].clear();
    }
    m_current = { 1, 2 };
}

bool IsCellBlockText(const QString &text)
{
    return text.contains(u'\t') || text.contains(u'\n') || text.contains(u'\r');
}

// CR, LF and CR LF each end one row. A line end at the very end adds no empty row: "a", tab, "b",
// CR LF, "c" gives the rows {a, b} and {c}.
QList<QStringList> CellBlock(const QString &text)
{
    QList<QStringList> rows;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        rows.append(text.mid(start, end - start).split(u'\t'));
        if (end < n && text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    return rows;
}

// Must agree with CellBlock on rows and widest row, but counts without building any strings. An
// empty line counts as one cell, as split gives it.
BlockShape CellBlockShape(const QString &text)
{
    BlockShape shape;
    qsizetype cells = 1;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\t') {
            ++cells;
        } else if (c == u'\r' || c == u'\n') {
            ++shape.rows;
            shape.cols = std::max(shape.cols, cells);
            cells = 1;
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
        }
    }
    // The last row, unless a line end closed it.
    const QChar last = n > 0 ? text[n - 1] : QChar();
    if (n > 0 && last != u'\r' && last != u'\n') {
        ++shape.rows;
        shape.cols = std::max(shape.cols, cells);
    }
    return shape;
}

// The two corners may come in any order.
QString CorrelationTable::blockText(CellPos a, CellPos b) const
{
    QString text;
    for (int r = std::min(a.row, b.row); r <= std::max(a.row, b.row); ++r) {
        QStringList cells;
        for (int c = std::min(a.col, b.col); c <= std::max(a.col, b.col); ++c)
            cells.append(cell(r, c));
        text += cells.join(u'\t') + u'\n';
    }
    return text;
}

BlockRoom CorrelationTable::pasteRoom() const
{
    if (m_rows == 0 || m_cols == 0)
        return {};
    // A paste may add rows up to MaxAddedRows but never columns: at column 10 of 12, two columns
    // are left.
    return { std::max(m_rows, MaxAddedRows) - m_current.row, m_cols - m_current.col };
}

// Every check comes before the first change, so a refused paste leaves the table untouched.
PasteOutcome CorrelationTable::pasteBlock(const QList<QStringList> &block)
{
    if (m_rows == 0 || m_cols == 0)
        return PasteOutcome::NotACell;
    qsizetype width = 0;
    for (const QStringList &row : block) {
        width = std::max(width, row.size());
        for (const QString &text : row) {
            if (text.size() > MaxCellLength)
                return PasteOutcome::CellTooLong;
        }
    }
    const BlockRoom room = pasteRoom();
    if (block.size() > room.rows || width > room.cols)
        return PasteOutcome::TooLarge;
    // Kept in a local until the end, because the setCell calls below reset m_beforePaste.
    Snapshot before { m_rows, m_cells, m_current };
    // Four rows pasted at row 10 need 14, so a table of 12 grows by two.
    const int rowsNeeded = m_current.row + int(block.size());
    if (rowsNeeded > m_rows) {
        while (m_rows < rowsNeeded) {
            m_cells.append(QStringList(m_cols));
            ++m_rows;
        }
        renumber();
    }
    for (qsizetype i = 0; i < block.size(); ++i) {
        for (qsizetype j = 0; j < block[i].size(); ++j)
            setCell(m_current.row + int(i), m_current.col + int(j), block[i][j]);
    }
    m_hasBlock = false;
    m_beforePaste = std::move(before);
    return PasteOutcome::Done;
}

bool CorrelationTable::undoPaste()
{
    if (!m_beforePaste)
        return false;
    m_rows = m_beforePaste->rows;
    m_cells = std::move(m_beforePaste->cells);
    m_current = m_beforePaste->current;
    m_beforePaste.reset();
    m_hasBlock = false;
    // The title rows may have been switched to two since the paste, which would leave the restored
    // cell inside them.
    if (m_current.row < m_fixedRows && m_fixedRows < m_rows)
        m_current.row = m_fixedRows;
    return true;
}

void CorrelationTable::setBlockEnd(CellPos end)
{
    // Without a data cell the lower bound would exceed the upper one, which std::clamp does not
    // allow.
    if (m_rows <= m_fixedRows || m_cols <= m_fixedCols)
        return;
    m_blockEnd = { std::clamp(end.row, m_fixedRows, m_rows - 1),
        std::clamp(end.col, m_fixedCols, m_cols - 1) };
    m_hasBlock = true;
}

void CorrelationTable::extendBlock(int rows, int cols)
{
    const CellPos from = blockEnd();
    setBlockEnd({ from.row + rows, from.col + cols });
}

QString CorrelationTable::markedText() const
{
    return hasBlock() ? blockText(m_current, m_blockEnd) : QString();
}

QString CorrelationTable::wholeText() const
{
    // For an empty table the corners 0 and -1 would be put in order by blockText and give rows of
    // empty cells.
    if (m_rows == 0 || m_cols == 0)
        return {};
    return blockText({ 0, 0 }, { m_rows - 1, m_cols - 1 });
}

QString CorrelationTable::tableText() const
{
    QStringList lines;
    lines.reserve(m_rows);
    for (const QStringList &row : m_cells)
        lines.append(row.join(u'\t'));
    return lines.join(u'\r');
}

bool CorrelationTable::setCurrentCell(int row, int col)
{
    if (row < m_fixedRows || row >= m_rows || col < m_fixedCols || col >= m_cols)
        return false;
    m_current = { row, col };
    m_hasBlock = false;
    return true;
}

// A column without an event name in row 1 ends the line. With names in columns 2 and 3, entry goes
// from (5,3) to (5,4) and then to (6,1).
CellPos CorrelationTable::enterTarget() const
{
    const int r = m_current.row;
    const int c = m_current.col;
    const bool lastRow = r >= m_rows - 1;
    const CellPos nextRowStart
        = lastRow ? firstDataCell() : CellPos { r + 1, std::min(1, m_cols - 1) };
    if (cell(1, c).isEmpty())
        return nextRowStart;
    if (c >= m_cols - 1)
        return nextRowStart;
    return { r, c + 1 };
}

CellPos CorrelationTable::enter(const QString &text)
{
    // A pasted tab or line break would split the cell in the saved file.
    setCell(m_current.row, m_current.col, OneCellText(text));
    // Runs after the text is stored, so a name just typed into row 1 already counts for the next
    // step.
    if (m_rows > 0 && m_cols > 0)
        m_current = enterTarget();
    m_hasBlock = false;
    return m_current;
}

bool CorrelationTable::addRow()
{
    if (m_current.row <= 1 || m_rows >= MaxAddedRows)
        return false;
    changed();
    // The new row takes the current row's place and pushes it down, so the current cell now lies
    // in the empty row.
    m_cells.insert(m_current.row, QStringList(m_cols));
    ++m_rows;
    renumber();
    return true;
}

bool CorrelationTable::deleteRow()
{
    if (m_current.row <= 1 || m_rows < MinRowsForDelete)
        return false;
    changed();
    m_cells.removeAt(m_current.row);
    --m_rows;
    renumber();
    // After the last row is deleted, the current cell moves up to the new last row.
    m_current.row = std::min(m_current.row, m_rows - 1);
    return true;
}

// Names the state a toggle would lead to, not the present one.
QString CorrelationTable::titleCaption() const
{
    return m_twoTitleRows ? OneTitleRowCaption() : TwoTitleRowsCaption();
}

void CorrelationTable::toggleTitle()
{
    m_twoTitleRows = !m_twoTitleRows;
    // With the event names fixed, a block over them would hold title cells.
    m_hasBlock = false;
    if (m_twoTitleRows) {
        m_fixedRows = 2;
        if (m_current.row <= 1 && m_rows > 2)
            m_current.row = 2;
    } else {
        m_fixedRows = 1;
    }
}

void CorrelationTable::makePlain()
{
    // With nothing fixed, setCurrentCell accepts title cells as well.
    m_fixedRows = 0;
    m_fixedCols = 0;
}

void CorrelationTable::setOneFixedRow()
{
    m_fixedRows = 1;
    m_fixedCols = 1;
}

void CorrelationTable::writeTitles()
{
    setCell(0, 0, QStringLiteral("  ＼"));
    setCell(0, 1, QStringLiteral("         No"));
    for (int c = 2; c < m_cols; ++c)
        setCell(0, c, QString::number(c - 1));
    setCell(1, 0, QStringLiteral("  No"));
    setCell(1, 1, QStringLiteral("日付＼ｲﾍﾞﾝﾄ"));
    for (int c = 2; c < m_cols; ++c)
        setCell(1, c, QString());
    renumber();
}

void CorrelationTable::renumber()
{
    for (int r = 2; r < m_rows; ++r)
        setCell(r, 0, RowNumberText(r - 1));
}

CellPos CorrelationTable::firstDataCell() const
{
    return { std::min(2, m_rows - 1), std::min(1, m_cols - 1) };
}

int ColumnWidthTwips(int col)
{
    return col == 1 ? 1500 : 620;
}

int RowHeightTwips(int row)
{
    return row == 1 ? 525 : 405;
}

TableGeometry SetupGeometry(int nCols, int nRows, int tx, int ty)
{
    TableGeometry g;
    int w = 0;
    for (int c = 0; c < nCols; ++c)
        w += ColumnWidthTwips(c) + tx;
    int h = 0;
    for (int r = 0; r < nRows; ++r)
        h += RowHeightTwips(r) + ty;

    g.tableLeft = 120;
    g.tableTop = RemarkTopTwips + RemarkHeightTwips + 85;

    const int maxWidth = 9500 - (g.tableLeft + 720);
    // The 250 leaves room for the vertical scroll bar; the table never
    // scrolls sideways.
    g.tableWidth = w + tx > maxWidth ? maxWidth : w + tx + 250;
    const int maxHeight = 8000 - (g.tableTop + 720);
    g.tableHeight = h + ty > maxHeight ? maxHeight : h + ty;

    g.windowWidth = std::max(std::min(g.tableLeft + g.tableWidth + 720, 9500), 6000);
    g.windowHeight = std::max(std::min(g.tableTop + g.tableHeight + 720, 8000), 6630);
    return g;
}

} // namespace rytmo
