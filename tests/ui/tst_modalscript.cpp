// The script that answers modal windows in the widget tests: windows are
// answered in order, a window that does not come or one nobody expected
// fails the script, and an unexpected window is closed instead of hanging
// the test.

#include "tests/support/testsupport.h"
#include "ui/kit/messagebox.h"

#include <QDialog>
#include <QTest>

using namespace rytmo;
using namespace rytmo::test;

class TestModalScript : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void answersInOrder();
    void stepOpensWindowsOfItsOwn();
    void innerScriptTakesOver();
    void dialogShownTwice();
    void unexpectedWindowClosed();
    void wrongTitleClosed();
    void missingWindowReported();
    void destroyedWithStepLeftFails();
    void strangerAfterDoneFails();
};

void TestModalScript::answersInOrder()
{
    SeenMessage first;
    SeenMessage second;
    ModalScript script;
    script.expect<QMessageBox>(QStringLiteral("一"), answer(QMessageBox::No, &first));
    script.expect<QMessageBox>(QStringLiteral("二"), answer(QMessageBox::Yes, &second));
    const auto one = showMessage(nullptr, QStringLiteral("甲"), QStringLiteral("一"),
        MessageIcon::Question, QMessageBox::Yes | QMessageBox::No);
    const auto two = showMessage(nullptr, QStringLiteral("乙"), QStringLiteral("二"),
        MessageIcon::Exclamation, QMessageBox::Yes | QMessageBox::No);
    QVERIFY(script.done());
    QCOMPARE(one, QMessageBox::No);
    QCOMPARE(two, QMessageBox::Yes);
    QCOMPARE(first.text, QStringLiteral("甲"));
    QCOMPARE(first.icon, QMessageBox::Question);
    QCOMPARE(second.text, QStringLiteral("乙"));
    QCOMPARE(second.icon, QMessageBox::Warning);
}

// A step that opens a window and waits for it, as a click on a dialog's OK
// that asks a question does: the same script answers the question.
void TestModalScript::stepOpensWindowsOfItsOwn()
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("外"));
    QMessageBox::StandardButton inner = QMessageBox::NoButton;
    ModalScript script;
    script.expect<QDialog>(QStringLiteral("外"), [&](QDialog &d) {
        inner = showMessage(&d, QStringLiteral("よろしいですか"), QStringLiteral("内"),
            MessageIcon::Question, QMessageBox::Yes | QMessageBox::No);
        d.accept();
    });
    script.expect<QMessageBox>(QStringLiteral("内"), answer(QMessageBox::Yes));
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(script.done());
    QCOMPARE(inner, QMessageBox::Yes);
}

void TestModalScript::innerScriptTakesOver()
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("外"));
    bool innerDone = false;
    ModalScript outer;
    outer.expect<QDialog>(QStringLiteral("外"), [&](QDialog &d) {
        ModalScript inner;
        inner.expect<QMessageBox>(QStringLiteral("内"), answer(QMessageBox::Ok));
        showMessage(&d, QStringLiteral("本文"), QStringLiteral("内"));
        innerDone = inner.done();
        d.reject();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(innerDone);
    QVERIFY(outer.done());
}

// One window object opened twice is two windows to the script.
void TestModalScript::dialogShownTwice()
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("再"));
    ModalScript script;
    script.expect<QDialog>(QStringLiteral("再"), [](QDialog &d) { d.accept(); });
    script.expect<QDialog>(QStringLiteral("再"), [](QDialog &d) { d.reject(); });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(script.done());
}

void TestModalScript::unexpectedWindowClosed()
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("予定外"));
    ModalScript script;
    // Both return: the box through its escape button, the dialog rejected.
    showMessage(nullptr, QStringLiteral("本文"), QStringLiteral("箱"), MessageIcon::Question,
        QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(!script.done());
    const QStringList failures = script.failures();
    QCOMPARE(failures.size(), 2);
    QVERIFY2(failures.at(0).contains(QStringLiteral("QMessageBox 「箱」: 本文")),
        qPrintable(failures.at(0)));
    QVERIFY2(failures.at(1).contains(QStringLiteral("「予定外」")), qPrintable(failures.at(1)));
}

void TestModalScript::wrongTitleClosed()
{
    ModalScript script(200);
    script.expect<QMessageBox>(QStringLiteral("相関図"), answer(QMessageBox::Yes));
    const auto pressed = showMessage(nullptr, QStringLiteral("本文"), QStringLiteral("相関データ"),
        MessageIcon::Information, QMessageBox::Ok);
    QVERIFY(pressed != QMessageBox::Yes);
    QVERIFY(!script.done());
    const QStringList failures = script.failures();
    QCOMPARE(failures.size(), 2);
    QVERIFY2(failures.at(0).contains(QStringLiteral("should be QMessageBox 「相関図」")),
        qPrintable(failures.at(0)));
    QVERIFY2(failures.at(0).contains(QStringLiteral("「相関データ」")), qPrintable(failures.at(0)));
    QVERIFY2(failures.at(1).contains(QStringLiteral("did not come")), qPrintable(failures.at(1)));
}

void TestModalScript::missingWindowReported()
{
    ModalScript script(200);
    script.expect<QDialog>(QStringLiteral("来ない"), [](QDialog &d) { d.accept(); });
    QVERIFY(!script.done());
    QCOMPARE(script.failures(),
        QStringList { QStringLiteral("QDialog 「来ない」 did not come within 200 ms") });
}

// The destructor is the last check: a script never asked done() with a
// window still to come fails the test, so does a window after done(). If it
// did not, the expected failure would be left unused, which fails the test.
void TestModalScript::destroyedWithStepLeftFails()
{
    QEXPECT_FAIL("", "the expected window never came", Continue);
    {
        ModalScript script(100);
        script.expect<QDialog>([](QDialog &d) { d.accept(); });
    }
}

void TestModalScript::strangerAfterDoneFails()
{
    ModalScript script(100);
    QVERIFY(script.done());
    showMessage(nullptr, QStringLiteral("本文"), QStringLiteral("後から"));
    QEXPECT_FAIL("", "a window came after done()", Continue);
}

QTEST_MAIN(TestModalScript)
#include "tst_modalscript.moc"
