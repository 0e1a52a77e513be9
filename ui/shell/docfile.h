#pragma once

// The manual viewer. It shows the file it is made with and has that full
// path as its caption. The file is read again each time the window becomes
// active, so the text always matches the file. Edits in the text area are
// never saved.
//
// Interface: made with the path and run; loadFile(). The controls are its own.

#include <QDialog>
#include <QStringList>
#include <QStringView>

class QAction;
class QMenuBar;
class QPlainTextEdit;

namespace rytmo {

class DocFile : public QDialog
{
    Q_OBJECT
public:
    explicit DocFile(const QString &path, QWidget *parent = nullptr);

    // Each line of the file's text followed by CR LF, the last one too.
    static QString manualText(QStringView fileText);

    // Reads the file into Text1. A file that cannot be opened is reported
    // and the viewer closes; returns whether it was read.
    bool loadFile();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeText();
    void keepLongLinesLaidOut();

    QMenuBar *menuBar = nullptr;
    QAction *DocEnd = nullptr;
    QPlainTextEdit *Text1 = nullptr;

    const QString m_path;
    bool m_loading = false;
    bool m_failed = false;
};

} // namespace rytmo
