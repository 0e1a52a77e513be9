/*
 * Puts a DocFile window on a file in a program directory made for the test and checks its layout,
 * the text it shows, its answer to a file it cannot read, and how it closes. The file, where there
 * is one, is written before the viewer is built; activating the window brings the text into Text1,
 * and leaving and returning has it read again. Activation comes through the event loop, so tests
 * that depend on it wait before they look at the text. Tests that open a window also keep a
 * ModalScript, which answers the modal windows they expect and is checked with done().
 */
#include "core/textfile.h"
#include "tests/support/bytes.h"
#include "tests/support/specialfiles.h"
#include "tests/support/testsupport.h"
#include "ui/kit/twips.h"
#include "ui/shell/docfile.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

using namespace rytmo;
using rytmo::test::control;
using rytmo::test::ModalScript;
using rytmo::test::ProgramDir;
using rytmo::test::sj;
using rytmo::test::writeAll;

namespace {

// Makes another window active and then the viewer again, as when the user
// goes to another program and comes back.
bool leaveAndReturn(DocFile &viewer, QWidget &elsewhere)
{
    // Both changes of activation are waited for. Without the first wait the viewer might never
    // lose the activation, and activating it again would then send no event to react to. The other
    // window stays open and belongs to the caller.
    elsewhere.show();
    elsewhere.activateWindow();
    if (!QTest::qWaitForWindowActive(&elsewhere))
        return false;
    viewer.activateWindow();
    return QTest::qWaitForWindowActive(&viewer);
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test itself:
// it fills the table from which the slot of the same name runs once per row.
class TestDocFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void window();
    void textAreaFollowsTheWindowSize_data();
    void textAreaFollowsTheWindowSize();
    void manualTextShown_data();
    void manualTextShown();
    void showsFile_data();
    void showsFile();
    void missingFileIsReportedOnceAndCloses_data();
    void missingFileIsReportedOnceAndCloses();
    void rereadOnActivation();
    void editsAreNeverSaved();
    void longLineLaidOutOnce();
    void docEndCloses();
};

void TestDocFile::window()
{
    ModalScript script;
    ProgramDir program;
    QVERIFY(writeAll(program.path(ManualFileName), "x\r\n"));
    DocFile viewer(program.path(ManualFileName));
    QCOMPARE(viewer.objectName(), QStringLiteral("DocFile"));
    QCOMPARE(viewer.windowTitle(), program.path(ManualFileName));
    // Checked before show(), so the size has to come from the constructor and not from a window
    // manager.
    QCOMPARE(viewer.size(), QSize(600, 469));
    auto *DocEnd = control<QAction>(viewer, "DocEnd");
    QCOMPARE(DocEnd->text(), QStringLiteral("終了(&Q)"));
    // Comparing the whole list also proves that the menu bar holds nothing besides DocEnd.
    QCOMPARE(control<QMenuBar>(viewer, "menuBar")->actions(), QList<QAction *> { DocEnd });
    auto *Text1 = control<QPlainTextEdit>(viewer, "Text1");
    QCOMPARE(Text1->font().families().value(0), QStringLiteral("標準明朝"));
    QCOMPARE(Text1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(Text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(Text1->lineWrapMode(), QPlainTextEdit::NoWrap);

    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QVERIFY(script.done());
    const QRect area = viewer.screen()->availableGeometry();
    const QRect frame = viewer.frameGeometry();
    // The frame, with its title bar and borders, is centred in the part of the screen left free by
    // panels. With an area 1000 wide starting at 0 and a frame 600 wide, left is 0 + (1000 - 600)
    // / 2 = 200.
    QCOMPARE(frame.left(), area.left() + (area.width() - frame.width()) / 2);
    QCOMPARE(frame.top(), area.top() + (area.height() - frame.height()) / 2);
}

void TestDocFile::textAreaFollowsTheWindowSize_data()
{
    QTest::addColumn<QSize>("windowSize");
    QTest::newRow("as opened") << QSize(600, 469);
    QTest::newRow("larger") << QSize(900, 700);
    QTest::newRow("smaller") << QSize(300, 200);
}

void TestDocFile::textAreaFollowsTheWindowSize()
{
    QFETCH(QSize, windowSize);
    ModalScript script;
    ProgramDir program;
    QVERIFY(writeAll(program.path(ManualFileName), "x\r\n"));
    DocFile viewer(program.path(ManualFileName));
    // Resizing before show() replaces the size set by the constructor, so the first layout already
    // has to work for the row's size.
    viewer.resize(windowSize);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    // Retried, because a window manager may apply the size some time after the window is exposed.
    QTRY_COMPARE(viewer.size(), windowSize);
    auto *menuBar = control<QMenuBar>(viewer, "menuBar");
    const int menu = menuBar->height();
    // A menu bar of no height would let the checks below pass with the text box at the very top.
    QVERIFY(menu > 0);
    QCOMPARE(menuBar->geometry(), QRect(0, 0, windowSize.width(), menu));
    // Right under the menu, with the same 50-twip margin left, right and
    // below: no blank band, no lopsided sides.
    const QRect text = control<QPlainTextEdit>(viewer, "Text1")->geometry();
    const int inset = twips(50);
    QCOMPARE(text.top(), menu);
    QCOMPARE(text.left(), inset);
    // QRect::right() is the last column inside the rectangle, hence the + 1. In a window 600 wide,
    // a box with left 3 and width 594 has right() 596, which leaves 600 - 597 = 3.
    QCOMPARE(windowSize.width() - (text.right() + 1), inset);
    QCOMPARE(windowSize.height() - (text.bottom() + 1), inset);
    QVERIFY(viewer.rect().contains(text));
    QVERIFY(script.done());
}

void TestDocFile::manualTextShown_data()
{
    QTest::addColumn<QString>("fileText");
    QTest::addColumn<QString>("text");
    QTest::newRow("no lines") << ""
                              << "";
    QTest::newRow("one empty line") << "\r\n"
                                    << "\r\n";
    QTest::newRow("two lines") << "a\r\nb\r\n"
                               << "a\r\nb\r\n";
    QTest::newRow("last line without its end") << "a\nb"
                                               << "a\r\nb\r\n";
    // Three lines with three kinds of line end: CR closes an empty line, CR LF closes "a", and LF
    // closes another empty line. Each comes out with CR LF, and the empty ones are not merged.
    QTest::newRow("blank lines kept") << "\ra\r\n\n"
                                      << "\r\na\r\n\r\n";
}

void TestDocFile::manualTextShown()
{
    QFETCH(QString, fileText);
    QFETCH(QString, text);
    QCOMPARE(DocFile::manualText(fileText), text);
}

void TestDocFile::showsFile_data()
{
    // The expected text uses a bare \n whatever the file has, because toPlainText() joins the
    // blocks of the document with \n.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");

    QTest::newRow("empty file") << QByteArray() << "";
    QTest::newRow("CR LF") << QByteArray("one\r\ntwo\r\n") << "one\ntwo\n";
    QTest::newRow("last line without line end") << QByteArray("one\r\ntwo") << "one\ntwo\n";
    QTest::newRow("LF only") << QByteArray("one\ntwo\n") << "one\ntwo\n";
    QTest::newRow("CR only") << QByteArray("one\rtwo\r") << "one\ntwo\n";
    QTest::newRow("empty lines inside") << QByteArray("one\r\n\r\n\r\ntwo\r\n") << "one\n\n\ntwo\n";
    QTest::newRow("CP932") << sj(QStringLiteral("説明書\r\nﾊﾝｶｸ　全角\r\n"))
                           << "説明書\nﾊﾝｶｸ　全角\n";
    // The viewer gets only a path, so it has to tell the encoding from the bytes. This row has no
    // byte order mark to help; the next one has, and the mark must not appear in the text.
    QTest::newRow("UTF-8") << QStringLiteral("説明書\r\n①\r\n").toUtf8() << "説明書\n①\n";
    QTest::newRow("UTF-8 with BOM")
        << (QByteArray("\xEF\xBB\xBF") + QStringLiteral("説明書").toUtf8()) << "説明書\n";
}

void TestDocFile::showsFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);

    ModalScript script;
    ProgramDir program;
    const QString path = program.path(ManualFileName);
    QVERIFY(writeAll(path, bytes));
    DocFile viewer(path);
    auto *Text1 = control<QPlainTextEdit>(viewer, "Text1");
    // Reading must replace what the box holds. Without this text the row with the empty file would
    // pass even if nothing were ever read, and a read made only in the constructor would go
    // unnoticed.
    Text1->setPlainText(QStringLiteral("left over"));
    viewer.show();
    QVERIFY(QTest::qWaitForWindowActive(&viewer));
    QTRY_COMPARE(Text1->toPlainText(), shown);
    QVERIFY(viewer.isVisible());
    // Every line, the last one too, ends in a line end: one more (empty)
    // block than lines, except for an empty file.
    const int lines = int(shown.count(u'\n'));
    // For "one\ntwo\n" lines is 2 and the document has 3 blocks; for the empty file lines is 0 and
    // 1 block remains.
    QCOMPARE(Text1->blockCount(), lines + 1);
    QVERIFY(script.done());
}

void TestDocFile::missingFileIsReportedOnceAndCloses_data()
{
    QTest::addColumn<QString>("kind");
    // An empty kind means that nothing is created at the path.
    QTest::newRow("missing") << QString();
    // Neither may hang the viewer or fill the memory: the same message.
    for (const QString &kind : rytmo::test::specialFileKinds())
        QTest::newRow(qPrintable(kind)) << kind;
}

void TestDocFile::missingFileIsReportedOnceAndCloses()
{
    QFETCH(QString, kind);
    ModalScript script;
    ProgramDir program;
    const QString path = program.path(ManualFileName);
    if (!kind.isEmpty())
        QVERIFY(rytmo::test::makeSpecialFile(path, kind, ManualFileCap));
    DocFile viewer(path);
    rytmo::test::SeenMessage first;
    // The viewer closes itself once its message is answered. A viewer that
    // read again each time it got the activation back would show the
    // message over and over: any box after the first fails the script. A
    // window manager gives the activation back to the viewer as the
    // message closes; the offscreen platform does not, so the step does.
    int activations = 0;
    // Installed before exec(), so that the first activation is counted too.
    rytmo::test::EventCounter activated(&viewer, QEvent::WindowActivate);
    // exec() makes the viewer itself a modal window, so it is expected first, with nothing to do;
    // the message box comes after it.
    script.expect<DocFile>(path, [](DocFile &) {});
    script.expect<QMessageBox>([&](QMessageBox &box) {
        rytmo::test::answer(QMessageBox::Ok, &first)(box);
        // Taken after the answer but before the viewer is activated again, so the later check for
        // one more counts just the activation that follows the message.
        activations = activated.count();
        viewer.activateWindow();
    });
    const int result = viewer.exec();

    // Rejected tells a viewer that could not show its file from one closed with DocEnd, which
    // returns Accepted.
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(!viewer.isVisible());
    QVERIFY(first.seen);
    QCOMPARE(first.text, u"ファイル " + path + u" を開けません");
    QCOMPARE(first.title, QStringLiteral("Rytmo"));
    QCOMPARE(first.icon, QMessageBox::NoIcon);
    // The activation came back while the viewer was shown, and exec()
    // returned once the viewer had handled it: a second read would have
    // shown its message by then.
    QCOMPARE(activated.count(), activations + 1);
    QVERIFY(script.done());
}

void TestDocFile::rereadOnActivation()
{
    ModalScript script;
    ProgramDir program;
    const QString path = program.path(ManualFileName);
    QVERIFY(writeAll(path, "first\r\n"));
    DocFile viewer(path);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowActive(&viewer));
    auto *Text1 = control<QPlainTextEdit>(viewer, "Text1");
    QTRY_COMPARE(Text1->toPlainText(), QStringLiteral("first\n"));

    // Rewritten while the viewer is active; the new text is looked for only after the activation
    // has gone and come back.
    QVERIFY(writeAll(path, "second\r\nthird\r\n"));
    QWidget elsewhere;
    QVERIFY(leaveAndReturn(viewer, elsewhere));
    QTRY_COMPARE(Text1->toPlainText(), QStringLiteral("second\nthird\n"));
    // Shown from the top.
    QCOMPARE(Text1->verticalScrollBar()->value(), 0);
    QCOMPARE(Text1->textCursor().position(), 0);
    QVERIFY(script.done());
}

void TestDocFile::longLineLaidOutOnce()
{
    // A line of a quarter of a megabyte is shaped once and kept, not again
    // for each blink of the cursor; short lines keep nothing. Also after the
    // file is read again on activation.
    ModalScript script;
    ProgramDir program;
    const QString path = program.path(ManualFileName);
    // The other parts of the file take 7 + 2 + 6 = 15 bytes, so the whole stays 32 - 15 = 17 bytes
    // below ManualFileCap and is still read.
    const QByteArray line(ManualFileCap - 32, 'a');
    QVERIFY(writeAll(path, "first\r\n" + line + "\r\nlast\r\n"));
    DocFile viewer(path);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowActive(&viewer));
    auto *Text1 = control<QPlainTextEdit>(viewer, "Text1");
    // Three lines, each with its line end, give three blocks and an empty one after them.
    QTRY_COMPARE(Text1->blockCount(), 4);
    // Reads the cache flag of each block's layout in document order. With the flag on, QTextLayout
    // keeps its shaping results between uses.
    const auto kept = [Text1] {
        QList<bool> cached;
        for (QTextBlock block = Text1->document()->firstBlock(); block.isValid();
             block = block.next())
            cached.append(block.layout()->cacheEnabled());
        return cached;
    };
    QCOMPARE(kept(), (QList<bool> { false, true, false, false }));
    // repaint() paints before it returns, so the layout is looked at after a real paint. Without
    // wrapping the long line must still be a single layout line.
    Text1->viewport()->repaint();
    QCOMPARE(Text1->document()->findBlockByNumber(1).layout()->lineCount(), 1);

    QWidget elsewhere;
    QVERIFY(leaveAndReturn(viewer, elsewhere));
    QTRY_COMPARE(Text1->blockCount(), 4);
    // The flag belongs to the layout of one block, so blocks made by reading the file again do not
    // take it over from the old ones.
    QCOMPARE(kept(), (QList<bool> { false, true, false, false }));
    QVERIFY(script.done());
}

void TestDocFile::editsAreNeverSaved()
{
    ModalScript script;
    ProgramDir program;
    const QString path = program.path(ManualFileName);
    const QByteArray bytes("manual\r\n");
    QVERIFY(writeAll(path, bytes));
    DocFile viewer(path);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowActive(&viewer));
    auto *Text1 = control<QPlainTextEdit>(viewer, "Text1");
    QTRY_COMPARE(Text1->toPlainText(), QStringLiteral("manual\n"));

    Text1->setFocus();
    // The cursor is at position 0 after loading, so the keys land in front of the text. The
    // changed text proves that the box does accept edits, without which the check of the file
    // would mean nothing.
    QTest::keyClicks(Text1, QStringLiteral("typed"));
    QCOMPARE(Text1->toPlainText(), QStringLiteral("typedmanual\n"));
    control<QAction>(viewer, "DocEnd")->trigger();
    QVERIFY(!viewer.isVisible());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compared as raw bytes, so a rewrite that only changed the line ends would be found as well.
    QCOMPARE(file.readAll(), bytes);
    QVERIFY(script.done());
}

void TestDocFile::docEndCloses()
{
    ModalScript script;
    ProgramDir program;
    QVERIFY(writeAll(program.path(ManualFileName), "x\r\n"));
    DocFile viewer(program.path(ManualFileName));
    // This step runs inside exec(), whose event loop delivers the activation it waits for.
    // Triggering DocEnd then ends that loop, and exec() returns Accepted.
    script.expect<DocFile>([](DocFile &shown) {
        QTRY_VERIFY(shown.isActiveWindow());
        control<QAction>(shown, "DocEnd")->trigger();
    });
    QCOMPARE(viewer.exec(), int(QDialog::Accepted));
    QVERIFY(!viewer.isVisible());
    QVERIFY(script.done());
}

// Supplies main() with a QApplication and runs the tests. The moc output is included below because
// the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestDocFile)
#include "tst_docfile.moc"
