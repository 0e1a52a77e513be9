/*
 * Drives the BoBioSet dialog through its controls and checks what it shows, when it stores the
 * chart day and how it closes. Each test has its own ProgramDir, and anything it sets in dir.state
 * is set before the dialog is constructed, because the first texts come from there; afterwards it
 * reads the fields and ChartDate. exec(), and a click that opens the person list or a message box,
 * return only once that window has closed, so the reaction is handed to a ModalScript beforehand
 * and script.done() is checked at the end.
 */
#include "ui/charts/boboset.h"

#include "core/personline.h"
#include "tests/support/testsupport.h"
#include "ui/data/bnamelst.h"
#include "ui/kit/hintbutton.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace rytmo;
using namespace rytmo::test;

namespace {

// The order is name 0, birth date 0, name 1, birth date 1, and the expected lists in the tests
// depend on it. Comparing all four at once also catches a value that lands with the wrong person.
QStringList personFields(const BoBioSet &dialog)
{
    return { control<QLineEdit>(dialog, "txtName0")->text(),
        control<QLineEdit>(dialog, "txtBirthDay0")->text(),
        control<QLineEdit>(dialog, "txtName1")->text(),
        control<QLineEdit>(dialog, "txtBirthDay1")->text() };
}

// Picks line `row` of the person list (0 = the user's own) and confirms it;
// row -1 cancels the list.
std::function<void(BNameLst &)> pickLine(int row)
{
    // The row is captured by value because the function runs after pickLine() has returned, while
    // the list is open.
    return [row](BNameLst &list) {
        if (row < 0) {
            control<HintButton>(list, "cmndEnd")->click();
            return;
        }
        // Row 0 is the user's own line, so the first entry of PersonList is row 1. Selecting a row
        // does not confirm it; the click on OK does.
        control<QListWidget>(list, "lstName")->setCurrentRow(row);
        control<HintButton>(list, "cmndOK")->click();
    };
}

// Tabs to the button as a keyboard user would and presses Enter there: the
// key goes to whatever has the focus.
void pressEnterOn(QPushButton *button)
{
    // A widget has the focus only in an active window, so a test that opens the dialog with show()
    // must wait for activation before it gets here.
    button->setFocus(Qt::TabFocusReason);
    // A failed check returns from this helper alone: the failure is recorded and no key is sent,
    // but the calling test goes on.
    QVERIFY(button->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

} // namespace

// Keeps no members: every test function, and so every data row, builds its dialog and state anew,
// and none depends on what ran before it.
class TestBoBioSet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs these slots by name: opening_data() supplies the rows and opening() runs once
    // for each. Renaming one of a pair without the other cuts the test off from its data.
    void opening_data();
    void opening();
    void layout();
    void pickPersonFillsFields_data();
    void pickPersonFillsFields();
    void cancelEmptiesPersons_data();
    void cancelEmptiesPersons();
    void okStoresDay_data();
    void okStoresDay();
    void unreadableDateKeepsDialogOpen_data();
    void unreadableDateKeepsDialogOpen();
};

void TestBoBioSet::opening_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("shown");
    // Years of the 1900s are shown with two digits and years from 2000 on with four. The two
    // middle rows are neighbouring days on either side of the switch: 99/12/31, then 2000/01/01.
    QTest::newRow("1996") << QDate(1996, 9, 13) << QStringLiteral("96/09/13");
    QTest::newRow("1999 last day") << QDate(1999, 12, 31) << QStringLiteral("99/12/31");
    QTest::newRow("2000 first day") << QDate(2000, 1, 1) << QStringLiteral("2000/01/01");
    QTest::newRow("2026") << QDate(2026, 12, 20) << QStringLiteral("2026/12/20");
}

void TestBoBioSet::opening()
{
    QFETCH(QDate, today);
    QFETCH(QString, shown);
    ProgramDir dir;
    // The clock returns the row's date, so the expected text does not depend on the day the test
    // is run.
    dir.state.clock = [today] { return today; };
    dir.state.settings.UserName = QStringLiteral("山田");
    dir.state.settings.UserBirthDate = QStringLiteral("60/01/01");
    // This text is no date, so it cannot be mistaken for one the dialog might have stored.
    dir.state.ChartDate = QStringLiteral("before");

    BoBioSet dialog(dir.state);
    QCOMPARE(control<QLineEdit>(dialog, "txtBioDate")->text(), shown);
    // Person 0 starts with the user's name and birth date from the settings; person 1 starts
    // empty.
    QCOMPARE(personFields(dialog),
        QStringList({ QStringLiteral("山田"), QStringLiteral("60/01/01"), QString(), QString() }));
    // Opening alone stores nothing.
    QCOMPARE(dir.state.ChartDate, QStringLiteral("before"));
}

void TestBoBioSet::layout()
{
    ProgramDir dir;
    BoBioSet dialog(dir.state);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("バイオ－バイオ設定"));
    // The size is compared exactly, so a deliberate change to the dialog's size has to be made
    // here too.
    QCOMPARE(dialog.size(), QSize(442, 196));
    const QStringList names { QStringLiteral("txtName0"), QStringLiteral("txtName1"),
        QStringLiteral("txtBirthDay0"), QStringLiteral("txtBirthDay1"),
        QStringLiteral("cmndGetName0"), QStringLiteral("cmndGetName1"), QStringLiteral("cmndOK"),
        QStringLiteral("cmndEnd"), QStringLiteral("txtBioDate"), QStringLiteral("Panel3D1") };
    // Every control by its fixed name, each once.
    for (const QString &name : names)
        control<QWidget>(dialog, name);
    auto *txtName1 = control<QLineEdit>(dialog, "txtName1");
    // Person 1 sits in the lower frame.
    auto *Frame1 = control<QGroupBox>(dialog, "Frame1");
    QCOMPARE(txtName1->parentWidget(), static_cast<QWidget *>(Frame1));
    // Person 0 belongs to Frame2, so a frame's number is not the index of the person in it. The
    // cast gives both sides the type that parentWidget() returns.
    QCOMPARE(control<QLineEdit>(dialog, "txtBirthDay0")->parentWidget(),
        static_cast<QWidget *>(control<QGroupBox>(dialog, "Frame2")));
    QCOMPARE(control<QPushButton>(dialog, "cmndGetName0")->text(), QStringLiteral("参照"));
    QCOMPARE(control<HintButton>(dialog, "cmndOK")->text(), QStringLiteral("ＯＫ"));
    QCOMPARE(control<HintButton>(dialog, "cmndEnd")->text(), QStringLiteral("Cancel"));
    QCOMPARE(Frame1->title(), QStringLiteral("氏名・生年月日"));
}

void TestBoBioSet::pickPersonFillsFields_data()
{
    QTest::addColumn<int>("person");
    QTest::addColumn<int>("row");
    // Holds all four texts, so each row also shows that the other person is left alone: when
    // person 0 takes ABC the user's own data is replaced and person 1 stays empty.
    QTest::addColumn<QStringList>("fields");
    const QString own = QStringLiteral("山田");
    const QString ownBirth = QStringLiteral("55/05/05");
    QTest::newRow("person 1 takes ABC")
        << 1 << 1
        << QStringList({ own, ownBirth, QStringLiteral("ABC"), QStringLiteral("60/01/01") });
    QTest::newRow("person 0 takes ABC")
        << 0 << 1
        << QStringList({ QStringLiteral("ABC"), QStringLiteral("60/01/01"), QString(), QString() });
    QTest::newRow("person 1 takes the user's own line")
        << 1 << 0 << QStringList({ own, ownBirth, own, ownBirth });
    QTest::newRow("list cancelled")
        << 1 << -1 << QStringList({ own, ownBirth, QString(), QString() });
    // -2: row 1 through Enter on the focused 参照 of person 1.
    QTest::newRow("Enter on the focused 参照")
        << 1 << -2
        << QStringList({ own, ownBirth, QStringLiteral("ABC"), QStringLiteral("60/01/01") });
}

void TestBoBioSet::pickPersonFillsFields()
{
    QFETCH(int, person);
    QFETCH(int, row);
    QFETCH(QStringList, fields);
    ProgramDir dir;
    dir.state.settings.UserName = QStringLiteral("山田");
    dir.state.settings.UserBirthDate = QStringLiteral("55/05/05");
    // Name and birth date are stored in one formatted line, so picking it has to yield the two
    // texts separately again.
    dir.state.settings.PersonList = { PersonEntry(
        FormatPersonLine(QStringLiteral("2"), QStringLiteral("ABC"), QStringLiteral("60/01/01"))) };
    ModalScript script;
    BoBioSet dialog(dir.state);
    dialog.show();
    // The row that presses Enter needs an active window, or the button could not get the focus.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // -2 only says how the list is opened, so it becomes row 1 here; pickLine() would take it,
    // like any negative row, for a cancel.
    script.expect<BNameLst>(pickLine(row == -2 ? 1 : row));
    if (row == -2)
        pressEnterOn(control<QPushButton>(dialog, "cmndGetName", person));
    else
        control<QPushButton>(dialog, "cmndGetName", person)->click();
    QCOMPARE(personFields(dialog), fields);
    // Confirming or cancelling the list closes the list alone; the settings dialog stays open.
    QVERIFY(dialog.isVisible());
    QVERIFY(script.done());
}

void TestBoBioSet::cancelEmptiesPersons_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel button") << QStringLiteral("button");
    QTest::newRow("Esc") << QStringLiteral("escape");
    QTest::newRow("Enter on the focused Cancel") << QStringLiteral("enter");
    QTest::newRow("close box") << QStringLiteral("close");
}

void TestBoBioSet::cancelEmptiesPersons()
{
    QFETCH(QString, how);
    ProgramDir dir;
    dir.state.settings.UserName = QStringLiteral("山田");
    dir.state.settings.UserBirthDate = QStringLiteral("60/01/01");
    dir.state.ChartDate = QStringLiteral("95/07/27");
    ModalScript script;
    BoBioSet dialog(dir.state);
    script.expect<BoBioSet>([how](BoBioSet &shown) {
        // Person 1 is empty at the start, so it gets texts here; without them the later check
        // could not tell emptied fields from untouched ones.
        control<QLineEdit>(shown, "txtName1")->setText(QStringLiteral("ABC"));
        control<QLineEdit>(shown, "txtBirthDay1")->setText(QStringLiteral("61/02/03"));
        control<QLineEdit>(shown, "txtBioDate")->setText(QStringLiteral("97/01/10"));
        auto *cmndEnd = control<HintButton>(shown, "cmndEnd");
        // Esc is sent to a line edit rather than to the dialog, as when the user is typing. The
        // last branch serves the "close" row.
        if (how == u"button")
            cmndEnd->click();
        else if (how == u"escape")
            QTest::keyClick(control<QLineEdit>(shown, "txtName0"), Qt::Key_Escape);
        else if (how == u"enter")
            pressEnterOn(cmndEnd);
        else
            shown.close();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    // All four fields are emptied, the user's own data included. The typed day 97/01/10 stays in
    // its field but is not stored, so ChartDate keeps 95/07/27. The closed dialog is still a live
    // local object, which is why its fields can be read.
    QCOMPARE(personFields(dialog), QStringList({ QString(), QString(), QString(), QString() }));
    QCOMPARE(dir.state.ChartDate, QStringLiteral("95/07/27"));
    QCOMPARE(control<QLineEdit>(dialog, "txtBioDate")->text(), QStringLiteral("97/01/10"));
    QVERIFY(script.done());
}

void TestBoBioSet::okStoresDay_data()
{
    QTest::addColumn<QString>("birth0");
    QTest::addColumn<QString>("birth1");
    QTest::addColumn<QString>("day");
    QTest::addColumn<bool>("enterKey");
    QTest::newRow("OK button") << QStringLiteral("60/01/01") << QStringLiteral("61/02/03")
                               << QStringLiteral("95/07/27") << false;
    QTest::newRow("Enter") << QStringLiteral("60/01/01") << QStringLiteral("61/02/03")
                           << QStringLiteral("95/07/27") << true;
    // The text is stored unchanged, not rewritten as 96/02/29; the day exists because 1996 is a
    // leap year. The birth date shows that a four-digit year with hyphens is readable as well.
    QTest::newRow("day kept as typed") << QStringLiteral("60/01/01") << QStringLiteral("1961-2-3")
                                       << QStringLiteral("96/2/29") << false;
    // With a birth date missing there will be no chart, so nothing is checked.
    QTest::newRow("person 1 empty, bad day")
        << QStringLiteral("60/01/01") << QString() << QStringLiteral("abc") << false;
    QTest::newRow("person 0 emptied, bad birth 1")
        << QString() << QStringLiteral("60/13/01") << QStringLiteral("95/07/27") << false;
}

void TestBoBioSet::okStoresDay()
{
    QFETCH(QString, birth0);
    QFETCH(QString, birth1);
    QFETCH(QString, day);
    QFETCH(bool, enterKey);
    ProgramDir dir;
    dir.state.settings.UserName = QStringLiteral("山田");
    dir.state.settings.UserBirthDate = QStringLiteral("55/05/05");
    ModalScript script;
    BoBioSet dialog(dir.state);
    script.expect<BoBioSet>([=](BoBioSet &shown) {
        control<QLineEdit>(shown, "txtBirthDay0")->setText(birth0);
        auto *txtName1 = control<QLineEdit>(shown, "txtName1");
        txtName1->setText(QStringLiteral("ABC"));
        control<QLineEdit>(shown, "txtBirthDay1")->setText(birth1);
        control<QLineEdit>(shown, "txtBioDate")->setText(day);
        // Enter is pressed in a name field, not on the button, so this row passes only if the key
        // triggers OK from there.
        if (enterKey)
            QTest::keyClick(txtName1, Qt::Key_Return);
        else
            control<HintButton>(shown, "cmndOK")->click();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dir.state.ChartDate, day);
    QCOMPARE(personFields(dialog),
        QStringList({ QStringLiteral("山田"), birth0, QStringLiteral("ABC"), birth1 }));
    QVERIFY(script.done());
}

void TestBoBioSet::unreadableDateKeepsDialogOpen_data()
{
    QTest::addColumn<QString>("birth0");
    QTest::addColumn<QString>("birth1");
    QTest::addColumn<QString>("day");
    // The message must name the offending field and quote its text; these two columns hold both
    // parts.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    const QString good = QStringLiteral("60/01/01");
    QTest::newRow("birth 0 thirteenth month")
        << QStringLiteral("60/13/01") << good << QStringLiteral("95/07/27")
        << QStringLiteral("１人目の生年月日") << QStringLiteral("60/13/01");
    QTest::newRow("birth 1 letters") << good << QStringLiteral("abc") << QStringLiteral("95/07/27")
                                     << QStringLiteral("２人目の生年月日") << QStringLiteral("abc");
    // Blanks are not the same as nothing: an empty birth date switches the checks off, as
    // okStoresDay() shows, while two blanks are reported as unreadable.
    QTest::newRow("birth 1 blanks only")
        << good << QStringLiteral("  ") << QStringLiteral("95/07/27")
        << QStringLiteral("２人目の生年月日") << QStringLiteral("  ");
    QTest::newRow("day 31 February") << good << good << QStringLiteral("95/02/31")
                                     << QStringLiteral("表示日") << QStringLiteral("95/02/31");
    // With both birth dates present the day is required, so an empty one is reported with nothing
    // between the brackets.
    QTest::newRow("day empty") << good << good << QString() << QStringLiteral("表示日")
                               << QString();
}

void TestBoBioSet::unreadableDateKeepsDialogOpen()
{
    QFETCH(QString, birth0);
    QFETCH(QString, birth1);
    QFETCH(QString, day);
    QFETCH(QString, field);
    QFETCH(QString, text);
    ProgramDir dir;
    dir.state.ChartDate = QStringLiteral("before");
    ModalScript script;
    BoBioSet dialog(dir.state);
    // show() is used instead of exec() so that the test stays in control between the refused OK
    // and the corrected one.
    dialog.show();
    auto *txtBirthDay0 = control<QLineEdit>(dialog, "txtBirthDay0");
    txtBirthDay0->setText(birth0);
    auto *txtBirthDay1 = control<QLineEdit>(dialog, "txtBirthDay1");
    txtBirthDay1->setText(birth1);
    auto *txtBioDate = control<QLineEdit>(dialog, "txtBioDate");
    txtBioDate->setText(day);

    test::SeenMessage seen;
    // The answer fills seen while the box is open, inside click(), so seen has a meaning only
    // after the click.
    script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &seen));
    auto *cmndOK = control<HintButton>(dialog, "cmndOK");
    cmndOK->click();
    QVERIFY(seen.seen);
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QCOMPARE(seen.title, QStringLiteral("バイオ－バイオ設定"));
    QVERIFY2(seen.text
            == field + QStringLiteral("の「") + text + QStringLiteral("」は日付として読めません。"),
        qPrintable(seen.text));
    // A refused OK changes nothing: the dialog stays open, the stored day is kept and the typed
    // birth dates remain for correction.
    QVERIFY(dialog.isVisible());
    QCOMPARE(dir.state.ChartDate, QStringLiteral("before"));
    QCOMPARE(txtBirthDay0->text(), birth0);
    QCOMPARE(txtBirthDay1->text(), birth1);

    // Corrected, the same dialog is accepted.
    txtBirthDay0->setText(QStringLiteral("60/01/01"));
    txtBirthDay1->setText(QStringLiteral("61/02/03"));
    txtBioDate->setText(QStringLiteral("95/07/27"));
    // No second reaction is registered, since readable dates should bring up no message box.
    cmndOK->click();
    QVERIFY(!dialog.isVisible());
    // Without exec() there is no return value to compare, so the outcome is read from result().
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dir.state.ChartDate, QStringLiteral("95/07/27"));
    QVERIFY(script.done());
}

// The .moc file is included below because the Q_OBJECT class is defined in this .cpp and not in a
// header.
QTEST_MAIN(TestBoBioSet)
#include "tst_boboset.moc"
