/*
 * Turns the modal person list into one optional value; the label's text, not the result of exec(),
 * tells whether someone was picked.
 */
#include "ui/data/personpicker.h"

#include "core/textutils.h"
#include "ui/data/bnamelst.h"

#include <QLabel>

namespace rytmo {

std::optional<PickedPerson> askPerson(SharedState &state, QWidget *parent)
{
    BNameLst dialog(state, parent);
    dialog.exec();
    const QString line = dialog.lblResponce->text();
    if (line.isEmpty())
        return std::nullopt;
    return PickedPerson { GetWord(line, 2), GetWord(line, 3) };
}

} // namespace rytmo
