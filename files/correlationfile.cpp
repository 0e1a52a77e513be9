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
    for (qsizetype k = i; k < t.size(); ++k) {
        if (t.at(k) < u'0' || t.at(k) > u'9')
            return 0;
    }
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? n : 0;
}

namespace {

// Whether some cell of text - a piece between tabs and line ends, the
// count lines included - is longer than a table cell may be.
bool holdsOverlongCell(QStringView text)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        if (c == u'\t' || c == u'\r' || c == u'\n') {
            run = 0;
        } else if (++run > CorrelationTable::MaxCellLength) {
            return true;
        }
    }
    return false;
}

} // namespace

SaveResult SaveCorrelationFile(const QString &path, const CorrelationTable &table)
{
    const QString text = CountLine(table.Cols()) + u"\r\n" + CountLine(table.Rows()) + u"\r\n"
        + CrToCrLf(table.tableText()) + u"\r\n";
    // What a load would refuse is not written.
    if (holdsOverlongCell(text)) {
        SaveResult result;
        result.error = OverlongCellReason();
        return result;
    }
    return SaveBytes(path, EncodeText(text));
}

QString OverlongCellReason()
{
    return QStringLiteral("%1 文字を超える長さのセルがあります。")
        .arg(CorrelationTable::MaxCellLength);
}

CorrelationLoadResult LoadCorrelationFile(const QString &path)
{
    CorrelationLoadResult result;
    const TextResult read = ReadTextFile(path, CorrelationFileCap);
    if (!read.ok) {
        result.error = read.error;
        return result;
    }
    if (holdsOverlongCell(read.text)) {
        result.error = OverlongCellReason();
        return result;
    }
    result.ok = true;
    result.tableText.reserve(read.text.size());
    qsizetype lineNo = 0;
    ForEachLine(read.text, [&](QStringView line) {
        if (lineNo == 0)
            result.itemNumText = line.toString();
        else if (lineNo == 1)
            result.dataNumText = line.toString();
        else
            result.tableText += line + u'\r';
        ++lineNo;
    });
    result.nCols = ParseCountLine(result.itemNumText);
    result.nRows = ParseCountLine(result.dataNumText);
    return result;
}

QString SaveChooserTitle()
{
    return QStringLiteral("相関データファイル名（登録）");
}

QString LoadChooserTitle()
{
    return QStringLiteral("相関データファイル名（読込）");
}

QString SavedMessage(const QString &name)
{
    return QStringLiteral("ファイル ") + name + QStringLiteral(" に") + u'\n'
        + QStringLiteral("格納しました。");
}

QString SaveFailedMessage(const QString &name, const QString &reason)
{
    QString text = QStringLiteral("ファイル ") + name + QStringLiteral(" に") + u'\n'
        + QStringLiteral("格納できませんでした！！！");
    if (!reason.isEmpty())
        text += u'\n' + reason;
    return text;
}

QString OpenFailedMessage(const QString &name, const QString &reason)
{
    QString text = QStringLiteral("ファイル ") + name + QStringLiteral(" を") + u'\n'
        + QStringLiteral("開けませんでした！！！");
    if (!reason.isEmpty())
        text += u'\n' + reason;
    return text;
}

} // namespace rytmo
