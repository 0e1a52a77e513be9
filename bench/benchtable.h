#pragma once

// The correlation table the benchmarks chart: ten events (the most a table
// holds) of records dated three days apart, with scores spread over 40..99.

#include "core/correlationtable.h"

#include <QDate>
#include <QString>

namespace rytmo::bench {

inline CorrelationTable correlationTable(int records)
{
    CorrelationTable table;
    table.SetupTable(CorrelationTable::MaxCols, records + 2);
    for (int c = 2; c < table.Cols(); ++c)
        table.setCell(1, c, QStringLiteral("試験%1").arg(c - 1));
    QDate day(1995, 1, 1);
    for (int r = 2; r < table.Rows(); ++r) {
        table.setCell(r, 1,
            QStringLiteral("%1/%2/%3")
                .arg(day.year() % 100, 2, 10, QChar(u'0'))
                .arg(day.month(), 2, 10, QChar(u'0'))
                .arg(day.day(), 2, 10, QChar(u'0')));
        day = day.addDays(3);
        for (int c = 2; c < table.Cols(); ++c)
            table.setCell(r, c, QString::number(40 + (r * 13 + c * 7) % 60));
    }
    return table;
}

} // namespace rytmo::bench
