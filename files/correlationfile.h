#pragma once

// The correlation data file: one CorrelationTable as text. Line 1 is the
// column count, line 2 the row count (title rows included), each written
// " 12 " (a blank for the sign, the digits, a blank); then one line per table
// row, its cells joined by tabs. Written in CP932 with CR LF; read in CP932
// or UTF-8 with any line ends. docs/correlation-data-file.md describes it.
//
// These functions only read and write; the data window chooses the file,
// shows the messages below and hands a load to CorrelationTable::LoadTableText,
// which applies the size limits.

#include "core/correlationtable.h"
#include "core/textfile.h"

#include <QString>

namespace rytmo {

// " 12 " for 12, "-3 " for -3: a count as written on lines 1 and 2.
QString CountLine(int n);

// A count line read back: blanks around it ignored; anything that is not a
// whole decimal number (empty, letters, "12.5") gives 0.
int ParseCountLine(const QString &line);

// Writes the whole table atomically: the old file stays whole when anything
// fails (no room, no such directory, no permission), and ok is true only when
// every byte was written and the new file took the old one's place. A table
// with a cell longer than CorrelationTable::MaxCellLength, which no load would
// take, is refused unwritten (OverlongCellReason()).
SaveResult SaveCorrelationFile(const QString &path, const CorrelationTable &table);

struct CorrelationLoadResult
{
    bool ok = false; // false: the file could not be opened or read
    QString error; // the reason, when !ok
    QString itemNumText; // line 1 as it stands (the window keeps it)
    QString dataNumText; // line 2 as it stands
    int nCols = 0; // ParseCountLine of line 1 (0 when missing)
    int nRows = 0; // ParseCountLine of line 2 (0 when missing)
    // Lines 3 onwards, each followed by a CR: the text for LoadTableText.
    QString tableText;
};

// A file with a cell longer than CorrelationTable::MaxCellLength is refused
// like one that cannot be read (ok false, OverlongCellReason()).
CorrelationLoadResult LoadCorrelationFile(const QString &path);

// The reason line of that refusal.
QString OverlongCellReason();

// Titles of the file chooser for a save and a load (pattern "*.*").
QString SaveChooserTitle(); // "相関データファイル名（登録）"
QString LoadChooserTitle(); // "相関データファイル名（読込）"

// The window's messages; name is the file name as the user chose it. A
// reason, when given, is added on a line of its own.
// After a save, with the title CorrelationDataTitle(): "ファイル " + name +
// " に\n格納しました。" (information) or "... に\n格納できませんでした！！！"
// (a failure; an exclamation icon suits it). After a failed open, with the
// read button's caption "読込" as title and an exclamation icon:
// "ファイル " + name + " を\n開けませんでした！！！".
QString SavedMessage(const QString &name);
QString SaveFailedMessage(const QString &name, const QString &reason = {});
QString OpenFailedMessage(const QString &name, const QString &reason = {});

} // namespace rytmo
