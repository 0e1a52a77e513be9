#pragma once

// The request for the two-person chart: two persons (typed or taken from the
// person list) and the day to show. OK stores the day in ChartDate; the names
// and birth dates stay in the fields of the hidden dialog. Cancel (also Esc
// and the close box) empties all four person fields, which the opener takes
// as "no chart"; so does an empty birth date after OK. askTwoPersons is that
// opener: the one place that reads the fields.
//
// Interface: askTwoPersons. The controls are its own.

#include <QDialog>
#include <QString>

#include <array>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rytmo {

class HintButton;
class Panel3D;
class SharedState;

// The request as BoBioSet's OK leaves it: the persons in its fields, the
// day in the shared state.
struct TwoPersonRequest
{
    struct Person
    {
        QString name; // txtName[i]
        QString birthDate; // txtBirthDay[i]
    };
    std::array<Person, 2> persons;
    QString chartDate; // ChartDate
};

class BoBioSet : public QDialog
{
    Q_OBJECT
public:
    explicit BoBioSet(SharedState &state, QWidget *parent = nullptr);

public Q_SLOTS:
    // Empties the person fields before hiding: the opener reads that as Cancel.
    void reject() override;

private:
    friend std::optional<TwoPersonRequest> askTwoPersons(SharedState &state, QWidget *parent);

    // When both birth dates are filled the chart will be drawn, so every date
    // must be readable; otherwise says which one is not and returns false.
    bool datesReadable();
    void ok();

    QGroupBox *Frame2 = nullptr; // person 0
    QGroupBox *Frame1 = nullptr; // person 1
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    std::array<QLineEdit *, 2> txtName {};
    std::array<QLineEdit *, 2> txtBirthDay {};
    std::array<QPushButton *, 2> cmndGetName {};
    HintButton *cmndOK = nullptr;
    HintButton *cmndEnd = nullptr;
    Panel3D *Panel3D1 = nullptr;
    QLineEdit *txtBioDate = nullptr;

    SharedState &m_state;
};

// Runs BoBioSet: no request when either txtBirthDay is empty once it has
// hidden (Cancel empties both), otherwise both persons and ChartDate.
std::optional<TwoPersonRequest> askTwoPersons(SharedState &state, QWidget *parent);

} // namespace rytmo
