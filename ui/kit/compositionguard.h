#pragma once

// Text an input method composes ends once: committed where it was typed, or
// dropped by the program (the correlation table's editor leaving its cell).
// IBus with mozc commits it a second time when Qt resets the input method
// after the focus has moved, and that commit lands in whatever has the focus
// by then: the next text box, or the table's editor over its next cell. The
// guard, one for the whole program, drops a commit of exactly the text whose
// composition just ended when it comes before any new composition or key;
// an input method commits nothing on its own in between.

#include <QObject>
#include <QString>

namespace rytmo {

class CompositionGuard : public QObject
{
public:
    // Watches every window of the application from now until destroyed.
    CompositionGuard();
    ~CompositionGuard() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_composing; // shown, not yet committed
    QString m_ended; // the last composition that ended, until the next key
};

} // namespace rytmo
