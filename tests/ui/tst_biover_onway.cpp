/*
 * Checks two small windows: BioVer, a modal version box, and OnWay, a panel telling the user that
 * a calculation is running. The box runs in exec() while a ModalScript clicks its button. The
 * panel is modeless, so its tests call showBusy() and close() directly and look at it in between.
 * The main rule for the panel is that it is already painted when showBusy() returns, since the
 * caller goes on computing without an event loop.
 */
#include "tests/support/testsupport.h"
#include "ui/kit/panel3d.h"
#include "ui/kit/twips.h"
#include "ui/shell/biover.h"
#include "ui/shell/onway.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace rytmo;
using rytmo::test::control;
using rytmo::test::ModalScript;

namespace {

// Compares exact pixels, with the window's frame included and reserved screen areas such as a task
// bar left out. The division drops an odd pixel: in an area 1000 wide starting at 0, a frame of
// 401 must stand at 299. A window rounded to 300 would fail.
bool isCentred(QWidget *window)
{
    const QRect area = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    return frame.left() == area.left() + (area.width() - frame.width()) / 2
        && frame.top() == area.top() + (area.height() - frame.height()) / 2;
}

} // namespace

class TestBioVerOnWay : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void versionBoxRows_data();
    void versionBoxRows();
    void versionBoxOkCloses();
    void busyPanelLayout();
    void showBusy_data();
    void showBusy();
    void showBusyPaintsBeforeReturning();
    void closingTwiceIsHarmless();
    void busyPanelDoesNotEndTheProgram();
};

// Pairs the object name of each caption label with that of the label for its value.
void TestBioVerOnWay::versionBoxRows_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("labelText");
    QTest::addColumn<QString>("value");

    QTest::newRow("name") << "Label1"
                          << "名称 :"
                          << "ProgName";
    QTest::newRow("version") << "Label3"
                             << "Version :"
                             << "ProgVer";
    QTest::newRow("file name") << "Label5"
                               << "ファイル名 :"
                               << "ProgFileName";
}

void TestBioVerOnWay::versionBoxRows()
{
    QFETCH(QString, label);
    QFETCH(QString, labelText);
    QFETCH(QString, value);

    BioVer box;
    auto *l = control<QLabel>(box, label);
    auto *v = control<QLabel>(box, value);
    QCOMPARE(l->text(), labelText);
    // Filled by the opener, not by the box.
    QVERIFY(v->text().isEmpty());
    // The value stands to the right of its label, on the same row.
    QVERIFY(v->geometry().left() >= l->geometry().right());
    QCOMPARE(v->geometry().top(), l->geometry().top());
    QVERIFY(box.rect().contains(l->geometry()) && box.rect().contains(v->geometry()));
    // A long value still fits: "Rytmo.exe" needs far less than the room given.
    v->setText(QStringLiteral("Rytmo.exe"));
    // sizeHint() is the width the text needs in the current font. A label too narrow for it would
    // cut the text off without any change in its geometry.
    QVERIFY(v->sizeHint().width() <= v->width());
}

void TestBioVerOnWay::versionBoxOkCloses()
{
    BioVer box;
    QCOMPARE(box.objectName(), QStringLiteral("BioVer"));
    QCOMPARE(control<QPushButton>(box, "Command1")->text(), QStringLiteral("OK"));
    QVERIFY(box.rect().contains(control<QPushButton>(box, "Command1")->geometry()));
    // Recorded inside the script, while the box is on the screen, and checked after exec() has
    // returned.
    bool centred = false;
    ModalScript script;
    script.expect<BioVer>([&](BioVer &shown) {
        centred = isCentred(&shown);
        QTest::mouseClick(control<QPushButton>(shown, "Command1"), Qt::LeftButton);
    });
    QCOMPARE(box.exec(), int(QDialog::Accepted));
    QVERIFY(script.done());
    QVERIFY(centred);
    QVERIFY(!box.isVisible());
}

void TestBioVerOnWay::busyPanelLayout()
{
    OnWay panel;
    QCOMPARE(panel.objectName(), QStringLiteral("OnWay"));
    // The inner panel below is 15 twips wider than the window and so reaches past its right edge,
    // but it is 30 twips lower in height and leaves a strip at the bottom.
    QCOMPARE(panel.size(), twipsSize(4920, 405));
    // Equal limits keep the user from resizing the window.
    QCOMPARE(panel.minimumSize(), panel.maximumSize());
    auto *Panel3D1 = control<Panel3D>(panel, "Panel3D1");
    QCOMPARE(Panel3D1->geometry(), twipsRect(0, 0, 4935, 375));
    QCOMPARE(Panel3D1->text(), QStringLiteral("しばらくお待ちください"));
    QCOMPARE(Panel3D1->background(), QColor(255, 255, 0));
    QVERIFY(panel.isWindow());
    QVERIFY(!panel.isVisible());

    // Also as the main menu's member: a window of its own, not a child control.
    QWidget owner;
    // Must be declared after owner. Locals are destroyed in reverse order, so this panel leaves
    // its parent first. The other way round, owner would delete a child that lives on the stack.
    OnWay owned(&owner);
    QVERIFY(owned.isWindow());
    QCOMPARE(owned.parentWidget(), &owner);
}

void TestBioVerOnWay::showBusy_data()
{
    QTest::addColumn<QString>("caption");
    QTest::newRow("biorhythm") << "バイオリズムを計算中です";
    QTest::newRow("correlation") << "相関を計算しています";
}

void TestBioVerOnWay::showBusy()
{
    QFETCH(QString, caption);
    OnWay panel;
    // A first round with another caption: the second call has to reopen a closed panel and replace
    // the old title.
    panel.showBusy(QStringLiteral("前の表示"));
    panel.close();
    panel.showBusy(caption);
    QVERIFY(panel.isVisible());
    QCOMPARE(panel.windowTitle(), caption);
    // isVisible() says only that the window was shown, while an exposed handle means the window
    // system has put it on the screen. The handle is null until a native window exists, so it is
    // tested first.
    QVERIFY(panel.windowHandle() && panel.windowHandle()->isExposed());
    QVERIFY(isCentred(&panel));
    // Modeless: the rest of the program stays usable.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(panel.windowModality(), Qt::NonModal);

    const QImage shot = panel.grab().toImage();
    // Samples the background well left of the middle. The point is derived from the picture's own
    // size, because a grab is in device pixels and can be larger than the widget on a scaled
    // screen.
    QCOMPARE(shot.pixelColor(shot.width() / 8, shot.height() / 2), QColor(255, 255, 0));

    panel.close();
    QVERIFY(!panel.isVisible());
}

void TestBioVerOnWay::showBusyPaintsBeforeReturning()
{
    OnWay panel;
    // Attached before showBusy(), since the paint event to be counted happens during that call.
    rytmo::test::EventCounter painted(control<Panel3D>(panel, "Panel3D1"), QEvent::Paint);
    panel.showBusy(QStringLiteral("バイオリズムを計算中です"));
    // No event loop ran since: the caller computes straight away.
    QVERIFY2(painted.count() > 0, "the panel was not painted before showBusy returned");
    panel.close();
}

// close() reports whether the window accepted closing. It must be true for a panel never shown or
// already closed too, so a caller can close it without asking for its state.
void TestBioVerOnWay::closingTwiceIsHarmless()
{
    OnWay panel;
    QVERIFY(panel.close()); // never shown
    panel.showBusy(QStringLiteral("相関を計算しています"));
    QVERIFY(panel.close());
    QVERIFY(panel.close());
    QVERIFY(!panel.isVisible());
    // And it can be shown again for the next chart.
    panel.showBusy(QStringLiteral("バイオリズムを計算中です"));
    QVERIFY(panel.isVisible());
    panel.close();
}

void TestBioVerOnWay::busyPanelDoesNotEndTheProgram()
{
    // Closing it, even as the only window left on the screen, must not count
    // as the program's last window closing.
    OnWay panel;
    // Qt counts only windows with this attribute when it decides whether the last one has closed,
    // and ordinary windows have it by default. Testing the attribute avoids having to end the
    // running test program.
    QVERIFY(!panel.testAttribute(Qt::WA_QuitOnClose));
    QWidget owner;
    OnWay owned(&owner);
    // Repeated for a panel with a parent, so both ways of constructing it are covered.
    QVERIFY(!owned.testAttribute(Qt::WA_QuitOnClose));
}

QTEST_MAIN(TestBioVerOnWay)
#include "tst_biover_onway.moc"
