// The correlation data file: any bytes load without a crash; the load hands
// LoadTableText what it needs, LoadTableText keeps its limits and puts each
// piece of the text in its cell, and a table that was loaded saves and
// loads back cell for cell.

#include "core/correlationtable.h"
#include "files/correlationfile.h"
#include "fuzz/fuzzsupport.h"

using namespace rytmo;

namespace {

QString describe(const CorrelationTable &t)
{
    return QString::number(t.Rows()) + u'x' + QString::number(t.Cols());
}

// Lines of a table text, split apart from LoadTableText: a line ends at CR
// (an LF right after it belongs to the end), a CR at the very end starts no
// line, and an empty text has none.
QStringList textLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    QStringList lines = t.split(u'\r');
    if (t.endsWith(u'\r'))
        lines.removeLast();
    return lines;
}

// The cells the text gives, empty where it gives none.
QList<QStringList> expectedCells(int nCols, int nRows, const QString &text)
{
    QList<QStringList> cells(nRows, QStringList(nCols));
    const QStringList lines = textLines(text);
    for (int r = 0; r < nRows && r < lines.size(); ++r) {
        const QStringList pieces = lines.at(r).split(u'\t');
        for (int c = 0; c < nCols && c < pieces.size(); ++c)
            cells[r][c] = pieces.at(c);
    }
    return cells;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = fuzz::scratchDir() + QStringLiteral("/table.dat");
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    fuzz::writeFile(path, bytes);

    const Result<CorrelationFileContents> load = LoadCorrelationFile(path);
    FUZZ_CHECK(load.ok(), load.reason());
    FUZZ_CHECK(load->nCols == ParseCountLine(load->itemNumText), load->itemNumText);
    FUZZ_CHECK(load->nRows == ParseCountLine(load->dataNumText), load->dataNumText);
    FUZZ_CHECK(load->tableText.isEmpty() || load->tableText.endsWith(u'\r'), load->tableText);
    FUZZ_CHECK(!load->tableText.contains(u'\n'), load->tableText);

    // A table that was there before: a refused load must leave it alone.
    CorrelationTable table;
    table.input();
    table.setCell(5, 5, QStringLiteral("kept"));
    const QString before = table.tableText();

    const SetupOutcome outcome = table.LoadTableText(load->nCols, load->nRows, load->tableText);
    const bool tooBig
        = load->nCols > CorrelationTable::MaxCols || load->nRows > CorrelationTable::MaxRows;
    const bool tooSmall = load->nCols < 1 || load->nRows < 1;
    if (tooBig) {
        FUZZ_CHECK(outcome == SetupOutcome::RefusedWithMessage, describe(table));
    } else if (tooSmall) {
        FUZZ_CHECK(outcome == SetupOutcome::RefusedSilently, describe(table));
    } else {
        FUZZ_CHECK(outcome == SetupOutcome::Done, describe(table));
    }
    if (outcome != SetupOutcome::Done) {
        FUZZ_CHECK(table.tableText() == before, describe(table));
        return 0;
    }

    FUZZ_CHECK(table.Rows() == load->nRows && table.Cols() == load->nCols, describe(table));
    const CellPos current = table.currentCell();
    FUZZ_CHECK(current.row >= 0 && current.row < table.Rows() && current.col >= 0
            && current.col < table.Cols(),
        describe(table));
    FUZZ_CHECK(table.fixedRows() == 1 && table.fixedCols() == 1, describe(table));

    // Cells the text reaches hold its pieces; the others what the set-up
    // left there (the former table's data cells, fresh titles).
    const QList<QStringList> expected = expectedCells(load->nCols, load->nRows, load->tableText);
    const QStringList lines = textLines(load->tableText);
    for (int r = 0; r < table.Rows(); ++r) {
        const int reached = r < lines.size() ? int(lines.at(r).split(u'\t').size()) : 0;
        for (int c = 0; c < table.Cols() && c < reached; ++c)
            FUZZ_CHECK(table.cell(r, c) == expected.at(r).at(c),
                QString::number(r) + u',' + QString::number(c) + u' ' + table.cell(r, c));
    }

    // Save and load back: the same table, cell for cell.
    const QString copyPath = fuzz::scratchDir() + QStringLiteral("/copy.dat");
    const Result<void> saved = SaveCorrelationFile(copyPath, table);
    FUZZ_CHECK(saved.ok(), saved.reason());
    const Result<CorrelationFileContents> back = LoadCorrelationFile(copyPath);
    FUZZ_CHECK(back.ok(), back.reason());
    FUZZ_CHECK(back->itemNumText == CountLine(table.Cols()), back->itemNumText);
    FUZZ_CHECK(back->dataNumText == CountLine(table.Rows()), back->dataNumText);
    CorrelationTable copy;
    FUZZ_CHECK(copy.LoadTableText(back->nCols, back->nRows, back->tableText) == SetupOutcome::Done,
        back->itemNumText + u'/' + back->dataNumText);
    FUZZ_CHECK(copy.tableText() == table.tableText(),
        table.tableText() + u"\n  read back as\n  " + copy.tableText());
    return 0;
}
