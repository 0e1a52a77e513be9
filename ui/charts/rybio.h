#pragma once

// The biorhythm chart of one person. Everything is computed once, while the
// window is built, from SubjectName, SubjectBirthDate, ChartDate and
// ChartSpan; the window writes no shared value. When either date cannot be
// read it says so, draws nothing and valid() is false: the opener must not
// show it (exec() then returns Rejected at once).

#include <QDialog>

#include <array>

namespace rytmo {

class SharedState;
class ChartView;
class HintButton;
class Panel3D;

class RYBio : public QDialog
{
    Q_OBJECT
public:
    // busyPanel (may be null) is closed once the chart is ready, or at once
    // when there is nothing to chart.
    RYBio(SharedState &state, QWidget *busyPanel, QWidget *parent = nullptr);

    bool valid() const { return m_valid; }
    int exec() override;

    Panel3D *pnlTitle = nullptr;
    std::array<Panel3D *, 3> pnlRmkTitle{};
    std::array<Panel3D *, 3> pnlRmk{};
    std::array<HintButton *, 2> cmndOut{};
    HintButton *cmndOK = nullptr;
    ChartView *Graph1 = nullptr;
    // The level marks on the chart's left edge: good, caution (zero), bad.
    Panel3D *Panel3D1 = nullptr;
    Panel3D *Panel3D3 = nullptr;
    Panel3D *Panel3D2 = nullptr;

Q_SIGNALS:
    // cmndOut[index] was clicked: 0 saves the chart as a file, 1 prints it.
    // The window repaints itself when the handler returns.
    void outputRequested(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool load(QWidget *busyPanel);
    void placeLevelPanels();

    SharedState &m_state;
    bool m_valid = false;
};

} // namespace rytmo
