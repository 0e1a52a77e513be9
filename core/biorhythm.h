#pragma once

// The three cycles and the one formula every chart uses, so that all
// windows agree on every day to the last digit.

#include <QString>

#include <array>

namespace rytmo {

struct BioCycle
{
    int index; // 1..3, the order of series, legends, advice rows and buttons
    QString name; // "体力", "感情", "知性"
    int period; // days
    int colour; // index into the 16-colour palette
};

const std::array<BioCycle, 3> &BioCycles();

// sin(r / P * 2 * 3.141592) with r the truncating remainder of days / P (it
// takes the sign of days). The six-decimal constant is intentional: charts
// and advice were always computed with it, so the half-period value is a
// tiny positive number and not zero. A period below 1 gives 0.
double CycleValue(qint64 days, int period);

enum class Outlook { Caution, UpPlus, UpMinus, DownPlus, DownMinus };

// Caution when the neighbours' product is <= 0 (a crossing, or a zero
// neighbour); otherwise up/down from the neighbours, plus/minus from the day.
Outlook DayOutlook(qint64 days, int period);

QString OutlookText(Outlook outlook);

} // namespace rytmo
