#pragma once

// Shared fixture for widget tests: a temporary program directory with its
// own settings file, the script that answers modal windows, and input as a
// user gives it.

#include "core/sharedstate.h"
#include "tests/support/control.h"

#include <QEvent>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace rytmo {
class BioPri;
class Getfile;
} // namespace rytmo

namespace rytmo::test {

struct ProgramDir
{
    ProgramDir();
    QTemporaryDir dir;
    SharedState state;

    QString path(const QString &name) const;
    // Writes the settings file (CP932, CR LF) from lines; a failed write
    // fails the running test.
    void writeSettings(const QStringList &lines) const;
    QByteArray settingsBytes() const;
};

// What a message box showed.
struct SeenMessage
{
    bool seen = false;
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString className;
};

// Reads a message box into a record without answering it.
SeenMessage readMessage(QWidget *box);

// What a file chooser showed when a script answered it.
struct ChooserAnswer
{
    QString caption;
    QString pattern;
    QString fullPath; // FullPath as it stood at OK
};

// The modal windows a test expects, in order, each with its answer:
//
//     ModalScript script;
//     script.expect<QMessageBox>(QStringLiteral("相関図"), answer(QMessageBox::Yes));
//     script.expect<Getfile>(QStringLiteral("データファイル読込"), choose(path));
//     QTest::mouseClick(button, Qt::LeftButton);
//     QVERIFY(script.done());
//
// A window that comes out of turn, or of another class or title than the
// next step names, is closed at once and counted against the script, so a
// test fails instead of hanging. done() waits up to the timeout for the
// steps still to come. A script that is destroyed with a step still waiting
// or an unreported stranger fails the running test. A script made while
// another lives (inside a step) answers every window until it is destroyed.
class ModalScript
{
public:
    explicit ModalScript(int timeoutMs = 5000);
    ~ModalScript();
    ModalScript(const ModalScript &) = delete;
    ModalScript &operator=(const ModalScript &) = delete;

    // The next window is a W titled title (a null title: any title); step
    // runs on it and must leave it answered.
    template <class W> ModalScript &expect(const QString &title, std::function<void(W &)> step)
    {
        add(&W::staticMetaObject, title,
            [step = std::move(step)](QWidget *w) { step(*static_cast<W *>(w)); });
        return *this;
    }
    template <class W> ModalScript &expect(std::function<void(W &)> step)
    {
        return expect<W>(QString(), std::move(step));
    }

    // Every step ran, in order, and no other window came. Logs what went
    // wrong otherwise.
    bool done();
    // What went wrong so far, one line each.
    QStringList failures() const;

private:
    void add(const QMetaObject *type, const QString &title, std::function<void(QWidget *)> step);
    friend struct ModalWatch;
    void dispatch(QWidget *window);
    struct Private;
    std::unique_ptr<Private> d;
};

// Steps for ModalScript::expect. Those given a record fill it in before
// they answer.

// Presses button of a message box.
std::function<void(QMessageBox &)> answer(
    QMessageBox::StandardButton button, SeenMessage *seen = nullptr);
// Any window: a message box is answered with OK, a dialog rejected.
std::function<void(QWidget &)> dismiss(SeenMessage *seen = nullptr);
// Sets the file chooser's FullPath to path and presses OK; a null path
// presses Cancel.
std::function<void(Getfile &)> choose(const QString &path, ChooserAnswer *seen = nullptr);
// Clicks the file chooser's OK with FullPath as it stands (the directory and
// the pattern while no file is picked).
std::function<void(Getfile &)> chooseAsShown(ChooserAnswer *seen = nullptr);
// The print question: -1 cancels, 0 or 1 selects that option and OKs.
std::function<void(BioPri &)> printChoice(int choice);

// Types text into a widget as a user does: ASCII as key clicks, other text
// (Japanese) as an input method commits it.
void typeText(QWidget *widget, const QString &text);

// Sends a right button press and release to a widget.
void rightPress(QWidget *widget);

// Input the way a user's reaches a window: through its top-level window,
// where the toolkit picks the child under the pointer or the focus widget,
// not sent to an inner widget directly. pos is in widget's coordinates;
// the default is its centre.
void userClick(
    QWidget *widget, QPoint pos = QPoint(-1, -1), Qt::MouseButton button = Qt::LeftButton);
void userKey(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
void userKeys(QWidget *window, const QString &text);

// While alive, records the class name of every window shown, in order.
class ShownWindows : public QObject
{
public:
    ShownWindows();
    ~ShownWindows() override;
    QStringList names;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// While alive, counts the events of one type that reach an object (before
// the object handles them).
class EventCounter : public QObject
{
public:
    EventCounter(QObject *watched, QEvent::Type type);
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QEvent::Type m_type;
    int m_count = 0;
};

} // namespace rytmo::test
