#include "ui/shell/docfile.h"

#include "core/messages.h"
#include "core/textfile.h"
#include "ui/kit/fonts.h"
#include "ui/kit/messagebox.h"
#include "ui/kit/twips.h"
#include "ui/shell/programname.h"

#include <QAction>
#include <QEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

namespace rytmo {

DocFile::DocFile(const QString &path, QWidget *parent)
    : QDialog(parent)
    , m_path(path)
{
    setObjectName(QStringLiteral("DocFile"));
    setWindowTitle(path);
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
    Text1->setFont(standardMinchoFont());
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setUndoRedoEnabled(false);
    Text1->setAccessibleName(QStringLiteral("説明書"));
    placeText();
}

QString DocFile::manualText(QStringView fileText)
{
    QString text;
    text.reserve(fileText.size() + fileText.size() / 8);
    ForEachLine(fileText, [&](QStringView line) {
        text += line;
        text += u"\r\n";
    });
    return text;
}

bool DocFile::loadFile()
{
    // Only a regular file up to the cap: a FIFO or a device would hang the
    // viewer or fill the memory.
    const Result<QString> file = ReadTextFile(m_path, ManualFileCap);
    if (!file) {
        m_failed = true;
        showMessage(this, ManualNotOpenedMessage(m_path), ProgramName, MessageIcon::None);
        reject();
        return false;
    }
    Text1->setPlainText(manualText(*file));
    keepLongLinesLaidOut();
    return true;
}

void DocFile::keepLongLinesLaidOut()
{
    // A line is shaped again for every paint - each blink of the cursor -
    // unless its layout is kept; for a line of a few hundred thousand
    // characters that is a busy core while the viewer is open. Only long
    // lines keep theirs: a short one costs nothing to shape, and a manual
    // of nothing but line ends has a hundred thousand of them.
    constexpr int LongLine = 1000;
    for (QTextBlock block = Text1->document()->firstBlock(); block.isValid();
         block = block.next()) {
        if (block.length() > LongLine)
            block.layout()->setCacheEnabled(true);
    }
}

bool DocFile::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    // The failure message takes the activation away and gives it back when
    // it closes; neither may start another read.
    if (event->type() == QEvent::WindowActivate && !m_loading && !m_failed) {
        m_loading = true;
        loadFile();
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

// The designed rule (left 50, width = window - 200, height = window - 785
// twips, window sizes with their frame) left the text area a few pixels
// short of the client area below the menu on the right and at the bottom.
// Here the window's size is its client area, as everywhere in the program,
// so the rule's 50-twip inset is kept on the left, the right and the
// bottom alike, and the text fills the rest below the menu whatever frame
// the window manager draws.
void DocFile::placeText()
{
    const int menuHeight = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, width(), menuHeight);
    const int inset = twips(50);
    const int w = width() - 2 * inset;
    const int h = height() - menuHeight - inset;
    Text1->setGeometry(inset, menuHeight, qMax(w, 0), qMax(h, 0));
}

} // namespace rytmo
