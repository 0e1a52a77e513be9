#pragma once

// The correlation chart: every event of the correlation table against one
// cycle of the biorhythm, a best-fit line per event. prepareCorrelation
// builds the point tables of all three cycles from the table and
// SubjectBirthDate, or says which record date or birth date cannot be read;
// the window is built from them, so a cycle button only redraws.
//
// A table without event names or without dated records gives a window that
// says so and offers only 終了.

#include "core/pointtables.h"

#include "ui/charts/chartwindow.h"

#include <array>

namespace rytmo {

class ChartView;
class HintButton;
class Panel3D;
class CorrelationTable;

// The point tables (outcome Ready, NoEvents or NoRecords), or the message
// for a date that cannot be read.
ChartData<PointTablesResult> prepareCorrelation(
    const SharedState &state, const CorrelationTable &table);

class RYRel : public ChartWindow
{
    Q_OBJECT
public:
    // Reads SubjectName and SubjectBirthDate from state.
    RYRel(SharedState &state, const PointTablesResult &built, QWidget *parent = nullptr);

    static QString caption();

    PointTablesOutcome outcome() const { return m_outcome; }
    // Filled when outcome() is Ready.
    const PointTables &pointTables() const { return m_tables; }
    // The cycle shown (1..3), 0 before the first pick.
    int shownCycle() const { return m_cycle; }

    // Index k (1..3) is cycle k of BioCycles; index 0 is unused.
    std::array<HintButton *, 4> cmndBio {};
    HintButton *cmndEnd = nullptr;
    ChartView *grphRel = nullptr;
    Panel3D *pnlRmk = nullptr;

protected:
    ChartView *outputChart() const override { return grphRel; }

private:
    void showCycle(int cycle);

    PointTables m_tables;
    PointTablesOutcome m_outcome = PointTablesOutcome::NoEvents;
    int m_cycle = 0;
};

} // namespace rytmo
