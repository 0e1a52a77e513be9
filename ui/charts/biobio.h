#pragma once

// The two-person chart: for the shown day, each cycle is one point whose
// horizontal position is the first person's value and whose vertical
// position is the second person's. "前"/"次" step the day from whatever the
// date field holds.
//
// The window reads both persons from the request dialog and the day from
// ChartDate when it is made. If any of those dates cannot be read it says so,
// draws nothing and valid() is false; exec() then returns at once, so the
// opener never shows an empty chart window. The busy panel is closed on
// every path.

#include <QDate>
#include <QDialog>

#include <array>

class QLineEdit;

namespace rytmo {

class BoBioSet;
class ChartView;
class HintButton;
class Panel3D;
class SharedState;

class BioBio : public QDialog
{
    Q_OBJECT
public:
    BioBio(
        SharedState &state, const BoBioSet &request, QWidget *busyPanel, QWidget *parent = nullptr);

    bool valid() const { return m_valid; }
    // Rejected without showing anything when the chart could not be drawn.
    int exec() override;

    QDate ShownDay;

    Panel3D *Panel3D1 = nullptr;
    QLineEdit *txtBioDate = nullptr;
    std::array<HintButton *, 2> cmndDate {}; // "前", "次"
    std::array<HintButton *, 2> cmndOut {}; // "ﾌｧｲﾙ", "印刷"
    HintButton *cmndOK = nullptr;
    ChartView *Graph1 = nullptr;

Q_SIGNALS:
    // index 0: to a bitmap file, 1: to the printer.
    void outputRequested(int index);

private:
    struct Person
    {
        QString name;
        QString birthText;
        QDate birthDay;
    };

    void setUpChart();
    void plotDay();
    void step(int days);
    void output(int index);

    SharedState &m_state;
    std::array<Person, 2> m_persons;
    bool m_valid = false;
    // The date text the chart was last drawn for, as its title shows it.
    QString m_chartedText;
};

} // namespace rytmo
