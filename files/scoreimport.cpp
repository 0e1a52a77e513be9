#include "files/scoreimport.h"

#include "core/textutils.h"
#include "files/generalnumber.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace rytmo {

namespace {

struct FullRound
{
    qint16 halfCount = 0;
    qint16 status = 0;
    QString date;
    qint32 firstHalf = 0;
};

// Little-endian, two's complement.
qint16 int16At(const QByteArray &record, int offset)
{
    const auto b = [&](int i) { return quint16(quint8(record.at(offset + i))); };
    return qint16(quint16(b(0) | b(1) << 8));
}

qint32 int32At(const QByteArray &record, int offset)
{
    const auto b = [&](int i) { return quint32(quint8(record.at(offset + i))); };
    return qint32(b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24);
}

QString decodeField(QByteArrayView bytes)
{
    // A NUL is never part of a typed text; an unused field may be all NULs.
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes = bytes.first(nul);
    QStringDecoder decoder("windows-31j");
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder(bytes);
}

FullRound parseFullRound(const QByteArray &record)
{
    FullRound round;
    round.halfCount = int16At(record, 0);
    round.status = int16At(record, 2);
    // The date becomes one cell of the table text, where a tab or a line end
    // would split it and shift the row; a typed date holds none of them.
    round.date = TrimRightBlanks(OneCellText(decodeField(QByteArrayView(record).sliced(4, 10))));
    round.firstHalf = int32At(record, 210);
    return round;
}

// Exact name first, then any case (the files come from a case-blind system).
QString findInDirectory(const QString &dir, const QString &name)
{
    const QString exact = dir + name;
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir + entry;
    }
    return exact;
}

bool readRecord(QFile &file, qint64 number, int size, QByteArray &record)
{
    if (!file.seek((number - 1) * size))
        return false;
    record = file.read(size);
    return record.size() == size;
}

QString titleRows()
{
    QStringList row0 { QStringLiteral("＼"), QStringLiteral("        No") };
    for (int c = 1; c <= 10; ++c)
        row0.append(QString::number(c));
    const QStringList row1 { QStringLiteral("No"), QStringLiteral("日付＼ｲﾍﾞﾝﾄ"),
        QStringLiteral("スコア"), QStringLiteral("パット"), QStringLiteral("OB"),
        QStringLiteral("ペナ") };
    return row0.join(u'\t') + u'\r' + row1.join(u'\t') + u'\r';
}

} // namespace

QString ScoreChooserTitle()
{
    return QStringLiteral("Vorna･Qesti ﾃﾞｨﾚｸﾄﾘ名（読込）");
}

QString FullRoundFileName()
{
    return QStringLiteral("Vorna.Dat");
}

QString HalfRoundFileName()
{
    return QStringLiteral("Qesti.Dat");
}

std::optional<QString> ScoreDirectory(const QString &name, PathStyle style)
{
    if (style == PathStyle::Windows) {
        const qsizetype last = std::max(name.lastIndexOf(u'\\'), name.lastIndexOf(u'/'));
        // Positions 1 and 2 (indices 0 and 1) cannot end a directory: "\x", "C\x".
        if (last < 2)
            return std::nullopt;
        return name.left(last + 1);
    }
    const qsizetype last = name.lastIndexOf(u'/');
    if (last < 0)
        return std::nullopt;
    return name.left(last + 1);
}

double ScoreFieldNumber(QByteArrayView field)
{
    field = field.first(std::min<qsizetype>(field.size(), 5));
    QByteArray number;
    bool digits = false;
    bool point = false;
    for (const char c : field) {
        if (c == ' ' || c == '\t')
            continue;
        if ((c == '+' || c == '-') && number.isEmpty()) {
            number += c;
            continue;
        }
        if (c >= '0' && c <= '9') {
            number += c;
            digits = true;
            continue;
        }
        if (c == '.' && !point) {
            number += c;
            point = true;
            continue;
        }
        break;
    }
    if (!digits)
        return 0;
    return number.toDouble();
}

QString ScoreImportMessage(ScoreImportProblem problem)
{
    switch (problem) {
    case ScoreImportProblem::BadDirectory:
        return QStringLiteral("ディレクトリの指定が変です？？？");
    case ScoreImportProblem::NoData:
        return QStringLiteral("ファイルが無いか、データがありません");
    case ScoreImportProblem::None:
        break;
    }
    return {};
}

ScoreImportResult ImportScoreFiles(const QString &chosenName, PathStyle style)
{
    ScoreImportResult result;
    const auto dir = ScoreDirectory(chosenName, style);
    if (!dir) {
        result.problem = ScoreImportProblem::BadDirectory;
        return result;
    }

    QFile fullRounds(findInDirectory(*dir, FullRoundFileName()));
    if (!fullRounds.open(QIODevice::ReadOnly)) {
        result.problem = ScoreImportProblem::NoData;
        return result;
    }
    const qint64 fullRoundCount = fullRounds.size() / FullRoundRecordSize;
    if (fullRoundCount == 0) {
        result.problem = ScoreImportProblem::NoData;
        return result;
    }

    QFile halfRounds(findInDirectory(*dir, HalfRoundFileName()));
    qint64 halfRoundCount = 0;
    if (halfRounds.open(QIODevice::ReadOnly))
        halfRoundCount = halfRounds.size() / HalfRoundRecordSize;
    else
        result.halfRoundError = halfRounds.errorString();

    QString text = titleRows();
    QByteArray record;
    for (qint64 i = 1; i <= fullRoundCount; ++i) {
        if (!readRecord(fullRounds, i, FullRoundRecordSize, record))
            continue;
        const FullRound round = parseFullRound(record);
        if (round.status == 1 || round.halfCount <= 0)
            continue;
        const qint64 first = round.firstHalf;
        const qint64 last = first + round.halfCount - 1;
        if (first < 1 || last > halfRoundCount)
            continue;

        double s[5] = { 0, 0, 0, 0, 0 };
        bool whole = true;
        for (qint64 h = first; h <= last && whole; ++h) {
            whole = readRecord(halfRounds, h, HalfRoundRecordSize, record);
            if (!whole)
                break;
            // Fields 1, 3, 4, 5 and 7 of ten bytes each.
            static constexpr int offsets[5] = { 0, 20, 30, 40, 60 };
            for (int k = 0; k < 5; ++k)
                s[k] += ScoreFieldNumber(QByteArrayView(record).sliced(offsets[k], 10));
        }
        if (!whole || s[0] == 0)
            continue;

        ++result.rounds;
        text += QString::number(result.rounds) + u'\t' + round.date;
        for (int k = 1; k < 5; ++k)
            text += u'\t' + FormatGeneralNumber(s[k] / s[0] * 72);
        text += u'\r';
    }

    result.nRows = result.rounds + 2;
    result.tableText = text;
    return result;
}

} // namespace rytmo
