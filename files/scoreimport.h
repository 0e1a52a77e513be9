#pragma once

// Import of the companion golf program's score files into correlation table
// text. "Vorna.Dat" holds one 218-byte record per round, "Qesti.Dat" one
// 570-byte record per half round; both are only read. Every round becomes a
// data row: its date and four values (score, putts, OB, penalties) scaled to
// a round of 72. docs/score-files.md describes the records.
//
// The data window chooses a file in the score directory, calls
// ImportScoreFiles, shows the failure's reason when there is no import,
// and otherwise hands nCols, nRows and tableText to
// CorrelationTable::LoadTableText (which refuses more than 350 rounds with
// its limit message).

#include "core/failure.h"
#include "core/paths.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace rytmo {

constexpr int FullRoundRecordSize = 218;
constexpr int HalfRoundRecordSize = 570;

// Title of the file chooser that picks the score directory (pattern "*.dat").
QString ScoreChooserTitle(); // "Vorna･Qesti ﾃﾞｨﾚｸﾄﾘ名（読込）"

QString FullRoundFileName(); // "Vorna.Dat"
QString HalfRoundFileName(); // "Qesti.Dat"

// The directory part of a name from the file chooser, ending in its
// separator, or nothing when the name has no usable directory part.
// Windows style: the last "\" (or "/") must stand at position 3 or later
// ("C:\" is a root; "\x" and "C\x" are not). POSIX style: the last "/"; at
// position 1 it is the root "/". A name without any separator has none.
std::optional<QString> ScoreDirectory(const QString &name, PathStyle style = NativePathStyle());

// The number at the start of a score field: of its first five bytes, blanks
// are skipped, then an optional sign, digits and one point are taken up to
// the first other byte. No digits give 0.
double ScoreFieldNumber(QByteArrayView field);

struct ScoreImport
{
    // N, the imported rounds (the data window's row count). Counting stops
    // at 351, one more than the table takes: the limit message is certain.
    int rounds = 0;
    int nCols = 12; // for LoadTableText
    int nRows = 2; // N + 2: two title rows, one row per round
    // The two title rows, then one "N\tdate\tscore\tputts\tOB\tpenalties" row
    // per round; every row ends in CR.
    QString tableText;
    // Why Qesti.Dat could not be read (then no round yields a row).
    std::optional<Failure> halfRoundFailure;
    // When Qesti.Dat could not be read: the open-failure message naming it,
    // for the window to show after it has loaded the table.
    QString warning;
};

// Reads both files of the chosen name's directory once, whole. The file
// names are matched without regard to case when the exact name is not
// there (the files come from a Windows program).
//
// A half beyond the last whole record of Qesti.Dat (or of a Qesti.Dat that
// is missing or cannot be read) reads as an empty record: it adds nothing,
// and the round is summed from the halves that are there. A round yields no
// row when its status is 1, its half count is 0 or less, its first-half
// number is below 1, or its field-1 sum is 0. A part record at the end of
// either file is not a record.
//
// No import: BadScoreDirectory when the chosen name has no directory part,
// NoScoreData for no Vorna.Dat, an unreadable one, or not one whole record.
// The window shows the reason ("ディレクトリの指定が変です？？？" /
// "ファイルが無いか、データがありません") with an exclamation icon under the
// read button's caption.
Result<ScoreImport> ImportScoreFiles(
    const QString &chosenName, PathStyle style = NativePathStyle());

} // namespace rytmo
