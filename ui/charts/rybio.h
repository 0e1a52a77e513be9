#pragma once

// The biorhythm chart of one person, from the request BioSet hands over.
// prepareBiorhythm reads both dates or says which cannot be read; the window
// is built from what it returns and reads and writes no shared value.
//
// Interface: made and run by openChart. The controls are its own.

#include "ui/charts/bioset.h"
#include "ui/charts/chartwindow.h"

#include <QDate>

#include <array>

namespace rytmo {

class ChartView;
class HintButton;
class Panel3D;

// The request and the two days the chart is computed from.
struct BiorhythmChart
{
    BiorhythmRequest request;
    QDate birth; // request.subjectBirthDate
    QDate target; // request.chartDate
};

// The chart's data, or every date that cannot be read and that there is no
// chart.
Result<BiorhythmChart> prepareBiorhythm(const BiorhythmRequest &request);

class RYBio : public ChartWindow
{
    Q_OBJECT
public:
    RYBio(SharedState &state, const BiorhythmChart &chart, QWidget *parent = nullptr);

    static QString caption();

protected:
    ChartView *outputChart() const override { return Graph1; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load(const BiorhythmChart &chart);
    void placeLevelPanels();

    Panel3D *pnlTitle = nullptr;
    std::array<Panel3D *, 3> pnlRmkTitle {};
    std::array<Panel3D *, 3> pnlRmk {};
    HintButton *cmndOK = nullptr;
    ChartView *Graph1 = nullptr;
    // The level marks on the chart's left edge: good, caution (zero), bad.
    Panel3D *Panel3D1 = nullptr;
    Panel3D *Panel3D3 = nullptr;
    Panel3D *Panel3D2 = nullptr;
};

} // namespace rytmo
