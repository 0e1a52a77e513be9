#include "tests/support/testsupport.h"

#include "core/settings.h"
#include "core/textfile.h"
#include "tests/support/bytes.h"
#include "ui/charts/biopri.h"
#include "ui/kit/hintbutton.h"
#include "ui/kit/panel3d.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace rytmo::test {

ProgramDir::ProgramDir()
{
    state.programDir = dir.path();
    state.SettingsPath = SettingsFilePath(state);
    state.clock = [] { return QDate(2026, 12, 20); };
}

QString ProgramDir::path(const QString &name) const
{
    return dir.filePath(name);
}

void ProgramDir::writeSettings(const QStringList &lines) const
{
    const SaveResult saved = WriteTextLines(path(SettingsFileName), lines);
    QVERIFY2(saved.ok, qPrintable(saved.error));
}

QByteArray ProgramDir::settingsBytes() const
{
    return readAll(path(SettingsFileName));
}

void onNextModal(std::function<void(QWidget *)> action, int timeoutMs)
{
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto *timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [=]() {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != before.data() && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(modal);
            return;
        }
        if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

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

void pressMessageButton(QWidget *widget, QMessageBox::StandardButton button)
{
    if (auto *box = qobject_cast<QMessageBox *>(widget)) {
        if (QAbstractButton *b = box->button(button)) {
            b->click();
            return;
        }
    }
    if (auto *dialog = qobject_cast<QDialog *>(widget))
        dialog->reject();
    else
        widget->close();
}

std::shared_ptr<SeenMessage> answerNextMessage(QMessageBox::StandardButton button, int timeoutMs)
{
    auto seen = std::make_shared<SeenMessage>();
    onNextModal(
        [seen, button](QWidget *modal) {
            *seen = readMessage(modal);
            pressMessageButton(modal, button);
        },
        timeoutMs);
    return seen;
}

void answerChooserWindow(
    QWidget *chooser, const QString &path, ChooserAction action, ChooserAnswer &seen)
{
    auto *fullPath = chooser->findChild<QLineEdit *>(QStringLiteral("FullPath"));
    auto *ok = chooser->findChild<QAbstractButton *>(QStringLiteral("cmdOk"));
    auto *cancel = chooser->findChild<QAbstractButton *>(QStringLiteral("cmdCancel"));
    if (chooser->objectName() != QStringLiteral("getfile") || !fullPath || !ok || !cancel) {
        seen.caption = QStringLiteral("<not the file chooser: %1>").arg(chooser->windowTitle());
        chooser->close();
        return;
    }
    seen.caption = chooser->windowTitle();
    if (auto *type = chooser->findChild<QComboBox *>(QStringLiteral("FileType")))
        seen.pattern = type->currentText();
    switch (action) {
    case ChooserAction::Cancel:
        cancel->click();
        return;
    case ChooserAction::SetPath:
        fullPath->setText(path);
        seen.fullPath = path;
        ok->click();
        return;
    case ChooserAction::AsShown:
        seen.fullPath = fullPath->text();
        QTest::mouseClick(ok, Qt::LeftButton);
        return;
    }
}

namespace {

std::shared_ptr<ChooserAnswer> answerChooserWith(const QString &path, ChooserAction action)
{
    auto seen = std::make_shared<ChooserAnswer>();
    onNextModal([path, action, seen](
                    QWidget *chooser) { answerChooserWindow(chooser, path, action, *seen); });
    return seen;
}

} // namespace

std::shared_ptr<ChooserAnswer> answerChooser(const QString &path)
{
    return answerChooserWith(path, path.isNull() ? ChooserAction::Cancel : ChooserAction::SetPath);
}

std::shared_ptr<ChooserAnswer> answerChooserAsShown()
{
    return answerChooserWith(QString(), ChooserAction::AsShown);
}

std::shared_ptr<QString> answerBioPri(int choice)
{
    auto seen = std::make_shared<QString>(QStringLiteral("<no print dialog>"));
    onNextModal([choice, seen](QWidget *modal) {
        auto *dialog = qobject_cast<BioPri *>(modal);
        if (!dialog) {
            *seen = QStringLiteral("<not the print dialog: %1>").arg(modal->windowTitle());
            modal->close();
            return;
        }
        *seen = dialog->windowTitle();
        if (choice < 0) {
            dialog->cmndEnd->click();
            return;
        }
        dialog->optPri[choice]->setChecked(true);
        dialog->cmndOK->click();
    });
    return seen;
}

void typeText(QWidget *widget, const QString &text)
{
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
    return false;
}

struct ModalGuard::Private
{
    QTimer timer;
    QPointer<QWidget> watched;
    QElapsedTimer since;
    QStringList closed;
};

ModalGuard::ModalGuard(int graceMs)
    : d(std::make_unique<Private>())
{
    d->timer.setInterval(50);
    QObject::connect(&d->timer, &QTimer::timeout, [this, graceMs]() {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            d->watched = nullptr;
            return;
        }
        if (modal != d->watched.data()) {
            d->watched = modal;
            d->since.start();
            return;
        }
        if (d->since.elapsed() > graceMs) {
            d->closed.append(modal->windowTitle());
            qWarning("ModalGuard: closing unexpected modal window \"%s\"",
                qPrintable(modal->windowTitle()));
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
            d->watched = nullptr;
        }
    });
    d->timer.start();
}

ModalGuard::~ModalGuard() = default;

bool ModalGuard::failed() const
{
    return !d->closed.isEmpty();
}

QStringList ModalGuard::closedTitles() const
{
    return d->closed;
}

} // namespace rytmo::test
