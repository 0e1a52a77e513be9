#include "ui/shell/biover.h"

#include "ui/kit/twips.h"

#include <QLabel>
#include <QPushButton>

namespace rytmo {

namespace {

QLabel *label(QWidget *parent, const QString &name, const QString &text, Qt::Alignment align)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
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

    Label1 = label(this, QStringLiteral("Label1"), QStringLiteral("名称 :"), Qt::AlignRight);
    ProgName = label(this, QStringLiteral("ProgName"), {}, Qt::AlignLeft);
    Label3 = label(this, QStringLiteral("Label3"), QStringLiteral("Version :"), Qt::AlignRight);
    ProgVer = label(this, QStringLiteral("ProgVer"), {}, Qt::AlignLeft);
    Label5 = label(this, QStringLiteral("Label5"), QStringLiteral("ファイル名 :"), Qt::AlignRight);
    ProgFileName = label(this, QStringLiteral("ProgFileName"), {}, Qt::AlignLeft);

    placeTwips(Label1, 120, 180, 1560, 315);
    placeTwips(ProgName, 1800, 180, 2280, 315);
    placeTwips(Label3, 120, 600, 1560, 315);
    placeTwips(ProgVer, 1800, 600, 2280, 315);
    placeTwips(Label5, 120, 1020, 1560, 315);
    placeTwips(ProgFileName, 1800, 1020, 2280, 315);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    placeTwips(Command1, 1560, 1560, 1080, 435);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
}

void BioVer::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnScreen(this);
}

} // namespace rytmo
