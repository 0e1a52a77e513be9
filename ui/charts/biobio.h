#pragma once

// The two-person chart: for the shown day, each cycle is one point whose
// horizontal position is the first person's value and whose vertical
// position is the second person's. "前"/"次" step the day from whatever the
// date field holds.
//
// prepareTwoPerson reads the dates of the request BoBioSet hands over, or
// names the first that cannot be read; the window is built from what it
// returns.
//
// Interface: made and run by openChart; shownDay(). The controls are its own.

#include "ui/charts/boboset.h"
#include "ui/charts/chartwindow.h"

#include <QDate>

#include <array>

class QLineEdit;

namespace rytmo {

class ChartView;
class HintButton;
class Panel3D;

// The two persons and the day first shown.
struct TwoPersons
{
    struct Person
    {
        QString name;
        QDate birthDay;
    };
    std::array<Person, 2> persons;
    QDate day; // ChartDate
    QString dayText; // ChartDate as typed, which the date field starts with
};

// The persons and the day of request, or the first of their dates that
// cannot be read.
Result<TwoPersons> prepareTwoPerson(const TwoPersonRequest &request);

class BioBio : public ChartWindow
{
    Q_OBJECT
public:
    BioBio(SharedState &state, const TwoPersons &persons, QWidget *parent = nullptr);

    static QString caption();

    // ShownDay, the day charted.
    QDate shownDay() const { return ShownDay; }

protected:
    ChartView *outputChart() const override { return Graph1; }

private:
    void setUpChart();
    void plotDay();
    void step(int days);

    QDate ShownDay;

    Panel3D *Panel3D1 = nullptr;
    QLineEdit *txtBioDate = nullptr;
    std::array<HintButton *, 2> cmndDate {}; // "前", "次"
    HintButton *cmndOK = nullptr;
    ChartView *Graph1 = nullptr;

    std::array<TwoPersons::Person, 2> m_persons;
    // The date text the chart was last drawn for, as its title shows it.
    QString m_chartedText;
};

} // namespace rytmo
