#pragma once

// The program's own file chooser: a drive list, a directory list, the files
// of the directory shown that match the pattern, the pattern box, the full
// path to hand back and the size and time stamp of a chosen file.
//
// ChooseFile opens it in the usable data directory and returns the text of
// FullPath exactly as it stands at OK (a file, a pattern or whatever was
// typed), or an empty text on Cancel, Esc or the close box.
//
// Interface: ChooseFile; start(), directory(), pattern(), fileNames(), chosenPath().

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace rytmo {

class SharedState;

class Getfile : public QDialog
{
    Q_OBJECT
public:
    // Designed caption "ファイルの選択"; ChooseFile sets the caller's title.
    explicit Getfile(SharedState &state, QWidget *parent = nullptr);

    // Sets the pattern and shows the usable form of dataDir (the fallback
    // directory when it is not usable), as ChooseFile does before the window
    // is shown.
    void start(const QString &pattern, const QString &dataDir);

    // The directory shown (D): native separators, no trailing separator
    // except at a root. A directory that does not exist shows its nearest
    // existing parent.
    QString directory() const { return m_directory; }
    void setDirectory(const QString &directory);

    // The pattern the file list was last filtered with.
    QString pattern() const { return m_pattern; }

    // The names in the file list, in order.
    QStringList fileNames() const;

    // The text for the caller: FullPath after OK, else empty.
    QString chosenPath() const;

public Q_SLOTS:
    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyPattern();
    void fillDirectories();
    void fillDrives();
    void fillFiles();
    void showPattern();
    void fileChosen(QListWidgetItem *item);

    QLabel *Label1 = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;
    QLineEdit *FullPath = nullptr;
    QLabel *FileTimeSize = nullptr;
    QLabel *Label2 = nullptr;
    QComboBox *Drive1 = nullptr;
    QLabel *Label3 = nullptr;
    QTreeWidget *Dir1 = nullptr;
    QLabel *Label4 = nullptr;
    QComboBox *FileType = nullptr;
    QLabel *Label5 = nullptr;
    QListWidget *File1 = nullptr;
    // "OK" or "Cancel" once the window has been answered; empty before.
    QLabel *Response = nullptr;

    SharedState &m_state;
    QString m_directory;
    QString m_pattern;
    bool m_filling = false;
};

// Runs the chooser modally with the caller's title and starting pattern, in
// the usable data directory; the second form starts from dataDir instead (the
// settings dialog's own, which OK has not stored yet).
QString ChooseFile(
    SharedState &state, QWidget *parent, const QString &title, const QString &pattern);
QString ChooseFile(SharedState &state, QWidget *parent, const QString &title,
    const QString &pattern, const QString &dataDir);

} // namespace rytmo
