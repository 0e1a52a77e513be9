/*
 * Turns a correlation table into text and back. Saving puts two count lines before the table text,
 * refuses overlong cells, then encodes and replaces the file through SaveBytes. Loading applies
 * the same cell check to the decoded text, then splits it into the two count lines and CR-ended
 * rows.
 */
#include "files/correlationfile.h"

#include "core/textfile.h"
#include "core/textutils.h"

namespace rytmo {

QString CountLine(int n)
{
    // The sign position of a positive number is a blank.
    const QString digits = QString::number(n);
    if (n < 0)
        return digits + u' ';
    return u' ' + digits + u' ';
}

int ParseCountLine(const QString &line)
{
    const QString t = TrimRightBlanks(TrimLeftBlanks(line));
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-'))
        ++i;
    if (i == t.size())
        return 0;
    // Checked before toInt, which would accept blanks after a sign-free start; full-width digits
    // also give 0. "-3" passes and gives -3, so a caller can receive a negative count.
    for (qsizetype k = i; k < t.size(); ++k) {
        if (t.at(k) < u'0' || t.at(k) > u'9')
            return 0;
    }
    bool ok = false;
    const int n = t.toInt(&ok);
    // Digits too large for an int give 0 too.
    return ok ? n : 0;
}

namespace {

// Whether some cell of text - a piece between tabs and line ends, the
// count lines included - is longer than a table cell may be.
bool holdsOverlongCell(QStringView text)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        // Tabs and line ends restart the count, so a cell of exactly MaxCellLength UTF-16 units
        // passes and one more fails.
        if (c == u'\t' || c == u'\r' || c == u'\n') {
            run = 0;
        } else if (++run > CorrelationTable::MaxCellLength) {
            return true;
        }
    }
    return false;
}

} // namespace

Result<void> SaveCorrelationFile(const QString &path, const CorrelationTable &table)
{
    const QString text = CountLine(table.Cols()) + u"\r\n" + CountLine(table.Rows()) + u"\r\n"
        + CrToCrLf(table.tableText()) + u"\r\n";
    // What a load would refuse is not written.
    if (holdsOverlongCell(text))
        return Failure(FailureCause::OverlongCell);
    return SaveBytes(path, EncodeText(text));
}

Result<CorrelationFileContents> LoadCorrelationFile(const QString &path)
{
    const Result<QString> read = ReadTextFile(path, CorrelationFileCap);
    if (!read)
        return read.failure();
    if (holdsOverlongCell(*read))
        return Failure(FailureCause::OverlongCell);
    CorrelationFileContents contents;
    // Enough for the whole table: each line end shrinks to one CR.
    contents.tableText.reserve(read->size());
    qsizetype lineNo = 0;
    // An empty line past the second still adds its CR, so later rows keep their position.
    ForEachLine(*read, [&](QStringView line) {
        if (lineNo == 0)
            contents.itemNumText = line.toString();
        else if (lineNo == 1)
            contents.dataNumText = line.toString();
        else
            contents.tableText += line + u'\r';
        ++lineNo;
    });
    // Taken from the count lines alone, not compared with the rows read.
    contents.nCols = ParseCountLine(contents.itemNumText);
    contents.nRows = ParseCountLine(contents.dataNumText);
    return contents;
}

QString SaveChooserTitle()
{
    return QStringLiteral("相関データファイル名（登録）");
}

QString LoadChooserTitle()
{
    return QStringLiteral("相関データファイル名（読込）");
}

} // namespace rytmo
