#include "ui/shell/docfile.h"

#include "core/textfile.h"
#include "ui/kit/fonts.h"
#include "ui/kit/messagebox.h"
#include "ui/kit/twips.h"
#include "ui/shell/programname.h"

#include <QAction>
#include <QEvent>
#include <QMenuBar>
#include <QPlainTextEdit>

namespace rytmo {

DocFile::DocFile(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DocFile"));
    setSizeGripEnabled(false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(twipsSize(9000, 7035));

    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    DocEnd = menuBar->addAction(QStringLiteral("終了(&Q)"));
    DocEnd->setObjectName(QStringLiteral("DocEnd"));
    connect(DocEnd, &QAction::triggered, this, &QDialog::accept);

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFont(StandardMinchoFont());
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setUndoRedoEnabled(false);
    placeText();
}

QString DocFile::ManualText(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + u"\r\n";
    return text;
}

bool DocFile::LoadFile()
{
    const QString path = windowTitle();
    const ReadResult file = ReadTextLines(path);
    if (!file.ok) {
        m_failed = true;
        showMessage(this, u"ファイル " + path + u" を開けません", ProgramName, MessageIcon::None);
        reject();
        return false;
    }
    Text1->setPlainText(ManualText(file.lines));
    return true;
}

bool DocFile::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    // The failure message takes the activation away and gives it back when
    // it closes; neither may start another read.
    if (event->type() == QEvent::WindowActivate && !m_loading && !m_failed) {
        m_loading = true;
        LoadFile();
        m_loading = false;
    }
    return handled;
}

void DocFile::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A viewer closed after a failure may be opened again.
    m_failed = false;
    centreOnScreen(this);
}

void DocFile::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placeText();
}

// Text1 sits below the menu bar at left 50 twips, 200 twips narrower and 785
// twips lower than the window. The window's size is its client area, as
// everywhere in the program, so the margins stay the same whatever frame the
// window manager draws.
void DocFile::placeText()
{
    const int menuHeight = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, width(), menuHeight);
    const int w = width() - twips(200);
    const int h = qMin(height() - twips(785), height() - menuHeight);
    Text1->setGeometry(twips(50), menuHeight, qMax(w, 0), qMax(h, 0));
}

} // namespace rytmo
