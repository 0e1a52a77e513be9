#pragma once

// One line of the person list, in byte columns counted in CP932:
//   1-3   running number, right-aligned (only its last three characters)
//   4     blank
//   5-28  name, padded with blanks, cut to 24 bytes
//   29    blank
//   30-39 birth date, padded with blanks, cut to 10 characters
// A stored entry is the line without its first four bytes.

#include <QString>

namespace rytmo {

// A full-width character that would straddle byte 24 is left out and the
// field padded, so the field is always exactly 24 bytes.
QString FormatPersonLine(const QString &number, const QString &name, const QString &birthDate);

// The number right-aligned in three characters, as column 1-3.
QString PersonNumberField(const QString &number);

// The stored entry of a line: everything after the number and its blank.
QString PersonEntry(const QString &line);

} // namespace rytmo
