#pragma once

// The "参照" buttons of the request dialogs: open the person list and, when
// the user confirms it with a line selected, put that line's name (word 2)
// and birth date (word 3) into the caller's two fields. Otherwise the
// fields keep their text.

class QLineEdit;
class QWidget;

namespace rytmo {

class SharedState;

// True when a line was handed back and the fields were filled. Either
// field may be null; it is then left out.
bool pickPerson(SharedState &state, QWidget *parent, QLineEdit *name, QLineEdit *birthDate);

} // namespace rytmo
