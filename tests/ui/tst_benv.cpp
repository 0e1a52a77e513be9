/*
 * Tests the settings dialog BEnv against a real settings file in a temporary directory. Most tests
 * write a known file, open the dialog on the shared state, work its controls, and then compare
 * three places: the text boxes, the settings in memory and the file. The rule behind many of them
 * is that edits belong to the dialog until OK succeeds, so Cancel, Esc, the close box and a
 * refused save leave memory and file alone. A ModalScript answers the windows the dialog opens and
 * has to be filled before the click that opens them.
 */
#include "core/settings.h"
#include "core/textfile.h"
#include "tests/support/testsupport.h"
#include "ui/charts/biopri.h"
#include "ui/data/bnamelst.h"
#include "ui/data/getfile.h"
#include "ui/kit/hintbutton.h"
#include "ui/kit/panel3d.h"
#include "ui/shell/benv.h"
#include "ui/shell/rytmo.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace rytmo;
using rytmo::test::control;
using rytmo::test::ModalScript;
using rytmo::test::ProgramDir;

namespace {

const QString Mono = QStringLiteral("モノクロ");
const QString Colour = QStringLiteral("カラー");

QStringList savedLines(const QString &dataDir, const QString &printer)
{
    return { QStringLiteral("氏名= 鈴木"), QStringLiteral("生年月日= 55/05/05"),
        QStringLiteral("DataDir= ") + dataDir, QStringLiteral("Printer= ") + printer,
        QStringLiteral("Name= 佐藤　花子               60/01/02"),
        QStringLiteral("Name= Ann Lee                  1999/12/31  ") };
}

// Leaves a path that already ends in a slash alone, so it can be applied to any directory.
QString withSlash(const QString &dir)
{
    return dir.endsWith(u'/') ? dir : dir + u'/';
}

} // namespace

class TestBEnv : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void layout();
    void opensFromSavedFile();
    void okMakesDataDirUsable_data();
    void okMakesDataDirUsable();
    void okStoresTypedValues();
    void okOfAnInstalledProgram();
    void okUnchangedRewritesSameFile();
    void cancelWritesNothing();
    void dataDirFromChooser_data();
    void dataDirFromChooser();
    void dataDirWithPatternLeftInPathBox();
    void printerMode_data();
    void printerMode();
    void unwritableSettingsKeepDialogOpen_data();
    void unwritableSettingsKeepDialogOpen();
    void mainMenuOpensIt();
    void longValueRefusedNotCut_data();
    void longValueRefusedNotCut();
    void cancelLeavesNothingForTheNextSave_data();
    void cancelLeavesNothingForTheNextSave();
};

void TestBEnv::layout()
{
    ProgramDir program;
    BEnv dialog(program.state);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("動作環境"));
    QCOMPARE(dialog.size(), QSize(353, 240));
    QCOMPARE(dialog.palette().color(QPalette::Window), QColor(0, 64, 0));

    struct Expected
    {
        QWidget *widget;
        // Position and size at 15 units to the pixel: the OK button's 3120, 120, 975, 375 becomes
        // 208, 8, 65, 25.
        QRect twips;
        QString caption;
    };
    const QList<Expected> controls {
        { control<HintButton>(dialog, "cmndOK"), { 3120, 120, 975, 375 }, QStringLiteral("OK") },
        { control<HintButton>(dialog, "cmndCancel"), { 4200, 120, 975, 375 },
            QStringLiteral("Cancel") },
        { control<Panel3D>(dialog, "pnlName"), { 120, 600, 1935, 435 }, QStringLiteral("氏名") },
        { control<QLineEdit>(dialog, "txtName"), { 2160, 630, 3015, 405 }, {} },
        { control<Panel3D>(dialog, "pnlBirthDay"), { 120, 1080, 1935, 435 },
            QStringLiteral("生年月日") },
        { control<QLineEdit>(dialog, "txtBirthDay"), { 2160, 1080, 3015, 435 }, {} },
        { control<Panel3D>(dialog, "Panel3D3"), { 2160, 1560, 1335, 435 },
            QStringLiteral("記入例") },
        { control<Panel3D>(dialog, "pnlBirthrmk"), { 3480, 1560, 1695, 435 }, {} },
        { control<HintButton>(dialog, "cmndDataDir"), { 120, 2580, 1935, 435 },
            QStringLiteral("データﾃﾞｨﾚｸﾄﾘ") },
        { control<QLineEdit>(dialog, "txtDataDir"), { 2160, 2580, 3015, 435 }, {} },
        { control<HintButton>(dialog, "cmndPri"), { 120, 3060, 1935, 435 },
            QStringLiteral("プリンタ") },
        { control<QLineEdit>(dialog, "txtPriMode"), { 2160, 3060, 3015, 435 }, {} },
    };
    for (const Expected &c : controls) {
        const QRect t = c.twips;
        QCOMPARE(c.widget->geometry(),
            QRect(qRound(t.x() / 15.0), qRound(t.y() / 15.0), qRound(t.width() / 15.0),
                qRound(t.height() / 15.0)));
        // Line edits match neither cast, so just their geometry is checked. A label with an empty
        // expected caption is skipped too: pnlBirthrmk shows a date that depends on the clock.
        if (auto *button = qobject_cast<QAbstractButton *>(c.widget))
            QCOMPARE(button->text(), c.caption);
        else if (auto *label = qobject_cast<QLabel *>(c.widget); label && !c.caption.isEmpty())
            QCOMPARE(label->text(), c.caption);
    }
}

void TestBEnv::opensFromSavedFile()
{
    ProgramDir program;
    program.writeSettings(savedLines(QStringLiteral("/srv/rytmo/"), Colour));
    // Values changed in memory but never saved are not shown.
    program.state.settings.UserName = QStringLiteral("unsaved");
    program.state.settings.DataDir = QStringLiteral("/elsewhere/");
    program.state.settings.PrinterMode = Mono;

    // The constructor reads the file again and so replaces the three values changed above.
    BEnv dialog(program.state);
    QCOMPARE(control<QLineEdit>(dialog, "txtName")->text(), QStringLiteral("鈴木"));
    QCOMPARE(control<QLineEdit>(dialog, "txtBirthDay")->text(), QStringLiteral("55/05/05"));
    QCOMPARE(control<QLineEdit>(dialog, "txtDataDir")->text(), QStringLiteral("/srv/rytmo/"));
    QCOMPARE(control<QLineEdit>(dialog, "txtPriMode")->text(), Colour);
    // The example date follows the clock: a day in 2026 is written with four year digits, while
    // the one in 1995 below gets two.
    QCOMPARE(control<Panel3D>(dialog, "pnlBirthrmk")->text(), QStringLiteral("2026/12/20"));

    program.state.clock = [] { return QDate(1995, 7, 27); };
    BEnv old(program.state);
    QCOMPARE(control<Panel3D>(old, "pnlBirthrmk")->text(), QStringLiteral("95/07/27"));
}

void TestBEnv::okMakesDataDirUsable_data()
{
    QTest::addColumn<QString>("typed");
    // What OK has to keep: a path that starts with a slash, closed with one if needed. The other
    // inputs in these rows, and the root alone, fall back to the program directory.
    QTest::addColumn<QString>("stored"); // "<program>" stands for the program directory

    QTest::newRow("emptied") << ""
                             << "<program>";
    QTest::newRow("digit first") << "1:\\DATA"
                                 << "<program>";
    QTest::newRow("drive letter is not absolute here") << "c:\\data"
                                                       << "<program>";
    QTest::newRow("relative") << "data/charts"
                              << "<program>";
    // The leading blank is not trimmed, so the text does not start with a slash and counts as
    // relative.
    QTest::newRow("blank first") << " /srv/data"
                                 << "<program>";
    QTest::newRow("absolute, separator added") << "/srv/data"
                                               << "/srv/data/";
    QTest::newRow("absolute, kept") << "/srv/data/"
                                    << "/srv/data/";
    QTest::newRow("absolute, case kept") << "/Srv/Data Dir"
                                         << "/Srv/Data Dir/";
    // What an empty setting reads back as.
    QTest::newRow("root alone") << "/"
                                << "<program>";
    // Sets the bound for the row above: the bare root is replaced, but a directory right below it
    // is kept.
    QTest::newRow("directory under the root") << "/data"
                                              << "/data/";
}

void TestBEnv::okMakesDataDirUsable()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);

    ProgramDir program;
    program.writeSettings(savedLines(QStringLiteral("/old/"), Mono));
    // The temporary directory differs on each run, so the data rows hold a marker that is replaced
    // here.
    if (stored == u"<program>")
        stored = withSlash(program.state.programDir);

    BEnv dialog(program.state);
    // Shown without exec(), so the click on OK returns to the test, and visibility and result can
    // be checked afterwards.
    dialog.show();
    control<QLineEdit>(dialog, "txtDataDir")->setText(typed);
    control<HintButton>(dialog, "cmndOK")->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(program.state.settings.DataDir, stored);

    const Result<QStringList> file = ReadTextLines(program.path(SettingsFileName));
    QVERIFY2(file.ok(), qPrintable(file.reason()));
    // Index 2 is the DataDir line. value() gives an empty string for a file that is too short, so
    // the comparison fails instead of asserting.
    QCOMPARE(file->value(2), QStringLiteral("DataDir= ") + stored);
}

void TestBEnv::okStoresTypedValues()
{
    ProgramDir program;
    program.writeSettings(savedLines(QStringLiteral("/old/"), Mono));

    BEnv dialog(program.state);
    dialog.show();
    // Stored as typed: no check on the name or the date, any printer mode.
    control<QLineEdit>(dialog, "txtName")->setText(QStringLiteral("高橋"));
    control<QLineEdit>(dialog, "txtBirthDay")->setText(QStringLiteral("not a date"));
    control<QLineEdit>(dialog, "txtPriMode")->setText(QStringLiteral("xyz"));
    control<HintButton>(dialog, "cmndOK")->click();

    QCOMPARE(program.state.settings.UserName, QStringLiteral("高橋"));
    QCOMPARE(program.state.settings.UserBirthDate, QStringLiteral("not a date"));
    QCOMPARE(program.state.settings.PrinterMode, QStringLiteral("xyz"));
    const Result<QStringList> file = ReadTextLines(program.path(SettingsFileName));
    QVERIFY2(file.ok(), qPrintable(file.reason()));
    // Starts from the lines first written, so comparing the whole list also proves that the data
    // directory and both Name entries came through unchanged.
    QStringList expected = savedLines(QStringLiteral("/old/"), QStringLiteral("xyz"));
    expected[0] = QStringLiteral("氏名= 高橋");
    expected[1] = QStringLiteral("生年月日= not a date");
    QCOMPARE(*file, expected);
}

// The program's folder is not the user's: the first OK makes the per-user
// folder and file, and an empty data directory becomes the home folder.
void TestBEnv::okOfAnInstalledProgram()
{
    ProgramDir program;
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString userDir = home.filePath(QStringLiteral(".config/rytmo"));
    // The per-user directory does not exist yet; OK has to create it together with its parent.
    program.state.userSettingsDir = userDir;
    program.state.homeDir = home.path();
    // Refusing each path makes the program directory count as read-only without touching real
    // permissions.
    program.state.canWrite = [](const QString &) { return false; };

    BEnv dialog(program.state);
    dialog.show();
    control<QLineEdit>(dialog, "txtName")->setText(QStringLiteral("山田"));
    control<QLineEdit>(dialog, "txtBirthDay")->setText(QStringLiteral("60/01/01"));
    // An empty directory would become the program's own in the other tests; here it has to turn
    // into the home directory.
    control<QLineEdit>(dialog, "txtDataDir")->clear();
    control<HintButton>(dialog, "cmndOK")->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(program.state.settings.DataDir, withSlash(home.path()));

    QVERIFY2(!QFileInfo::exists(program.path(SettingsFileName)), "written beside the program");
    const Result<QStringList> file = ReadTextLines(userDir + QStringLiteral("/Rytmo.ini"));
    QVERIFY2(file.ok(), qPrintable(file.reason()));
    // No person was ever listed, so there are no Name lines. The empty printer mode still gets its
    // line, with the blank after the equals sign.
    QCOMPARE(*file,
        (QStringList { QStringLiteral("氏名= 山田"), QStringLiteral("生年月日= 60/01/01"),
            QStringLiteral("DataDir= ") + withSlash(home.path()), QStringLiteral("Printer= ") }));

    // The dialog opens again from that file.
    BEnv again(program.state);
    QCOMPARE(control<QLineEdit>(again, "txtName")->text(), QStringLiteral("山田"));
}

void TestBEnv::okUnchangedRewritesSameFile()
{
    ProgramDir program;
    // The data directory is already in the form OK would give it, so saving has nothing to change.
    program.writeSettings(savedLines(withSlash(program.state.programDir), Colour));
    // Compared as bytes, so encoding, line ends and trailing blanks have to match as well as the
    // text.
    const QByteArray before = program.settingsBytes();
    QVERIFY(!before.isEmpty());

    BEnv dialog(program.state);
    dialog.show();
    // Nothing else here has read the file, so the two persons in memory came from opening the
    // dialog.
    QCOMPARE(program.state.settings.PersonList.size(), 2);
    // Gone before OK, so that the same bytes mean written anew.
    QVERIFY(QFile::remove(program.path(SettingsFileName)));
    control<HintButton>(dialog, "cmndOK")->click();

    QCOMPARE(program.settingsBytes(), before);
    QCOMPARE(program.state.settings.PersonList,
        QStringList({ QStringLiteral("佐藤　花子               60/01/02"),
            QStringLiteral("Ann Lee                  1999/12/31  ") }));
}

void TestBEnv::cancelWritesNothing()
{
    ProgramDir program;
    program.writeSettings(savedLines(QStringLiteral("/srv/"), Mono));
    const QByteArray before = program.settingsBytes();

    BEnv dialog(program.state);
    dialog.show();
    control<QLineEdit>(dialog, "txtName")->setText(QStringLiteral("高橋"));
    control<QLineEdit>(dialog, "txtDataDir")->setText(QString());
    // Both edits would alter the file if they were saved: a new name, and an emptied directory
    // that OK replaces.
    control<HintButton>(dialog, "cmndCancel")->click();

    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(program.settingsBytes(), before);
    // These are the values the dialog read when it opened, not the ones typed into its boxes.
    QCOMPARE(program.state.settings.UserName, QStringLiteral("鈴木"));
    QCOMPARE(program.state.settings.DataDir, QStringLiteral("/srv/"));

    // Without a settings file, Cancel does not make one.
    ProgramDir empty;
    BEnv other(empty.state);
    other.show();
    control<QLineEdit>(other, "txtName")->setText(QStringLiteral("高橋"));
    // Closed through reject() directly, without the button.
    other.reject();
    QVERIFY(!QFile::exists(empty.path(SettingsFileName)));
}

void TestBEnv::dataDirFromChooser_data()
{
    QTest::addColumn<QString>("chosen"); // null: chooser cancelled
    // A pattern after the last slash is dropped, but a last part without a pattern is kept:
    // "/srv/work" shows as "/srv/work/" and not as "/srv/".
    QTest::addColumn<QString>("shown");

    QTest::newRow("directory and pattern") << "/srv/work/*.*"
                                           << "/srv/work/";
    // The box shows the bare root as chosen; replacing it is left to OK, as okMakesDataDirUsable
    // has it.
    QTest::newRow("root and pattern") << "/*.*"
                                      << "/";
    QTest::newRow("directory without separator") << "/srv/work"
                                                 << "/srv/work/";
    // The null QString makes choose() press Cancel, after which the box keeps the saved directory.
    QTest::newRow("cancelled") << QString() << "/saved/";
}

void TestBEnv::dataDirFromChooser()
{
    QFETCH(QString, chosen);
    QFETCH(QString, shown);

    ProgramDir program;
    program.writeSettings(savedLines(QStringLiteral("/saved/"), Mono));
    const QByteArray before = program.settingsBytes();

    BEnv dialog(program.state);
    dialog.show();
    auto *txtDataDir = control<QLineEdit>(dialog, "txtDataDir");
    QCOMPARE(txtDataDir->text(), QStringLiteral("/saved/"));
    ModalScript script;
    // Queued before the click, which does not return until the chooser has been answered.
    script.expect<Getfile>(QStringLiteral("データディレクトリ名"), test::choose(chosen));
    control<HintButton>(dialog, "cmndDataDir")->click();
    QVERIFY(script.done());
    QCOMPARE(txtDataDir->text(), shown);
    // The chooser's result is the dialog's until OK: neither the shared
    // DataDir nor the file has changed.
    QCOMPARE(program.state.settings.DataDir, QStringLiteral("/saved/"));
    QCOMPARE(program.settingsBytes(), before);
}

// OK in the chooser as it opens (the program's directory and "*.*") picks
// that directory, and OK stores it.
void TestBEnv::dataDirWithPatternLeftInPathBox()
{
    ProgramDir program;
    program.writeSettings(savedLines(QStringLiteral("/saved/"), Mono));

    BEnv dialog(program.state);
    dialog.show();
    test::ChooserAnswer chooser;
    ModalScript script;
    script.expect<Getfile>(QStringLiteral("データディレクトリ名"), test::chooseAsShown(&chooser));
    QTest::mouseClick(control<HintButton>(dialog, "cmndDataDir"), Qt::LeftButton);
    QVERIFY(script.done());
    // Shows that the path box really held the pattern when OK was clicked, so the next check
    // covers its removal.
    QCOMPARE(chooser.fullPath, withSlash(program.state.programDir) + QStringLiteral("*.*"));
    QCOMPARE(control<QLineEdit>(dialog, "txtDataDir")->text(), withSlash(program.state.programDir));

    QTest::mouseClick(control<HintButton>(dialog, "cmndOK"), Qt::LeftButton);
    const Result<QStringList> file = ReadTextLines(program.path(SettingsFileName));
    QVERIFY2(file.ok(), qPrintable(file.reason()));
    // The full list is compared: the data directory is the one line that may differ from what was
    // saved.
    QCOMPARE(*file, savedLines(withSlash(program.state.programDir), Mono));
}

void TestBEnv::printerMode_data()
{
    QTest::addColumn<QString>("saved");
    QTest::addColumn<int>("choice"); // -1 Cancel
    // What the text box shows after the print dialog closes, as opposed to mode, the value the
    // next print dialog starts from.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("mode");

    QTest::newRow("cancel refills colour") << Colour << -1 << Colour << Colour;
    QTest::newRow("cancel refills monochrome") << Mono << -1 << Mono << Mono;
    // Text and mode part here: the box goes empty, as "xyz" is neither known mode, while the mode
    // itself stays "xyz".
    QTest::newRow("cancel empties an unknown mode") << "xyz" << -1 << ""
                                                    << "xyz";
    QTest::newRow("cancel empties an empty mode") << "" << -1 << ""
                                                  << "";
    // Choice 1 selects colour and choice 0 monochrome.
    QTest::newRow("ok colour") << Mono << 1 << Colour << Colour;
    QTest::newRow("ok monochrome") << Colour << 0 << Mono << Mono;
    QTest::newRow("ok from unknown") << "xyz" << 0 << Mono << Mono;
}

void TestBEnv::printerMode()
{
    QFETCH(QString, saved);
    QFETCH(int, choice);
    QFETCH(QString, shown);
    QFETCH(QString, mode);

    ProgramDir program;
    program.writeSettings(savedLines(QStringLiteral("/srv/"), saved));
    const QByteArray before = program.settingsBytes();

    BEnv dialog(program.state);
    dialog.show();
    auto *txtPriMode = control<QLineEdit>(dialog, "txtPriMode");
    // Stray text in the box shows that it is filled again after OK and after Cancel alike.
    txtPriMode->setText(QStringLiteral("typed over"));
    ModalScript script;
    script.expect<BioPri>(QStringLiteral("プリンター"), test::printChoice(choice));
    auto *cmndPri = control<HintButton>(dialog, "cmndPri");
    cmndPri->click();
    QVERIFY(script.done());
    QCOMPARE(txtPriMode->text(), shown);
    // The choice is the dialog's until OK: the shared mode and the file stay
    // as saved, and the print dialog opened again starts from the choice.
    QCOMPARE(program.state.settings.PrinterMode, saved);
    QCOMPARE(program.settingsBytes(), before);
    bool colourSelected = false;
    // The first script still exists but has no steps left; this newer one is the innermost and so
    // receives the next window.
    ModalScript again;
    // The state of the option is copied out while the dialog is open, and rejecting it leaves the
    // choice as it was.
    again.expect<BioPri>(QStringLiteral("プリンター"), [&](BioPri &print) {
        colourSelected = control<OptionButton3D>(print, "optPri1")->isChecked();
        print.reject();
    });
    cmndPri->click();
    QVERIFY(again.done());
    // For "xyz" and the empty mode this comes down to colour not being selected.
    QCOMPARE(colourSelected, mode == Colour);
}

void TestBEnv::unwritableSettingsKeepDialogOpen_data()
{
    QTest::addColumn<bool>("underFile"); // else the settings path is a directory

    QTest::newRow("program directory under a regular file") << true;
    QTest::newRow("settings path is a directory") << false;
}

void TestBEnv::unwritableSettingsKeepDialogOpen()
{
    QFETCH(bool, underFile);

    ProgramDir program;
    SharedState &state = program.state;
    // Two ways to make the write fail without relying on permissions: a directory cannot be
    // created below a regular file, and a directory cannot be opened as a file for writing.
    if (underFile) {
        QFile plain(program.path(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        state.programDir = program.path(QStringLiteral("plain/prog"));
    } else {
        QVERIFY(QDir(program.dir.path()).mkdir(SettingsFileName));
    }
    // Neither case has a settings file to read, so the dialog starts from these values in memory,
    // and they must be the same after the failed OK.
    state.settings.UserName = QStringLiteral("鈴木");
    state.settings.DataDir = QStringLiteral("/srv/");
    state.settings.PrinterMode = Colour;

    BEnv dialog(state);
    dialog.show();
    auto *txtName = control<QLineEdit>(dialog, "txtName");
    txtName->setText(QStringLiteral("高橋"));
    auto *txtDataDir = control<QLineEdit>(dialog, "txtDataDir");
    // A successful OK would replace this relative path. Finding it unchanged later shows that the
    // failed save did not put the corrected value into the box.
    txtDataDir->setText(QStringLiteral("relative"));
    test::SeenMessage seen;
    ModalScript script;
    script.expect<QMessageBox>(QStringLiteral("動作環境"), test::answer(QMessageBox::Ok, &seen));
    control<HintButton>(dialog, "cmndOK")->click();
    QVERIFY2(script.done(), "no message about the settings file");

    QCOMPARE(seen.icon, QMessageBox::Warning);
    // The message shows the path with the platform's separators, so the expected one is converted
    // the same way.
    const QString path = QDir::toNativeSeparators(SettingsFilePath(state));
    QVERIFY2(seen.text.startsWith(QStringLiteral("設定ファイル ") + path
                 + QStringLiteral(" に書き込めませんでした。\n")),
        qPrintable(seen.text));
    // The reason comes after the first line break. Its wording depends on the system, so the test
    // asks only that there is some.
    QVERIFY2(seen.text.size() > seen.text.indexOf(u'\n') + 1, "no reason given");

    // Still open, with what was typed; the shared values as before OK.
    QVERIFY(dialog.isVisible());
    QCOMPARE(txtName->text(), QStringLiteral("高橋"));
    QCOMPARE(txtDataDir->text(), QStringLiteral("relative"));
    QCOMPARE(state.settings.UserName, QStringLiteral("鈴木"));
    QCOMPARE(state.settings.DataDir, QStringLiteral("/srv/"));
    QCOMPARE(state.settings.PrinterMode, Colour);

    control<HintButton>(dialog, "cmndCancel")->click();
    // Asked again after Cancel, because a second message at closing would be counted as
    // unexpected.
    QVERIFY(script.done());
    QVERIFY(!dialog.isVisible());
}

void TestBEnv::longValueRefusedNotCut_data()
{
    // A text box holds 32 767 characters and would cut a longer value
    // without a word: from a hand-edited file, or pasted.
    QTest::addColumn<int>("field"); // 0 氏名, 1 生年月日, 2 データディレクトリ, 3 プリンタ
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("saved");
    // Same order as the field numbers, used just to name the rows.
    const char *names[] = { "氏名", "生年月日", "データディレクトリ", "プリンタ" };
    for (int field = 0; field < 4; ++field) {
        QTest::addRow("%s: 40000 from the file", names[field]) << field << false << 40000 << false;
        QTest::addRow("%s: 40000 pasted", names[field]) << field << true << 40000 << false;
    }
    // The two sides of the limit: 32768 characters are refused, 32767 are saved in full.
    QTest::newRow("氏名: 32768 from the file") << 0 << false << 32768 << false;
    QTest::newRow("氏名: 32767 from the file, saved whole") << 0 << false << 32767 << true;
    QTest::newRow("氏名: 32767 pasted, saved whole") << 0 << true << 32767 << true;
}

void TestBEnv::longValueRefusedNotCut()
{
    // One index picks the line of the file, the text box and the name in the message, so the three
    // lists must keep the same order.
    QFETCH(int, field);
    QFETCH(bool, pasted);
    QFETCH(int, length);
    QFETCH(bool, saved);
    // A path for the data directory, a word for the others.
    const QString value
        = field == 2 ? u'/' + QString(length - 2, u'd') + u'/' : QString(length, u'x');
    ProgramDir program;
    QStringList lines = savedLines(QStringLiteral("/srv/"), Mono);
    // Keeps the key up to the first blank and replaces what follows: the name line keeps its "氏名="
    // and gets the long value. A directory value has its slashes at both ends, so OK would have
    // nothing to add and the length stays exact.
    if (!pasted)
        lines[field] = lines[field].section(u' ', 0, 0) + u' ' + value;
    program.writeSettings(lines);
    const QByteArray before = program.settingsBytes();

    BEnv dialog(program.state);
    dialog.show();
    // The simulated clicks and keys below go through the native window, so it has to be on screen
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit *boxes[]
        = { control<QLineEdit>(dialog, "txtName"), control<QLineEdit>(dialog, "txtBirthDay"),
              control<QLineEdit>(dialog, "txtDataDir"), control<QLineEdit>(dialog, "txtPriMode") };
    QLineEdit *box = boxes[field];
    if (pasted) {
        QGuiApplication::clipboard()->setText(value);
        test::userClick(box);
        // Selecting all first makes the paste replace the saved text instead of adding to it.
        test::userKey(&dialog, Qt::Key_A, Qt::ControlModifier);
        test::userKey(&dialog, Qt::Key_V, Qt::ControlModifier);
    }
    const QString names[] = { QStringLiteral("氏名"), QStringLiteral("生年月日"),
        QStringLiteral("データディレクトリ"), QStringLiteral("プリンタ") };

    ModalScript script;
    test::SeenMessage seen;
    // In rows that save, no step is queued, so a message would be closed as unexpected and done()
    // would fail.
    if (!saved)
        script.expect<QMessageBox>(
            QStringLiteral("動作環境"), test::answer(QMessageBox::Ok, &seen));
    test::userClick(control<HintButton>(dialog, "cmndOK"));
    QVERIFY(script.done());
    if (saved) {
        QVERIFY(!dialog.isVisible());
        // A fresh state read from the file shows what was really written, independent of the
        // values the dialog left in memory.
        SharedState read;
        read.programDir = program.state.programDir;
        ReadSettings(read);
        // Both rows that save use field 0, so the user name is the value to compare.
        QCOMPARE(read.settings.UserName, value);
        return;
    }
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QCOMPARE(seen.text, ValueTooLongMessage(names[field]));
    QVERIFY(dialog.isVisible());
    // Refusal comes before any write: the file is still the one the test made, long value
    // included.
    QCOMPARE(program.settingsBytes(), before);
    // The shared value as read, whole.
    QCOMPARE(
        program.state.settings.UserName, field == 0 && !pasted ? value : QStringLiteral("鈴木"));
    control<HintButton>(dialog, "cmndCancel")->click();
}

void TestBEnv::mainMenuOpensIt()
{
    ProgramDir program;
    program.writeSettings(savedLines(QStringLiteral("/srv/"), Mono));
    Rytmo menu(program.state);
    menu.show();

    // The dialog opened from the menu is modal, so the edit and the OK click run as a step while
    // runSettings() waits.
    ModalScript script;
    script.expect<BEnv>(QStringLiteral("動作環境"), [](BEnv &dialog) {
        control<QLineEdit>(dialog, "txtName")->setText(QStringLiteral("高橋"));
        control<HintButton>(dialog, "cmndOK")->click();
    });
    menu.runSettings();
    QVERIFY(script.done());
    QCOMPARE(program.state.settings.UserName, QStringLiteral("高橋"));
    // A failed read becomes an empty list, and value(0) then gives an empty string, so the
    // comparison below fails in that case too.
    const QStringList file = ReadTextLines(program.path(SettingsFileName)).valueOr({});
    QCOMPARE(file.value(0), QStringLiteral("氏名= 高橋"));
}

void TestBEnv::cancelLeavesNothingForTheNextSave_data()
{
    QTest::addColumn<QString>("chosenDir"); // null: the chooser is cancelled
    QTest::addColumn<int>("printerChoice"); // -1: the print dialog is not used
    // "Cancel" and "Esc" are matched by the test; any other text, here "close box", closes the
    // window with close().
    QTest::addColumn<QString>("closedBy");

    QTest::newRow("chooser cancelled, Cancel") << QString() << -1 << "Cancel";
    QTest::newRow("directory chosen, Esc") << "/elsewhere/*.*" << -1 << "Esc";
    QTest::newRow("colour chosen, close box") << QString("/elsewhere/*.*") << 1 << "close box";
}

// What the chooser and the print dialog put into memory goes with Cancel: the
// person list's OK, which writes the whole file, then keeps the saved values.
void TestBEnv::cancelLeavesNothingForTheNextSave()
{
    QFETCH(QString, chosenDir);
    QFETCH(int, printerChoice);
    QFETCH(QString, closedBy);

    ProgramDir program;
    program.writeSettings(savedLines(QStringLiteral("/saved/"), Mono));
    const QByteArray before = program.settingsBytes();

    {
        // The block destroys the dialog before the person list opens, so whatever its destructor
        // does has happened by the time the values are checked.
        BEnv dialog(program.state);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        ModalScript script;
        // Steps are queued in the order of the clicks below: the chooser first, then the print
        // dialog if the row uses it.
        script.expect<Getfile>(QStringLiteral("データディレクトリ名"), test::choose(chosenDir));
        if (printerChoice >= 0)
            script.expect<BioPri>(QStringLiteral("プリンター"), test::printChoice(printerChoice));
        test::userClick(control<HintButton>(dialog, "cmndDataDir"));
        if (printerChoice >= 0) {
            test::userClick(control<HintButton>(dialog, "cmndPri"));
            // Proves that the choice reached the dialog, so that finding monochrome after closing
            // means it was dropped.
            QCOMPARE(control<QLineEdit>(dialog, "txtPriMode")->text(), Colour);
        }
        QVERIFY(script.done());
        if (closedBy == u"Cancel")
            test::userClick(control<HintButton>(dialog, "cmndCancel"));
        else if (closedBy == u"Esc")
            test::userKey(&dialog, Qt::Key_Escape);
        else
            dialog.close();
        // Retries while events are processed, so closing need not be finished when the simulated
        // input returns.
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    // Memory is checked before the list opens: values left over here would otherwise reach the
    // file through the list's save.
    QCOMPARE(program.state.settings.DataDir, QStringLiteral("/saved/"));
    QCOMPARE(program.state.settings.PrinterMode, Mono);

    // Shares the state with the closed dialog, which is how leftovers could travel into the next
    // save.
    BNameLst list(program.state);
    list.show();
    test::userClick(control<HintButton>(list, "cmndOK"));
    QTRY_VERIFY(!list.isVisible());
    // Saving the list unchanged has to give back the original bytes, with the old directory and
    // printer mode.
    QCOMPARE(program.settingsBytes(), before);
}

QTEST_MAIN(TestBEnv)
#include "tst_benv.moc"
