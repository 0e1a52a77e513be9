#include "ui/charts/chartwindow.h"

#include "ui/charts/chartout.h"
#include "ui/charts/chartview.h"
#include "ui/kit/controls.h"
#include "ui/kit/hintbutton.h"
#include "ui/kit/messagebox.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QShortcut>

namespace rytmo {

ChartWindow::ChartWindow(SharedState &state, const QString &caption, QWidget *parent)
    : QDialog(parent)
    , m_state(state)
    , m_caption(caption)
{
    setWindowTitle(caption);
    // A text box with the focus keeps Ctrl+C for its own selection.
    auto *copy = new QShortcut(QKeySequence::Copy, this);
    connect(copy, &QShortcut::activated, this, [this] {
        if (const ChartView *chart = outputChart())
            copyChart(*chart);
    });
}

void ChartWindow::contextMenuEvent(QContextMenuEvent *event)
{
    // Only the chart and what lies on it has the menu; a right click on a
    // button shows its hint instead.
    ChartView *chart = outputChart();
    if (!chart || !chart->isVisible()
        || !chart->rect().contains(chart->mapFrom(this, event->pos()))) {
        QDialog::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    menu.addAction(QStringLiteral("コピー"), this, [chart] { copyChart(*chart); });
    menu.exec(event->globalPos());
    update();
}

void ChartWindow::placeOutputButtons(int top)
{
    cmndOut[0] = placed<HintButton>(this, "cmndOut0", 6720, top, 735, 435, QStringLiteral("ﾌｧｲﾙ"));
    cmndOut[0]->setHint(QStringLiteral("表示中のグラフをファイル（ＢＭＰ形式）に\nセーブします。"));
    cmndOut[1] = placed<HintButton>(this, "cmndOut1", 7560, top, 735, 435, QStringLiteral("印刷"));
    cmndOut[1]->setHint(QStringLiteral("表示中のグラフを印刷します。"));
    static const std::array<QString, 2> destinations { QStringLiteral("File"),
        QStringLiteral("Printer") };
    for (std::size_t i = 0; i < 2; ++i) {
        connect(cmndOut[i], &QPushButton::clicked, this, [this, i] {
            // The caption names the chart in the chooser and the messages.
            ChartOut(m_state, this, destinations[i], outputChart(), m_caption);
            update();
        });
    }
}

void closeBusyPanel(QWidget *busyPanel)
{
    if (busyPanel)
        busyPanel->close();
}

void refuseChart(
    QWidget *busyPanel, QWidget *parent, const QString &problem, const QString &caption)
{
    closeBusyPanel(busyPanel);
    showMessage(parent, problem, caption, MessageIcon::Exclamation);
}

} // namespace rytmo
