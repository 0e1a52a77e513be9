#pragma once

// A drop on the correlation data window: it loads one file, as the read
// button does once the chooser has named it. What the drop names decides
// whether it is taken at all and, once dropped, what is loaded or why
// nothing is.

#include <QList>
#include <QString>
#include <QUrl>

namespace rytmo {

enum class DropOutcome {
    NotFiles, // nothing, or something that is not a file here (text, a web address): not taken
    OneFile, // load path
    SeveralFiles, // more than one file or folder
    Folder, // one folder (or a link to one)
};

struct DroppedFile
{
    DropOutcome outcome = DropOutcome::NotFiles;
    QString path; // the local path, when one file or folder was dropped
};

// What urls, the addresses a drop carries, name. A drop is taken only when
// every address is a local file; its outcome is only known once it is
// dropped (a folder may be made or removed while it is dragged). The
// window refuses SeveralFiles and Folder with SeveralFilesDroppedMessage()
// and FolderDroppedMessage() (core/messages.h).
DroppedFile DroppedFileOf(const QList<QUrl> &urls);

} // namespace rytmo
