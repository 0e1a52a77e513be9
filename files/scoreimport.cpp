#include "files/scoreimport.h"

#include "core/correlationtable.h"
#include "core/fileaccess.h"
#include "core/textutils.h"
#include "files/correlationfile.h"
#include "files/generalnumber.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <array>
#include <cmath>
#include <vector>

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
qint16 int16At(QByteArrayView record, int offset)
{
    const auto b = [&](int i) { return quint16(quint8(record.at(offset + i))); };
    return qint16(quint16(b(0) | b(1) << 8));
}

qint32 int32At(QByteArrayView record, int offset)
{
    const auto b = [&](int i) { return quint32(quint8(record.at(offset + i))); };
    return qint32(b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24);
}

// decoder: one CP932 decoder for all fields (making one costs more than
// decoding a date), reset for each: a lead byte cut off at the field's end
// is dropped, as a decoder of its own would drop it.
QString decodeField(QByteArrayView bytes, QStringDecoder &decoder)
{
    // A NUL is never part of a typed text; an unused field may be all NULs.
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes = bytes.first(nul);
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    decoder.resetState();
    return decoder(bytes);
}

FullRound parseFullRound(QByteArrayView record)
{
    FullRound round;
    round.halfCount = int16At(record, 0);
    round.status = int16At(record, 2);
    round.firstHalf = int32At(record, 210);
    return round;
}

// The date is decoded only for a round that becomes a row.
QString roundDate(QByteArrayView record, QStringDecoder &decoder)
{
    // The date becomes one cell of the table text, where a tab or a line end
    // would split it and shift the row; a typed date holds none of them.
    return TrimRightBlanks(OneCellText(decodeField(record.sliced(4, 10), decoder)));
}

// The five numbers of every whole record of Qesti.Dat, each parsed once, and
// running totals for the ranges of halves that rounds ask for. A round's sums
// are those a half-by-half addition in file order gives, to the last bit:
// where every number of a field in the range is a whole number, that addition
// is exact (five digits, at most 32 767 halves: far below 2^53), and so is
// the difference of the running totals; a field with a fraction in the range
// is added half by half.
class HalfRounds
{
public:
    static constexpr int Fields = 5;

    explicit HalfRounds(QByteArrayView bytes)
    {
        const qsizetype count = bytes.size() / HalfRoundRecordSize;
        m_numbers.reserve(count);
        m_totals.reserve(count + 1);
        m_totals.push_back({});
        for (qsizetype i = 0; i < count; ++i) {
            const QByteArrayView record
                = bytes.sliced(i * HalfRoundRecordSize, HalfRoundRecordSize);
            // Fields 1, 3, 4, 5 and 7 of ten bytes each.
            static constexpr int offsets[Fields] = { 0, 20, 30, 40, 60 };
            std::array<double, Fields> numbers;
            Totals totals = m_totals.back();
            for (int k = 0; k < Fields; ++k) {
                numbers[k] = ScoreFieldNumber(record.sliced(offsets[k], 10));
                if (numbers[k] == std::trunc(numbers[k]))
                    totals.whole[k] += qint64(numbers[k]);
                else
                    ++totals.fractions[k];
            }
            m_numbers.push_back(numbers);
            m_totals.push_back(totals);
        }
    }

    // The sum of field k over records first to last (1-based); records
    // beyond the end read as empty records and add nothing.
    double sum(int k, qint64 first, qint64 last) const
    {
        last = std::min(last, qint64(m_numbers.size()));
        if (first < 1 || first > last)
            return 0;
        const Totals &before = m_totals[first - 1];
        const Totals &to = m_totals[last];
        if (to.fractions[k] == before.fractions[k])
            return double(to.whole[k] - before.whole[k]);
        double s = 0;
        for (qint64 h = first; h <= last; ++h)
            s += m_numbers[h - 1][k];
        return s;
    }

private:
    struct Totals
    {
        std::array<qint64, Fields> whole {}; // of the whole numbers so far
        std::array<qint64, Fields> fractions {}; // numbers with a fraction so far
    };
    std::vector<std::array<double, Fields>> m_numbers;
    std::vector<Totals> m_totals;
};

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
    // At most five digits: the whole number and the division by a power of
    // ten are exact before the one rounding, as a decimal conversion rounds.
    qint64 digitsValue = 0;
    int fractionDigits = 0;
    bool negative = false;
    bool sign = false;
    bool digits = false;
    bool point = false;
    for (const char c : field) {
        if (c == ' ' || c == '\t')
            continue;
        if ((c == '+' || c == '-') && !sign && !digits && !point) {
            sign = true;
            negative = c == '-';
            continue;
        }
        if (c >= '0' && c <= '9') {
            digitsValue = digitsValue * 10 + (c - '0');
            digits = true;
            if (point)
                ++fractionDigits;
            continue;
        }
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        break;
    }
    if (!digits)
        return 0;
    static constexpr double powers[] = { 1, 10, 100, 1000, 10000, 100000 };
    const double value = double(digitsValue) / powers[fractionDigits];
    return negative ? -value : value;
}

Result<ScoreImport> ImportScoreFiles(const QString &chosenName, PathStyle style)
{
    const auto dir = ScoreDirectory(chosenName, style);
    if (!dir)
        return Failure(FailureCause::BadScoreDirectory);

    // Each file is read once, whole; neither is ever longer than its cap.
    const Result<QByteArray> fullRounds
        = ReadFileBytes(findInDirectory(*dir, FullRoundFileName()), FullRoundFileCap);
    const qint64 fullRoundCount = fullRounds ? fullRounds->size() / FullRoundRecordSize : 0;
    if (fullRoundCount == 0)
        return Failure(FailureCause::NoScoreData);

    ScoreImport result;
    const QString halfRoundPath = findInDirectory(*dir, HalfRoundFileName());
    // Only the sums are kept, not the records.
    const HalfRounds halves = [&] {
        const Result<QByteArray> bytes = ReadFileBytes(halfRoundPath, HalfRoundFileCap);
        if (bytes)
            return HalfRounds(*bytes);
        result.halfRoundFailure = bytes.failure();
        result.warning = OpenFailedMessage(halfRoundPath, bytes.reason());
        return HalfRounds(QByteArrayView());
    }();

    QString text = titleRows();
    QStringDecoder decoder("windows-31j");
    for (qint64 i = 0; i < fullRoundCount; ++i) {
        const QByteArrayView record
            = QByteArrayView(*fullRounds).sliced(i * FullRoundRecordSize, FullRoundRecordSize);
        const FullRound round = parseFullRound(record);
        if (round.status == 1 || round.halfCount <= 0)
            continue;
        // No record 0 or below: such a round is taken as damaged, not summed.
        if (round.firstHalf < 1)
            continue;
        const qint64 first = round.firstHalf;
        const qint64 last = first + round.halfCount - 1;
        // The par sum first: a round of none costs no other sum.
        const double par = halves.sum(0, first, last);
        if (par == 0)
            continue;

        ++result.rounds;
        text += QString::number(result.rounds) + u'\t' + roundDate(record, decoder);
        for (int k = 1; k < HalfRounds::Fields; ++k)
            text += u'\t' + FormatGeneralNumber(halves.sum(k, first, last) / par * 72);
        text += u'\r';
        // One round more than the table holds makes the limit message
        // certain; the rest would only cost time.
        if (result.rounds > CorrelationTable::MaxRows - 2)
            break;
    }

    result.nRows = result.rounds + 2;
    result.tableText = text;
    return result;
}

} // namespace rytmo
