#pragma once

// The version box. The opener fills the caption and the three value labels
// before it opens the box; OK closes it.
//
// Interface: setProgram() and the caption. The controls are its own.

#include <QDialog>

class QLabel;
class QPushButton;

namespace rytmo {

class BioVer : public QDialog
{
    Q_OBJECT
public:
    explicit BioVer(QWidget *parent = nullptr);

    // The values of the three lines: ProgName, ProgVer and ProgFileName.
    void setProgram(const QString &name, const QString &version, const QString &fileName);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *Label1 = nullptr;
    QLabel *ProgName = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *ProgVer = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *ProgFileName = nullptr;
    QPushButton *Command1 = nullptr;
};

} // namespace rytmo
