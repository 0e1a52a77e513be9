#pragma once

// The print colour question. Each opening starts from PrinterMode
// ("カラー" selects colour, anything else monochrome). OK stores the choice
// in PrinterMode (memory only) and leaves "0" or "1" in Responce; Cancel,
// Esc and the close box leave Responce empty and PrinterMode as it was.

#include <QDialog>
#include <QString>

#include <array>

namespace rytmo {

class SharedState;
class HintButton;
class OptionButton3D;

class BioPri : public QDialog
{
    Q_OBJECT
public:
    explicit BioPri(SharedState &state, QWidget *parent = nullptr);

    std::array<OptionButton3D *, 2> optPri {};
    HintButton *cmndOK = nullptr;
    HintButton *cmndEnd = nullptr;

    // "0" monochrome, "1" colour, empty when cancelled.
    QString Responce;

public Q_SLOTS:
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    SharedState &m_state;
};

} // namespace rytmo
