#pragma once

// The correlation chart: every event of the correlation table against one
// cycle of the biorhythm, a best-fit line per event. The window copies the
// table it is given and builds the point tables of all three cycles while it
// is made, so a cycle button only redraws.
//
// A table without event names or without dated records gives a window that
// says so and offers only 終了. A record date or birth date that cannot be
// read is reported in a message before anything is drawn; valid() is then
// false and exec() returns at once, so the opener never shows the window.
// The busy panel is closed on every path.

#include "core/correlationtable.h"
#include "core/pointtables.h"

#include <QDialog>

#include <array>

namespace rytmo {

class ChartView;
class HintButton;
class Panel3D;
class SharedState;

class RYRel : public QDialog
{
    Q_OBJECT
public:
    // Reads SubjectName and SubjectBirthDate from state. busyPanel (may be
    // null) is closed once the window is ready, whatever the outcome.
    RYRel(SharedState &state, const CorrelationTable &table, QWidget *busyPanel,
        QWidget *parent = nullptr);

    bool valid() const { return m_valid; }
    // Rejected without showing anything when a date could not be read.
    int exec() override;

    PointTablesOutcome outcome() const { return m_outcome; }
    // Filled when outcome() is Ready.
    const PointTables &pointTables() const { return m_tables; }
    // The cycle shown (1..3), 0 before the first pick.
    int shownCycle() const { return m_cycle; }

    // Index k (1..3) is cycle k of BioCycles; index 0 is unused.
    std::array<HintButton *, 4> cmndBio {};
    std::array<HintButton *, 2> cmndOut {}; // "ﾌｧｲﾙ", "印刷"
    HintButton *cmndEnd = nullptr;
    ChartView *grphRel = nullptr;
    Panel3D *pnlRmk = nullptr;

Q_SIGNALS:
    // cmndOut[index] was clicked: 0 saves the chart as a file, 1 prints it.
    // The window repaints itself when the handler returns.
    void outputRequested(int index);

private:
    void showCycle(int cycle);

    SharedState &m_state;
    CorrelationTable m_table;
    PointTables m_tables;
    PointTablesOutcome m_outcome = PointTablesOutcome::NoEvents;
    int m_cycle = 0;
    bool m_valid = false;
};

} // namespace rytmo
