/*
 * Builds a fixed box of three captioned lines and an OK button. The constructor leaves the value
 * labels empty, setProgram() fills them, and each show event centres the box.
 */
#include "ui/shell/biover.h"

#include "ui/kit/controls.h"
#include "ui/kit/twips.h"

#include <QLabel>
#include <QPushButton>

namespace rytmo {

namespace {

// Every line of the box is 315 twips high.
QLabel *label(QWidget *parent, const char *name, int left, int top, int width, const QString &text,
    Qt::Alignment align)
{
    auto *l = placed<QLabel>(parent, name, left, top, width, 315, text);
    // setAlignment() replaces the whole alignment, so the vertical part has to be added to the
    // caller's horizontal one.
    l->setAlignment(align | Qt::AlignVCenter);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}

} // namespace

BioVer::BioVer(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("BioVer"));
    setClientSizeTwips(this, 4200, 2130);

    // Captions end at 120 + 1560 = 1680 twips and values start at 1800, a gap of 8 pixels; the
    // rows are 420 twips, or 28 pixels, apart.
    Label1 = label(this, "Label1", 120, 180, 1560, QStringLiteral("名称 :"), Qt::AlignRight);
    ProgName = label(this, "ProgName", 1800, 180, 2280, {}, Qt::AlignLeft);
    Label3 = label(this, "Label3", 120, 600, 1560, QStringLiteral("Version :"), Qt::AlignRight);
    ProgVer = label(this, "ProgVer", 1800, 600, 2280, {}, Qt::AlignLeft);
    Label5 = label(this, "Label5", 120, 1020, 1560, QStringLiteral("ファイル名 :"), Qt::AlignRight);
    ProgFileName = label(this, "ProgFileName", 1800, 1020, 2280, {}, Qt::AlignLeft);

    // Centred across the box: 1560 + 1080 / 2 = 2100, half of 4200.
    Command1 = placed<QPushButton>(this, "Command1", 1560, 1560, 1080, 435, QStringLiteral("OK"));
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
}

void BioVer::setProgram(const QString &name, const QString &version, const QString &fileName)
{
    ProgName->setText(name);
    ProgVer->setText(version);
    ProgFileName->setText(fileName);
}

void BioVer::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnScreen(this);
}

} // namespace rytmo
