#pragma once

// The correlation chart: every event of the correlation table against one
// cycle of the biorhythm, a best-fit line per event. The window is built from
// the request RYRelSet hands over, whose point tables of all three cycles
// were built (and a date that is not a date refused) at its OK, so a cycle
// button only redraws.
//
// A table without event names or without dated records gives a window that
// says so and offers only 終了.
//
// Interface: made and run by openChart; outcome(), pointTables(), shownCycle().

#include "core/pointtables.h"

#include "ui/charts/chartwindow.h"
#include "ui/data/ryrelset.h"

#include <array>

namespace rytmo {

class ChartView;
class HintButton;
class Panel3D;

class RYRel : public ChartWindow
{
    Q_OBJECT
public:
    RYRel(SharedState &state, const CorrelationRequest &request, QWidget *parent = nullptr);

    static QString caption();

    PointTablesOutcome outcome() const { return m_outcome; }
    // Filled when outcome() is Ready.
    const PointTables &pointTables() const { return m_tables; }
    // The cycle shown (1..3), 0 before the first pick.
    int shownCycle() const { return m_cycle; }

protected:
    ChartView *outputChart() const override { return grphRel; }

private:
    void showCycle(int cycle);

    // Index k (1..3) is cycle k of BioCycles; index 0 is unused.
    std::array<HintButton *, 4> cmndBio {};
    HintButton *cmndEnd = nullptr;
    ChartView *grphRel = nullptr;
    Panel3D *pnlRmk = nullptr;

    // The chart's title names them.
    QString m_subjectName;
    QString m_subjectBirthDate;
    PointTables m_tables;
    PointTablesOutcome m_outcome = PointTablesOutcome::NoEvents;
    int m_cycle = 0;
};

} // namespace rytmo
