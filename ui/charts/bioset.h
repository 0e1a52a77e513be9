#pragma once

// The biorhythm request: whose chart and around which day. OK stores the
// request in the shared state and hides the dialog; Cancel (also Esc and
// the close box) empties txtBioDate and hides it, which the opener reads as
// "no chart". An empty txtBioDate at OK means the same. askBiorhythm is that
// opener: the one place that reads the dialog's outcome.
//
// Interface: askBiorhythm; view(). The controls are its own.

#include <QDialog>
#include <QString>

#include <array>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rytmo {

class SharedState;
class HintButton;
class OptionButton3D;
class Panel3D;

// The request as BioSet's OK leaves it in the shared state.
struct BiorhythmRequest
{
    QString subjectName; // SubjectName
    QString subjectBirthDate; // SubjectBirthDate
    QString chartDate; // ChartDate: in the month view the first of the month
    int chartSpan = 0; // ChartSpan: 0 two weeks around chartDate, 1 one month from it
};

class BioSet : public QDialog
{
    Q_OBJECT
public:
    explicit BioSet(SharedState &state, QWidget *parent = nullptr);

    // 0: two weeks centred on the day, 1: one month from its first day.
    int view() const { return m_view; }

public Q_SLOTS:
    void accept() override;
    void reject() override;

private:
    friend std::optional<BiorhythmRequest> askBiorhythm(SharedState &state, QWidget *parent);

    void selectView(int view);

    QGroupBox *Frame2 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *txtName = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *txtBirthDay = nullptr;
    QPushButton *cmndGetName = nullptr;

    QGroupBox *Frame1 = nullptr;
    std::array<OptionButton3D *, 2> optBio {};
    Panel3D *Panel3D1 = nullptr;
    QLineEdit *txtBioDate = nullptr;

    HintButton *cmndOK = nullptr;
    HintButton *cmndEnd = nullptr;

    SharedState &m_state;
    int m_view = 0;
};

// Runs BioSet: no request when txtBioDate is empty once it has hidden
// (Cancel, or OK with the field emptied), otherwise the request it stored.
std::optional<BiorhythmRequest> askBiorhythm(SharedState &state, QWidget *parent);

} // namespace rytmo
