#pragma once

// The shape the three chart windows share. What a chart needs is prepared
// first, from the request its dialog handed back: by a plain function that
// returns the chart's data or the Failure why there is none (a date that
// cannot be read, FailureCause::UnreadableDate), or, where the dialog has already checked and built
// it, by the request itself. The window is then built from the data and cannot fail. openChart is
// the one end of every chart chain: it closes the busy panel and shows the message or the window.
//
// The base owns the output pair cmndOut ("ﾌｧｲﾙ", "印刷") with their hints;
// each hands the chart to ChartOut under the window's caption and the
// window repaints itself afterwards. Ctrl+C, and コピー of the menu a right
// click on the chart opens, put the chart on the clipboard (copyChart).
//
// Interface of a chart window: made and run by openChart. Its controls are its own.

#include "core/failure.h"

#include <QDialog>

#include <array>

namespace rytmo {

class ChartView;
class HintButton;
class SharedState;

class ChartWindow : public QDialog
{
    Q_OBJECT
protected:
    ChartWindow(SharedState &state, const QString &caption, QWidget *parent);

    // Makes the output pair at (6720, top) and (7560, top), in twips; they put
    // out outputChart().
    void placeOutputButtons(int top);
    virtual ChartView *outputChart() const = 0;

    void contextMenuEvent(QContextMenuEvent *event) override;

    SharedState &m_state;
    std::array<HintButton *, 2> cmndOut {}; // "ﾌｧｲﾙ", "印刷"

private:
    const QString m_caption;
};

// Closes busyPanel (may be null), which must not stand over what comes next,
// then tells problem in a message titled caption.
void refuseChart(
    QWidget *busyPanel, QWidget *parent, const QString &problem, const QString &caption);
void closeBusyPanel(QWidget *busyPanel);

// The window is built from data (under the busy panel), the panel closes and
// the window runs.
template <class Window, class Data>
int openChart(SharedState &state, const Data &data, QWidget *busyPanel, QWidget *parent)
{
    Window window(state, data, parent);
    closeBusyPanel(busyPanel);
    return window.exec();
}

// With data, as above; without, the message says why and no window is made.
template <class Window, class Data>
int openChart(SharedState &state, const Result<Data> &prepared, QWidget *busyPanel, QWidget *parent)
{
    if (!prepared) {
        refuseChart(busyPanel, parent, prepared.reason(), Window::caption());
        return QDialog::Rejected;
    }
    return openChart<Window>(state, *prepared, busyPanel, parent);
}

} // namespace rytmo
