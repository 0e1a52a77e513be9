/*
 * Lets the user pick a file by drive, directory and name pattern, or type a path by hand, and
 * returns the path as text. ChooseFile() builds the dialog, calls start() before exec() so that
 * the lists are filled, and reads chosenPath() afterwards. Moves to another drive or directory go
 * through setDirectory(), which stores m_directory and then refills the lists from it. A changed
 * pattern refills the file list alone. FullPath carries the result, while the hidden Response
 * label records whether the dialog ended with OK or Cancel.
 */
#include "ui/data/getfile.h"

#include "core/fileinfo.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/sharedstate.h"
#include "ui/kit/commandbutton.h"
#include "ui/kit/controls.h"
#include "ui/kit/fonts.h"
#include "ui/kit/twips.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>
#include <QTreeWidget>

namespace rytmo {

namespace {
// Holds an item's full native path, because the item's text is normally just the last part of it.
constexpr int PathRole = Qt::UserRole;

// The chain of open folders above the directory never collapses, so the
// tree draws no expand arrows or branch lines: indentation says it all.
class DirectoryTree : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;

protected:
    void drawBranches(QPainter *, const QRect &, const QModelIndex &) const override { }
};

// The volume a directory lies on, as the drive list names it.
QString volumeRoot(const QString &directory)
{
    // A directory that Qt can place on no volume counts as lying on "/", so callers get a root
    // they can compare and show.
    const QStorageInfo storage(directory);
    return storage.isValid() ? storage.rootPath() : QStringLiteral("/");
}

// The directory and its parents up to the root, root first, with '/'.
QStringList pathChain(const QString &directory)
{
    // For /home/a the loop prepends /home/a, /home and /, giving /, /home, /home/a. The root is
    // its own parent, which ends the loop; a relative name ends it at ".".
    QStringList chain;
    QString path = QDir::fromNativeSeparators(directory);
    for (;;) {
        chain.prepend(path);
        const QString parent = QFileInfo(path).path();
        if (parent == path || parent.isEmpty() || parent == u".")
            break;
        path = parent;
    }
    return chain;
}
} // namespace

// Builds and connects the controls only. The drive, directory and file lists stay empty until
// start() or setDirectory() fills them.
Getfile::Getfile(SharedState &state, QWidget *parent)
    : QDialog(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("getfile"));
    setWindowTitle(QStringLiteral("ファイルの選択"));
    // The designed window leaves the controls a 120-twip margin.
    setClientSizeTwips(this, 4935, 5790);
    setBackColour(this, QColor(192, 192, 192));

    Label1 = placed<QLabel>(this, "Label1", 120, 240, 1575, 375, QStringLiteral("フルパス名"));

    cmdOk = placed<CommandButton>(this, "cmdOk", 2400, 60, 1215, 435, QStringLiteral("ＯＫ"));
    cmdCancel
        = placed<CommandButton>(this, "cmdCancel", 3720, 60, 1095, 435, QStringLiteral("ｷｬﾝｾﾙ"));

    FullPath = placed<QLineEdit>(this, "FullPath", 120, 600, 4695, 405);

    FileTimeSize = placed<QLabel>(this, "FileTimeSize", 120, 1020, 4695, 315,
        QStringLiteral("ファイルサイズ(Byte)・タイムスタンプ"));
    // Fixed pitch, so the right-aligned size lines up from file to file.
    QFont columns = msMinchoFont();
    columns.setPixelSize(14);
    FileTimeSize->setFont(columns);

    Label2 = placed<QLabel>(this, "Label2", 120, 1440, 2415, 375, QStringLiteral("ドライブ"));

    Drive1 = placed<QComboBox>(this, "Drive1", 120, 1800, 2295, 390);

    Label3 = placed<QLabel>(this, "Label3", 120, 2280, 2415, 375, QStringLiteral("ディレクトリ"));

    Dir1 = placed<DirectoryTree>(this, "Dir1", 120, 2640, 2415, 2130);
    Dir1->setHeaderHidden(true);
    Dir1->setRootIsDecorated(false);
    Dir1->setItemsExpandable(false);
    Dir1->setExpandsOnDoubleClick(false);
    Dir1->setIndentation(10);
    Dir1->setSelectionMode(QAbstractItemView::SingleSelection);

    Label4 = placed<QLabel>(this, "Label4", 120, 4920, 2415, 375, QStringLiteral("ﾌｧｲﾙの種類"));

    FileType = placed<QComboBox>(this, "FileType", 120, 5280, 2415, 390);
    FileType->setEditable(true);
    FileType->setInsertPolicy(QComboBox::NoInsert);
    // The default completer would finish a typed pattern by itself, turning "*.d" into "*.Dat"
    // before the user has typed the rest.
    FileType->setCompleter(nullptr);
    FileType->addItems({ QStringLiteral("*.Dat"), QStringLiteral("*.*") });
    // Keys typed into the pattern box reach the combo box, which hands them
    // to its line edit itself; a key sent to the line edit goes there.
    FileType->installEventFilter(this);
    FileType->lineEdit()->installEventFilter(this);

    Label5 = placed<QLabel>(this, "Label5", 2760, 1440, 1815, 375, QStringLiteral("ファイル名"));

    File1 = placed<QListWidget>(this, "File1", 2760, 1800, 2055, 3810);
    File1->setSelectionMode(QAbstractItemView::SingleSelection);

    // Each list and box is named by its label for a screen reader.
    Label1->setBuddy(FullPath);
    Label2->setBuddy(Drive1);
    Label3->setBuddy(Dir1);
    Label4->setBuddy(FileType);
    Label5->setBuddy(File1);
    // Item views take no name from a buddy.
    Dir1->setAccessibleName(Label3->text());
    File1->setAccessibleName(Label5->text());

    // Never shown: it stays empty until accept() or reject() writes the outcome that chosenPath()
    // reads.
    Response = new QLabel(this);
    Response->setObjectName(QStringLiteral("Response"));
    Response->hide();

    connect(cmdOk, &QPushButton::clicked, this, &Getfile::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &Getfile::reject);
    connect(Drive1, &QComboBox::activated, this, [this](int index) {
        const QString root = Drive1->itemData(index).toString();
        // Picking the drive already shown keeps the current directory instead of jumping to the
        // root of the volume.
        if (!root.isEmpty() && root != volumeRoot(m_directory))
            setDirectory(root);
    });
    connect(Dir1, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        // setDirectory() clears the tree and so deletes item. The path is copied out first, and
        // item must not be used after the call.
        if (item)
            setDirectory(item->data(0, PathRole).toString());
    });
    connect(FileType, &QComboBox::activated, this, &Getfile::applyPattern);
    // Clicking the row that is already selected changes no selection, so this connection is what
    // puts its path back after FullPath was edited.
    connect(File1, &QListWidget::itemClicked, this, &Getfile::fileChosen);
    // Selecting with the keyboard chooses too; getting the focus does not.
    connect(File1, &QListWidget::itemSelectionChanged, this, [this]() {
        const QList<QListWidgetItem *> selected = File1->selectedItems();
        if (!m_filling && !selected.isEmpty())
            fileChosen(selected.first());
    });
    connect(File1, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        // accept() does not look at the list, so the item's path has to be in FullPath first.
        fileChosen(item);
        accept();
    });

    centreOnScreen(this);
}

void Getfile::start(const QString &pattern, const QString &dataDir)
{
    FileType->setEditText(pattern);
    // Set by hand, as setEditText() does not emit activated, and before setDirectory(), whose
    // refill filters by m_pattern.
    m_pattern = pattern;
    setDirectory(UsableDataDir(dataDir, FallbackDataDir(m_state)));
}

void Getfile::setDirectory(const QString &directory)
{
    QString path = QDir::cleanPath(QDir::fromNativeSeparators(directory));
    // An empty path would make QDir use the working directory of the process, so the fallback
    // directory takes its place.
    if (path.isEmpty())
        path = QDir::cleanPath(FallbackDataDir(m_state));
    path = QDir(path).absolutePath();
    // A data directory that has gone (an unplugged drive) shows the nearest
    // directory that is still there instead of failing.
    while (!QFileInfo(path).isDir()) {
        // With /media/stick/data gone along with its stick, the path goes to /media/stick and then
        // to /media. The root is its own parent, so the check below keeps the loop from running
        // forever.
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            break;
        path = parent;
    }
    // Must be stored before the calls below, which all read m_directory rather than take a path.
    m_directory = QDir::toNativeSeparators(path);
    fillDrives();
    fillDirectories();
    fillFiles();
    showPattern();
}

QStringList Getfile::fileNames() const
{
    QStringList names;
    for (int row = 0; row < File1->count(); ++row)
        names.append(File1->item(row)->text());
    return names;
}

QString Getfile::chosenPath() const
{
    // Empty after Cancel and before the dialog has ended. After OK it is whatever FullPath holds,
    // unchecked against the disk: a picked file, typed text, or the directory joined with the
    // pattern when nothing was picked.
    return Response->text() == u"OK" ? FullPath->text() : QString();
}

void Getfile::accept()
{
    Response->setText(QStringLiteral("OK"));
    QDialog::accept();
}

void Getfile::reject()
{
    // Esc and the close box end here too, so they count as Cancel.
    FullPath->clear();
    Response->setText(QStringLiteral("Cancel"));
    QDialog::reject();
}

bool Getfile::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == FileType || watched == FileType->lineEdit())
        && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter applies the typed pattern and is consumed here; passed on, it could press the
            // dialog's default button and close the window.
            applyPattern();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Getfile::applyPattern()
{
    m_pattern = FileType->currentText();
    fillFiles();
    showPattern();
}

void Getfile::fillDrives()
{
    QList<MountedVolume> volumes;
    for (const QStorageInfo &storage : QStorageInfo::mountedVolumes()) {
        // Bind mounts of single files (containers) are no drives.
        if (storage.isValid() && storage.isReady() && QFileInfo(storage.rootPath()).isDir())
            volumes.append({ storage.rootPath(), storage.fileSystemType() });
    }
    const QString current = volumeRoot(m_directory);
    const QStringList roots = DriveList(volumes, current);

    // Refilling changes the current index several times, none of them a choice by the user, so the
    // box stays silent meanwhile.
    const QSignalBlocker blocker(Drive1);
    Drive1->clear();
    // The text is in native form, but the data keeps the root as Qt spells it, so that it compares
    // equal to volumeRoot().
    for (const QString &root : roots)
        Drive1->addItem(QDir::toNativeSeparators(root), root);
    Drive1->setCurrentIndex(int(roots.indexOf(current)));
}

void Getfile::fillDirectories()
{
    Dir1->clear();
    const QStyle *style = Dir1->style();
    const QIcon open = style->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style->standardIcon(QStyle::SP_DirClosedIcon);

    // Each directory in the chain becomes the child of the one before. After the loop, parent is
    // the item of m_directory, under which its subdirectories are added.
    QTreeWidgetItem *parent = nullptr;
    for (const QString &path : pathChain(m_directory)) {
        const QString name = QFileInfo(path).fileName();
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(Dir1);
        // A root such as "/" has no file name, so its whole path is shown.
        item->setText(0, name.isEmpty() ? QDir::toNativeSeparators(path) : name);
        item->setData(0, PathRole, QDir::toNativeSeparators(path));
        item->setIcon(0, open);
        item->setExpanded(true);
        parent = item;
    }
    const QDir dir(m_directory);
    const QStringList subdirectories
        = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : subdirectories) {
        auto *item = new QTreeWidgetItem(parent);
        item->setText(0, name);
        item->setData(0, PathRole, JoinPath(m_directory, name));
        item->setIcon(0, closed);
    }
    if (parent) {
        parent->setExpanded(true);
        // Making an item current does not activate it, so this does not lead back into
        // setDirectory().
        Dir1->setCurrentItem(parent);
        Dir1->scrollToItem(parent);
    }
}

void Getfile::fillFiles()
{
    // Clearing a list with a selected row can report a selection change; the flag keeps that from
    // being taken as the user's choice.
    m_filling = true;
    File1->clear();
    const QStringList names
        = QDir(m_directory).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        if (MatchesPattern(name, m_pattern))
            File1->addItem(name);
    }
    m_filling = false;
}

void Getfile::showPattern()
{
    // Replaces a file picked earlier, which may not be in the new directory or match the new
    // pattern.
    FullPath->setText(JoinPath(m_directory, m_pattern));
    FileTimeSize->setText(FileInfoText(FullPath->text()));
}

void Getfile::fileChosen(QListWidgetItem *item)
{
    // One click may come here twice, by selection and by click; the second call just sets the same
    // texts again.
    if (!item)
        return;
    FullPath->setText(JoinPath(m_directory, item->text()));
    FileTimeSize->setText(FileInfoText(FullPath->text()));
}

QString ChooseFile(
    SharedState &state, QWidget *parent, const QString &title, const QString &pattern)
{
    // Without a directory from the caller, the search starts in the data directory of the shared
    // settings.
    return ChooseFile(state, parent, title, pattern, state.settings.DataDir);
}

QString ChooseFile(SharedState &state, QWidget *parent, const QString &title,
    const QString &pattern, const QString &dataDir)
{
    Getfile chooser(state, parent);
    chooser.start(pattern, dataDir);
    chooser.setWindowTitle(title);
    // Blocks until the dialog closes. The chooser lives on the stack, so its answer is read before
    // it goes out of scope.
    chooser.exec();
    return chooser.chosenPath();
}

} // namespace rytmo
