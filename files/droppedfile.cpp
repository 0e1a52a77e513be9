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
    drop.outcome = QFileInfo(drop.path).isDir() ? DropOutcome::Folder : DropOutcome::OneFile;
    return drop;
}

QString DropRefusedMessage(const DroppedFile &drop)
{
    switch (drop.outcome) {
    case DropOutcome::SeveralFiles:
        return QStringLiteral("ドロップできるファイルは１つだけです。") + u'\n'
            + QStringLiteral("ファイルを１つだけドロップしてください。");
    case DropOutcome::Folder:
        return QStringLiteral("フォルダ ") + drop.path + QStringLiteral(" は") + u'\n'
            + QStringLiteral("読み込めません。ファイルをドロップしてください。");
    case DropOutcome::NotFiles:
    case DropOutcome::OneFile:
        break;
    }
    return {};
}

} // namespace rytmo
