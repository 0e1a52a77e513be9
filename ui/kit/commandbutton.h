#pragma once

// A command button that Enter clicks when it has the focus, as Space does,
// so a dialog's default button never answers for the button that has the
// focus. It is never a dialog's default button of its own accord.

#include <QPushButton>

namespace rytmo {

class CommandButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CommandButton(const QString &caption = {}, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace rytmo
