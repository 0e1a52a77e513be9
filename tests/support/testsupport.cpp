/*
 * Support code for widget tests: a temporary program directory, scripted answers to modal windows
 * and simulated user input. A ModalScript holds the steps a test expects, and one ModalWatch,
 * alive while at least one script exists, notes windows as they are shown, polls for the active
 * modal one and passes windows to the innermost script. The script runs its first step if class
 * and title fit, and otherwise records a failure and closes the window. Steps have to be queued
 * before the action that opens a window, because exec() blocks that action while the watch's
 * timers do the answering. done() waits for the remaining steps and gives the verdict.
 */
#include "tests/support/testsupport.h"

#include "core/settings.h"
#include "core/textfile.h"
#include "tests/support/bytes.h"
#include "ui/charts/biopri.h"
#include "ui/data/getfile.h"
#include "ui/kit/hintbutton.h"
#include "ui/kit/panel3d.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace rytmo::test {

ProgramDir::ProgramDir()
{
    // The directory goes into the state first, since the settings path on the next line is worked
    // out from that state.
    state.programDir = dir.path();
    state.SettingsPath = SettingsFilePath(state);
    // A fixed day keeps anything derived from the clock the same on each run; tests compare
    // against 2026/12/20.
    state.clock = [] { return QDate(2026, 12, 20); };
}

QString ProgramDir::path(const QString &name) const
{
    return dir.filePath(name);
}

void ProgramDir::writeSettings(const QStringList &lines) const
{
    // QVERIFY2 returns from this helper and not from the caller, so a failed write marks the test
    // as failed while the test function itself runs on.
    const Result<void> saved = WriteTextLines(path(SettingsFileName), lines);
    QVERIFY2(saved.ok(), qPrintable(saved.reason()));
}

QByteArray ProgramDir::settingsBytes() const
{
    return readAll(path(SettingsFileName));
}

// For a widget that is no message box, seen stays false and text stays empty, but class name and
// title are still filled in, which dismiss() uses for other windows.
SeenMessage readMessage(QWidget *widget)
{
    SeenMessage seen;
    seen.className = QString::fromLatin1(widget->metaObject()->className());
    seen.title = widget->windowTitle();
    if (auto *box = qobject_cast<QMessageBox *>(widget)) {
        seen.seen = true;
        seen.text = box->text();
        seen.icon = box->icon();
    }
    return seen;
}

namespace {

// Closes a window without answering it in any way a step would.
void closeWindow(QWidget *window)
{
    // A QMessageBox is a QDialog too, so message boxes also leave through reject().
    if (auto *dialog = qobject_cast<QDialog *>(window)) {
        dialog->reject();
        // A dialog that refuses to be rejected still leaves its exec().
        if (dialog->isVisible())
            dialog->hide();
    } else {
        window->close();
    }
}

QString describe(QWidget *window)
{
    QString text
        = QStringLiteral("%1 「%2」")
              .arg(QString::fromLatin1(window->metaObject()->className()), window->windowTitle());
    if (auto *box = qobject_cast<QMessageBox *>(window))
        text += QStringLiteral(": ") + box->text();
    return text;
}

} // namespace

struct ModalScript::Private
{
    struct Step
    {
        // Matched with QMetaObject::cast, so a subclass of the expected class fits as well.
        const QMetaObject *type;
        // Null matches any title and prints as "*"; an empty but non-null title matches only an
        // empty window title.
        QString title;
        std::function<void(QWidget *)> run;

        QString describe() const
        {
            return QStringLiteral("%1 「%2」")
                .arg(QString::fromLatin1(type->className()),
                    title.isNull() ? QStringLiteral("*") : title);
        }
    };

    int timeoutMs = 5000;
    QList<Step> steps;
    // Steps taken so far. Failure texts number the window from it: after one answered window the
    // next mismatch reads "window 2 should be".
    int answered = 0;
    QStringList failures;
    // How many entries of failures done() has already covered. The destructor reports from this
    // index on: with 3 failures and reported at 2, only the third is printed.
    qsizetype reported = 0;
    // Set by done() and cleared by add(), so steps queued after a done() count as waiting again.
    bool checked = false;
};

// Windows shown while any script lives, and the scripts, innermost last.
// One poll for all of them: a window is taken once, by the innermost
// script, and answered from a timer of its own, so a step may open windows
// that the script answers while the step still runs.
struct ModalWatch : QObject
{
    QList<ModalScript *> scripts;
    // Guarded pointers turn null when a window is destroyed, and look() sweeps those out before it
    // reads the list.
    QList<QPointer<QWidget>> shown;
    QTimer poll;

    ModalWatch()
    {
        qApp->installEventFilter(this);
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, this, &ModalWatch::look);
        poll.start();
    }
    ~ModalWatch() override { qApp->removeEventFilter(this); }

    static ModalWatch *&instance()
    {
        // The accessor returns a reference to this pointer so that ModalScript's constructor can
        // fill it and its destructor can reset it.
        static ModalWatch *watch = nullptr;
        return watch;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The Show event arrives before the dialog has entered its exec() loop, so the window is
        // only noted here and answered later from a timer.
        if (event->type() == QEvent::Show && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->isWindow()) {
            auto *window = static_cast<QWidget *>(watched);
            // Two Show events before the poll give one entry. Once look() has taken the window,
            // showing it again enters it anew, so a reused dialog is answered each time.
            if (!shown.contains(window))
                shown.append(window);
        }
        return false;
    }

    // Once a new window is on top, the windows shown before it that still
    // wait are taken first: the script sees them in the order they came,
    // also when one opens its own message before the poll saw it.
    void look()
    {
        shown.removeAll(QPointer<QWidget>());
        QWidget *modal = QApplication::activeModalWidget();
        // The active modal window must itself be untaken. While a step works on a window already
        // taken, nothing more is handed out until another one opens on top.
        if (!modal || !modal->isVisible() || !shown.contains(modal) || scripts.isEmpty())
            return;
        QPointer<QWidget> window;
        // If A opened B before the poll ran, shown holds A and B and B is active: this pass takes
        // A, and the next one finds B still listed and takes it.
        for (const QPointer<QWidget> &w : std::as_const(shown)) {
            if (w->isVisible() && w->isModal()) {
                window = w;
                break;
            }
        }
        shown.removeAll(window);
        ModalScript *script = scripts.last();
        // Before the timer fires the window may close or the script may be destroyed. The guarded
        // pointer covers the first, and looking the script up in the list covers the second before
        // it is dereferenced.
        QTimer::singleShot(0, this, [this, window, script]() {
            if (window && window->isVisible() && scripts.contains(script))
                script->dispatch(window);
        });
    }
};

ModalScript::ModalScript(int timeoutMs)
    : d(std::make_unique<Private>())
{
    d->timeoutMs = timeoutMs;
    ModalWatch *&watch = ModalWatch::instance();
    if (!watch)
        watch = new ModalWatch;
    watch->scripts.append(this);
}

ModalScript::~ModalScript()
{
    ModalWatch *&watch = ModalWatch::instance();
    // Unregistered first, so a timer still pending for this script finds it gone; the last script
    // to leave takes the watch and its event filter with it.
    watch->scripts.removeAll(this);
    if (watch->scripts.isEmpty()) {
        delete watch;
        watch = nullptr;
    }
    // A test that has already failed keeps its first failure and gets no second one from here.
    if (QTest::currentTestFailed())
        return;
    QStringList left = d->failures.mid(d->reported);
    if (!d->checked) {
        for (const Private::Step &step : d->steps)
            left << QStringLiteral("%1 never came").arg(step.describe());
    }
    if (!left.isEmpty())
        QTest::qFail(
            qPrintable(QStringLiteral("modal windows: ") + left.join(QStringLiteral("; "))),
            __FILE__, __LINE__);
}

void ModalScript::add(
    const QMetaObject *type, const QString &title, std::function<void(QWidget *)> step)
{
    d->steps.append({ type, title, std::move(step) });
    d->checked = false;
}

void ModalScript::dispatch(QWidget *window)
{
    if (!d->steps.isEmpty()) {
        const Private::Step &next = d->steps.first();
        if (next.type->cast(window)
            && (next.title.isNull() || next.title == window->windowTitle())) {
            // Taken out by value before it runs: the step may queue more steps or have nested
            // windows dispatched, both of which change the list that next refers into.
            const Private::Step step = d->steps.takeFirst();
            ++d->answered;
            step.run(window);
            return;
        }
        // The step stays at the head of the queue after a mismatch, so a later window can still
        // fulfil it.
        d->failures << QStringLiteral("window %1 should be %2, came %3, closed")
                           .arg(d->answered + 1)
                           .arg(next.describe(), describe(window));
    } else {
        d->failures << QStringLiteral("unexpected %1 after %2 expected, closed")
                           .arg(describe(window))
                           .arg(d->answered);
    }
    qWarning("ModalScript: %s", qPrintable(d->failures.last()));
    closeWindow(window);
}

bool ModalScript::done()
{
    // Runs the event loop while it waits, so late windows are still answered; with no steps left
    // it returns at once.
    const bool allCame = QTest::qWaitFor([this]() { return d->steps.isEmpty(); }, d->timeoutMs);
    d->checked = true;
    if (!allCame) {
        for (const Private::Step &step : d->steps) {
            d->failures << QStringLiteral("%1 did not come within %2 ms")
                               .arg(step.describe())
                               .arg(d->timeoutMs);
            qWarning("ModalScript: %s", qPrintable(d->failures.last()));
        }
    }
    // Cleared so that the destructor does not report them a second time. The failures stay, which
    // makes any later done() on this script false as well.
    d->steps.clear();
    d->reported = d->failures.size();
    return d->failures.isEmpty();
}

QStringList ModalScript::failures() const
{
    return d->failures;
}

std::function<void(QMessageBox &)> answer(QMessageBox::StandardButton button, SeenMessage *seen)
{
    return [button, seen](QMessageBox &box) {
        // Read before the click, because the click closes the box. The record is written through
        // the captured pointer and must outlive the script's use of this step.
        if (seen)
            *seen = readMessage(&box);
        if (QAbstractButton *b = box.button(button)) {
            b->click();
            return;
        }
        qWarning("ModalScript: message box 「%s」 has no button %d", qPrintable(box.text()),
            int(button));
        closeWindow(&box);
    };
}

std::function<void(QWidget &)> dismiss(SeenMessage *seen)
{
    return [seen](QWidget &window) {
        if (seen)
            *seen = readMessage(&window);
        // A message box without an OK button falls through to closeWindow(), like any other
        // window.
        if (auto *box = qobject_cast<QMessageBox *>(&window)) {
            if (QAbstractButton *ok = box->button(QMessageBox::Ok)) {
                ok->click();
                return;
            }
        }
        closeWindow(&window);
    };
}

namespace {

void readChooser(Getfile &chooser, ChooserAnswer *seen)
{
    if (!seen)
        return;
    seen->caption = chooser.windowTitle();
    seen->pattern = control<QComboBox>(chooser, "FileType")->currentText();
    seen->fullPath = control<QLineEdit>(chooser, "FullPath")->text();
}

} // namespace

std::function<void(Getfile &)> choose(const QString &path, ChooserAnswer *seen)
{
    return [path, seen](Getfile &chooser) {
        readChooser(chooser, seen);
        // Null means Cancel; an empty but non-null path is typed into the box and confirmed with
        // OK.
        if (path.isNull()) {
            control<QPushButton>(chooser, "cmdCancel")->click();
            return;
        }
        control<QLineEdit>(chooser, "FullPath")->setText(path);
        // readChooser() noted the text from before the path was set, so the record is brought up
        // to what OK sees. After Cancel it keeps the text first shown.
        if (seen)
            seen->fullPath = path;
        control<QPushButton>(chooser, "cmdOk")->click();
    };
}

std::function<void(Getfile &)> chooseAsShown(ChooserAnswer *seen)
{
    return [seen](Getfile &chooser) {
        readChooser(chooser, seen);
        QTest::mouseClick(control<QPushButton>(chooser, "cmdOk"), Qt::LeftButton);
    };
}

std::function<void(BioPri &)> printChoice(int choice)
{
    return [choice](BioPri &dialog) {
        // Any negative number cancels, not just -1.
        if (choice < 0) {
            control<HintButton>(dialog, "cmndEnd")->click();
            return;
        }
        control<OptionButton3D>(dialog, "optPri", choice)->setChecked(true);
        control<HintButton>(dialog, "cmndOK")->click();
    };
}

void typeText(QWidget *widget, const QString &text)
{
    // One character from 0x80 up sends the whole text as a single commit, so mixed text is not
    // split. Empty text counts as ASCII and sends no key.
    bool ascii = true;
    for (const QChar ch : text)
        ascii = ascii && ch.unicode() < 0x80;
    if (ascii) {
        QTest::keyClicks(widget, text);
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(widget, &commit);
}

void rightPress(QWidget *widget)
{
    QTest::mousePress(widget, Qt::RightButton);
    QTest::mouseRelease(widget, Qt::RightButton);
}

void userClick(QWidget *widget, QPoint pos, Qt::MouseButton button)
{
    QWidget *top = widget->window();
    // The point (-1, -1) stands for the centre and is mapped like any other into top-level
    // coordinates. The window must have been shown, as its windowHandle() is null before that.
    const QPoint at = widget->mapTo(top, pos == QPoint(-1, -1) ? widget->rect().center() : pos);
    QTest::mouseClick(top->windowHandle(), button, {}, at);
}

void userKey(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(window->window()->windowHandle(), key, modifiers);
}

void userKeys(QWidget *window, const QString &text)
{
    QWindow *handle = window->window()->windowHandle();
    // Each character travels as the event's text with Key_unknown as its code, so Japanese needs
    // no key mapping, and a handler that looks at the code sees no known key.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, handle, Qt::Key_unknown, QString(c), {});
}

ShownWindows::ShownWindows()
{
    qApp->installEventFilter(this);
}

ShownWindows::~ShownWindows()
{
    qApp->removeEventFilter(this);
}

bool ShownWindows::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->isWindow())
        names << QString::fromLatin1(watched->metaObject()->className());
    // False lets the event go on to its receiver, so recording does not change behaviour.
    return false;
}

EventCounter::EventCounter(QObject *watched, QEvent::Type type)
    : m_type(type)
{
    // Qt calls the filter installed last first, so a filter added to the object later can swallow
    // an event before it is counted here.
    watched->installEventFilter(this);
}

bool EventCounter::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == m_type)
        ++m_count;
    return false;
}

} // namespace rytmo::test
