#include "ui/shell/onway.h"

#include "ui/kit/controls.h"
#include "ui/kit/panel3d.h"
#include "ui/kit/twips.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>

namespace rytmo {

namespace {

// Longest wait for the window system to map the panel; past it the panel
// is painted whenever it does appear.
constexpr int ExposeWaitMs = 1000;

void waitUntilExposed(QWidget *widget)
{
    QWindow *window = widget->windowHandle();
    if (!window || window->isExposed())
        return;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(5);
    const QDeadlineTimer deadline(ExposeWaitMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&]() {
        if (window->isExposed() || deadline.hasExpired())
            loop.quit();
    });
    poll.start();
    // Clicks and keys wait until the chart window is up.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

OnWay::OnWay(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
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

} // namespace rytmo
