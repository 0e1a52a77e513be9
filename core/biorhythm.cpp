/*
 * Turns a count of days into a position on a cycle and that position into advice. CycleValue gives
 * the sine, DayOutlook weighs a day against its two neighbours through it, and OutlookText words
 * the result. No state is kept but the constant table of cycles, built on first use.
 */
#include "core/biorhythm.h"

#include <cmath>

namespace rytmo {

const std::array<BioCycle, 3> &BioCycles()
{
    static const std::array<BioCycle, 3> cycles { {
        { 1, QStringLiteral("体力"), 23, 9 },
        { 2, QStringLiteral("感情"), 28, 2 },
        { 3, QStringLiteral("知性"), 33, 12 },
    } };
    return cycles;
}

double CycleValue(qint64 days, int period)
{
    if (period < 1)
        return 0; // no cycle; also keeps the remainder below defined
    const qint64 r = days % period; // C++ truncates: r has the sign of days
    // Left to right, exactly as the charts always computed it.
    const double angle = static_cast<double>(r) / period * 2 * 3.141592;
    return std::sin(angle);
}

Outlook DayOutlook(qint64 days, int period)
{
    const double before = CycleValue(days - 1, period);
    const double today = CycleValue(days, period);
    const double after = CycleValue(days + 1, period);
    // With period 28, day 14 has neighbours of about +0.22 and -0.22, a crossing. Day 1 is Caution
    // too, as day 0 gives exactly 0.
    if (before * after <= 0)
        return Outlook::Caution;
    const bool up = after > before;
    const bool plus = today > 0;
    if (up)
        return plus ? Outlook::UpPlus : Outlook::UpMinus;
    return plus ? Outlook::DownPlus : Outlook::DownMinus;
}

QString OutlookText(Outlook outlook)
{
    switch (outlook) {
    case Outlook::Caution:
        return QStringLiteral("注意してくださいね　(ﾟﾟ)");
    case Outlook::UpPlus:
        return QStringLiteral("これから調子は最高！！！　ガンガンいこうぜぇ！  ＼(^o^)／");
    case Outlook::UpMinus:
        return QStringLiteral("だんだんよくなりますが、要注意です。少し抑え目にね。　　(^_-)");
    case Outlook::DownPlus:
        return QStringLiteral("だんだん調子が落ちてくるようですょ。慎重にいきましょう。(ﾟ-ﾟ)");
    case Outlook::DownMinus:
        return QStringLiteral("ますます低迷します。ここはじっと我慢の子ですね。　(-.-)");
    }
    return {};
}

} // namespace rytmo
