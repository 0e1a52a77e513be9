#include "tests/support/control.h"
#include "ui/kit/panel3d.h"
#include "ui/shell/onway.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace rytmo;
using rytmo::test::control;

namespace {

// What the X server shows at a point of a widget, read back from the screen
// itself rather than from the widget's own backing store.
QColor onScreen(QWidget *widget, QPoint point)
{
    const QPoint global = widget->mapToGlobal(point);
    const QImage shot = widget->screen()->grabWindow(0, global.x(), global.y(), 1, 1).toImage();
    return shot.isNull() ? QColor() : shot.pixelColor(0, 0);
}

} // namespace

// A chart window computes without returning to the event loop, so the busy
// panel has to be on the screen when showBusy returns. Only a real window
// system shows whether it is: there, mapping and painting a window are
// asynchronous.
class TestBusyPanelOnScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void visibleWhileTheCallerComputes_data();
    void visibleWhileTheCallerComputes();
    void plainShowIsNotEnough();
    void clicksWaitWhileItGoesUp();
};

void TestBusyPanelOnScreen::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X display (run through onxvfb.sh)");
}

void TestBusyPanelOnScreen::visibleWhileTheCallerComputes_data()
{
    QTest::addColumn<QString>("caption");
    QTest::newRow("biorhythm") << "バイオリズムを計算中です";
    QTest::newRow("correlation") << "相関を計算しています";
}

void TestBusyPanelOnScreen::visibleWhileTheCallerComputes()
{
    QFETCH(QString, caption);
    QWidget menu;
    menu.resize(370, 144);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));

    OnWay panel(&menu);
    panel.showBusy(caption);
    // From here on no event is processed, as in a chart window at work.
    auto *Panel3D1 = control<Panel3D>(panel, "Panel3D1");
    const QPoint inside(Panel3D1->width() / 8, Panel3D1->height() / 2);
    QCOMPARE(onScreen(Panel3D1, inside), QColor(255, 255, 0));
    QCOMPARE(panel.windowTitle(), caption);
    panel.close();
}

// The check above can fail: a panel merely shown is not yet painted.
void TestBusyPanelOnScreen::plainShowIsNotEnough()
{
    OnWay panel;
    panel.show();
    auto *Panel3D1 = control<Panel3D>(panel, "Panel3D1");
    const QPoint inside(Panel3D1->width() / 8, Panel3D1->height() / 2);
    QVERIFY(onScreen(Panel3D1, inside) != QColor(255, 255, 0));
    panel.close();
}

// A click that is already on its way (a double click on a main-menu button)
// must not run while the panel goes up: it would start a second chain in the
// middle of the first.
void TestBusyPanelOnScreen::clicksWaitWhileItGoesUp()
{
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty())
        QSKIP("needs xdotool");
    QWidget menu;
    menu.resize(370, 144);
    auto *button = new QPushButton(QStringLiteral("バイオリズム"), &menu);
    button->setGeometry(8, 32, 113, 49);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QSignalSpy clicks(button, &QPushButton::clicked);

    const QPoint at = button->mapToGlobal(button->rect().center());
    QProcess click;
    click.start(xdotool,
        { QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
            QStringLiteral("click"), QStringLiteral("1") });
    QVERIFY(click.waitForFinished(10000));
    QCOMPARE(click.exitCode(), 0);

    OnWay panel(&menu);
    panel.showBusy(QStringLiteral("バイオリズムを計算中です"));
    QCOMPARE(clicks.count(), 0);
    panel.close();
    // Delivered once the program is back in its event loop.
    QTRY_COMPARE(clicks.count(), 1);
}

QTEST_MAIN(TestBusyPanelOnScreen)
#include "e2e_busypanel.moc"
