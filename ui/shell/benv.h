#pragma once

// The settings dialog. It starts from the saved file (ReadSettings on
// opening) and edits a copy of the settings: the chooser's directory and
// the print dialog's mode go into the copy, and OK writes the whole file
// from the text boxes with the person list unchanged, then makes that the
// shared settings. When the file cannot be written the dialog says so and
// stays open with what was typed; the shared values stay as they were.
// Cancel, Esc and the close box write nothing and have nothing to undo.
//
// Interface: made and run by the main menu's 環境. The controls are its own.

#include "core/sharedstate.h"

#include <QDialog>

class QLineEdit;

namespace rytmo {

class HintButton;
class Panel3D;

class BEnv : public QDialog
{
    Q_OBJECT
public:
    explicit BEnv(SharedState &state, QWidget *parent = nullptr);

public Q_SLOTS:
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void chooseDataDir();
    void choosePrinterMode();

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

    SharedState &m_state;
    // What the dialog edits; the shared settings take it on OK.
    Settings m_edited;
};

} // namespace rytmo
