/*
 * Builds what a file chooser displays: a fixed-column size and time line, a wildcard test and a
 * sorted list of volume roots. The functions keep no state between calls. Only FileInfoText looks
 * at the disk, with FileSizeText making its first column; MatchesPattern and DriveList work from
 * what the caller hands in.
 */
#include "core/fileinfo.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace rytmo {

namespace {
constexpr qsizetype SizeWidth = 15;

QString groupedDigits(qint64 bytes)
{
    // The separator is always ",": the line is laid out in fixed columns,
    // whatever the locale.
    const QString digits = QString::number(bytes);
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // 1234567 has seven digits: commas go in before index 1 and 4, giving 1,234,567. The i > 0
        // test keeps a comma from leading a six-digit number.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += u',';
        grouped += digits.at(i);
    }
    return grouped;
}

bool isMemoryOrKernelFileSystem(const QByteArray &type)
{
    static const QList<QByteArray> types {
        "autofs",
        "binfmt_misc",
        "bpf",
        "cgroup",
        "cgroup2",
        "configfs",
        "debugfs",
        "devpts",
        "devtmpfs",
        "efivarfs",
        "fusectl",
        "hugetlbfs",
        "mqueue",
        "nsfs",
        "proc",
        "pstore",
        "ramfs",
        "rpc_pipefs",
        "securityfs",
        "selinuxfs",
        "squashfs",
        "sysfs",
        "tmpfs",
        "tracefs",
        "fuse.gvfsd-fuse",
        "fuse.portal",
    };
    return types.contains(type);
}
} // namespace

QString FileSizeText(qint64 bytes)
{
    // "#,###" writes nothing for zero.
    const QString size = (bytes > 0 ? groupedDigits(bytes) : QString()) + u' ';
    // 1,234,567 and its blank make 10 characters, so five blanks go in front.
    return size.rightJustified(SizeWidth, u' ');
}

QString FileInfoText(const QString &path)
{
    if (path.contains(u'*'))
        return QStringLiteral("ﾌｧｲﾙｻｲｽﾞ(Byte)・ﾀｲﾑｽﾀﾝﾌﾟ");
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return {};
    const QDateTime changed = info.lastModified().toLocalTime();
    return FileSizeText(info.size()) + u' ' + changed.toString(QStringLiteral("yy/MM/dd HH:mm:ss"));
}

bool MatchesPattern(const QString &fileName, const QString &pattern)
{
    const QStringList parts = pattern.split(u';', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return true;
    for (const QString &part : parts) {
        const QString wildcard = part.trimmed();
        // One such part opens the whole filter: in "*.Dat; " the second part trims to nothing, so
        // every name passes.
        if (wildcard.isEmpty() || wildcard == u"*.*")
            return true;
        // The expression is anchored at both ends, so "*.Dat" does not take x.dat.bak.
        const QRegularExpression expression(
            QRegularExpression::wildcardToRegularExpression(wildcard),
            QRegularExpression::CaseInsensitiveOption);
        if (expression.match(fileName).hasMatch())
            return true;
    }
    return false;
}

QStringList DriveList(const QList<MountedVolume> &volumes, const QString &currentRoot)
{
    QStringList roots;
    for (const MountedVolume &volume : volumes) {
        if (volume.rootPath.isEmpty() || roots.contains(volume.rootPath))
            continue;
        // The root passes whatever its type, so a system running from a squashfs or tmpfs root
        // still lists "/".
        if (volume.rootPath != currentRoot && volume.rootPath != u"/"
            && isMemoryOrKernelFileSystem(volume.fileSystemType))
            continue;
        roots.append(volume.rootPath);
    }
    // volumes may lack the current root altogether; it is added before the sort so that it lands
    // in order.
    if (!currentRoot.isEmpty() && !roots.contains(currentRoot))
        roots.append(currentRoot);
    std::sort(roots.begin(), roots.end(), [](const QString &a, const QString &b) {
        // Two equal "/" must compare as false, as std::sort needs a strict order.
        if (a == u"/" || b == u"/")
            return a == u"/" && b != u"/";
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return roots;
}

} // namespace rytmo
