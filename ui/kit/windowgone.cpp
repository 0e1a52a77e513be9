#include "ui/kit/windowgone.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

namespace rytmo {

namespace {

class DestroyedWindowFilter : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & ~0x80) != XCB_DESTROY_NOTIFY)
            return false;
        const auto *destroyed = static_cast<const xcb_destroy_notify_event_t *>(message);
        // The window itself, as its own structure events report it; a
        // window that Qt destroyed no longer carries its id.
        if (destroyed->window != destroyed->event)
            return false;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->internalWinId() == WId(destroyed->window)) {
                // After the event, not inside Qt's handling of it.
                QTimer::singleShot(0, window, [window = QPointer<QWidget>(window)] {
                    if (window)
                        window->close();
                });
                break;
            }
        }
        return false;
    }
};

} // namespace

void closeWindowsDestroyedOutside()
{
    static DestroyedWindowFilter *filter = nullptr;
    if (filter || !qApp->nativeInterface<QNativeInterface::QX11Application>())
        return;
    filter = new DestroyedWindowFilter;
    qApp->installNativeEventFilter(filter);
}

} // namespace rytmo
