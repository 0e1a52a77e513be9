#include "ui/kit/messagebox.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QTextDocument>
#include <QTextOption>

namespace rytmo {

namespace {

// A message box that stays on the screen, its frame included. Qt's own
// sizing lets a box with a long path grow to the full width of a small
// screen, which the window manager's frame then pushes past its edges, and
// a long enough text past its bottom.
class ScreenMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event); // Qt sizes the box here
        fitOnScreen();
    }

    bool event(QEvent *event) override
    {
        // Once fitted, a later layout pass must not size the box again the
        // way Qt does.
        if (event->type() == QEvent::LayoutRequest && m_fitted)
            return QDialog::event(event);
        return QMessageBox::event(event);
    }

private:
    void fitOnScreen()
    {
        const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect available = screen->availableGeometry();
        // Room for the frame, which is not known before the window is
        // mapped.
        const int maxWidth = available.width() * 9 / 10;
        const int maxHeight = available.height() * 9 / 10;
        if (width() <= maxWidth && height() <= maxHeight)
            return;
        auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        if (!label)
            return;
        // A text that Qt lays out through a document breaks where it must,
        // inside a path as well.
        label->setTextInteractionFlags(label->textInteractionFlags() | Qt::TextSelectableByMouse);
        label->sizeHint(); // lays the text out, so that the option below stays
        if (auto *document = label->findChild<QTextDocument *>()) {
            QTextOption option = document->defaultTextOption();
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            document->setDefaultTextOption(option);
        }
        layout()->invalidate();
        const auto heightFor = [this](int w) {
            return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(w)
                                                 : layout()->totalMinimumSize().height();
        };
        // As narrow as the screen needs, as wide as the text then needs to
        // fit its height.
        int w = qMin(width(), maxWidth);
        int h = heightFor(w);
        while (h > maxHeight && w < maxWidth) {
            w = qMin(maxWidth, w + 40);
            h = heightFor(w);
        }
        m_fitted = true;
        setFixedSize(w, qMin(h, maxHeight));
        move(available.center() - QPoint(w / 2, qMin(h, maxHeight) / 2));
    }

    bool m_fitted = false;
};

} // namespace

QMessageBox::StandardButton showMessage(QWidget *parent, const QString &text, const QString &title,
    MessageIcon icon, QMessageBox::StandardButtons buttons)
{
    ScreenMessageBox box(parent);
    box.setObjectName(QStringLiteral("rytmoMessage"));
    box.setWindowTitle(title);
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    switch (icon) {
    case MessageIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    box.setStandardButtons(buttons);
    if (buttons.testFlag(QMessageBox::No))
        box.setEscapeButton(QMessageBox::No);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace rytmo
