#include "ui/shell/onway.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

using namespace rytmo;

namespace {

// Runs a tool; true when it ran and succeeded. Its output goes to out.
bool run(const QString &tool, const QStringList &arguments, QString *out = nullptr)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(tool), arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return false;
    if (out)
        *out = QString::fromUtf8(process.readAllStandardOutput());
    return true;
}

// A property of the window as the window manager sees it, read by xprop.
QString xprop(const QWidget &window, const char *name)
{
    QString out;
    run(QStringLiteral("xprop"),
        { QStringLiteral("-id"), QString::number(window.winId()), QString::fromLatin1(name) },
        &out);
    return out;
}

// The numbers of a property of cardinals ("NAME(TYPE) = 3, 4, 10, 0, 0").
QList<uint> numbers(const QString &text)
{
    QList<uint> values;
    const QString list = text.section(u'=', 1);
    for (const QString &part : list.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint value = part.trimmed().toUInt(&ok, 0);
        if (ok)
            values.append(value);
    }
    return values;
}

// Counts the close requests the panel gets.
class CloseSpy : public QObject
{
public:
    int requests = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            ++requests;
        return false;
    }
};

} // namespace

// What the window manager puts around the busy panel: a title bar, and
// nothing that closes, minimises or maximises it halfway through a chain.
class TestBusyPanelFrame : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void busyPanelHasTitleBarOnly();
    void titleBarOnlyOnEveryShowing();
    void closeBoxDoesNotClose();
};

void TestBusyPanelFrame::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X display (run through onxvfb.sh --wm)");
    QString check;
    run(QStringLiteral("xprop"),
        { QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK") }, &check);
    if (!check.contains(u"window id"))
        QSKIP("needs a window manager (run through onxvfb.sh --wm)");
}

void TestBusyPanelFrame::busyPanelHasTitleBarOnly()
{
    OnWay panel;
    panel.showBusy(QStringLiteral("バイオリズムを計算中です"));
    // Set by the window manager once it has framed the panel.
    QTRY_VERIFY(xprop(panel, "_NET_WM_ALLOWED_ACTIONS").contains(u"MOVE"));
    QTRY_VERIFY(xprop(panel, "_NET_FRAME_EXTENTS").contains(u"="));

    // flags, functions, decorations: the functions are moving only, the
    // decorations a border and a title.
    const QList<uint> motif = numbers(xprop(panel, "_MOTIF_WM_HINTS"));
    QCOMPARE(motif.size(), 5);
    QCOMPARE(motif.at(0) & 3u, 3u);
    QCOMPARE(motif.at(1), 4u);
    QCOMPARE(motif.at(2), 2u | 8u);

    const QString actions = xprop(panel, "_NET_WM_ALLOWED_ACTIONS");
    QVERIFY2(!actions.contains(u"MAXIMIZE"), qPrintable(actions));
    QVERIFY2(!actions.contains(u"RESIZE"), qPrintable(actions));
    // The title bar is there, above the panel.
    const QList<uint> extents = numbers(xprop(panel, "_NET_FRAME_EXTENTS"));
    QCOMPARE(extents.size(), 4);
    QVERIFY(extents.at(2) > extents.at(3));
    panel.close();
}

// The panel of one chart after another, as the chains show and close it:
// closing it ends its X window, so each showing is a new one, and each
// asks for moving and a title bar alone.
void TestBusyPanelFrame::titleBarOnlyOnEveryShowing()
{
    QWidget menu;
    menu.resize(200, 100);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    OnWay panel(&menu);
    for (int showing = 1; showing <= 3; ++showing) {
        panel.showBusy(QStringLiteral("バイオリズムを計算中です"));
        QTRY_VERIFY(xprop(panel, "_NET_WM_ALLOWED_ACTIONS").contains(u"MOVE"));
        const QString label = QStringLiteral("showing %1: ").arg(showing);
        const QString hints = xprop(panel, "_MOTIF_WM_HINTS");
        const QList<uint> motif = numbers(hints);
        QVERIFY2(motif.size() == 5 && (motif.at(0) & 3u) == 3u && motif.at(1) == 4u
                && motif.at(2) == (2u | 8u),
            qPrintable(label + hints));
        const QString actions = xprop(panel, "_NET_WM_ALLOWED_ACTIONS");
        QVERIFY2(!actions.contains(u"MAXIMIZE") && !actions.contains(u"RESIZE"),
            qPrintable(label + actions));
        panel.close();
        QTRY_VERIFY(!panel.isVisible());
    }
}

// A window manager that draws a close box anyway (openbox keeps it for
// every window): a click on it is refused, the panel stays up.
void TestBusyPanelFrame::closeBoxDoesNotClose()
{
    OnWay panel;
    CloseSpy spy;
    panel.installEventFilter(&spy);
    panel.showBusy(QStringLiteral("相関を計算しています"));
    QTRY_VERIFY(xprop(panel, "_NET_WM_ALLOWED_ACTIONS").contains(u"MOVE"));
    QTRY_VERIFY(xprop(panel, "_NET_FRAME_EXTENTS").contains(u"="));
    if (!xprop(panel, "_NET_WM_ALLOWED_ACTIONS").contains(u"_NET_WM_ACTION_CLOSE"))
        return; // no close box to click

    // The close box sits at the right end of the title bar.
    const QList<uint> extents = numbers(xprop(panel, "_NET_FRAME_EXTENTS"));
    QCOMPARE(extents.size(), 4);
    const QPoint topRight = panel.mapToGlobal(QPoint(panel.width(), 0));
    const int x = topRight.x() + int(extents.at(1)) - 9;
    const int y = topRight.y() - int(extents.at(2)) / 2;
    QVERIFY(run(QStringLiteral("xdotool"),
        { QStringLiteral("mousemove"), QString::number(x), QString::number(y),
            QStringLiteral("click"), QStringLiteral("1") }));
    QTRY_VERIFY_WITH_TIMEOUT(spy.requests > 0, 10000);
    QVERIFY(panel.isVisible());
    QVERIFY(!xprop(panel, "WM_STATE").contains(u"Withdrawn"));

    // The chain's own close still closes it.
    panel.close();
    QVERIFY(!panel.isVisible());
}

QTEST_MAIN(TestBusyPanelFrame)
#include "e2e_busyframe.moc"
