/*
 * Turns a correlation table into chart series and reads score texts as numbers. BuildPointTables
 * first finds the extent of events and records, then parses the dates and computes the cycle
 * values, and last copies the scores by event. Scores stay text until seriesPoints converts them,
 * so an unreadable score costs one point and does not stop the build.
 */
#include "core/pointtables.h"

#include "core/biorhythm.h"
#include "core/dates.h"
#include "core/textutils.h"

#include <QLocale>

#include <cmath>

namespace rytmo {

namespace {

// Full-width digits, sign and point to their half-width forms.
QString halfWidthNumber(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'０' && u <= u'９')
            out += QChar(u'0' + (u - u'０'));
        else if (u == u'．')
            out += u'.';
        else if (u == u'－' || u == u'−')
            out += u'-';
        else if (u == u'＋')
            out += u'+';
        else
            out += c;
    }
    return out;
}

// Sign, digits, at most one point, optional exponent; nothing else. Keeps
// out what QLocale would also take ("inf", "nan", group separators).
bool looksNumeric(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    bool digits = false;
    // isDigit also accepts digits of other scripts, so the range test limits this to ASCII.
    while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 0x80) {
        ++i;
        digits = true;
    }
    if (i < n && text.at(i) == u'.') {
        ++i;
        while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 0x80) {
            ++i;
            digits = true;
        }
    }
    // Digits on either side of the point are enough: ".5" and "5." pass, while "." or a lone sign
    // does not.
    if (!digits)
        return false;
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        ++i;
        if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
            ++i;
        bool expDigits = false;
        while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 0x80) {
            ++i;
            expDigits = true;
        }
        if (!expDigits)
            return false;
    }
    return i == n;
}

} // namespace

std::optional<double> ScoreValue(const QString &text)
{
    const QString t = halfWidthNumber(TrimRightBlanks(TrimLeftBlanks(text)));
    if (!looksNumeric(t))
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    // A well-formed text such as "1e999" can still exceed the range of a double, and no infinity
    // may reach the chart.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QList<QPointF> PointTables::seriesPoints(int event, int cycle) const
{
    QList<QPointF> points;
    // An event or cycle out of range gives an empty series, which also keeps the index lookups
    // below within bounds.
    if (event < 1 || event > m || cycle < 1 || cycle > 3)
        return points;
    const QStringList &row = scores.at(event - 1);
    const QList<double> &xs = x.at(cycle - 1);
    for (int j = 0; j < n; ++j) {
        // Index j names the same record in both lists, so a skipped score drops its x value too
        // and later points keep their own dates.
        if (const auto y = ScoreValue(row.at(j)))
            points.append(QPointF(xs.at(j), *y));
    }
    return points;
}

PointTablesResult BuildPointTables(const CorrelationTable &table, const QString &birthDateText)
{
    PointTablesResult result;

    // endCol stops one past the last name: with names in columns 2 to 4 it is 5, giving m = 3.
    // endRow below works the same way for records.
    int endCol = 2;
    while (endCol < table.Cols() && !table.cell(1, endCol).isEmpty())
        ++endCol;
    if (endCol == 2) {
        result.outcome = PointTablesOutcome::NoEvents;
        return result;
    }
    int endRow = 2;
    while (endRow < table.Rows() && !table.cell(endRow, 1).isEmpty())
        ++endRow;
    if (endRow == 2) {
        result.outcome = PointTablesOutcome::NoRecords;
        return result;
    }

    const auto birth = ParseDate(birthDateText);
    if (!birth) {
        result.outcome = PointTablesOutcome::BadDate;
        result.badDateText = birthDateText;
        return result;
    }

    PointTables &t = result.tables;
    t.m = endCol - 2;
    t.n = endRow - 2;
    for (int r = 2; r < endRow; ++r) {
        const QString dateText = table.cell(r, 1);
        const auto day = ParseDate(dateText);
        if (!day) {
            // Discards the dates and cycle values gathered from earlier rows, so a refused result
            // carries no half-filled tables.
            result = {};
            result.outcome = PointTablesOutcome::BadDate;
            result.badDateRow = r;
            result.badDateText = dateText;
            return result;
        }
        t.recordDates.append(dateText);
        const qint64 days = DaysSinceBirth(*birth, *day);
        // Each record appends one value per cycle, keeping the x lists in step with recordDates;
        // cycle.index counts from 1, the array from 0.
        for (const BioCycle &cycle : BioCycles())
            t.x[cycle.index - 1].append(CycleValue(days, cycle.period));
    }
    // Columns become rows here: each event's scores are gathered down the records, in the order
    // the dates were appended.
    for (int c = 2; c < endCol; ++c) {
        t.eventNames.append(table.cell(1, c));
        QStringList row;
        row.reserve(t.n);
        for (int r = 2; r < endRow; ++r)
            row.append(table.cell(r, c));
        t.scores.append(row);
    }
    result.outcome = PointTablesOutcome::Ready;
    return result;
}

} // namespace rytmo
