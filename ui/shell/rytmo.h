#pragma once

// The main menu, the program's one lasting window. It reads the settings
// when it is made and starts every feature from one of its buttons. Each
// chart feature is a chain of modal windows run from a run...Chain() method;
// the main menu is inert while a chain runs. Closing it ends the program
// without saving anything: only the dialogs' OK buttons write the settings.
//
// Interface: NameCheck, the chains, the picture buttons' actions. The controls are its own.

#include "core/sharedstate.h"
#include "ui/kit/compositionguard.h"
#include "ui/shell/onway.h"

#include <QWidget>

class QLabel;

namespace rytmo {

class HintButton;

class Rytmo : public QWidget
{
    Q_OBJECT
public:
    explicit Rytmo(SharedState &state, QWidget *parent = nullptr);

    // True when the user's name and birth date are both set; otherwise says
    // so in a message and returns false.
    bool NameCheck();

    // The chains. The biorhythm and correlation chains run only after
    // NameCheck has passed; each repaints the main menu after every modal
    // window it opened has returned.
    void runBiorhythmChain();
    void runCorrelationChain();
    void runTwoPersonChain();
    void runSettings();

    // Once the menu is first shown: a rewrite in place that could not be
    // finished, and a settings file that is there but cannot be read (no
    // save replaces it until the user has dealt with it).
    void reportStartProblems();

    // The picture buttons' actions.
    void showManual();
    void showVersion();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    SharedState &m_state;
    // Shown while a chart is computed; objectName "OnWay".
    OnWay m_busyPanel;

    HintButton *cmndBio = nullptr;
    HintButton *cmndRel = nullptr;
    HintButton *cmndBioBio = nullptr;
    HintButton *cmndEnv = nullptr;
    HintButton *cmndEnd = nullptr;
    HintButton *cmndGrtng = nullptr;
    HintButton *cmndVer = nullptr;
    QLabel *Label1 = nullptr;

    // For every window of the program, which all open from here.
    CompositionGuard m_compositions;
    bool m_centred = false;
};

} // namespace rytmo
