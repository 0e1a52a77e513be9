#pragma once

// The 3-D command button. A right press shows the button's hint in an
// information box titled with its caption (or the hint title given) and
// does not click; the left button works as usual. Without a hint text a
// right press does nothing. Enter on the focused button clicks it, as on
// every CommandButton.

#include "ui/kit/commandbutton.h"

namespace rytmo {

class HintButton : public CommandButton
{
    Q_OBJECT
public:
    explicit HintButton(const QString &caption = {}, QWidget *parent = nullptr);

    void setHint(const QString &text, const QString &title = {});
    QString hintText() const { return m_hint; }
    QString hintTitle() const { return m_hintTitle.isEmpty() ? text() : m_hintTitle; }

Q_SIGNALS:
    void hintShown();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QString m_hint;
    QString m_hintTitle;
};

} // namespace rytmo
