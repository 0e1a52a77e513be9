/*
 * Drives the biorhythm request dialog BioSet through its widgets and checks what it leaves in the
 * program's shared state. Tests build a ProgramDir, prepare program.state where needed, and only
 * then construct the dialog on that same state. Where a test calls exec(), which blocks until the
 * dialog closes, the clicks and typing are put into a ModalScript beforehand and done() is checked
 * afterwards. The other tests work on the dialog without exec() and read its fields directly. A
 * request is handled as four values together: name, birth date, chart date and span.
 */
#include "core/personline.h"
#include "tests/support/testsupport.h"
#include "ui/charts/bioset.h"
#include "ui/data/bnamelst.h"
#include "ui/kit/hintbutton.h"
#include "ui/kit/panel3d.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace rytmo;
using rytmo::test::control;
using rytmo::test::ModalScript;
using rytmo::test::ProgramDir;

namespace {

// Replaces the state's clock with one that returns a fixed day, so expected texts do not depend on
// the day the tests run. The lambda holds its own copy of the date and stays valid after this
// function returns.
void setToday(ProgramDir &program, QDate day)
{
    program.state.clock = [day] { return day; };
}

// Tests that leave the name and birth date alone, such as enterIsOk, expect these values back from
// the dialog.
void setUser(ProgramDir &program)
{
    program.state.settings.UserName = QStringLiteral("鈴木");
    program.state.settings.UserBirthDate = QStringLiteral("55/05/05");
}

// The parts of a request, gathered so that a test can plant or compare them in one step. Member
// order matters: stored() and the brace initialisers in the tests fill it by position.
struct Request
{
    QString name, birth, date;
    // -1 is neither of the views 0 and 1, so a request whose span was never set cannot match a
    // stored one by chance.
    int span = -1;
};

// Returns copies, so later changes to the state do not alter a request taken earlier.
Request stored(const SharedState &state)
{
    return { state.SubjectName, state.SubjectBirthDate, state.ChartDate, state.ChartSpan };
}

// Plants an earlier request before the dialog opens. Because the planted values differ from those
// entered later, a test can tell a value the dialog wrote from one it left alone.
void setStored(SharedState &state, const Request &r)
{
    state.SubjectName = r.name;
    state.SubjectBirthDate = r.birth;
    state.ChartDate = r.date;
    state.ChartSpan = r.span;
}

// Text for QVERIFY2, which would otherwise show nothing of the stored values. { "a", "b", "c", 1 }
// gives "a | b | c | 1".
QString describe(const Request &r)
{
    // The overload of arg() with several arguments takes strings only and fills %1 to %3. The int
    // span needs a second call, which fills the lowest marker left, %4.
    return QStringLiteral("%1 | %2 | %3 | %4").arg(r.name, r.birth, r.date).arg(r.span);
}

// A radio button takes clicks on its indicator and text only, not on the
// empty rest of its rectangle.
void clickOption(QWidget *option)
{
    // Without a position mouseClick() aims at the centre of the widget, which can lie in that
    // empty rest when the text is short. For an option 30 pixels high the point used is (8, 15).
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
}

} // namespace

// Qt Test finds the private slots through the meta-object. A slot ending in _data supplies the
// table for the slot of the same name without the ending, which then runs once per row. Each run
// builds its own ProgramDir and dialog.
class TestBioSet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void layout();
    void opensWithTodayAndSwitchesViews_data();
    void opensWithTodayAndSwitchesViews();
    void okStoresRequest_data();
    void okStoresRequest();
    void enterIsOk();
    void cancelLeavesSharedValues_data();
    void cancelLeavesSharedValues();
    void pickPersonFillsFields_data();
    void pickPersonFillsFields();
    void unreadableDatesKeepDialogOpen_data();
    void unreadableDatesKeepDialogOpen();
};

// Checks texts, parents and rectangles on a dialog that is never shown, so the values must be
// right after construction alone.
void TestBioSet::layout()
{
    ProgramDir program;
    BioSet dialog(program.state);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("バイオリズム設定"));
    QCOMPARE(dialog.size(), QSize(402, 205));
    QCOMPARE(dialog.palette().color(QPalette::Window), QColor(192, 192, 192));
    auto *Frame2 = control<QGroupBox>(dialog, "Frame2");
    QCOMPARE(Frame2->title(), QStringLiteral("氏名・生年月日"));
    auto *Frame1 = control<QGroupBox>(dialog, "Frame1");
    QCOMPARE(Frame1->title(), QStringLiteral("表示期間"));
    QCOMPARE(control<QLineEdit>(dialog, "txtName")->parentWidget(), Frame2);
    auto *txtBioDate = control<QLineEdit>(dialog, "txtBioDate");
    QCOMPARE(txtBioDate->parentWidget(), Frame1);
    auto *optBio0 = control<OptionButton3D>(dialog, "optBio0");
    QCOMPARE(optBio0->parentWidget(), Frame1);
    // A child's geometry is relative to its parent, so this rectangle has a meaning only together
    // with the check above that the parent is Frame1.
    QCOMPARE(txtBioDate->geometry(), QRect(232, 48, 137, 33));
    auto *cmndGetName = control<QPushButton>(dialog, "cmndGetName");
    QCOMPARE(cmndGetName->geometry(), QRect(256, 28, 49, 53));
    QCOMPARE(cmndGetName->text(), QStringLiteral("参照"));
    QCOMPARE(optBio0->text(), QStringLiteral("指定日中心２週間"));
    QCOMPARE(control<OptionButton3D>(dialog, "optBio1")->text(), QStringLiteral("指定月"));
    QCOMPARE(control<Panel3D>(dialog, "Panel3D1")->text(), QStringLiteral("指定日または月"));
    QCOMPARE(control<HintButton>(dialog, "cmndOK")->text(), QStringLiteral("ＯＫ"));
    QCOMPARE(control<HintButton>(dialog, "cmndEnd")->text(), QStringLiteral("Cancel"));
    // Every control by its fixed name, each once.
    for (const char *name : { "txtName", "txtBirthDay", "txtBioDate", "optBio0", "optBio1",
             "cmndGetName", "cmndOK", "cmndEnd", "Frame1", "Frame2" })
        control<QWidget>(dialog, name);
}

// Pairs a clock date with the texts expected in the two views. Rows stand on both sides of the
// century: 1900 and 1995 are written with two year digits, 2000 and 2026 with four.
void TestBioSet::opensWithTodayAndSwitchesViews_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("month");
    QTest::newRow("1995") << QDate(1995, 7, 27) << "95/07/27"
                          << "95/07";
    QTest::newRow("first of January 1900") << QDate(1900, 1, 1) << "00/01/01"
                                           << "00/01";
    QTest::newRow("from 2000 on four digits") << QDate(2026, 12, 20) << "2026/12/20"
                                              << "2026/12";
    // The first year on four digits. With two it would read 00/02/09, which is the form expected
    // for a day in 1900.
    QTest::newRow("year 2000") << QDate(2000, 2, 9) << "2000/02/09"
                               << "2000/02";
}

// Checks the values on opening, then goes to the month view and back. view() has to follow the
// checked option: 0 for optBio0, 1 for optBio1.
void TestBioSet::opensWithTodayAndSwitchesViews()
{
    QFETCH(QDate, today);
    QFETCH(QString, day);
    QFETCH(QString, month);
    ProgramDir program;
    setUser(program);
    // The clock has to be in place before the dialog is built, because the date field must show
    // the day without any further input.
    setToday(program, today);
    BioSet dialog(program.state);
    dialog.show();

    QCOMPARE(control<QLineEdit>(dialog, "txtName")->text(), QStringLiteral("鈴木"));
    QCOMPARE(control<QLineEdit>(dialog, "txtBirthDay")->text(), QStringLiteral("55/05/05"));
    auto *optBio0 = control<OptionButton3D>(dialog, "optBio0");
    QVERIFY(optBio0->isChecked());
    auto *optBio1 = control<OptionButton3D>(dialog, "optBio1");
    QVERIFY(!optBio1->isChecked());
    QCOMPARE(dialog.view(), 0);
    auto *txtBioDate = control<QLineEdit>(dialog, "txtBioDate");
    QCOMPARE(txtBioDate->text(), day);
    QVERIFY(txtBioDate->isEnabled());

    // A typed date is replaced by the option's own.
    txtBioDate->setText(QStringLiteral("88/08/08"));
    clickOption(optBio1);
    QVERIFY(optBio1->isChecked());
    QCOMPARE(dialog.view(), 1);
    QCOMPARE(txtBioDate->text(), month);

    // The full day has to return although the field held only the month in between: 95/07/27, then
    // 95/07, then 95/07/27 again.
    clickOption(optBio0);
    QVERIFY(optBio0->isChecked());
    QCOMPARE(dialog.view(), 0);
    QCOMPARE(txtBioDate->text(), day);
}

// typed goes into the date field, chartDate is what must reach the shared state. In view 0 the two
// are equal. In view 1 the first of the month is added, so 95/02 becomes 95/02/01.
void TestBioSet::okStoresRequest_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chartDate");

    QTest::newRow("two weeks") << 0 << "山田"
                               << "60/01/01"
                               << "95/07/27"
                               << "95/07/27";
    QTest::newRow("month gets the first") << 1 << "山田"
                                          << "60/01/01"
                                          << "95/02"
                                          << "95/02/01";
    QTest::newRow("month four-digit year") << 1 << "佐藤"
                                           << "1985/3/4"
                                           << "2026/12"
                                           << "2026/12/01";
    // The blanks around the birth date, its single digits and the dashes all survive: a readable
    // date is accepted without being rewritten into a standard form.
    QTest::newRow("typed as typed") << 0 << "a b"
                                    << " 60/1/1 "
                                    << "95-07-27"
                                    << "95-07-27";
    // As a Japanese input method types them; stored as typed.
    QTest::newRow("input method, middle dots") << 0 << "山田"
                                               << "６０・０１・０１"
                                               << "９５・０７・２７"
                                               << "９５・０７・２７";
    // The first of the month follows the month's separator and digits.
    QTest::newRow("input method, full-width slash, month") << 1 << "山田"
                                                           << "６０／０１／０１"
                                                           << "９５／０２"
                                                           << "９５／０２／０１";
    // The separator added is the one already in the text: 1995-02 gets -01, and the dotted row
    // below gets .01. A fixed slash would mix two kinds in one date.
    QTest::newRow("month with a dash") << 1 << "山田"
                                       << "60/01/01"
                                       << "1995-02"
                                       << "1995-02-01";
    QTest::newRow("month with a dot") << 1 << "山田"
                                      << "60/01/01"
                                      << "95.02"
                                      << "95.02.01";
    // An empty date is the chain's "no chart": stored, not checked, no message.
    QTest::newRow("empty day") << 0 << "山田"
                               << "60/01/01"
                               << ""
                               << "";
    // With no text there is no separator to take over, so a slash is used. The stored value is
    // then /01 and not empty, unlike in the day view.
    QTest::newRow("empty month") << 1 << "山田"
                                 << "60/01/01"
                                 << ""
                                 << "/01";
    // With no chart date even an unreadable birth date is stored as typed. The same xx beside a
    // filled date is refused in unreadableDatesKeepDialogOpen().
    QTest::newRow("empty day, bad birth") << 0 << "山田"
                                          << "xx"
                                          << ""
                                          << "";
}

void TestBioSet::okStoresRequest()
{
    QFETCH(int, view);
    QFETCH(QString, name);
    QFETCH(QString, birth);
    QFETCH(QString, typed);
    QFETCH(QString, chartDate);
    ProgramDir program;
    setUser(program);
    // No row uses "old" or the span 7, so any of the four values that OK fails to write shows up
    // in the comparison.
    setStored(program.state, { "old", "old", "old", 7 });

    BioSet dialog(program.state);
    bool handled = false;
    ModalScript script;
    // The script must be registered before exec() blocks. Capturing by reference works because the
    // dialog, the flag and the row's values all outlive that call.
    script.expect<BioSet>([&](BioSet &modal) {
        // The steps below act on dialog directly and would not notice another BioSet on the
        // screen, so the identity of the modal one is recorded here.
        handled = &modal == &dialog;
        // The option comes first, since switching views replaces the date text. Clicked after
        // typing, it could overwrite the row's date.
        clickOption(control<OptionButton3D>(dialog, "optBio", view));
        control<QLineEdit>(dialog, "txtName")->setText(name);
        control<QLineEdit>(dialog, "txtBirthDay")->setText(birth);
        control<QLineEdit>(dialog, "txtBioDate")->setText(typed);
        QTest::mouseClick(control<HintButton>(dialog, "cmndOK"), Qt::LeftButton);
    });
    const int result = dialog.exec();

    QVERIFY(script.done());
    QVERIFY(handled);
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(dialog.isHidden());
    const Request r = stored(program.state);
    // One check over all four values, so a failure prints the whole stored request and not just
    // the first part that differs.
    QVERIFY2(r.name == name && r.birth == birth && r.date == chartDate && r.span == view,
        qPrintable(describe(r)));
    // The field the chain reads keeps what was typed.
    QCOMPARE(control<QLineEdit>(dialog, "txtBioDate")->text(), typed);
}

// Return in a text field has to act as OK although no button was clicked. Nothing is edited, so
// the stored request is what the dialog opened with: the user, the fixed day and view 0.
void TestBioSet::enterIsOk()
{
    ProgramDir program;
    setUser(program);
    setToday(program, QDate(1995, 7, 27));
    BioSet dialog(program.state);
    ModalScript script;
    script.expect<BioSet>([&](BioSet &) {
        auto *txtBirthDay = control<QLineEdit>(dialog, "txtBirthDay");
        txtBirthDay->setFocus();
        QTest::keyClick(txtBirthDay, Qt::Key_Return);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(script.done());
    QCOMPARE(program.state.ChartDate, QStringLiteral("95/07/27"));
    QCOMPARE(program.state.SubjectName, QStringLiteral("鈴木"));
    QCOMPARE(program.state.ChartSpan, 0);
}

// Each word selects a branch in the test. A new way of leaving needs its own branch there, because
// a word the test does not know falls through to dialog.close().
void TestBioSet::cancelLeavesSharedValues_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel button") << "button";
    QTest::newRow("Esc") << "escape";
    QTest::newRow("Enter on the focused Cancel") << "enter";
    QTest::newRow("close box") << "close";
}

// Edits every field, leaves without OK and expects the earlier request to be untouched in the
// state.
void TestBioSet::cancelLeavesSharedValues()
{
    QFETCH(QString, how);
    ProgramDir program;
    setUser(program);
    // Differs from the later input in every part, the span included: 1 here against view 0 chosen
    // below. A single value written on cancel is therefore noticed.
    const Request before { "前の人", "50/05/05", "90/01/01", 1 };
    setStored(program.state, before);

    BioSet dialog(program.state);
    ModalScript script;
    script.expect<BioSet>([&](BioSet &) {
        control<QLineEdit>(dialog, "txtName")->setText(QStringLiteral("山田"));
        control<QLineEdit>(dialog, "txtBirthDay")->setText(QStringLiteral("60/01/01"));
        clickOption(control<OptionButton3D>(dialog, "optBio0"));
        control<QLineEdit>(dialog, "txtBioDate")->setText(QStringLiteral("95/07/27"));
        auto *cmndEnd = control<HintButton>(dialog, "cmndEnd");
        if (how == QLatin1String("button"))
            QTest::mouseClick(cmndEnd, Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(control<QLineEdit>(dialog, "txtBioDate"), Qt::Key_Escape);
        else if (how == QLatin1String("enter")) {
            // Tabbed to, as a keyboard user does; the key goes to the focus.
            cmndEnd->setFocus(Qt::TabFocusReason);
            // If the button lacked the focus, Return would go to a text field, where it means OK,
            // and the row would test something else. A failing QVERIFY leaves only this lambda,
            // not the test function.
            QVERIFY(cmndEnd->hasFocus());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else
            dialog.close();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(script.done());
    QVERIFY(dialog.isHidden());
    // Cancelling empties the field although 95/07/27 was typed into it, whereas after OK it keeps
    // its text. An empty date means no chart, so whoever reads the field after closing can tell
    // the two apart.
    QVERIFY(control<QLineEdit>(dialog, "txtBioDate")->text().isEmpty());
    const Request r = stored(program.state);
    QVERIFY2(r.name == before.name && r.birth == before.birth && r.date == before.date
            && r.span == before.span,
        qPrintable(describe(r)));
}

void TestBioSet::pickPersonFillsFields_data()
{
    QTest::addColumn<int>("row"); // -1: Cancel in the person list
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("birth");
    QTest::newRow("山田, line 2") << 1 << "山田"
                                  << "60/01/01";
    QTest::newRow("own line") << 0 << "鈴木"
                              << "55/05/05";
    // Expects the values typed by hand before the list was opened, neither blanks nor the user's
    // own data.
    QTest::newRow("person list cancelled") << -1 << "手入力"
                                           << "70/07/07";
}

// Opens the person list from the dialog and checks which fields the choice changes. The dialog
// itself is only shown, so the script has just the list to answer.
void TestBioSet::pickPersonFillsFields()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(QString, birth);
    ProgramDir program;
    setUser(program);
    program.state.settings.PersonList = {
        PersonEntry(FormatPersonLine(
            QStringLiteral("2"), QStringLiteral("山田"), QStringLiteral("60/01/01"))),
        PersonEntry(FormatPersonLine(
            QStringLiteral("3"), QStringLiteral("田中"), QStringLiteral("70/10/10"))),
    };

    BioSet dialog(program.state);
    dialog.show();
    auto *txtName = control<QLineEdit>(dialog, "txtName");
    txtName->setText(QStringLiteral("手入力"));
    auto *txtBirthDay = control<QLineEdit>(dialog, "txtBirthDay");
    txtBirthDay->setText(QStringLiteral("70/07/07"));
    auto *txtBioDate = control<QLineEdit>(dialog, "txtBioDate");
    // The clock is not fixed in this test, so the opening text is kept for comparison instead of a
    // literal. Picking a person must not change the date.
    const QString dayBefore = txtBioDate->text();

    // Stays 0 if the list never appears. The count is taken inside the script because the list is
    // gone once the click below has returned.
    int listLines = 0;
    ModalScript script;
    script.expect<BNameLst>([&](BNameLst &list) {
        auto *lstName = control<QListWidget>(list, "lstName");
        listLines = lstName->count();
        if (row < 0) {
            QTest::mouseClick(control<HintButton>(list, "cmndEnd"), Qt::LeftButton);
            return;
        }
        // The row has to be current before OK is clicked, since OK takes the person from the
        // selected line.
        lstName->setCurrentRow(row);
        QTest::mouseClick(control<HintButton>(list, "cmndOK"), Qt::LeftButton);
    });
    // The list is opened and answered while this click is being handled. The script must therefore
    // be registered already, and the fields can be checked on the next lines.
    QTest::mouseClick(control<QPushButton>(dialog, "cmndGetName"), Qt::LeftButton);

    QVERIFY(script.done());
    // The two saved persons plus the user's own line, which is not part of PersonList.
    QCOMPARE(listLines, 3);
    QCOMPARE(txtName->text(), name);
    QCOMPARE(txtBirthDay->text(), birth);
    QCOMPARE(txtBioDate->text(), dayBefore);
    QVERIFY(dialog.isVisible());
}

// Input that OK must refuse, with the exact message and the object name of the field that has to
// hold the focus afterwards.
void TestBioSet::unreadableDatesKeepDialogOpen_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");

    QTest::newRow("birth date letters") << 0 << "xx"
                                        << "95/07/27"
                                        << "生年月日の「xx」は日付として読めません。"
                                        << "txtBirthDay";
    // An empty birth date has a message of its own. It is refused here because a chart date is
    // present.
    QTest::newRow("birth date empty") << 0 << ""
                                      << "95/07/27"
                                      << "生年月日が入力されていません。"
                                      << "txtBirthDay";
    // Has the right form but is not in the calendar, so a check of digits and separators alone
    // would let it pass.
    QTest::newRow("31 February") << 0 << "60/01/01"
                                 << "95/02/31"
                                 << "指定日の「95/02/31」は日付として読めません。"
                                 << "txtBioDate";
    QTest::newRow("month 13") << 1 << "60/01/01"
                              << "95/13"
                              << "指定月の「95/13」は年月として読めません。"
                              << "txtBioDate";
    // The view decides which form is readable. If a full date passed in the month view, adding the
    // first of the month would give 95/07/27/01. The next row is the reverse case.
    QTest::newRow("a day in the month view") << 1 << "60/01/01"
                                             << "95/07/27"
                                             << "指定月の「95/07/27」は年月として読めません。"
                                             << "txtBioDate";
    QTest::newRow("a month in the day view") << 0 << "60/01/01"
                                             << "95/07"
                                             << "指定日の「95/07」は日付として読めません。"
                                             << "txtBioDate";
    // Two unreadable dates give one message with a line for each, birth date first, and the focus
    // goes to the field named first.
    QTest::newRow("both") << 0 << "60/02/30"
                          << "きょう"
                          << "生年月日の「60/02/30」は日付として読めません。\n"
                             "指定日の「きょう」は日付として読めません。"
                          << "txtBirthDay";
}

// Presses OK on bad input, then corrects it and presses OK again within the same exec(). The
// script needs two entries, one for the dialog and one for the message box opened from it.
void TestBioSet::unreadableDatesKeepDialogOpen()
{
    QFETCH(int, view);
    QFETCH(QString, birth);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    ProgramDir program;
    setUser(program);
    const Request before { "前の人", "50/05/05", "90/01/01", 1 };
    // Both planted dates differ from the corrected ones, so the comparisons at the end show that
    // the second OK stored them.
    setStored(program.state, before);

    BioSet dialog(program.state);
    test::SeenMessage seen;
    bool openAfterMessage = false;
    QString focusAfterMessage;
    ModalScript script;
    script.expect<BioSet>([&](BioSet &) {
        clickOption(control<OptionButton3D>(dialog, "optBio", view));
        auto *txtBirthDay = control<QLineEdit>(dialog, "txtBirthDay");
        txtBirthDay->setText(birth);
        auto *txtBioDate = control<QLineEdit>(dialog, "txtBioDate");
        txtBioDate->setText(typed);
        auto *cmndOK = control<HintButton>(dialog, "cmndOK");
        // The message box opens and is answered inside this click, so the lines after it see the
        // dialog as the message left it.
        QTest::mouseClick(cmndOK, Qt::LeftButton);
        // Visibility and focus are kept in variables because they must be read now: by the time
        // exec() returns, the dialog has closed.
        openAfterMessage = dialog.isVisible();
        // focusWidget() can be null. The name then stays empty, which matches no row, so the test
        // fails instead of crashing.
        if (QWidget *w = dialog.focusWidget())
            focusAfterMessage = w->objectName();
        // Still usable: a readable request goes through.
        txtBirthDay->setText(QStringLiteral("60/01/01"));
        // The correction has to suit the view: 95/07 is readable only as a month and is stored as
        // 95/07/01.
        txtBioDate->setText(view == 0 ? QStringLiteral("95/07/27") : QStringLiteral("95/07"));
        QTest::mouseClick(cmndOK, Qt::LeftButton);
    });
    // Second in the script because the box appears while the first entry is still running. Its
    // text and icon are copied to seen, as the box no longer exists when they are compared.
    script.expect<QMessageBox>(
        QStringLiteral("バイオリズム設定"), test::answer(QMessageBox::Ok, &seen));
    const int result = dialog.exec();

    QVERIFY(script.done());
    QCOMPARE(seen.text, message);
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QVERIFY(openAfterMessage);
    QCOMPARE(focusAfterMessage, focused);
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(program.state.SubjectBirthDate, QStringLiteral("60/01/01"));
    QCOMPARE(program.state.ChartDate,
        view == 0 ? QStringLiteral("95/07/27") : QStringLiteral("95/07/01"));
}

// Creates the QApplication that widgets need and runs the slots. The moc include has to follow
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestBioSet)
#include "tst_bioset.moc"
