/*
 * Checks that the program's windows give assistive technology a usable name for each control. One
 * test looks at two buttons of the main menu that have no caption; the other is data driven, where
 * each row carries a factory that builds one window from a fresh ProgramDir. The window is shown,
 * its child widgets are filtered down to the controls a user works with, and those without an
 * acceptable name are gathered into one failure message. An empty ModalScript stands guard
 * meanwhile, so a window that opens a message fails its row instead of blocking it.
 */
#include "tests/support/testsupport.h"
#include "ui/charts/biobio.h"
#include "ui/charts/biopri.h"
#include "ui/charts/bioset.h"
#include "ui/charts/boboset.h"
#include "ui/charts/chartview.h"
#include "ui/data/bnamelst.h"
#include "ui/data/getfile.h"
#include "ui/data/ryrelset.h"
#include "ui/kit/hintbutton.h"
#include "ui/shell/benv.h"
#include "ui/shell/biover.h"
#include "ui/shell/docfile.h"
#include "ui/shell/rytmo.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

using namespace rytmo;
using namespace rytmo::test;

namespace {

QString accessibleName(QWidget *widget)
{
    // No interface yields an empty name, which the tests then treat as a missing one.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// What labels the control for a screen reader: a label naming it as its
// buddy (on Linux a combo box's own name is its value).
QString labelledBy(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    if (!iface)
        return {};
    // Each relation pairs an interface with its flags, and the interface may be null; the first
    // usable one gives the label.
    for (const auto &relation : iface->relations(QAccessible::Label)) {
        if (relation.first)
            return relation.first->text(QAccessible::Name);
    }
    return {};
}

// The controls a user can reach: the program names each of them, the
// toolkit's own parts (viewports, scroll bars) carry "qt_" names or none.
bool isControl(QWidget *widget)
{
    const QString name = widget->objectName();
    // isHidden() is true just for widgets hidden explicitly or not yet shown, so a control inside
    // a hidden parent can still be counted.
    if (name.isEmpty() || name.startsWith(u"qt_") || widget->isHidden())
        return false;
    return qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLineEdit *>(widget)
        || qobject_cast<QComboBox *>(widget) || qobject_cast<QAbstractItemView *>(widget)
        || qobject_cast<QPlainTextEdit *>(widget) || qobject_cast<ChartView *>(widget);
}

// One character from U+3000 up is enough. That takes in kana, kanji and half-width katakana, while
// Latin letters and digits stay below it.
bool hasJapanese(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x3000)
            return true;
    }
    return false;
}

using Maker = std::function<std::unique_ptr<QWidget>(ProgramDir &)>;

} // namespace

// QTest columns and QFETCH carry values through the meta-type system, which has to know Maker.
Q_DECLARE_METATYPE(Maker)

// What a screen reader announces for each control: its caption, or for a
// control without one the name the program gives it, in Japanese.
class TestAccessible : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pictureButtonsOfTheMainMenu();
    void everyControlHasAName_data();
    void everyControlHasAName();
};

void TestAccessible::pictureButtonsOfTheMainMenu()
{
    ProgramDir program;
    Rytmo menu(program.state);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    auto *cmndGrtng = control<HintButton>(menu, "cmndGrtng");
    // With the caption known to be empty, the names compared below cannot come from the button's
    // text.
    QVERIFY(cmndGrtng->text().isEmpty());
    auto *cmndVer = control<HintButton>(menu, "cmndVer");
    QVERIFY(cmndVer->text().isEmpty());
    QCOMPARE(accessibleName(cmndGrtng), QStringLiteral("説明書"));
    QCOMPARE(accessibleName(cmndVer), QStringLiteral("バージョン情報"));
}

void TestAccessible::everyControlHasAName_data()
{
    QTest::addColumn<Maker>("make");
    QTest::newRow("rytmo") << Maker(
        [](ProgramDir &p) -> std::unique_ptr<QWidget> { return std::make_unique<Rytmo>(p.state); });
    QTest::newRow("BEnv") << Maker(
        [](ProgramDir &p) -> std::unique_ptr<QWidget> { return std::make_unique<BEnv>(p.state); });
    QTest::newRow("DocFile") << Maker([](ProgramDir &p) -> std::unique_ptr<QWidget> {
        p.writeSettings({}); // any readable file will do as the manual
        return std::make_unique<DocFile>(p.path(SettingsFileName));
    });
    QTest::newRow("BioVer") << Maker(
        [](ProgramDir &) -> std::unique_ptr<QWidget> { return std::make_unique<BioVer>(); });
    QTest::newRow("BioSet") << Maker([](ProgramDir &p) -> std::unique_ptr<QWidget> {
        return std::make_unique<BioSet>(p.state);
    });
    QTest::newRow("BNameLst") << Maker([](ProgramDir &p) -> std::unique_ptr<QWidget> {
        return std::make_unique<BNameLst>(p.state);
    });
    QTest::newRow("RYRelSet") << Maker([](ProgramDir &p) -> std::unique_ptr<QWidget> {
        auto window = std::make_unique<RYRelSet>(p.state);
        // The click comes before the window is shown, so these parts are already in place when the
        // test collects the controls.
        control<HintButton>(*window, "cmndInput")->click(); // the grid and the cell editor show
        return window;
    });
    QTest::newRow("getfile") << Maker([](ProgramDir &p) -> std::unique_ptr<QWidget> {
        auto chooser = std::make_unique<Getfile>(p.state);
        chooser->start(QStringLiteral("*.*"), p.state.settings.DataDir);
        return chooser;
    });
    QTest::newRow("BoBioSet") << Maker([](ProgramDir &p) -> std::unique_ptr<QWidget> {
        return std::make_unique<BoBioSet>(p.state);
    });
    QTest::newRow("BioPri") << Maker([](ProgramDir &p) -> std::unique_ptr<QWidget> {
        return std::make_unique<BioPri>(p.state.settings);
    });
    QTest::newRow("BioBio") << Maker([](ProgramDir &p) -> std::unique_ptr<QWidget> {
        // One person stands on both sides of the request, since only the window's controls matter
        // here.
        const TwoPersonRequest::Person person { QStringLiteral("山田"),
            QStringLiteral("60/01/01") };
        const TwoPersonRequest request { { person, person }, QStringLiteral("95/07/27") };
        return std::make_unique<BioBio>(p.state, prepareTwoPerson(request).value());
    });
}

void TestAccessible::everyControlHasAName()
{
    QFETCH(Maker, make);
    // Declared before the window so that it outlives it and also covers the factory call. No step
    // is queued, so any modal window is closed and counted as a failure.
    ModalScript script;
    ProgramDir program;
    // Name and birth date are set before the factory runs, so a window that reads them when built
    // finds a person.
    program.state.settings.UserName = QStringLiteral("山田");
    program.state.settings.UserBirthDate = QStringLiteral("60/01/01");
    const std::unique_ptr<QWidget> window = make(program);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QStringList unnamed;
    // Guards against an empty pass: if the filter matched nothing, unnamed would be empty too.
    int controls = 0;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!isControl(widget))
            continue;
        ++controls;
        const QString name = accessibleName(widget);
        // Plain "OK" and "Cancel" are accepted as they are. A control whose own name is not
        // Japanese may still pass through its label, as a combo box does when its name is just its
        // value.
        if (!hasJapanese(name) && name != u"OK" && name != u"Cancel"
            && !hasJapanese(labelledBy(widget)))
            unnamed << widget->objectName() + u" \"" + name + u'"';
    }
    QVERIFY(controls > 0);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    // With no steps there is nothing to wait for; the result is false if a window was closed as
    // unexpected.
    QVERIFY(script.done());
}

QTEST_MAIN(TestAccessible)
#include "tst_accessible.moc"
