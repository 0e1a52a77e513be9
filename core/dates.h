#pragma once

// Date texts. The stored form is YY/MM/DD with YY meaning 1900 + YY, which
// every file written so far relies on. Dates from 2000 on are written with
// four digits so that they read back as themselves.
//
// ParseDate also accepts a four-digit year (0001-9999), one-digit month or
// day and "-" or "." as separator (one kind per text). Blanks around the
// text are ignored; anything else that is not a real calendar day fails.

#include <QDate>
#include <QString>

#include <optional>

namespace rytmo {

std::optional<QDate> ParseDate(const QString &text);

// "yy/mm/dd" for 1900-1999, "yyyy/mm/dd" otherwise; empty for an invalid date.
QString FormatDate(QDate date);
// "yy/mm" for 1900-1999, "yyyy/mm" otherwise; empty for an invalid date.
QString FormatMonth(QDate date);

// Calendar days from birth to day: 0 on the birthday, negative before it.
// 0 when either date is invalid, so parse with ParseDate first.
qint64 DaysSinceBirth(QDate birth, QDate day);

} // namespace rytmo
