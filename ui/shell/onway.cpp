#include "ui/shell/onway.h"

#include "ui/kit/controls.h"
#include "ui/kit/panel3d.h"
#include "ui/kit/twips.h"
#include "ui/kit/windowframe.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>

namespace rytmo {

namespace {

// Longest wait for the window system to map the panel; past it the panel
// is painted whenever it does appear.
constexpr int ExposeWaitMs = 1000;

// Ends loop when window is exposed. The loop returns once the expose event
// has been handled, and handling it paints the window and sends the
// picture to the window system.
class ExposeWatch : public QObject
{
public:
    ExposeWatch(QWindow *window, QEventLoop &loop)
        : m_window(window)
        , m_loop(loop)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // An expose event also tells of a window that went out of sight.
        if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed())
            m_loop.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QWindow *m_window;
    QEventLoop &m_loop;
};

void waitUntilExposed(QWidget *widget)
{
    QWindow *window = widget->windowHandle();
    if (!window || window->isExposed())
        return;
    QEventLoop loop;
    const ExposeWatch watch(window, loop);
    QTimer::singleShot(ExposeWaitMs, &loop, &QEventLoop::quit);
    // Clicks and keys wait until the chart window is up.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

OnWay::OnWay(QWidget *parent)
    : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("OnWay"));
    // Never the window whose closing ends the program, and it must not take
    // the focus from the window that is about to open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    setClientSizeTwips(this, 4920, 405);

    Panel3D1 = placed<Panel3D>(
        this, "Panel3D1", 0, 0, 4935, 375, QStringLiteral("しばらくお待ちください"));
    Panel3D1->setColours(QColor(255, 255, 0));
}

void OnWay::showBusy(const QString &caption)
{
    // A notice, not a window to work with: its caption and nothing to click.
    // Its X window is made here, when it is first needed, not at start, and
    // by create(): made by winId() it would make every control of the main
    // menu an X window of its own too (each painted and sent apart).
    create();
    titleBarOnly(this);
    setWindowTitle(caption);
    centreOnScreen(this);
    show();
    raise();
    waitUntilExposed(this);
    repaint();
    // Sends the painted panel to the window system. User input stays queued:
    // a second click on the main menu must not start another chain now.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void OnWay::closeEvent(QCloseEvent *event)
{
    // A window manager may draw a close box all the same; the panel goes
    // when its chain closes it, not halfway through.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace rytmo
