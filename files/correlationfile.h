#pragma once

// The correlation data file: one CorrelationTable as text. Line 1 is the
// column count, line 2 the row count (title rows included), each written
// " 12 " (a blank for the sign, the digits, a blank); then one line per table
// row, its cells joined by tabs. Written in CP932 with CR LF; read in CP932
// or UTF-8 with any line ends. docs/correlation-data-file.md describes it.
//
// These functions only read and write; the data window chooses the file,
// shows the messages (SavedMessage, SaveFailedMessage, OpenFailedMessage in
// core/messages.h) and hands a load to CorrelationTable::LoadTableText,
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
// fails (no room, no such directory, no permission), and it succeeds only when
// every byte was written and the new file took the old one's place. A table
// with a cell longer than CorrelationTable::MaxCellLength, which no load would
// take, is refused unwritten (FailureCause::OverlongCell).
Result<void> SaveCorrelationFile(const QString &path, const CorrelationTable &table);

struct CorrelationFileContents
{
    QString itemNumText; // line 1 as it stands (the window keeps it)
    QString dataNumText; // line 2 as it stands
    int nCols = 0; // ParseCountLine of line 1 (0 when missing)
    int nRows = 0; // ParseCountLine of line 2 (0 when missing)
    // Lines 3 onwards, each followed by a CR: the text for LoadTableText.
    QString tableText;
};

// A file with a cell longer than CorrelationTable::MaxCellLength is refused
// like one that cannot be read (FailureCause::OverlongCell).
Result<CorrelationFileContents> LoadCorrelationFile(const QString &path);

// Titles of the file chooser for a save and a load (pattern "*.*").
QString SaveChooserTitle(); // "相関データファイル名（登録）"
QString LoadChooserTitle(); // "相関データファイル名（読込）"

} // namespace rytmo
