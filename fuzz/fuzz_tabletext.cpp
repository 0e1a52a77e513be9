// The correlation table model on its own: LoadTableText with any sizes and
// any text, then a run of the window's actions (cell clicks, Enter, add,
// delete, the title toggle, plain/fixed). After every step the table is a
// rectangle of its stated size, the current cell lies inside it and the
// running numbers of the data rows are right.

#include "core/correlationtable.h"
#include "fuzz/fuzzsupport.h"

using namespace rytmo;

namespace {

// Bytes 0-5 stand for the characters that matter to a table text, so the
// fuzzer meets them often; everything else is read as UTF-8.
QString tableTextOf(const QByteArray &bytes)
{
    return fuzz::textWithSpecials(bytes, { u'\r', u'\n', u'\t', u' ', u'\u3000', u'1' });
}

QString where(const CorrelationTable &t, const char *step)
{
    return QString::fromLatin1(step) + u' ' + QString::number(t.Rows()) + u'x'
        + QString::number(t.Cols()) + u" at " + QString::number(t.currentCell().row) + u','
        + QString::number(t.currentCell().col);
}

// After every step: the size stays in its limits, the current cell lies in
// the table.
void checkShape(const CorrelationTable &t, const char *step)
{
    FUZZ_CHECK(t.Rows() >= 0 && t.Rows() <= CorrelationTable::MaxAddedRows, where(t, step));
    FUZZ_CHECK(t.Cols() >= 0 && t.Cols() <= CorrelationTable::MaxCols, where(t, step));
    if (t.Rows() == 0)
        return;
    const CellPos c = t.currentCell();
    FUZZ_CHECK(c.row >= 0 && c.row < t.Rows() && c.col >= 0 && c.col < t.Cols(), where(t, step));
    FUZZ_CHECK(t.fixedRows() >= 0 && t.fixedRows() <= 2, where(t, step));
}

// At the end: the table text is the rectangle, Rows lines of Cols cells
// (cells hold no tab or CR of their own, since they come from a split text).
void checkText(const CorrelationTable &t)
{
    const QStringList lines = t.tableText().split(u'\r');
    FUZZ_CHECK(lines.size() == std::max(t.Rows(), 1), where(t, "text"));
    for (const QString &line : lines)
        FUZZ_CHECK(line.count(u'\t') == std::max(t.Cols() - 1, 0), where(t, "text") + u' ' + line);
}

void checkNumbers(const CorrelationTable &t, const char *step)
{
    for (int r = 2; r < t.Rows(); ++r)
        FUZZ_CHECK(t.cell(r, 0) == RowNumberText(r - 1),
            QString::fromLatin1(step) + u" row " + QString::number(r) + u' ' + t.cell(r, 0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Input in(data, size);
    // Sizes around both limits and below 1.
    const int nCols = int(in.byte() % 16) - 2;
    const int nRows = int(in.word16() % 400) - 2;
    const QByteArray ops = in.piece().left(48);
    const QString text = tableTextOf(in.rest());

    CorrelationTable table;
    const SetupOutcome outcome = table.LoadTableText(nCols, nRows, text);
    if (nCols > CorrelationTable::MaxCols || nRows > CorrelationTable::MaxRows)
        FUZZ_CHECK(outcome == SetupOutcome::RefusedWithMessage, QString::number(nRows));
    else if (nCols < 1 || nRows < 1)
        FUZZ_CHECK(outcome == SetupOutcome::RefusedSilently, QString::number(nRows));
    else
        FUZZ_CHECK(outcome == SetupOutcome::Done, QString::number(nRows));
    if (outcome != SetupOutcome::Done) {
        FUZZ_CHECK(table.Rows() == 0 && table.Cols() == 0, QString::number(table.Rows()));
        table.input();
    }
    checkShape(table, "load");

    bool numbered = outcome != SetupOutcome::Done; // a load keeps the text's numbers
    for (qsizetype i = 0; i < ops.size(); ++i) {
        const auto op = static_cast<unsigned char>(ops.at(i));
        const int arg = op >> 3;
        const int rowsBefore = table.Rows();
        switch (op & 7) {
        case 0:
            table.setCurrentCell(arg % (table.Rows() + 2) - 1, arg % (table.Cols() + 2) - 1);
            checkShape(table, "click");
            break;
        case 1:
            // A plain table lets Enter write into the number column.
            if (table.currentCell().col == 0 && table.currentCell().row >= 2)
                numbered = false;
            table.enter(QString::number(arg));
            checkShape(table, "enter");
            break;
        case 2:
            // Up to eight rows at a time (the 2000-row stop is a unit test:
            // growing that far renumbers the table 2000 times, too slow here).
            for (int k = 0; k <= arg % 8; ++k)
                table.addRow();
            checkShape(table, "add");
            numbered = numbered || table.Rows() != rowsBefore;
            break;
        case 3:
            if (table.deleteRow()) {
                FUZZ_CHECK(table.Rows() == rowsBefore - 1, QString::number(table.Rows()));
                numbered = true;
            }
            checkShape(table, "delete");
            break;
        case 4:
            table.toggleTitle();
            checkShape(table, "toggle");
            if (table.titleCaption() == OneTitleRowCaption() && table.Rows() > 2)
                FUZZ_CHECK(table.currentCell().row >= 2, QString::number(table.currentCell().row));
            break;
        case 5:
            table.makePlain();
            checkShape(table, "plain");
            break;
        case 6:
            table.setOneFixedRow();
            checkShape(table, "fixed");
            break;
        case 7:
            table.input();
            checkShape(table, "input");
            numbered = true;
            FUZZ_CHECK(table.Rows() == 12 && table.Cols() == 12, QString::number(table.Rows()));
            break;
        }
    }
    checkText(table);
    if (numbered)
        checkNumbers(table, "end");
    return 0;
}
