// Date texts: any text parses or fails without a crash; a date that parses
// is a real day, its written form parses back to it, and its month form
// with "/01" names the first of its month. A day number taken from the
// input goes the other way: written, then read.

#include "core/dates.h"
#include "fuzz/fuzzsupport.h"

using namespace rytmo;

namespace {

void checkRoundTrip(QDate date, const QString &from)
{
    const QString written = FormatDate(date);
    FUZZ_CHECK(!written.isEmpty(), from);
    const auto back = ParseDate(written);
    FUZZ_CHECK(back && *back == date, from + u" -> " + written);
    const auto month = ParseDate(FormatMonth(date) + QStringLiteral("/01"));
    FUZZ_CHECK(month && *month == QDate(date.year(), date.month(), 1), from + u" -> " + written);
    // Two-digit years only for 1900-1999, so nothing is read a century off.
    const bool twoDigits = written.indexOf(u'/') == 2;
    FUZZ_CHECK(twoDigits == (date.year() >= 1900 && date.year() <= 1999), written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Input in(data, size);
    // A day from 0001-01-01 to 9999-12-31.
    const qint64 first = QDate(1, 1, 1).toJulianDay();
    const qint64 span = QDate(9999, 12, 31).toJulianDay() - first + 1;
    const std::uint32_t n = in.word16() | std::uint32_t(in.word16()) << 16;
    const QDate day = QDate::fromJulianDay(first + qint64(n % span));
    checkRoundTrip(day, QStringLiteral("day ") + QString::number(day.toJulianDay()));

    const QString text = QString::fromUtf8(in.rest());
    const auto parsed = ParseDate(text);
    if (!parsed)
        return 0;
    FUZZ_CHECK(parsed->isValid(), text);
    FUZZ_CHECK(parsed->year() >= 1 && parsed->year() <= 9999, text);
    checkRoundTrip(*parsed, text);
    // The days between two parsed dates are what the calendar says.
    FUZZ_CHECK(DaysSinceBirth(*parsed, day) == parsed->daysTo(day), text);
    FUZZ_CHECK(DaysSinceBirth(*parsed, *parsed) == 0, text);
    return 0;
}
