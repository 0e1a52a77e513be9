#include "ui/shell/rytmo.h"

#include "core/messages.h"
#include "core/paths.h"
#include "core/settings.h"
#include "ui/charts/biobio.h"
#include "ui/charts/bioset.h"
#include "ui/charts/boboset.h"
#include "ui/charts/rybio.h"
#include "ui/charts/ryrel.h"
#include "ui/data/ryrelset.h"
#include "ui/kit/controls.h"
#include "ui/kit/hintbutton.h"
#include "ui/kit/messagebox.h"
#include "ui/kit/twips.h"
#include "ui/kit/windowgone.h"
#include "ui/shell/benv.h"
#include "ui/shell/biover.h"
#include "ui/shell/docfile.h"
#include "ui/shell/programname.h"

#include <QCloseEvent>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

namespace rytmo {

namespace {

const QString Caption = QStringLiteral("バイオリズムと相関図");

// The picture read as the PNG it is: a reader left to guess the format
// first loads and asks every image plugin Qt has (and libjpeg with them).
QIcon pngIcon(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}

// A button with a small picture and no caption. The style marks the focus
// with its outline alone, which on a button this small, on the dark green,
// hardly shows; a ring in the highlight colour inside the outline does.
class PictureButton : public HintButton
{
public:
    using HintButton::HintButton;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        HintButton::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(2, 2, -2, -2));
    }
};

HintButton *pictureButton(
    QWidget *parent, const char *name, const QString &picture, int left, int top)
{
    auto *b = placed<PictureButton>(parent, name, left, top, 375, 375, QString());
    b->setIcon(pngIcon(picture));
    b->setIconSize(QSize(twips(375) - 8, twips(375) - 8));
    return b;
}

} // namespace

Rytmo::Rytmo(SharedState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_busyPanel(this)
{
    setObjectName(QStringLiteral("rytmo"));
    setWindowTitle(Caption);
    setClientSizeTwips(this, 5550, 2160);
    setBackColour(this, QColor(0, 128, 0));

    // Made first, so that the picture buttons lie on top of it.
    Label1 = placed<QLabel>(this, "Label1", 120, 120, 5295, 255);
    setBackColour(Label1, QColor(128, 255, 255));

    cmndBio
        = placed<HintButton>(this, "cmndBio", 120, 480, 1695, 735, QStringLiteral("バイオリズム"));
    cmndRel = placed<HintButton>(this, "cmndRel", 1920, 480, 1695, 735, QStringLiteral("相関図"));
    cmndBioBio = placed<HintButton>(
        this, "cmndBioBio", 3720, 480, 1695, 735, QStringLiteral("バイオ-バイオ"));
    cmndEnv = placed<HintButton>(this, "cmndEnv", 120, 1260, 1695, 735, QStringLiteral("環境"));
    cmndEnd = placed<HintButton>(this, "cmndEnd", 3720, 1260, 1695, 735, QStringLiteral("終了"));
    cmndGrtng = pictureButton(this, "cmndGrtng", QStringLiteral(":/pictures/manual.png"), 4440, 60);
    cmndVer = pictureButton(this, "cmndVer", QStringLiteral(":/pictures/version.png"), 4920, 60);

    cmndBio->setHint(QStringLiteral("バイオリズムを計算し、表示します。\n"));
    cmndRel->setHint(QStringLiteral("バイオリズムといろいろなイベント、たとえば\n"
                                    "テストの成績、ゴルフのスコアなどとの相関を\n"
                                    "グラフ表示します。"));
    cmndBioBio->setHint(QStringLiteral("二人のバイオリズムを比較します。\n"
                                       "ふたりのバイオリズムの相関関係を調べて\n"
                                       "ばっちりだぁ．．．（ﾅﾆｶﾞｧ? (^_-)）"));
    cmndEnv->setHint(QStringLiteral("プログラムの動作環境を設定します。\n"
                                    "氏名、生年月日、データディレクトリ、プリンタを登録します。"));
    cmndEnd->setHint(QStringLiteral("プログラムを終了します。"));
    // The picture buttons have no caption to title their hints with.
    cmndGrtng->setHint(QStringLiteral("説明書を表示します。"), cmndEnd->text());
    cmndVer->setHint(QStringLiteral("バージョンを表示します。"), cmndEnd->text());
    // The picture buttons have no caption: these are what a screen reader says.
    cmndGrtng->setAccessibleName(QStringLiteral("説明書"));
    cmndVer->setAccessibleName(QStringLiteral("バージョン情報"));

    connect(cmndBio, &HintButton::clicked, this, &Rytmo::runBiorhythmChain);
    connect(cmndRel, &HintButton::clicked, this, &Rytmo::runCorrelationChain);
    connect(cmndBioBio, &HintButton::clicked, this, &Rytmo::runTwoPersonChain);
    connect(cmndEnv, &HintButton::clicked, this, &Rytmo::runSettings);
    connect(cmndEnd, &HintButton::clicked, this, &QWidget::close);
    connect(cmndGrtng, &HintButton::clicked, this, &Rytmo::showManual);
    connect(cmndVer, &HintButton::clicked, this, &Rytmo::showVersion);

    // A missing settings file is not reported here; the name check asks
    // for what is missing when a chart needs it. One that is there but
    // cannot be read is, once the menu is up.
    ReadSettings(m_state);
    closeWindowsDestroyedOutside();
}

void Rytmo::reportStartProblems()
{
    for (const QString &message : m_state.unfinishedRewrites)
        showMessage(this, message, Caption, MessageIcon::Exclamation);
    m_state.unfinishedRewrites.clear();
    if (m_state.settingsUnreadable)
        showMessage(this, SettingsUnreadableMessage(m_state), Caption, MessageIcon::Exclamation);
}

bool Rytmo::NameCheck()
{
    if (!m_state.settings.UserName.isEmpty() && !m_state.settings.UserBirthDate.isEmpty())
        return true;
    showMessage(this, NoNameOrBirthDateMessage(), Caption, MessageIcon::Exclamation);
    return false;
}

void Rytmo::runBiorhythmChain()
{
    if (!NameCheck())
        return;
    const auto request = askBiorhythm(m_state, this);
    repaint();
    if (!request)
        return;
    m_busyPanel.showBusy(QStringLiteral("バイオリズムを計算中です"));
    openChart<RYBio>(m_state, prepareBiorhythm(*request), &m_busyPanel, this);
    repaint();
}

void Rytmo::runCorrelationChain()
{
    if (!NameCheck())
        return;
    const auto request = askCorrelation(m_state, this);
    repaint();
    if (!request)
        return;
    m_busyPanel.showBusy(QStringLiteral("相関を計算しています"));
    openChart<RYRel>(m_state, *request, &m_busyPanel, this);
    repaint();
}

void Rytmo::runTwoPersonChain()
{
    const auto request = askTwoPersons(m_state, this);
    repaint();
    if (!request)
        return;
    m_busyPanel.showBusy(QStringLiteral("バイオリズムを計算中です"));
    openChart<BioBio>(m_state, prepareTwoPerson(*request), &m_busyPanel, this);
    repaint();
}

void Rytmo::runSettings()
{
    {
        BEnv dialog(m_state, this);
        dialog.exec();
    }
    repaint();
}

void Rytmo::showManual()
{
    DocFile viewer(ManualFilePath(m_state.programDir), this);
    viewer.exec();
    update();
}

void Rytmo::showVersion()
{
    BioVer box(this);
    box.setProgram(ProgramName, ProgramVersion, ProgramFileName);
    box.setWindowTitle(ProgramName + u"について");
    box.exec();
    update();
}

void Rytmo::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_centred) {
        m_centred = true;
        centreOnScreen(this);
        QTimer::singleShot(0, this, &Rytmo::reportStartProblems);
    }
}

void Rytmo::closeEvent(QCloseEvent *event)
{
    // Nothing is saved on the way out.
    m_busyPanel.close();
    event->accept();
}

} // namespace rytmo
