// What a line or a cell that no real file has costs once it is shown:
// - the manual viewer with one line of 256 KiB, repainting the text area
//   where the cursor blinks (twice a second while the viewer is open): as the
//   viewer is, the line's layout kept, against the same line with its layout
//   dropped after every paint, as it was;
// - the correlation data window's grid repainting a table whose every cell
//   holds 32 767 characters, the longest a load takes, against the same table
//   of short cells.
// Run on the offscreen platform (QT_QPA_PLATFORM=offscreen) or a display.

#include "benchclock.h"
#include "benchtable.h"
#include "core/fileaccess.h"
#include "core/sharedstate.h"
#include "tests/support/control.h"
#include "ui/data/correlationgrid.h"
#include "ui/shell/docfile.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>

using namespace rytmo;
using namespace rytmo::bench;
using rytmo::test::control;

namespace {

// A blink: the cursor's rectangle painted again.
void blink(QPlainTextEdit *text)
{
    text->viewport()->repaint(text->cursorRect().adjusted(-2, -2, 2, 2));
}

void compareViewer()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(ManualFileName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write("first\r\n" + QByteArray(ManualFileCap - 32, 'a') + "\r\nlast\r\n");
    file.close();
    DocFile viewer(path);
    viewer.show();
    viewer.loadFile();
    QPlainTextEdit *text = control<QPlainTextEdit>(viewer, "Text1");
    text->setFocus();
    QApplication::processEvents();
    QTextLayout *layout = text->document()->findBlockByNumber(1).layout();
    const auto [kept, dropped] = compare([&] { blink(text); },
        [&] {
            // What the viewer did before: the layout freed after it was drawn.
            layout->setCacheEnabled(false);
            blink(text);
            layout->setCacheEnabled(true);
        });
    printRatio("manual, a blink over a 256 KiB line, kept", kept, dropped, "shaped every paint");
}

void compareGrid()
{
    CorrelationTable longCells = correlationTable(350);
    CorrelationTable shortCells = longCells;
    const QString longest(CorrelationTable::MaxCellLength, u'9');
    for (int r = 2; r < longCells.Rows(); ++r) {
        for (int c = 1; c < longCells.Cols(); ++c)
            longCells.setCell(r, c, longest);
    }
    CorrelationGrid longGrid(longCells);
    CorrelationGrid shortGrid(shortCells);
    for (CorrelationGrid *grid : { &longGrid, &shortGrid }) {
        grid->resize(580, 360);
        grid->show();
        grid->reload();
    }
    QApplication::processEvents();
    QWidget *longRows = control<QTableView>(longGrid, "dataRows")->viewport();
    QWidget *shortRows = control<QTableView>(shortGrid, "dataRows")->viewport();
    const auto [subject, baseline]
        = compare([&] { longRows->repaint(); }, [&] { shortRows->repaint(); });
    printRatio("grid, every cell 32 767 characters", subject, baseline, "short cells");
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    compareViewer();
    compareGrid();
    return 0;
}
