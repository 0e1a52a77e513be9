#pragma once

// The correlation data window: the table of dated event values the
// correlation chart sets against the biorhythm, typed by hand, loaded from a
// correlation data file or imported from the golf program's score files, and
// the person whose biorhythm it is.
//
// The table lives in a CorrelationTable, which makes every decision (sizes,
// limits, Enter, add, delete, fixed rows); the grid grdRel only shows it.
//
// OK asks first. On Yes the point tables are built from the table; a record
// date or birth date that is not a date is refused with a message naming
// it, and the window stays as it was; otherwise Yes keeps the tables, stores
// SubjectName and SubjectBirthDate, sets pnlItemNum to the column count and
// hides the window with the table made plain. Cancel and the close box empty
// pnlItemNum. Either way the window keeps its table until it is destroyed.
// Esc does not close the window: it would drop a table typed by hand without
// a word. askCorrelation is the opener: the one place that reads the
// window's outcome.
//
// The table meets other programs as a spreadsheet does. Ctrl+C copies a
// block marked in the grid as tab-separated lines (the editor's selected
// text when no block is marked), and the grid's menu (right click) copies
// the whole table. Text with tabs or line breaks pasted into the editor -
// Ctrl+V, Shift+Insert, the editor's menu, the middle button's X
// selection, a drop of such text - fills a block from the editor's cell;
// one Ctrl+Z puts the table back as it was, once the editor has nothing of
// its own to undo. A file dropped on the window loads as the read button
// loads the file the chooser names.
//
// Interface: askCorrelation; table(), itemNum(), dataNum(), readMode().

#include "core/correlationtable.h"
#include "core/pointtables.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QUrl>

#include <array>
#include <memory>
#include <optional>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;

namespace rytmo {

class CorrelationGrid;
class HintButton;
class OptionButton3D;
class Panel3D;
class SharedState;

// The request as RYRelSet's OK leaves it: the person in the shared state,
// the point tables built from the table (Ready, NoEvents or NoRecords;
// never BadDate, which OK refuses).
struct CorrelationRequest
{
    QString subjectName; // SubjectName
    QString subjectBirthDate; // SubjectBirthDate
    PointTablesResult built;
};

class RYRelSet : public QDialog
{
    Q_OBJECT
public:
    explicit RYRelSet(SharedState &state, QWidget *parent = nullptr);
    ~RYRelSet() override;

    const CorrelationTable &table() const { return m_table; }

    // pnlItemNum. Empty: no confirmed table (also after Cancel). After OK
    // the column count; after a file load line 1 of the file, after an
    // import "12".
    const QString &itemNum() const { return pnlItemNum; }
    // pnlDataNum: line 2 of the last file loaded, or the number of rounds
    // imported.
    const QString &dataNum() const { return pnlDataNum; }
    // ReadMode, what the read button reads: 0 a correlation data file, 1
    // the score files.
    int readMode() const { return ReadMode; }

public Q_SLOTS:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    friend std::optional<CorrelationRequest> askCorrelation(SharedState &state, QWidget *parent);

    void inputTable();
    void readFile();
    void loadCorrelationFile();
    void loadCorrelationFile(const QString &name);
    void importScoreFiles();
    void importScoreFiles(const QString &name);
    // A drag of files over the window, or their drop (anywhere on it, the
    // text boxes included): taken when it carries only local files, and
    // only while no window of the program's is open over this one.
    bool takesFiles(const QMimeData *mime) const;
    void loadDropped(const QList<QUrl> &urls);
    // Keys of the editor and of the grid that copy, paste, undo or mark a
    // block; true when the key was used.
    bool tableKey(QKeyEvent *key, bool inEditor);
    void pasteBlockText(const QString &text);
    void undoPaste();
    void copyMarked();
    void copyTable();
    void markBlock(int row, int col);
    void editorMenu(const QPoint &pos);
    void gridMenu(const QPoint &pos);
    void loadTable(int nCols, int nRows, const QString &text);
    void showSetUpTable();
    void enableTableButtons();
    void saveFile();
    void addRow();
    void deleteRow();
    void toggleTitle();
    void confirm();
    void cellPicked(int row, int col);
    void commitEditor();
    // Moves the editor over the current cell; with takeText it also takes
    // the cell's text (dropping what was typed), selects it and gets the
    // focus. The editor hides while its cell is scrolled out of view.
    void placeEditor(bool takeText);

    QGroupBox *Frame2 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *txtName = nullptr;
    QLineEdit *txtBirthDay = nullptr;
    QPushButton *cmndGetName = nullptr;

    HintButton *cmndOK = nullptr;
    HintButton *cmndEnd = nullptr;
    HintButton *cmndInput = nullptr;
    HintButton *cmndRead = nullptr;
    HintButton *cmndAdd = nullptr;
    HintButton *cmndDel = nullptr;
    HintButton *cmndTitle = nullptr;
    HintButton *cmndOut = nullptr;

    QGroupBox *optFiles = nullptr;
    std::array<OptionButton3D *, 2> optFile {};

    Panel3D *pnlRmk = nullptr;
    CorrelationGrid *grdRel = nullptr;
    // The cell editor over the current cell; only Enter stores its text.
    QLineEdit *txtInput = nullptr;

    QString pnlItemNum;
    QString pnlDataNum;
    int ReadMode = 0;

    SharedState &m_state;
    CorrelationTable m_table;
    // What OK built from the table; NoEvents and empty before.
    PointTablesResult m_built;
    // The grid shows m_table, so it is owned here, after the table: members
    // go before the window's children, and in reverse order, so the grid is
    // gone before the table it refers to. grdRel is this grid.
    std::unique_ptr<CorrelationGrid> m_grid;
};

// Runs RYRelSet: no request when pnlItemNum is empty once it has hidden
// (Cancel, the close box), otherwise the person and the tables its OK built.
std::optional<CorrelationRequest> askCorrelation(SharedState &state, QWidget *parent);

} // namespace rytmo
