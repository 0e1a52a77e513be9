#include "ui/kit/compositionguard.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

using namespace rytmo;

namespace {

// One step of what an input method and the user send to two text boxes,
// a and b: "a:~にほん" shows a composition in a, "b:=日本" commits 日本 to
// b, "a:=" ends a's composition with nothing committed (the program
// dropping it), "b:x" is a key typed into b.
void send(QLineEdit *box, const QString &step)
{
    const QChar kind = step.at(0);
    const QString text = step.mid(1);
    if (kind == u'~') {
        QInputMethodEvent event(text, {});
        QCoreApplication::sendEvent(box, &event);
    } else if (kind == u'=') {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(box, &event);
    } else {
        QTest::keyClicks(box, step);
    }
}

} // namespace

// IBus with mozc commits a composition a second time after Qt has
// committed it (or the program dropped it) on a change of focus; that
// commit, to whatever has the focus then, is dropped, and nothing else.
class TestCompositionGuard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void commits_data();
    void commits();
};

void TestCompositionGuard::commits_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");

    QTest::newRow("committed again in the next box")
        << QStringList { "a:~山田", "a:=山田", "b:=山田" } << "山田"
        << "";
    QTest::newRow("dropped, then committed again")
        << QStringList { "a:~にほn", "a:=", "a:=にほn" } << ""
        << "";
    QTest::newRow("committed again twice")
        << QStringList { "a:~山田", "a:=山田", "b:=山田", "b:=山田" } << "山田"
        << "";
    QTest::newRow("the input method's own commit")
        << QStringList { "a:~にほん", "a:~日本", "a:=日本" } << "日本"
        << "";
    QTest::newRow("a new composition after it")
        << QStringList { "a:~山田", "a:=山田", "b:~山田", "b:=山田" } << "山田"
        << "山田";
    QTest::newRow("a key after it") << QStringList { "a:~あ", "a:=あ", "b:x", "b:=あ" } << "あ"
                                    << "xあ";
    QTest::newRow("other text after it") << QStringList { "a:~あ", "a:=あ", "b:=い" } << "あ"
                                         << "い";
    QTest::newRow("commits without a composition")
        << QStringList { "a:=。", "a:=。", "b:=。" } << "。。"
        << "。";
}

void TestCompositionGuard::commits()
{
    QFETCH(QStringList, steps);
    CompositionGuard guard;
    QLineEdit a;
    QLineEdit b;
    for (const QString &step : steps)
        send(step.startsWith(u"a:") ? &a : &b, step.mid(2));
    QTEST(a.text(), "a");
    QTEST(b.text(), "b");
}

QTEST_MAIN(TestCompositionGuard)
#include "tst_compositionguard.moc"
