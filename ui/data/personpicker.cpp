#include "ui/data/personpicker.h"

#include "core/textutils.h"
#include "ui/data/bnamelst.h"

#include <QLabel>
#include <QLineEdit>

namespace rytmo {

bool pickPerson(SharedState &state, QWidget *parent, QLineEdit *name, QLineEdit *birthDate)
{
    BNameLst dialog(state, parent);
    dialog.exec();
    const QString line = dialog.lblResponce->text();
    if (line.isEmpty())
        return false;
    if (name)
        name->setText(GetWord(line, 2));
    if (birthDate)
        birthDate->setText(GetWord(line, 3));
    return true;
}

} // namespace rytmo
