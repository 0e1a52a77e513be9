#pragma once

// Blank-aware text functions. A blank is a half-width space, a full-width
// space (U+3000) or a tab; nothing else, not CR or LF. Positions count
// characters (UTF-16 code units of BMP text), starting at 1.
//
// The odd corners are deliberate and stored files depend on them:
// NormaliseBlanks never touches the first and last character, and
// CollapseBlanks leaves two blanks of a run that starts at position 1.

#include <QString>

namespace rytmo {

bool IsBlank(QChar c);

QString TrimLeftBlanks(const QString &text);
QString TrimRightBlanks(const QString &text);

// Turns every blank at positions 2 .. length-1 into a half-width space.
QString NormaliseBlanks(const QString &text);

// Shrinks each blank run starting at position 2 or later to its first
// character (which keeps its kind).
QString CollapseBlanks(const QString &text);

// The n-th blank-separated word (n from 1), or empty for n < 1 or too few words.
QString GetWord(const QString &text, int n);

// Adds a line feed after every carriage return, even one already followed by LF.
QString CrToCrLf(const QString &text);

// Text that stays one cell of a tab-separated line: each tab, CR and LF
// becomes one half-width blank (a CR LF two). Used wherever outside text
// (a pasted cell, a score-file date) becomes a cell.
QString OneCellText(QString text);

} // namespace rytmo
