#pragma once

// Shared fixture for widget tests: a temporary program directory with its
// own settings file, helpers that answer the next modal window, and a guard
// that closes a modal window nobody expected, so a test fails instead of
// hanging.

#include "core/sharedstate.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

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

// Runs action on the next modal window (other than those open now) as soon
// as it is shown. Waits up to timeoutMs; then the handler is dropped.
void onNextModal(std::function<void(QWidget *)> action, int timeoutMs = 5000);

// Answers the next message box with button and records what it showed.
std::shared_ptr<SeenMessage> answerNextMessage(
    QMessageBox::StandardButton button = QMessageBox::Ok, int timeoutMs = 5000);

// Reads a message box into a record without answering it.
SeenMessage readMessage(QWidget *box);

// Clicks a standard button of a message box.
void pressMessageButton(QWidget *box, QMessageBox::StandardButton button);

// What the file chooser answered by answerChooser showed: its caption and
// file type.
struct ChooserAnswer
{
    QString caption = QStringLiteral("<no chooser>");
    QString pattern;
    QString fullPath; // FullPath as it stood at OK
};

enum class ChooserAction {
    Cancel,
    SetPath, // sets FullPath and presses OK
    AsShown, // clicks OK with FullPath as it stands
};

// Answers a file chooser that is open now and records what it showed; a
// window that is not the chooser is closed and named in seen.caption.
void answerChooserWindow(
    QWidget *chooser, const QString &path, ChooserAction action, ChooserAnswer &seen);

// Answers the next file chooser: confirms path, or cancels when path is
// null.
std::shared_ptr<ChooserAnswer> answerChooser(const QString &path);

// Answers the next file chooser with a click on its OK, its full path as it
// stands (the directory and the pattern while no file is picked).
std::shared_ptr<ChooserAnswer> answerChooserAsShown();

// Answers the next BioPri: -1 cancels, 0 or 1 selects that option and OKs.
// Records the dialog's title.
std::shared_ptr<QString> answerBioPri(int choice);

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

// While alive, closes any modal window that stays open longer than
// graceMs and records its title; failed() tells whether that happened.
class ModalGuard
{
public:
    explicit ModalGuard(int graceMs = 8000);
    ~ModalGuard();
    bool failed() const;
    QStringList closedTitles() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace rytmo::test
