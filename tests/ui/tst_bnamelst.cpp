/*
 * Drives the name list dialog as a user would, through its buttons, fields and list, and checks
 * three places against each other: the visible lines, the settings in program.state and the
 * settings file on disk. Each test sets up its own ProgramDir, so no state passes from one test to
 * the next. The usual path is prepare, openList, some clicks, then OK or Cancel, because edits
 * live in the dialog alone until OK stores them. Tests that meet a modal window register the
 * answer with ModalScript first, since the call that opens the window does not return until it is
 * closed.
 */
#include "core/personline.h"
#include "core/settings.h"
#include "core/textfile.h"
#include "tests/support/testsupport.h"
#include "ui/data/bnamelst.h"
#include "ui/data/personpicker.h"
#include "ui/kit/hintbutton.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <memory>

using namespace rytmo;
using rytmo::test::control;
using rytmo::test::ModalScript;
using rytmo::test::ProgramDir;

namespace {

const QString OwnName = QStringLiteral("鈴木");
const QString OwnBirth = QStringLiteral("55/05/05");

// Builds a person as it is stored: the formatted line without its leading number and blank. For
// Ann and 95/07/27 that is "Ann", 21 blanks to fill 24 columns, one blank, then the date filled to
// 10, 35 bytes in all. The number "1" passed in is cut off again, so its value has no effect.
QString entry(const QString &name, const QString &birth)
{
    return PersonEntry(FormatPersonLine(QStringLiteral("1"), name, birth));
}

// Writes a settings file with the user's own entry and one "Name= " line
// per entry (an empty one gives an empty slot), and reads it back.
void prepare(ProgramDir &program, const QStringList &entries)
{
    // These four lines come before the persons. deleteEveryPersonAndOk counts on there being
    // exactly four, with the name first.
    QStringList lines { QStringLiteral("氏名= ") + OwnName, QStringLiteral("生年月日= ") + OwnBirth,
        QStringLiteral("DataDir= /data/"), QStringLiteral("Printer= カラー") };
    for (const QString &e : entries)
        lines.append(QStringLiteral("Name= ") + e);
    // Going through the file and ReadSettings gives the state and the disk the same starting
    // content, which the tests later compare separately.
    program.writeSettings(lines);
    ReadSettings(program.state);
}

// Uses show and not exec, so the call returns at once and the test can click by itself. The dialog
// is built on program.state and OK changes that state, so program has to outlive the returned
// dialog.
std::unique_ptr<BNameLst> openList(ProgramDir &program)
{
    auto dialog = std::make_unique<BNameLst>(program.state);
    dialog->show();
    return dialog;
}

// Selects a line with a real mouse click. Rows count from 0 and row 0 is the user's own line, so
// the first person is row 1 although its line shows number 2.
void clickLine(BNameLst &dialog, int row)
{
    QListWidget *list = control<QListWidget>(dialog, "lstName");
    // visualItemRect answers in viewport coordinates, so the click has to go to the viewport and
    // not to the list widget, whose frame would shift it.
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// Reads the person lines from the disk, independent of program.state. A file that cannot be read
// gives an empty list, the same as a file without persons, so a test expecting none must also
// check that other lines are there.
QStringList personLines(const ProgramDir &program)
{
    QStringList persons;
    const QStringList read = ReadTextLines(program.path(SettingsFileName)).valueOr({});
    for (const QString &line : read) {
        if (line.startsWith(QStringLiteral("Name=")))
            persons.append(line);
    }
    return persons;
}

// Joins the three-column number field of the lines, so that numbering can be compared as one
// string such as "  1|  2|  4".
QString numbers(const QStringList &lines)
{
    QStringList n;
    for (const QString &line : lines)
        n.append(line.left(3));
    return n.join(u'|');
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row and fetches the columns by name and type.
class TestBNameLst : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void layout();
    void headerColumnsMatchLines();
    void loadsOwnLineAndStoredEntries_data();
    void loadsOwnLineAndStoredEntries();
    void addAppendsFormattedLine_data();
    void addAppendsFormattedLine();
    void deleteRenumbers_data();
    void deleteRenumbers();
    void deleteLeavesNoSelection_data();
    void deleteLeavesNoSelection();
    void deleteWithoutSelectionDoesNothing();
    void ownLineCannotBeDeleted();
    void deleteEveryPersonAndOk();
    void okStoresListAndHandsBackSelection_data();
    void okStoresListAndHandsBackSelection();
    void emptySlotIsSqueezedOut();
    void cancelDropsEdits_data();
    void cancelDropsEdits();
    void askPersonReadsPickedLine_data();
    void askPersonReadsPickedLine();
    void failedWriteKeepsDialogOpen();
    void personCrossingTheCapRefused();
};

// Pins the fixed geometry, captions and control names. The other tests find controls by these
// names, so a renamed control breaks them too.
void TestBNameLst::layout()
{
    ProgramDir program;
    BNameLst dialog(program.state);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("ネームリスト"));
    QCOMPARE(dialog.size(), QSize(389, 334));
    QCOMPARE(dialog.palette().color(QPalette::Window), QColor(192, 192, 192));
    QCOMPARE(control<QLabel>(dialog, "Label3")->text(),
        QStringLiteral(" No  氏　　名　　　　　　　　生年月日"));
    auto *lstName = control<QListWidget>(dialog, "lstName");
    QCOMPARE(lstName->geometry(), QRect(8, 36, 313, 194));
    QCOMPARE(lstName->selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(!lstName->isSortingEnabled());
    auto *cmndOK = control<HintButton>(dialog, "cmndOK");
    QCOMPARE(cmndOK->text(), QStringLiteral("ＯＫ"));
    QCOMPARE(control<HintButton>(dialog, "cmndEnd")->text(), QStringLiteral("Cancel"));
    QCOMPARE(control<QPushButton>(dialog, "cmndDel")->text(), QStringLiteral("削除"));
    auto *cmndAdd = control<QPushButton>(dialog, "cmndAdd");
    QCOMPARE(cmndAdd->text(), QStringLiteral("追加"));
    auto *Frame2 = control<QGroupBox>(dialog, "Frame2");
    QCOMPARE(Frame2->title(), QStringLiteral("氏名・生年月日"));
    QCOMPARE(cmndAdd->parentWidget(), Frame2);
    QCOMPARE(control<QLineEdit>(dialog, "txtName")->geometry(), QRect(104, 28, 145, 27));
    QCOMPARE(control<QLabel>(dialog, "Label4")->text(), QStringLiteral("氏名"));
    QCOMPARE(control<QLabel>(dialog, "Label5")->text(), QStringLiteral("生年月日"));
    // isVisible is false for any child of a window that has not been shown, so the visibility
    // checks mean something only after this call.
    dialog.show();
    QVERIFY(!control<QLabel>(dialog, "lblResponce")->isVisible());
    QVERIFY(cmndOK->isVisible());
    // Every control by its fixed name, each once.
    for (const char *name : { "Label3", "lstName", "cmndOK", "cmndEnd", "cmndDel", "lblResponce",
             "Frame2", "Label4", "txtName", "Label5", "txtBirthDay", "cmndAdd" })
        control<QWidget>(dialog, name);
}

// The header must start its text where the list starts its lines, in the
// same font, so that the byte columns stand under the headings.
void TestBNameLst::headerColumnsMatchLines()
{
    ProgramDir program;
    BNameLst dialog(program.state);
    auto *Label3 = control<QLabel>(dialog, "Label3");
    auto *lstName = control<QListWidget>(dialog, "lstName");
    // The header's own text is put in as a list line, so both places draw the same first glyph and
    // a difference in position can come only from the layout.
    lstName->addItem(Label3->text());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(Label3->font(), lstName->font());
    const QFontMetrics metrics(lstName->font());
    // A full-width character is two half-width ones wide.
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("山")),
        2 * metrics.horizontalAdvance(QStringLiteral("a")));
    // The padding in the header is made of full-width blanks, so the two-to-one width has to hold
    // for blanks as well as for visible characters.
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("　")),
        2 * metrics.horizontalAdvance(QStringLiteral(" ")));

    const QImage image = dialog.grab().toImage();
    // Finds the leftmost dark column: x is the outer loop, so the first hit is the smallest x
    // whatever its height. The dialog's grey of 192 stays above the limit of 100 and does not
    // count as ink. A band without ink gives -1.
    auto firstInk = [&image](const QRect &band) {
        for (int x = band.left(); x <= band.right(); ++x)
            for (int y = band.top(); y <= band.bottom(); ++y)
                if (qGray(image.pixel(x, y)) < 100)
                    return x;
        return -1;
    };
    QListWidget *list = lstName;
    const QRect header = Label3->geometry();
    // The added line is the last one. Its rectangle is moved from viewport to dialog coordinates
    // because the image was grabbed from the dialog.
    const QRect line = list->visualItemRect(list->item(list->count() - 1))
                           .translated(list->viewport()->mapTo(&dialog, QPoint(0, 0)));
    // Both bands start at the header's left edge and are 100 pixels wide, so the two x values can
    // be compared directly.
    const int headerInk = firstInk(QRect(header.left(), header.top(), 100, header.height()));
    const int lineInk = firstInk(QRect(header.left(), line.top(), 100, line.height()));
    // Rules out -1; otherwise two bands without any ink would count as aligned.
    QVERIFY(headerInk > 0);
    QCOMPARE(lineInk, headerInk);
}

void TestBNameLst::loadsOwnLineAndStoredEntries_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("expected");

    const QString ann = entry(QStringLiteral("Ann"), QStringLiteral("95/07/27"));
    const QString ken = entry(QStringLiteral("佐藤健"), QStringLiteral("1980/02/29"));
    const QString own = FormatPersonLine(QStringLiteral("1"), OwnName, OwnBirth);
    QTest::newRow("two persons") << QStringList { ann,
        ken } << QStringList { own, QStringLiteral("  2 ") + ann, QStringLiteral("  3 ") + ken };
    QTest::newRow("no person") << QStringList {} << QStringList { own };
    QTest::newRow("empty slot keeps its number") << QStringList { ann, QString(),
        ken } << QStringList { own, QStringLiteral("  2 ") + ann, QStringLiteral("  4 ") + ken };
    // A hand-written entry is shown as stored, not reformatted.
    QTest::newRow("entry kept verbatim") << QStringList { QStringLiteral("Bob 70/1/1") }
                                         << QStringList { own, QStringLiteral("  2 Bob 70/1/1") };
}

void TestBNameLst::loadsOwnLineAndStoredEntries()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, expected);
    ProgramDir program;
    prepare(program, entries);
    auto dialog = openList(program);
    QCOMPARE(dialog->lines(), expected);
    // The label carries the picked line to the caller and stays empty while nothing has been
    // confirmed.
    QCOMPARE(control<QLabel>(*dialog, "lblResponce")->text(), QString());
}

// The two stored persons and the user's own line take numbers 1 to 3, so the added line is number
// 4 in each row.
void TestBNameLst::addAppendsFormattedLine_data()
{
    QTest::addColumn<QString>("typedName");
    QTest::addColumn<QString>("typedBirth");
    QTest::addColumn<QString>("expectedLine");

    // Padding is counted in bytes: the two kanji take 4 of the 24 name columns, leaving 20 blanks,
    // while the three letters of Ann leave 21.
    QTest::newRow("山田 60/01/01")
        << QStringLiteral("山田") << QStringLiteral("60/01/01")
        << QStringLiteral("  4 山田") + QString(20, u' ') + QStringLiteral(" 60/01/01  ");
    QTest::newRow("two words: first only")
        << QStringLiteral("太郎 山田") << QStringLiteral("60/01/01")
        << QStringLiteral("  4 太郎") + QString(20, u' ') + QStringLiteral(" 60/01/01  ");
    QTest::newRow("full-width blank separates words")
        << QStringLiteral("　Ann　Lee") << QStringLiteral("95/07/27")
        << QStringLiteral("  4 Ann") + QString(21, u' ') + QStringLiteral(" 95/07/27  ");
    // Blank fields are accepted. The number takes 3 bytes and the remaining 36 of the 39 are
    // blanks.
    QTest::newRow("nothing typed is added as typed")
        << QString() << QString() << QStringLiteral("  4") + QString(36, u' ');
    // The typed text has 11 characters including its leading blank, which is kept. The cut to 10
    // drops the final e, and the second blank in the expected text is the column separator.
    QTest::newRow("birth date taken as typed, cut to 10")
        << QStringLiteral("Ann") << QStringLiteral(" not a date")
        << QStringLiteral("  4 Ann") + QString(21, u' ') + QStringLiteral("  not a dat");
}

// Follows one added line through its three stages: shown in the list, absent from state and file
// before OK, and present in both after it.
void TestBNameLst::addAppendsFormattedLine()
{
    QFETCH(QString, typedName);
    QFETCH(QString, typedBirth);
    QFETCH(QString, expectedLine);
    ProgramDir program;
    prepare(program,
        { entry(QStringLiteral("Ann"), QStringLiteral("95/07/27")),
            entry(QStringLiteral("Bob"), QStringLiteral("70/01/01")) });
    const QByteArray fileBefore = program.settingsBytes();
    auto dialog = openList(program);
    auto *txtName = control<QLineEdit>(*dialog, "txtName");
    txtName->setText(typedName);
    auto *txtBirthDay = control<QLineEdit>(*dialog, "txtBirthDay");
    txtBirthDay->setText(typedBirth);
    QTest::mouseClick(control<QPushButton>(*dialog, "cmndAdd"), Qt::LeftButton);

    auto *lstName = control<QListWidget>(*dialog, "lstName");
    QCOMPARE(lstName->count(), 4);
    const QString line = lstName->item(3)->text();
    QCOMPARE(line, expectedLine);
    // Byte columns in CP932: number 1-3, blank, name 5-28, blank, date 30-39.
    const QByteArray bytes = EncodeText(line);
    // The length is checked on encoded bytes because the character count varies: the line for 山田
    // has 37 characters but still 39 bytes.
    QCOMPARE(bytes.size(), 39);
    QCOMPARE(bytes.left(4), EncodeText(expectedLine.left(4)));
    QCOMPARE(bytes.at(28), ' ');
    // Taking the last 10 characters works here because the dates in the table are plain ASCII, one
    // byte per character.
    QCOMPARE(bytes.mid(29), EncodeText(expectedLine.right(10)));
    // The fields keep their text; nothing is stored before OK.
    QCOMPARE(txtName->text(), typedName);
    QCOMPARE(txtBirthDay->text(), typedBirth);
    QCOMPARE(program.settingsBytes(), fileBefore);
    QCOMPARE(program.state.settings.personSlotCount(), 2);

    QTest::mouseClick(control<HintButton>(*dialog, "cmndOK"), Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(program.state.settings.PersonList.size(), 3);
    QCOMPARE(program.state.settings.PersonList.at(2), PersonEntry(expectedLine));
    // The number and its blank are four ASCII characters, so mid(4) drops exactly that part even
    // when the name is in kanji. value gives an empty string, not a crash, if the line is absent.
    QCOMPARE(personLines(program).value(2), QStringLiteral("Name= ") + expectedLine.mid(4));
}

// Three persons named A, B and C stand on rows 1 to 3 below the user's own line. Deleting row 1
// removes A, and B and C move up to numbers 2 and 3.
void TestBNameLst::deleteRenumbers_data()
{
    QTest::addColumn<int>("persons");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("expectedNumbers");
    QTest::addColumn<QStringList>("expectedNames");

    QTest::newRow("line 2 of 4") << 3 << 1 << QStringLiteral("  1|  2|  3")
                                 << QStringList { OwnName, QStringLiteral("B"),
                                        QStringLiteral("C") };
    QTest::newRow("last line") << 3 << 3 << QStringLiteral("  1|  2|  3")
                               << QStringList { OwnName, QStringLiteral("A"), QStringLiteral("B") };
    QTest::newRow("line 3 of 4") << 3 << 2 << QStringLiteral("  1|  2|  3")
                                 << QStringList { OwnName, QStringLiteral("A"),
                                        QStringLiteral("C") };
}

// Deletes one line and checks that the numbers close up while the rest of each line stays as it
// was. OK is not pressed, so state and file must still hold all the persons.
void TestBNameLst::deleteRenumbers()
{
    QFETCH(int, persons);
    QFETCH(int, row);
    QFETCH(QString, expectedNumbers);
    QFETCH(QStringList, expectedNames);
    ProgramDir program;
    QStringList entries;
    for (int i = 0; i < persons; ++i)
        entries.append(entry(QString(QChar(u'A' + i)), QStringLiteral("80/01/0%1").arg(i + 1)));
    prepare(program, entries);
    const QByteArray fileBefore = program.settingsBytes();
    auto dialog = openList(program);
    clickLine(*dialog, row);
    QTest::mouseClick(control<QPushButton>(*dialog, "cmndDel"), Qt::LeftButton);

    const QStringList lines = dialog->lines();
    QCOMPARE(numbers(lines), expectedNumbers);
    QStringList names;
    // The name starts after the four number characters and ends at the first blank of its padding.
    for (const QString &line : lines)
        names.append(line.mid(4).section(u' ', 0, 0));
    QCOMPARE(names, expectedNames);
    // Columns after the number are untouched.
    for (const QString &line : lines)
        QCOMPARE(Cp932Length(line), 39);
    QCOMPARE(program.settingsBytes(), fileBefore);
    QCOMPARE(program.state.settings.PersonList, entries);
}

// Both positions matter because a Qt item view that loses its current item moves on to a
// neighbour, and which neighbour depends on whether a line follows.
void TestBNameLst::deleteLeavesNoSelection_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("a line in the middle") << 1;
    QTest::newRow("the last line") << 3;
}

// As a user does it: a click on the line, 削除, 削除 again, ＯＫ; no person
// comes back, because nothing was picked after the deletion.
void TestBNameLst::deleteLeavesNoSelection()
{
    QFETCH(int, row);
    ModalScript script;
    ProgramDir program;
    prepare(program,
        { entry(QStringLiteral("A"), QStringLiteral("80/01/01")),
            entry(QStringLiteral("B"), QStringLiteral("80/01/02")),
            entry(QStringLiteral("C"), QStringLiteral("80/01/03")) });
    QStringList after;
    // Starts at -1 so that a script that never reached the deletion fails the later comparison
    // with 0.
    int selectedAfterDelete = -1;
    // Registered before askPerson, which blocks in the modal dialog while this function does the
    // clicking. The captured locals stay valid because askPerson returns within the same scope.
    script.expect<BNameLst>([&](BNameLst &dialog) {
        BNameLst *list = &dialog;
        // Closing the dialog lets askPerson return if the window never appears, so the test fails
        // instead of hanging.
        if (!QTest::qWaitForWindowExposed(list)) {
            list->close();
            return;
        }
        QListWidget *lines = control<QListWidget>(*list, "lstName");
        test::userClick(lines->viewport(), lines->visualItemRect(lines->item(row)).center());
        auto *cmndDel = control<QPushButton>(*list, "cmndDel");
        test::userClick(cmndDel);
        selectedAfterDelete = int(lines->selectedItems().size());
        // With a selection left over, this second click would delete a neighbour too. Four lines
        // less one deletion must leave three.
        test::userClick(cmndDel);
        after = list->lines();
        test::userClick(control<HintButton>(*list, "cmndOK"));
    });
    const std::optional<PickedPerson> person = askPerson(program.state, nullptr);
    QCOMPARE(selectedAfterDelete, 0);
    QCOMPARE(after.size(), 3);
    // OK without a selection gives no person, although the deletion itself was stored.
    QVERIFY(!person);
    QCOMPARE(program.state.settings.PersonList.size(), qsizetype(2));
    QVERIFY(script.done());
}

// With no line picked, the delete button must leave the list as it is and ask nothing, unlike the
// case of the user's own line, which brings a warning.
void TestBNameLst::deleteWithoutSelectionDoesNothing()
{
    ModalScript script;
    ProgramDir program;
    prepare(program, { entry(QStringLiteral("A"), QStringLiteral("80/01/01")) });
    auto dialog = openList(program);
    const QStringList before = dialog->lines();
    QTest::mouseClick(control<QPushButton>(*dialog, "cmndDel"), Qt::LeftButton);
    QCOMPARE(dialog->lines(), before);
    QVERIFY(script.done());
}

void TestBNameLst::ownLineCannotBeDeleted()
{
    ModalScript script;
    ProgramDir program;
    prepare(program, { entry(QStringLiteral("A"), QStringLiteral("80/01/01")) });
    auto dialog = openList(program);
    const QStringList before = dialog->lines();
    clickLine(*dialog, 0);
    test::SeenMessage seen;
    // The answer has to be registered before the click, because the message box blocks inside the
    // button's handler. The answer also records text, title and icon in seen.
    script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &seen));
    QTest::mouseClick(control<QPushButton>(*dialog, "cmndDel"), Qt::LeftButton);
    QVERIFY(seen.seen);
    QCOMPARE(seen.text, QStringLiteral("登録ユーザは削除できません"));
    QCOMPARE(seen.title, QStringLiteral("削除"));
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QCOMPARE(dialog->lines(), before);
    QVERIFY(dialog->isVisible());
    QVERIFY(script.done());
}

// Covers the emptied list, where state and file differ in form: the state keeps one empty slot
// while the file gets no person line at all.
void TestBNameLst::deleteEveryPersonAndOk()
{
    ProgramDir program;
    prepare(program,
        { entry(QStringLiteral("A"), QStringLiteral("80/01/01")),
            entry(QStringLiteral("B"), QStringLiteral("80/01/02")) });
    QCOMPARE(personLines(program).size(), 2);
    {
        auto dialog = openList(program);
        for (int i = 0; i < 2; ++i) {
            // Row 1 both times: once A is gone, B has moved up to that row. The fresh click is
            // needed because a deletion leaves nothing selected.
            clickLine(*dialog, 1);
            QTest::mouseClick(control<QPushButton>(*dialog, "cmndDel"), Qt::LeftButton);
        }
        QCOMPARE(control<QListWidget>(*dialog, "lstName")->count(), 1);
        QTest::mouseClick(control<HintButton>(*dialog, "cmndOK"), Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
    }
    // An emptied list is stored as a single empty string and not as a list of size zero, so code
    // reading PersonList must skip empty entries.
    QCOMPARE(program.state.settings.PersonList, QStringList { QString() });
    QCOMPARE(personLines(program), QStringList());
    // The four single values are still there.
    const QStringList read = ReadTextLines(program.path(SettingsFileName)).valueOr({});
    QCOMPARE(read.value(0), QStringLiteral("氏名= ") + OwnName);
    QCOMPARE(read.size(), 4);

    // Reading the file again shows that the missing person lines load as no persons and that the
    // user's own line still comes up.
    ReadSettings(program.state);
    auto reopened = openList(program);
    QCOMPARE(reopened->lines(),
        QStringList { FormatPersonLine(QStringLiteral("1"), OwnName, OwnBirth) });
}

void TestBNameLst::okStoresListAndHandsBackSelection_data()
{
    QTest::addColumn<int>("row"); // -1: nothing selected
    QTest::addColumn<QString>("expected");

    const QString own = FormatPersonLine(QStringLiteral("1"), OwnName, OwnBirth);
    QTest::newRow("no selection") << -1 << QString();
    QTest::newRow("own line") << 0 << own;
    QTest::newRow("added line") << 3
                                << FormatPersonLine(QStringLiteral("4"), QStringLiteral("山田"),
                                       QStringLiteral("60/01/01"));
    QTest::newRow("stored line") << 2
                                 << QStringLiteral("  3 ")
            + entry(QStringLiteral("B"), QStringLiteral("80/01/02"));
}

// OK does two things at once: it stores the whole list and leaves the picked line in the label.
// The stored list is the same whichever line is picked, and the user's own line is not part of it.
void TestBNameLst::okStoresListAndHandsBackSelection()
{
    QFETCH(int, row);
    QFETCH(QString, expected);
    ProgramDir program;
    prepare(program,
        { entry(QStringLiteral("A"), QStringLiteral("80/01/01")),
            entry(QStringLiteral("B"), QStringLiteral("80/01/02")) });
    auto dialog = openList(program);
    control<QLineEdit>(*dialog, "txtName")->setText(QStringLiteral("山田"));
    control<QLineEdit>(*dialog, "txtBirthDay")->setText(QStringLiteral("60/01/01"));
    QTest::mouseClick(control<QPushButton>(*dialog, "cmndAdd"), Qt::LeftButton);
    // The pick comes after adding because row 3 does not exist before. Without a pick the label
    // must stay empty, so adding a line must not select it.
    if (row >= 0)
        clickLine(*dialog, row);
    QTest::mouseClick(control<HintButton>(*dialog, "cmndOK"), Qt::LeftButton);

    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // OK hides the dialog but does not destroy it, so its label can still be read.
    QCOMPARE(control<QLabel>(*dialog, "lblResponce")->text(), expected);
    const QStringList stored { entry(QStringLiteral("A"), QStringLiteral("80/01/01")),
        entry(QStringLiteral("B"), QStringLiteral("80/01/02")),
        entry(QStringLiteral("山田"), QStringLiteral("60/01/01")) };
    QCOMPARE(program.state.settings.PersonList, stored);
    QStringList expectedLines;
    for (const QString &e : stored)
        expectedLines.append(QStringLiteral("Name= ") + e);
    QCOMPARE(personLines(program), expectedLines);
    // Stored in the program's own encoding and line ends.
    QVERIFY(program.settingsBytes().contains(
        EncodeText(QStringLiteral("Name= ") + stored.at(2) + QStringLiteral("\r\n"))));
}

// A gap is kept while the dialog shows the list and disappears on OK. Numbers 1, 2, 4 become 1, 2,
// 3 on the next opening, so a line number is no lasting key for a person.
void TestBNameLst::emptySlotIsSqueezedOut()
{
    ProgramDir program;
    const QString a = entry(QStringLiteral("A"), QStringLiteral("80/01/01"));
    const QString b = entry(QStringLiteral("B"), QStringLiteral("80/01/02"));
    prepare(program, { a, QString(), b });
    QCOMPARE(program.state.settings.personSlotCount(), 3);
    {
        auto dialog = openList(program);
        QCOMPARE(numbers(dialog->lines()), QStringLiteral("  1|  2|  4"));
        QTest::mouseClick(control<HintButton>(*dialog, "cmndOK"), Qt::LeftButton);
    }
    QCOMPARE(program.state.settings.PersonList, (QStringList { a, b }));
    QCOMPARE(personLines(program),
        (QStringList { QStringLiteral("Name= ") + a, QStringLiteral("Name= ") + b }));
    // Loads from the file again, so the new numbering is shown to come from what was written and
    // not from state left in memory.
    ReadSettings(program.state);
    auto reopened = openList(program);
    QCOMPARE(numbers(reopened->lines()), QStringLiteral("  1|  2|  3"));
}

void TestBNameLst::cancelDropsEdits_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel button") << QStringLiteral("button");
    QTest::newRow("close box") << QStringLiteral("close");
    QTest::newRow("Esc") << QStringLiteral("escape");
}

// Makes a deletion, an addition and a selection first, so that each way of leaving has something
// to drop. Deleting A and adding 山田 gives three lines, and row 2 is the added one.
void TestBNameLst::cancelDropsEdits()
{
    QFETCH(QString, how);
    ProgramDir program;
    const QStringList entries { entry(QStringLiteral("A"), QStringLiteral("80/01/01")),
        entry(QStringLiteral("B"), QStringLiteral("80/01/02")) };
    prepare(program, entries);
    const QByteArray fileBefore = program.settingsBytes();
    auto dialog = openList(program);
    clickLine(*dialog, 1);
    QTest::mouseClick(control<QPushButton>(*dialog, "cmndDel"), Qt::LeftButton);
    control<QLineEdit>(*dialog, "txtName")->setText(QStringLiteral("山田"));
    QTest::mouseClick(control<QPushButton>(*dialog, "cmndAdd"), Qt::LeftButton);
    clickLine(*dialog, 2);
    auto *lstName = control<QListWidget>(*dialog, "lstName");
    QCOMPARE(lstName->count(), 3);

    if (how == u"button")
        QTest::mouseClick(control<HintButton>(*dialog, "cmndEnd"), Qt::LeftButton);
    else if (how == u"close")
        dialog->close();
    else
        QTest::keyClick(lstName, Qt::Key_Escape);

    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QCOMPARE(control<QLabel>(*dialog, "lblResponce")->text(), QString());
    QCOMPARE(program.state.settings.PersonList, entries);
    QCOMPARE(program.settingsBytes(), fileBefore);
}

// The picked flag is a column of its own because a person with blank fields and no person at all
// would otherwise look alike.
void TestBNameLst::askPersonReadsPickedLine_data()
{
    QTest::addColumn<int>("row"); // -1: OK with nothing selected, -2: Cancel
    QTest::addColumn<bool>("picked");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("birth");

    QTest::newRow("own line") << 0 << true << OwnName << OwnBirth;
    QTest::newRow("a person") << 2 << true << QStringLiteral("佐藤")
                              << QStringLiteral("1980/02/29");
    QTest::newRow("OK without selection") << -1 << false << QString() << QString();
    QTest::newRow("Cancel with a selection") << -2 << false << QString() << QString();
}

// Checks the whole way through askPerson: the chosen line is taken apart into name and birth date,
// both without the blanks that fill the columns. The date 1980/02/29 uses all 10 columns.
void TestBNameLst::askPersonReadsPickedLine()
{
    QFETCH(int, row);
    QFETCH(bool, picked);
    QFETCH(QString, name);
    QFETCH(QString, birth);
    ModalScript script;
    ProgramDir program;
    prepare(program,
        { entry(QStringLiteral("Ann"), QStringLiteral("95/07/27")),
            entry(QStringLiteral("佐藤"), QStringLiteral("1980/02/29")) });
    script.expect<BNameLst>([&](BNameLst &dialog) {
        BNameLst *list = &dialog;
        if (row >= 0)
            clickLine(*list, row);
        if (row == -2) {
            // A line is selected before Cancel, so the empty result must come from cancelling and
            // not from a missing selection.
            clickLine(*list, 1);
            control<HintButton>(*list, "cmndEnd")->click();
        } else {
            control<HintButton>(*list, "cmndOK")->click();
        }
    });
    const std::optional<PickedPerson> person = askPerson(program.state, nullptr);
    QVERIFY(script.done());
    QCOMPARE(bool(person), picked);
    // Without a person, value_or supplies a default PickedPerson whose empty strings match the
    // empty cells in the table.
    QCOMPARE(person.value_or(PickedPerson()).name, name);
    QCOMPARE(person.value_or(PickedPerson()).birthDate, birth);
    QVERIFY(script.done());
}

void TestBNameLst::failedWriteKeepsDialogOpen()
{
    ModalScript script;
    ProgramDir program;
    // A directory where the settings file should be: it cannot be written.
    QVERIFY(QDir(program.dir.path()).mkdir(SettingsFileName));
    // The state is filled by hand because prepare would have to write the file that is blocked
    // here.
    program.state.settings.UserName = OwnName;
    program.state.settings.UserBirthDate = OwnBirth;
    const QString a = entry(QStringLiteral("A"), QStringLiteral("80/01/01"));
    program.state.settings.PersonList = { a };

    auto dialog = openList(program);
    control<QLineEdit>(*dialog, "txtName")->setText(QStringLiteral("山田"));
    control<QLineEdit>(*dialog, "txtBirthDay")->setText(QStringLiteral("60/01/01"));
    QTest::mouseClick(control<QPushButton>(*dialog, "cmndAdd"), Qt::LeftButton);
    // Row 2 is the added line, after the user's own and A. The selection made here has to last
    // through the failed OK to the second one.
    clickLine(*dialog, 2);
    const QStringList edited = dialog->lines();

    test::SeenMessage seen;
    script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &seen));
    auto *cmndOK = control<HintButton>(*dialog, "cmndOK");
    QTest::mouseClick(cmndOK, Qt::LeftButton);
    QVERIFY(seen.seen);
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QCOMPARE(seen.title, QStringLiteral("ネームリスト"));
    // A directory is no file the reader takes: it is never overwritten.
    QCOMPARE(seen.text,
        QStringLiteral("設定ファイル ") + QDir::toNativeSeparators(program.path(SettingsFileName))
            + QStringLiteral(" に書き込めませんでした。\n")
            + FailureReason(FailureCause::IsDirectory) + u'\n' + KeptUnreadableText());

    // A failed write must leave things as before OK: the edits stay in the dialog, no line is
    // handed back, and the state still holds only A, in step with the disk.
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->lines(), edited);
    auto *lblResponce = control<QLabel>(*dialog, "lblResponce");
    QCOMPARE(lblResponce->text(), QString());
    QCOMPARE(program.state.settings.PersonList, QStringList { a });

    // Once the file can be written, OK goes through with the same list.
    QVERIFY(QDir(program.dir.path()).rmdir(SettingsFileName));
    QTest::mouseClick(cmndOK, Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    // No line was clicked again, so this also shows that the selection survived the failure.
    QCOMPARE(lblResponce->text(), edited.at(2));
    QCOMPARE(program.state.settings.PersonList,
        (QStringList { a, entry(QStringLiteral("山田"), QStringLiteral("60/01/01")) }));
    QCOMPARE(personLines(program).size(), 2);
    QVERIFY(script.done());
}

void TestBNameLst::personCrossingTheCapRefused()
{
    // Some 97 000 persons with room for one more: the first 追加 goes in,
    // the second would make a file that the next start could not read, and
    // is refused with a message. OK then saves the list that fits.
    ProgramDir program;
    program.state.settings.UserName = OwnName;
    program.state.settings.UserBirthDate = OwnBirth;
    const QString added = entry(QStringLiteral("山田"), QStringLiteral("60/01/01"));
    // A single empty slot writes no person line, so the size measured next is that of the file
    // without persons.
    program.state.settings.PersonList = { QString() };
    const qsizetype base = SettingsFileBytes(program.state.settings, 1).size();
    // The fixed text and line end take 8 bytes and the entry 35, so each person costs 43. Names
    // are padded to 24 bytes, so the four-kanji name used for the filling costs the same as the
    // added one.
    const qsizetype oneLine = QByteArray("Name= \r\n").size() + Cp932Length(added);
    const QString person = entry(QStringLiteral("佐藤花子"), QStringLiteral("70/07/07"));
    // If n lines fit in the space left, this makes n - 1 of them: one more reaches n and fits, two
    // more reach n + 1 and do not. The next two checks confirm this against the real size rule
    // before the dialog is used.
    const QStringList persons((SettingsFileCap - base) / oneLine - 1, person);
    program.state.settings.PersonList = persons;
    QVERIFY(PersonListFits(program.state.settings, persons + QStringList { added }));
    QVERIFY(!PersonListFits(program.state.settings, persons + QStringList { added, added }));

    ModalScript script;
    auto dialog = openList(program);
    control<QLineEdit>(*dialog, "txtName")->setText(QStringLiteral("山田"));
    control<QLineEdit>(*dialog, "txtBirthDay")->setText(QStringLiteral("60/01/01"));
    auto *cmndAdd = control<QPushButton>(*dialog, "cmndAdd");
    QTest::mouseClick(cmndAdd, Qt::LeftButton);
    // All the stored persons, the user's own line and the one that was just added.
    const int rows = int(persons.size()) + 2;
    auto *lstName = control<QListWidget>(*dialog, "lstName");
    QCOMPARE(lstName->count(), rows);

    test::SeenMessage seen;
    script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &seen));
    QTest::mouseClick(cmndAdd, Qt::LeftButton);
    QVERIFY(script.done());
    QCOMPARE(seen.title, QStringLiteral("追加"));
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QCOMPARE(seen.text, PersonListFullMessage());
    // The refused line must not stay in the list, or OK would try to save a list that is too long.
    QCOMPARE(lstName->count(), rows);

    QTest::mouseClick(control<HintButton>(*dialog, "cmndOK"), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QVERIFY(QFileInfo(program.path(SettingsFileName)).size() <= SettingsFileCap);
    // A fresh state that shares only the directory, so the persons compared below can have come
    // only from the file.
    SharedState read;
    read.programDir = program.state.programDir;
    ReadSettings(read);
    QCOMPARE(read.settings.PersonList, persons + QStringList { added });
    QVERIFY(script.done());
}

// Supplies a main with a QApplication, which the widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestBNameLst)
#include "tst_bnamelst.moc"
