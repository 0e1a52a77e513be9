/*
 * Classifies a drop's addresses, and fills in a path only for a single local one.
 */
#include "files/droppedfile.h"

#include <QFileInfo>

namespace rytmo {

DroppedFile DroppedFileOf(const QList<QUrl> &urls)
{
    DroppedFile drop;
    if (urls.isEmpty())
        return drop;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile() || url.toLocalFile().isEmpty())
            return drop;
    }
    if (urls.size() > 1) {
        drop.outcome = DropOutcome::SeveralFiles;
        return drop;
    }
    drop.path = urls.first().toLocalFile();
    // isDir() is false for a path that does not exist, so that gives OneFile.
    drop.outcome = QFileInfo(drop.path).isDir() ? DropOutcome::Folder : DropOutcome::OneFile;
    return drop;
}

} // namespace rytmo
