/*
 * An application-wide event filter follows a composition through two strings: m_composing while
 * its preedit text is shown, then m_ended until a key press or a new composition clears it.
 */
#include "ui/kit/compositionguard.h"

#include <QCoreApplication>
#include <QInputMethodEvent>

namespace rytmo {

CompositionGuard::CompositionGuard()
{
    QCoreApplication::instance()->installEventFilter(this);
}

CompositionGuard::~CompositionGuard()
{
    // The application object may already be gone by now.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool CompositionGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::InputMethod: {
        const auto *input = static_cast<QInputMethodEvent *>(event);
        if (!input->preeditString().isEmpty()) {
            m_composing = input->preeditString();
            m_ended.clear();
        } else if (!m_composing.isEmpty()) {
            // This event ends the composition: commits it, or drops it.
            m_ended = m_composing;
            m_composing.clear();
        } else if (!m_ended.isEmpty() && input->commitString() == m_ended) {
            // With "abc" just ended, a bare commit of "abc" stops here; m_ended stays set, so a
            // further repeat is dropped too.
            return true;
        }
        break;
    }
    case QEvent::KeyPress:
        m_ended.clear();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace rytmo
