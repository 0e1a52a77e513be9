/*
 * Asks whether to print in colour or monochrome. Checking an option records its index as text in
 * Responce, accept turns that into PrinterMode, and reject empties it. askPrintStyle runs the
 * dialog and judges the outcome by Responce alone, not by the result of exec.
 */
#include "ui/charts/biopri.h"

#include "core/sharedstate.h"
#include "ui/kit/controls.h"
#include "ui/kit/hintbutton.h"
#include "ui/kit/panel3d.h"
#include "ui/kit/twips.h"

namespace rytmo {

namespace {
// These two texts are both the button captions and the values stored in PrinterMode, so rewording
// one also changes what the settings hold.
const QString Monochrome = QStringLiteral("モノクロ");
const QString Colour = QStringLiteral("カラー");
} // namespace

BioPri::BioPri(Settings &settings, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("BioPri"));
    setWindowTitle(QStringLiteral("プリンター"));
    setClientSizeTwips(this, 3090, 1455);

    const std::array<QString, 2> captions { Monochrome, Colour };
    for (int i = 0; i < 2; ++i) {
        optPri[i] = placed<OptionButton3D>(this, QStringLiteral("optPri%1").arg(i), 240,
            i == 0 ? 180 : 780, 1695, 495, captions[i]);
        connect(optPri[i], &QAbstractButton::toggled, this, [this, i](bool checked) {
            if (checked)
                Responce = QString::number(i);
        });
    }

    cmndOK = placed<HintButton>(this, "cmndOK", 2040, 180, 855, 495, QStringLiteral("ＯＫ"));
    connect(cmndOK, &QPushButton::clicked, this, &BioPri::accept);

    cmndEnd = placed<HintButton>(this, "cmndEnd", 2040, 780, 855, 495, QStringLiteral("Cancel"));
    connect(cmndEnd, &QPushButton::clicked, this, &BioPri::reject);

    // Must follow the connections above: this check fires toggled, which fills Responce. Otherwise
    // pressing OK without touching an option would count as a cancel.
    optPri[m_settings.PrinterMode == Colour ? 1 : 0]->setChecked(true);
}

void BioPri::accept()
{
    if (Responce == u"0")
        m_settings.PrinterMode = Monochrome;
    else if (Responce == u"1")
        m_settings.PrinterMode = Colour;
    QDialog::accept();
}

void BioPri::reject()
{
    // Responce already holds the preselected option, so it has to be emptied for a cancel to be
    // noticed.
    Responce.clear();
    QDialog::reject();
}

void BioPri::showEvent(QShowEvent *event)
{
    centreOnScreen(this);
    QDialog::showEvent(event);
}

std::optional<ChartStyle> askPrintStyle(Settings &settings, QWidget *parent)
{
    BioPri dialog(settings, parent);
    dialog.exec();
    if (dialog.responce().isEmpty())
        return std::nullopt;
    return dialog.responce() == u"1" ? ChartStyle::Colour : ChartStyle::Monochrome;
}

} // namespace rytmo
