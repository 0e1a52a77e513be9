#pragma once

// Date texts. The stored form is YY/MM/DD with YY meaning 1900 + YY, which
// every file written so far relies on. Dates from 2000 on are written with
// four digits so that they read back as themselves.
//
// ParseDate also accepts a four-digit year (0001-9999), one-digit month or
// day and "-" or "." as separator (one kind per text). Full-width digits
// and "／", "－", "．", "・", "･" (as a Japanese input method types them) read
// as their half-width forms, "・" and "･" as "/"; so do the dashes an input
// method types for "-": U+2212 (minus sign), U+2010-U+2015, "ー" and "ｰ".
// Blanks around the text are ignored; anything else that is not a real
// calendar day fails. The refusal of a text that is not a date is
// UnreadableDateText (core/messages.h).

#include "core/messages.h"

#include <QDate>
#include <QString>

#include <optional>

namespace rytmo {

std::optional<QDate> ParseDate(const QString &text);

// The date text of the first day of a month text: "95/07" gives "95/07/01".
// The day follows the month's own separator and digit width, so a month
// ParseDate can read as a day's year and month gives a date it reads
// ("1995-02" gives "1995-02-01", "９５．０２" gives "９５．０２．０１"); a text
// without a separator gets "/01".
QString MonthDateText(const QString &month);

// True for the days a date text can name: 0001/01/01 to 9999/12/31.
bool IsWritableDate(QDate date);

// "yy/mm/dd" for 1900-1999, "yyyy/mm/dd" otherwise; empty for a date that
// IsWritableDate refuses.
QString FormatDate(QDate date);
// "yy/mm" for 1900-1999, "yyyy/mm" otherwise; empty likewise.
QString FormatMonth(QDate date);

// Calendar days from birth to day: 0 on the birthday, negative before it.
// 0 when either date is invalid, so parse with ParseDate first.
qint64 DaysSinceBirth(QDate birth, QDate day);

} // namespace rytmo
