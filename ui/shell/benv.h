#pragma once

// The settings dialog. It starts from the saved file (ReadSettings on
// opening), and OK writes the whole file with the person list unchanged.
// When the file cannot be written the dialog says so and stays open with
// what was typed; the shared values then stay as they were before OK.
// Cancel, Esc and the close box write nothing, and leave the data directory
// and printer mode in memory as saved, whatever the chooser or the print
// dialog gave meanwhile.

#include <QDialog>

class QLineEdit;

namespace rytmo {

class SharedState;
class HintButton;
class Panel3D;

class BEnv : public QDialog
{
    Q_OBJECT
public:
    explicit BEnv(SharedState &state, QWidget *parent = nullptr);

    HintButton *cmndOK = nullptr;
    HintButton *cmndCancel = nullptr;
    Panel3D *pnlName = nullptr;
    QLineEdit *txtName = nullptr;
    Panel3D *pnlBirthDay = nullptr;
    QLineEdit *txtBirthDay = nullptr;
    Panel3D *Panel3D3 = nullptr;
    Panel3D *pnlBirthrmk = nullptr;
    HintButton *cmndDataDir = nullptr;
    QLineEdit *txtDataDir = nullptr;
    HintButton *cmndPri = nullptr;
    QLineEdit *txtPriMode = nullptr;

public Q_SLOTS:
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void chooseDataDir();
    void choosePrinterMode();

    SharedState &m_state;
    QString m_savedDataDir;
    QString m_savedPrinterMode;
};

} // namespace rytmo
