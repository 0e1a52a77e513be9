/*
 * Drives the program's main menu as a user would and checks its look, its start-up messages and
 * what its buttons open. Settings that must be read at the start go into the file of a ProgramDir
 * before the Rytmo menu is built on its state, because the menu reads that file while it is being
 * made. A modal window holds up the click that opens it, so a ModalScript is told beforehand which
 * windows will come and how to answer them. The answers leave what they saw in SeenMessage or
 * local variables, which are compared once the click has returned.
 */
#include "core/settings.h"
#include "tests/support/testsupport.h"
#include "ui/charts/bioset.h"
#include "ui/data/ryrelset.h"
#include "ui/kit/hintbutton.h"
#include "ui/kit/twips.h"
#include "ui/shell/biover.h"
#include "ui/shell/docfile.h"
#include "ui/shell/onway.h"
#include "ui/shell/rytmo.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>

using namespace rytmo;
using rytmo::test::control;
using rytmo::test::ModalScript;
using rytmo::test::ProgramDir;
using rytmo::test::SeenMessage;

namespace {

// The whole message of a refused name check, compared to the letter, line breaks included.
// otherButtonsDoNotCheckName() uses it the other way round, to prove that no window showed it.
const QString NameCheckText
    = QStringLiteral("氏名と生年月日を入力してください。\n\n☆［環境］で入力します");
// Title of the menu window and caption of the warnings the menu gives itself. Messages under
// another caption have another source: the manual viewer's says "Rytmo", and a button's hint has a
// title of its own.
const QString MenuCaption = QStringLiteral("バイオリズムと相関図");

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the test of
// the same name, whose body then runs once for each row. QFETCH finds a column by name and type,
// so a column renamed or retyped in the table must change in the body too.
class TestMainMenu : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void window();
    void controls_data();
    void controls();
    void pictureButtonsLieOnTheStrip();
    void centredWhenShown();
    void readsSettingsAtStartUp();
    void reportsProblemsOnceUp_data();
    void reportsProblemsOnceUp();
    void nameCheck_data();
    void nameCheck();
    void chartButtonsCheckName_data();
    void chartButtonsCheckName();
    void otherButtonsDoNotCheckName_data();
    void otherButtonsDoNotCheckName();
    void hints_data();
    void hints();
    void manualPathInCaption_data();
    void manualPathInCaption();
    void manualButtonOpensViewerOnManualPath();
    void manualButtonShowsManual();
    void versionButtonFillsVersionBox();
    void endButtonAndCloseBoxSaveNothing_data();
    void endButtonAndCloseBoxSaveNothing();
};

void TestMainMenu::window()
{
    ProgramDir program;
    Rytmo menu(program.state);
    QCOMPARE(menu.objectName(), QStringLiteral("rytmo"));
    QCOMPARE(menu.windowTitle(), MenuCaption);
    QCOMPARE(menu.size(), QSize(370, 144));
    // Equal limits mean that the user cannot resize the window. Which size they are follows from
    // the line above.
    QCOMPARE(menu.minimumSize(), menu.maximumSize());
    QVERIFY(menu.autoFillBackground());
    QCOMPARE(menu.palette().color(QPalette::Window), QColor(0, 128, 0));
    auto *Label1 = control<QLabel>(menu, "Label1");
    QCOMPARE(Label1->palette().color(QPalette::Window), QColor(128, 255, 255));
    // A child widget paints its palette's window colour only when this flag is set; without it the
    // colour checked above would never be seen.
    QVERIFY(Label1->autoFillBackground());
    QVERIFY(Label1->text().isEmpty());
}

// The rectangles are x, y, width and height in twips, 1/1440 inch. The large buttons form a grid:
// columns start at 120, 1920 and 3720, each 1695 wide with a gap of 105, and rows at 480 and 1260,
// each 735 high with a gap of 45. No entry stands at 1920 in the second row.
void TestMainMenu::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("designed");
    QTest::addColumn<bool>("picture");

    QTest::newRow("cmndBio") << "cmndBio"
                             << "バイオリズム" << QRect(120, 480, 1695, 735) << false;
    QTest::newRow("cmndRel") << "cmndRel"
                             << "相関図" << QRect(1920, 480, 1695, 735) << false;
    QTest::newRow("cmndBioBio") << "cmndBioBio"
                                << "バイオ-バイオ" << QRect(3720, 480, 1695, 735) << false;
    QTest::newRow("cmndEnv") << "cmndEnv"
                             << "環境" << QRect(120, 1260, 1695, 735) << false;
    QTest::newRow("cmndEnd") << "cmndEnd"
                             << "終了" << QRect(3720, 1260, 1695, 735) << false;
    QTest::newRow("cmndGrtng") << "cmndGrtng"
                               << "" << QRect(4440, 60, 375, 375) << true;
    QTest::newRow("cmndVer") << "cmndVer"
                             << "" << QRect(4920, 60, 375, 375) << true;
}

void TestMainMenu::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, designed);
    QFETCH(bool, picture);

    ProgramDir program;
    Rytmo menu(program.state);
    HintButton *button = control<HintButton>(menu, name);
    QCOMPARE(button->text(), caption);
    // The expected place goes through twipsRect(), so a change in how twips become pixels moves
    // the expectation as well. This checks the position in the design, not the conversion.
    QCOMPARE(button->geometry(),
        twipsRect(designed.x(), designed.y(), designed.width(), designed.height()));
    // The column works both ways: a button with a caption must have no icon and one without a
    // caption must have one. For the latter a pixmap is asked for too, because an icon made from
    // an image that cannot be loaded need not be null itself, yet gives a null pixmap.
    QCOMPARE(!button->icon().isNull(), picture);
    if (picture)
        QVERIFY(!button->icon().pixmap(QSize(16, 16)).isNull());
}

// In twips the strip runs from y 120 to 375 and the picture buttons from 60 to 435, so they stick
// out above and below it and share its middle at 247.5. childAt() returns the topmost child at a
// point, so finding the button at its own centre shows that it lies over the label and would get
// the click.
void TestMainMenu::pictureButtonsLieOnTheStrip()
{
    ProgramDir program;
    Rytmo menu(program.state);
    auto *Label1 = control<QLabel>(menu, "Label1");
    QCOMPARE(Label1->geometry(), twipsRect(120, 120, 5295, 255));
    for (const char *name : { "cmndGrtng", "cmndVer" }) {
        QWidget *button = control<HintButton>(menu, name);
        const QPoint centre = button->geometry().center();
        QVERIFY(Label1->geometry().contains(centre));
        QCOMPARE(menu.childAt(centre), button);
    }
    // The strip shows between and beside the buttons.
    QCOMPARE(menu.childAt(Label1->geometry().left() + 2, Label1->geometry().center().y()), Label1);
}

void TestMainMenu::centredWhenShown()
{
    ProgramDir program;
    Rytmo menu(program.state);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    // Read only after the wait, since the frame around the window is known once the window system
    // has put it up. The frame, title bar included, is centred in the part of the screen left free
    // by panels. Half pixels are dropped: a frame 371 wide in an area 1920 wide starts at 1549 / 2
    // = 774.
    const QRect area = menu.screen()->availableGeometry();
    const QRect frame = menu.frameGeometry();
    QCOMPARE(frame.left(), area.left() + (area.width() - frame.width()) / 2);
    QCOMPARE(frame.top(), area.top() + (area.height() - frame.height()) / 2);
}

void TestMainMenu::readsSettingsAtStartUp()
{
    ProgramDir program;
    // Written before the menu is made, as its constructor reads the file. A value follows "= " and
    // comes back without the space. The Name line is not the user's own name: it goes into
    // PersonList, name and birth date together, while 氏名 gives UserName.
    program.writeSettings({ QStringLiteral("氏名= 鈴木"), QStringLiteral("生年月日= 60/01/01"),
        QStringLiteral("DataDir= /data/"), QStringLiteral("Printer= カラー"),
        QStringLiteral("Name= 佐藤 70/02/03") });
    Rytmo menu(program.state);
    QCOMPARE(program.state.settings.UserName, QStringLiteral("鈴木"));
    QCOMPARE(program.state.settings.UserBirthDate, QStringLiteral("60/01/01"));
    QCOMPARE(program.state.settings.DataDir, QStringLiteral("/data/"));
    QCOMPARE(program.state.settings.PrinterMode, QStringLiteral("カラー"));
    QCOMPARE(program.state.settings.PersonList, QStringList { QStringLiteral("佐藤 70/02/03") });
    QCOMPARE(program.state.SettingsPath, program.path(SettingsFileName));
}

// A missing file brings no message, just like a good one; only a file that is there but cannot be
// read does. The last row asks for two messages from a single start.
void TestMainMenu::reportsProblemsOnceUp_data()
{
    // What the settings file is, and whether a rewrite could not be
    // finished before the menu was made; the messages the menu then shows.
    QTest::addColumn<QString>("settings"); // "good", "missing", "directory", "loop", "over the cap"
    QTest::addColumn<bool>("unfinished");
    QTest::addColumn<QString>("reason"); // of the settings message; empty: none
    QTest::newRow("a good file") << "good" << false << QString();
    QTest::newRow("no file") << "missing" << false << QString();
    QTest::newRow("a directory") << "directory" << false
                                 << FailureReason(FailureCause::IsDirectory);
    QTest::newRow("a link to itself") << "loop" << false << FailureReason(FailureCause::LinkLoop);
    QTest::newRow("over the cap") << "over the cap" << false
                                  << FailureReason(FailureCause::OverCap);
    QTest::newRow("a rewrite not finished") << "good" << true << QString();
    QTest::newRow("both") << "directory" << true << FailureReason(FailureCause::IsDirectory);
}

void TestMainMenu::reportsProblemsOnceUp()
{
    QFETCH(QString, settings);
    QFETCH(bool, unfinished);
    QFETCH(QString, reason);
    ProgramDir program;
    // Each state is built at the very path the menu will read. The link points to itself, so
    // following it never reaches a file, and the oversized file is one byte above SettingsFileCap,
    // the smallest size beyond the limit.
    const QString path = program.path(SettingsFileName);
    if (settings == u"good")
        program.writeSettings({ QStringLiteral("氏名= 鈴木") });
    else if (settings == u"directory")
        QVERIFY(QDir().mkdir(path));
    else if (settings == u"loop")
        QVERIFY(QFile::link(path, path));
    else if (settings == u"over the cap")
        QVERIFY(QFile(path).open(QIODevice::WriteOnly) && QFile::resize(path, SettingsFileCap + 1));
    const QString unfinishedText
        = QStringLiteral("ファイル /srv/a.dat の前回の書き換えを終えられませんでした。");
    if (unfinished)
        program.state.unfinishedRewrites = { unfinishedText };

    // Both messages are a QMessageBox under the same caption, so the script cannot tell them apart
    // and the order of the two expectations decides. Were they shown the other way round, each
    // text would land in the wrong SeenMessage and the comparisons below would fail.
    ModalScript script;
    SeenMessage rewrite;
    SeenMessage unreadable;
    if (unfinished)
        script.expect<QMessageBox>(MenuCaption, test::answer(QMessageBox::Ok, &rewrite));
    if (!reason.isEmpty())
        script.expect<QMessageBox>(MenuCaption, test::answer(QMessageBox::Ok, &unreadable));
    Rytmo menu(program.state);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    // This waits for messages still to come. The script stays on guard afterwards, so a repeated
    // or late message during the pause below counts as an unexpected window and fails the second
    // check.
    QVERIFY(script.done());
    // Nothing more comes.
    QTest::qWait(100);
    QVERIFY(script.done());
    if (unfinished) {
        QCOMPARE(rewrite.text, unfinishedText);
        QCOMPARE(rewrite.icon, QMessageBox::Warning);
    }
    if (!reason.isEmpty()) {
        QCOMPARE(unreadable.icon, QMessageBox::Warning);
        // The message has three lines: the path, the reason on its own, and the notice that
        // settings will not be saved until the file is repaired or moved.
        QCOMPARE(unreadable.text,
            QStringLiteral("設定ファイル ") + path + QStringLiteral(" を読み込めませんでした。\n")
                + reason + QStringLiteral("\nこのファイルを直すか移すまで、設定は保存しません。"));
    }
}

void TestMainMenu::nameCheck_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("birth");
    QTest::addColumn<bool>("passes");

    QTest::newRow("neither") << ""
                             << "" << false;
    QTest::newRow("name only") << "鈴木"
                               << "" << false;
    QTest::newRow("birth date only") << ""
                                     << "60/01/01" << false;
    QTest::newRow("both") << "鈴木"
                          << "60/01/01" << true;
    // Not a date, but the check is only that something was entered.
    QTest::newRow("both, birth date not a date") << "鈴木"
                                                 << "abc" << true;
}

void TestMainMenu::nameCheck()
{
    QFETCH(QString, name);
    QFETCH(QString, birth);
    QFETCH(bool, passes);

    ModalScript script;
    ProgramDir program;
    Rytmo menu(program.state);
    // Set after the menu is made, because NameCheck() looks at the state at the moment of the call
    // and not at what the constructor once read from the file.
    program.state.settings.UserName = name;
    program.state.settings.UserBirthDate = birth;
    SeenMessage m;
    // The passing rows get no expectation, so a message there would be an unexpected window and
    // done() would return false. The refused rows need theirs before the call, which lasts until
    // the message is answered.
    if (!passes)
        script.expect<QMessageBox>(rytmo::test::answer(QMessageBox::Ok, &m));
    QCOMPARE(menu.NameCheck(), passes);
    QVERIFY(script.done());
    if (!passes) {
        QVERIFY(m.seen);
        QCOMPARE(m.text, NameCheckText);
        QCOMPARE(m.title, MenuCaption);
        QCOMPARE(m.icon, QMessageBox::Warning);
    }
    QVERIFY(script.done());
}

void TestMainMenu::chartButtonsCheckName_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<bool>("refused");

    // An empty list in a row means that no settings file is written at all. Here the birth date
    // line exists but has no value, which must be refused just the same.
    const QStringList noBirth { QStringLiteral("氏名= 鈴木"), QStringLiteral("生年月日= ") };
    const QStringList full { QStringLiteral("氏名= 鈴木"), QStringLiteral("生年月日= 60/01/01") };
    QTest::newRow("cmndBio, no settings file") << "cmndBio" << QStringList() << true;
    QTest::newRow("cmndRel, no settings file") << "cmndRel" << QStringList() << true;
    QTest::newRow("cmndBio, birth date empty") << "cmndBio" << noBirth << true;
    QTest::newRow("cmndRel, birth date empty") << "cmndRel" << noBirth << true;
    QTest::newRow("cmndBio, both set") << "cmndBio" << full << false;
    QTest::newRow("cmndRel, both set") << "cmndRel" << full << false;
}

void TestMainMenu::chartButtonsCheckName()
{
    QFETCH(QString, button);
    QFETCH(QStringList, settings);
    QFETCH(bool, refused);

    ModalScript script;
    ProgramDir program;
    if (!settings.isEmpty())
        program.writeSettings(settings);
    Rytmo menu(program.state);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));

    // Refused: the message and nothing else, the chain did not start.
    // Else no message: the chain starts with its request dialog.
    SeenMessage m;
    // The expectation must stand before the click. The type carries half of the check: a message
    // box where BioSet or RYRelSet is due fails the script, and so does the reverse.
    if (refused)
        script.expect<QMessageBox>(rytmo::test::answer(QMessageBox::Ok, &m));
    else if (button == QLatin1String("cmndBio"))
        script.expect<BioSet>(rytmo::test::dismiss());
    else
        script.expect<RYRelSet>(rytmo::test::dismiss());
    QTest::mouseClick(control<HintButton>(menu, button), Qt::LeftButton);
    QVERIFY(script.done());
    if (refused) {
        QCOMPARE(m.text, NameCheckText);
        QCOMPARE(m.title, MenuCaption);
        QCOMPARE(m.icon, QMessageBox::Warning);
    }
}

void TestMainMenu::otherButtonsDoNotCheckName_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("opens"); // the windows, in order
    // The names are compared with the class names the windows report, with a namespace for the
    // program's own windows and none for Qt's. The empty list of cmndEnd stands for a click that
    // opens nothing.
    QTest::newRow("cmndBioBio") << "cmndBioBio" << QStringList { "rytmo::BoBioSet" };
    QTest::newRow("cmndEnv") << "cmndEnv" << QStringList { "rytmo::BEnv" };
    // No manual in the program's directory: the viewer says so and closes.
    QTest::newRow("cmndGrtng") << "cmndGrtng" << QStringList { "rytmo::DocFile", "QMessageBox" };
    QTest::newRow("cmndVer") << "cmndVer" << QStringList { "rytmo::BioVer" };
    QTest::newRow("cmndEnd") << "cmndEnd" << QStringList();
}

void TestMainMenu::otherButtonsDoNotCheckName()
{
    QFETCH(QString, button);
    QFETCH(QStringList, opens);

    ModalScript script;
    ProgramDir program; // no settings file: name and birth date empty
    Rytmo menu(program.state);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    // One entry for each window to come, sized before the steps take references to the entries;
    // growing the vector later would leave those references dangling. For cmndEnd it is empty and
    // no step is added.
    std::vector<SeenMessage> seen(std::size_t(opens.size()));
    for (SeenMessage &window : seen) {
        // The step takes any widget, so a wrong window is recorded by its class and shows up in
        // the comparison below. The viewer is only read and left open, because the message box of
        // the next step belongs to it.
        script.expect<QWidget>([&window](QWidget &shown) {
            // The viewer closes itself once its message is answered.
            if (qobject_cast<DocFile *>(&shown))
                window = rytmo::test::readMessage(&shown);
            else
                rytmo::test::dismiss (&window)(shown);
        });
    }
    QTest::mouseClick(control<HintButton>(menu, button), Qt::LeftButton);
    QVERIFY(script.done());
    QStringList classes;
    for (const SeenMessage &window : seen) {
        classes << window.className;
        QVERIFY(window.text != NameCheckText);
    }
    QCOMPARE(classes, opens);
    // Only cmndEnd takes the menu away; after the other buttons it must still be there once their
    // windows are closed.
    QCOMPARE(menu.isVisible(), button != QLatin1String("cmndEnd"));
}

// Neighbouring literals without << between them join into one text, so a row keeps its three
// columns; a stray << would start another. The comparison is exact: the text of cmndBio ends with
// a line break, the other texts do not.
void TestMainMenu::hints_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");

    QTest::newRow("cmndBio") << "cmndBio"
                             << "バイオリズムを計算し、表示します。\n"
                             << "バイオリズム";
    QTest::newRow("cmndRel") << "cmndRel"
                             << "バイオリズムといろいろなイベント、たとえば\n"
                                "テストの成績、ゴルフのスコアなどとの相関を\n"
                                "グラフ表示します。"
                             << "相関図";
    QTest::newRow("cmndBioBio") << "cmndBioBio"
                                << "二人のバイオリズムを比較します。\n"
                                   "ふたりのバイオリズムの相関関係を調べて\n"
                                   "ばっちりだぁ．．．（ﾅﾆｶﾞｧ? (^_-)）"
                                << "バイオ-バイオ";
    QTest::newRow("cmndEnv") << "cmndEnv"
                             << "プログラムの動作環境を設定します。\n"
                                "氏名、生年月日、データディレクトリ、プリンタを登録します。"
                             << "環境";
    QTest::newRow("cmndEnd") << "cmndEnd"
                             << "プログラムを終了します。"
                             << "終了";
    QTest::newRow("cmndGrtng") << "cmndGrtng"
                               << "説明書を表示します。"
                               << "終了";
    QTest::newRow("cmndVer") << "cmndVer"
                             << "バージョンを表示します。"
                             << "終了";
}

void TestMainMenu::hints()
{
    QFETCH(QString, button);
    QFETCH(QString, text);
    QFETCH(QString, title);

    ModalScript script;
    ProgramDir program; // no settings: a click on a chart button would be refused
    Rytmo menu(program.state);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    HintButton *b = control<HintButton>(menu, button);
    // A right press must show the hint and nothing more. The spy would catch a clicked signal sent
    // along with it, and the menu still being visible at the end shows that asking cmndEnd for its
    // hint does not end the program.
    QSignalSpy clicks(b, &HintButton::clicked);

    SeenMessage hint;
    script.expect<QMessageBox>(rytmo::test::answer(QMessageBox::Ok, &hint));
    rytmo::test::rightPress(b);
    QVERIFY(script.done());
    QVERIFY(hint.seen);
    QCOMPARE(hint.text, text);
    QCOMPARE(hint.title, title);
    QCOMPARE(hint.icon, QMessageBox::Information);
    QCOMPARE(clicks.count(), 0);
    QVERIFY(menu.isVisible());
    QVERIFY(script.done());
}

void TestMainMenu::manualPathInCaption_data()
{
    // Folders under the test's own; a manual lies beside the program, in the
    // share/rytmo of an installation, or in both.
    QTest::addColumn<QString>("programDir");
    QTest::addColumn<bool>("beside");
    QTest::addColumn<bool>("shared");
    QTest::addColumn<QString>("path");
    QTest::newRow("beside") << "bin" << true << false << "bin/Rytmo.Doc";
    // The slash must not be doubled: "bin/" and the file name have to give bin/Rytmo.Doc, not
    // bin//Rytmo.Doc.
    QTest::newRow("beside, folder ending in /") << "bin/" << true << false << "bin/Rytmo.Doc";
    QTest::newRow("both: the one beside") << "bin" << true << true << "bin/Rytmo.Doc";
    // With nothing beside the program the manual is found one level up from bin and down again in
    // share/rytmo. The caption must show that path tidied, without "bin/.." in it.
    QTest::newRow("installed") << "bin" << false << true << "share/rytmo/Rytmo.Doc";
}

void TestMainMenu::manualPathInCaption()
{
    QFETCH(QString, programDir);
    QFETCH(bool, beside);
    QFETCH(bool, shared);
    QFETCH(QString, path);

    ModalScript script;
    ProgramDir program;
    for (const auto &[wanted, name] : { std::pair { beside, QStringLiteral("bin/Rytmo.Doc") },
             std::pair { shared, QStringLiteral("share/rytmo/Rytmo.Doc") } }) {
        // Both folders are made in every row, even where no manual goes into them, so it is the
        // file and not the folder that decides.
        QVERIFY(QDir().mkpath(QFileInfo(program.path(name)).path()));
        // Each file says which it is.
        if (wanted)
            QVERIFY(WriteTextLines(program.path(name), { name }).ok());
    }
    // The manual is looked for from this directory and not from where the test program itself
    // lies.
    program.state.programDir = program.path(programDir);
    Rytmo menu(program.state);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));

    QString caption;
    QString shown;
    script.expect<DocFile>([&](DocFile &viewer) {
        caption = viewer.windowTitle();
        auto *text = control<QPlainTextEdit>(viewer, "Text1");
        // The text may arrive after the viewer is shown, so the step retries until there is some;
        // reading at once could give an empty string. DocEnd then closes the viewer, which lets
        // the click on the menu return.
        QTRY_VERIFY(!text->toPlainText().isEmpty());
        shown = text->toPlainText();
        control<QAction>(viewer, "DocEnd")->trigger();
    });
    QTest::mouseClick(control<HintButton>(menu, "cmndGrtng"), Qt::LeftButton);
    QCOMPARE(caption, program.path(path));
    QVERIFY(script.done());
    // WriteTextLines() ends a line with a line feed, so one follows the path that was written as
    // the file's only line.
    QCOMPARE(shown, path + u'\n');
}

void TestMainMenu::manualButtonOpensViewerOnManualPath()
{
    ModalScript script;
    ProgramDir program; // no manual in it
    Rytmo menu(program.state);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    const QString expected = program.path(ManualFileName);

    // The viewer shows its message as soon as it is active and closes once
    // it is answered.
    QString viewerTitle;
    bool wasViewer = false;
    SeenMessage message;
    // An empty step: it only takes note that the viewer came. It must leave the viewer open for
    // the message box that follows.
    script.expect<DocFile>([](DocFile &) {});
    script.expect<QMessageBox>([&](QMessageBox &box) {
        // The title is read before the answer is given, since the viewer closes after it.
        // wasViewer stays false if the box belongs to another window, which tells that case apart
        // from a wrong title.
        if (auto *viewer = qobject_cast<DocFile *>(box.parentWidget())) {
            wasViewer = true;
            viewerTitle = viewer->windowTitle();
        }
        rytmo::test::answer(QMessageBox::Ok, &message)(box);
    });
    QTest::mouseClick(control<HintButton>(menu, "cmndGrtng"), Qt::LeftButton);

    QVERIFY(script.done());
    QVERIFY(wasViewer);
    QCOMPARE(viewerTitle, expected);
    QVERIFY(message.seen);
    QCOMPARE(message.text, u"ファイル " + expected + u" を開けません");
    // Unlike the menu's own warnings, this one carries the program's name as its title and no
    // icon.
    QCOMPARE(message.title, QStringLiteral("Rytmo"));
    QCOMPARE(message.icon, QMessageBox::NoIcon);
    QVERIFY(menu.isVisible());
    QVERIFY(script.done());
}

void TestMainMenu::manualButtonShowsManual()
{
    ModalScript script;
    ProgramDir program;
    QVERIFY(WriteTextLines(
        program.path(ManualFileName), { QStringLiteral("説明書"), QStringLiteral("二行目") })
                .ok());
    Rytmo menu(program.state);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));

    QString shown;
    script.expect<DocFile>([&](DocFile &viewer) {
        auto *Text1 = control<QPlainTextEdit>(viewer, "Text1");
        QTRY_VERIFY(!Text1->toPlainText().isEmpty());
        shown = Text1->toPlainText();
        control<QAction>(viewer, "DocEnd")->trigger();
    });
    QTest::mouseClick(control<HintButton>(menu, "cmndGrtng"), Qt::LeftButton);
    QCOMPARE(shown, QStringLiteral("説明書\n二行目\n"));
    QVERIFY(script.done());
}

void TestMainMenu::versionButtonFillsVersionBox()
{
    ModalScript script;
    ProgramDir program;
    Rytmo menu(program.state);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));

    QStringList seen;
    // The labels must be read while the box is open. The click on Command1 then ends it and with
    // it the wait of the click on the menu.
    script.expect<BioVer>([&](BioVer &box) {
        seen << box.windowTitle() << control<QLabel>(box, "ProgName")->text()
             << control<QLabel>(box, "ProgVer")->text()
             << control<QLabel>(box, "ProgFileName")->text();
        QTest::mouseClick(control<QPushButton>(box, "Command1"), Qt::LeftButton);
    });
    QTest::mouseClick(control<HintButton>(menu, "cmndVer"), Qt::LeftButton);
    QCOMPARE(seen,
        (QStringList { QStringLiteral("Rytmoについて"), QStringLiteral("Rytmo"),
            QStringLiteral("2.0"), QStringLiteral("Rytmo.exe") }));
    QVERIFY(script.done());
}

void TestMainMenu::endButtonAndCloseBoxSaveNothing_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("cmndEnd") << false;
    QTest::newRow("close box") << true;
}

void TestMainMenu::endButtonAndCloseBoxSaveNothing()
{
    QFETCH(bool, closeBox);

    ModalScript script;
    ProgramDir program;
    program.writeSettings({ QStringLiteral("氏名= 鈴木"), QStringLiteral("生年月日= 60/01/01") });
    // The raw bytes and not the parsed values: a rewrite that changed no more than spacing or line
    // ends would count as saving too.
    const QByteArray before = program.settingsBytes();
    Rytmo menu(program.state);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    // Put up by hand, as if a calculation were under way. The panel must vanish together with the
    // menu, whichever way the program is ended.
    auto *busyPanel = control<OnWay>(menu, "OnWay");
    busyPanel->showBusy(QStringLiteral("バイオリズムを計算中です"));
    QVERIFY(busyPanel->isVisible());

    // Changed in memory only; ending must not write it.
    program.state.settings.UserName = QStringLiteral("佐藤");
    // No question on the way out: the script expects no window.
    if (closeBox)
        menu.close();
    else
        QTest::mouseClick(control<HintButton>(menu, "cmndEnd"), Qt::LeftButton);

    QVERIFY(!menu.isVisible());
    QVERIFY(!busyPanel->isVisible());
    QCOMPARE(program.settingsBytes(), before);
    QVERIFY(script.done());
}

// Supplies main() with the QApplication that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestMainMenu)
#include "tst_mainmenu.moc"
