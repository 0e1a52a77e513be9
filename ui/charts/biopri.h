#pragma once

// The print colour question. Each opening starts from PrinterMode
// ("カラー" selects colour, anything else monochrome). OK stores the choice
// in PrinterMode (memory only) and leaves "0" or "1" in Responce; Cancel,
// Esc and the close box leave Responce empty and PrinterMode as it was.
//
// Interface: askPrintStyle; responce(). The controls are its own.

#include "ui/charts/chartrenderer.h"

#include <QDialog>
#include <QString>

#include <array>
#include <optional>

namespace rytmo {

struct Settings;
class HintButton;
class OptionButton3D;

class BioPri : public QDialog
{
    Q_OBJECT
public:
    // Asks about, and on OK sets, the PrinterMode of settings: the shared
    // ones for a chart, the settings dialog's copy there.
    explicit BioPri(Settings &settings, QWidget *parent = nullptr);

    // Responce: "0" monochrome, "1" colour, empty when cancelled.
    const QString &responce() const { return Responce; }

public Q_SLOTS:
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::array<OptionButton3D *, 2> optPri {};
    HintButton *cmndOK = nullptr;
    HintButton *cmndEnd = nullptr;

    QString Responce;
    Settings &m_settings;
};

// Runs BioPri on settings and reads its Responce: the style chosen, or
// none when it was cancelled.
std::optional<ChartStyle> askPrintStyle(Settings &settings, QWidget *parent);

} // namespace rytmo
