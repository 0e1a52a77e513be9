#pragma once

// The "参照" buttons of the request dialogs: the person list opens, and the
// line the user confirms it with comes back as that line's name (word 2)
// and birth date (word 3).

#include <QString>

#include <optional>

class QWidget;

namespace rytmo {

class SharedState;

struct PickedPerson
{
    QString name;
    QString birthDate;
};

// Runs BNameLst and reads the line it leaves in lblResponce: the person on
// it, or none when nothing was picked (Cancel, or OK with no line selected).
std::optional<PickedPerson> askPerson(SharedState &state, QWidget *parent);

} // namespace rytmo
