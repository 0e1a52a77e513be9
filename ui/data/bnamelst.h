#pragma once

// The person-list dialog. Line 1 is the user's own entry, built from the
// settings each time; lines 2.. are the stored person list. Adding and
// deleting edit only the list box; OK stores lines 2.. as the person list,
// rewrites the settings file and hands back the selected line in
// lblResponce (empty when none is selected). Cancel, Esc and the close box
// hand back an empty lblResponce and store nothing.
//
// The dialog works on a copy of the settings, which becomes the shared one
// only once the file holds it: when the settings file cannot be written, OK
// says so, keeps the dialog open with the list as edited and leaves the
// person list in memory as it was, so that memory and file agree and the
// user can retry or cancel.
//
// Interface: askPerson (personpicker.h); lines(). The controls are its own.

#include "core/sharedstate.h"
#include "ui/data/personpicker.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace rytmo {

class HintButton;

class BNameLst : public QDialog
{
    Q_OBJECT
public:
    explicit BNameLst(SharedState &state, QWidget *parent = nullptr);

    // The list box as texts, line 1 first.
    QStringList lines() const;

public Q_SLOTS:
    void accept() override;
    void reject() override;

private:
    friend std::optional<PickedPerson> askPerson(SharedState &state, QWidget *parent);

    void loadList();
    void addPerson();
    void deletePerson();

    QLabel *Label3 = nullptr;
    QListWidget *lstName = nullptr;
    HintButton *cmndOK = nullptr;
    HintButton *cmndEnd = nullptr;
    QPushButton *cmndDel = nullptr;
    QLabel *lblResponce = nullptr;

    QGroupBox *Frame2 = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *txtName = nullptr;
    QLabel *Label5 = nullptr;
    QLineEdit *txtBirthDay = nullptr;
    QPushButton *cmndAdd = nullptr;

    SharedState &m_state;
    Settings m_edited;
};

} // namespace rytmo
