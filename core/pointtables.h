#pragma once

// The correlation chart's data: the correlation table turned on its side,
// one series per event and one point per record, with the cycle value of the
// record's date as x. All three cycles are computed at once, so switching
// the cycle in the chart is a pure redraw.

#include "core/correlationtable.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace rytmo {

// A score as a number: blanks around it ignored, an optional sign, digits
// with at most one point, optionally an exponent; full-width digits, sign and
// point count like half-width ones (typed with the input method on).
// Empty text or anything else has no value.
std::optional<double> ScoreValue(const QString &text);

struct PointTables
{
    int m = 0; // events (1..10)
    int n = 0; // records

    QStringList eventNames; // m names, event i at index i - 1
    QStringList recordDates; // n date texts as typed
    // scores[i - 1][j - 1]: the score text of event i on record j, unchanged.
    QList<QStringList> scores;
    // x[k - 1][j - 1]: the value of cycle k (1..3, BioCycles order) on the date
    // of record j.
    std::array<QList<double>, 3> x;

    // The points of event i (1..m) for cycle k (1..3), in record order. A
    // score that is empty or not a number is left out (it is not taken as 0),
    // so it is also out of the series' best-fit line.
    QList<QPointF> seriesPoints(int event, int cycle) const;
};

enum class PointTablesOutcome {
    Ready,
    NoEvents, // no event name in row 1, column 2
    NoRecords, // no date in row 2, column 1
    BadDate, // a date that is not a date; see badDateRow / badDateText
};

struct PointTablesResult
{
    PointTablesOutcome outcome = PointTablesOutcome::NoEvents;
    PointTables tables; // filled when Ready
    // For BadDate: the table row of the record whose date failed (>= 2; its
    // running number is row - 1), or -1 when the birth date failed; and the
    // text that failed.
    int badDateRow = -1;
    QString badDateText;
};

// Events run from column 2 to the first empty name in row 1, records from
// row 2 to the first empty date in column 1; whatever lies beyond either is
// ignored. NoEvents is decided before NoRecords. Then the birth date and each
// record date (in row order) must be dates; the first that is not gives
// BadDate, so the chart window can refuse with a message before drawing.
// The refusal of a BadDate result is UnreadableDateMessage (core/messages.h).
PointTablesResult BuildPointTables(const CorrelationTable &table, const QString &birthDateText);

} // namespace rytmo
