#pragma once

// The busy notice shown while a chart window computes. It is modeless and
// has nothing that reacts to the user; the chain's end (openChart) closes it
// when the chart window is ready or there is nothing to chart. Closing it
// when it is already closed does nothing.
//
// Interface: showBusy(), close(). The panel is its own.

#include <QWidget>

namespace rytmo {

class Panel3D;

class OnWay : public QWidget
{
    Q_OBJECT
public:
    explicit OnWay(QWidget *parent = nullptr);

    // Sets the caption, shows the panel centred and puts it on the screen
    // before returning, because the caller goes on computing without
    // returning to the event loop.
    void showBusy(const QString &caption);

protected:
    // Refuses the window manager's close (its × or Alt+F4).
    void closeEvent(QCloseEvent *event) override;

private:
    Panel3D *Panel3D1 = nullptr;
};

} // namespace rytmo
