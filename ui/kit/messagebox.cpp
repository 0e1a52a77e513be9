#include "ui/kit/messagebox.h"

namespace rytmo {

QMessageBox::StandardButton showMessage(QWidget *parent, const QString &text, const QString &title,
    MessageIcon icon, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(parent);
    box.setObjectName(QStringLiteral("rytmoMessage"));
    box.setWindowTitle(title);
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    switch (icon) {
    case MessageIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    box.setStandardButtons(buttons);
    if (buttons.testFlag(QMessageBox::No))
        box.setEscapeButton(QMessageBox::No);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace rytmo
