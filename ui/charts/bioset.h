#pragma once

// The biorhythm request: whose chart and around which day. OK stores the
// request in the shared state and hides the dialog; Cancel (also Esc and
// the close box) empties txtBioDate and hides it, which the opener reads as
// "no chart". An empty txtBioDate at OK means the same.

#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rytmo {

class SharedState;
class HintButton;
class OptionButton3D;
class Panel3D;

class BioSet : public QDialog
{
    Q_OBJECT
public:
    explicit BioSet(SharedState &state, QWidget *parent = nullptr);

    // 0: two weeks centred on the day, 1: one month from its first day.
    int view() const { return m_view; }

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

public Q_SLOTS:
    void accept() override;
    void reject() override;

private:
    void selectView(int view);

    SharedState &m_state;
    int m_view = 0;
};

} // namespace rytmo
