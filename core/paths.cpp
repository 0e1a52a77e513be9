#include "core/paths.h"

#include "core/sharedstate.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace rytmo {

PathStyle NativePathStyle()
{
#ifdef Q_OS_WIN
    return PathStyle::Windows;
#else
    return PathStyle::Posix;
#endif
}

QChar PathSeparator(PathStyle style)
{
    return style == PathStyle::Windows ? QChar(u'\\') : QChar(u'/');
}

QString WithSeparator(const QString &path, PathStyle style)
{
    // A value written on the other system (a stored "C:\DATA\" read here)
    // already ends in a separator: adding one would make a new name.
    if (path.endsWith(u'\\') || path.endsWith(u'/'))
        return path;
    return path + PathSeparator(style);
}

bool IsUsableDirectory(const QString &dir, PathStyle style)
{
    if (dir.isEmpty())
        return false;
    if (style == PathStyle::Windows) {
        const QChar first = dir.at(0).toUpper();
        return first >= u'A' && first <= u'Z';
    }
    // A lone "/" is what an empty setting reads back as, like "\" on
    // Windows, which the drive-letter rule refuses: not a chosen directory.
    return dir.startsWith(u'/') && dir != u"/";
}

QString UsableDataDir(const QString &dir, const QString &programDir, PathStyle style)
{
    return WithSeparator(IsUsableDirectory(dir, style) ? dir : programDir, style);
}

QString JoinPath(const QString &dir, const QString &name, PathStyle style)
{
    // An empty directory is no directory: the name stays relative rather
    // than landing in the root.
    if (dir.isEmpty())
        return name;
    const QChar sep = PathSeparator(style);
    qsizetype skip = 0;
    while (skip < name.size() && name.at(skip) == sep)
        ++skip;
    return WithSeparator(dir, style) + name.mid(skip);
}

qsizetype FileNameStart(const QString &path, PathStyle style)
{
    qsizetype last = path.lastIndexOf(PathSeparator(style));
    if (style == PathStyle::Windows)
        last = std::max(last, path.lastIndexOf(u'/'));
    return last + 1;
}

bool IsPatternName(const QString &path, PathStyle style)
{
    const QStringView name = QStringView(path).sliced(FileNameStart(path, style));
    return name.contains(u'*') || name.contains(u'?');
}

QString PatternNameReason()
{
    return QStringLiteral("ファイル名に * や ? は使えません。ファイルを選んでください。");
}

bool IsWritableDirectory(const QString &dir)
{
    const QFileInfo info(dir);
    return info.isDir() && info.isWritable();
}

QString InstalledDataDir(const QString &programDir)
{
    return QDir::cleanPath(programDir + QStringLiteral("/../share/rytmo"));
}

QString ManualFilePath(const QString &programDir, PathStyle style)
{
    const QString beside = JoinPath(programDir, ManualFileName, style);
    if (style == PathStyle::Posix && !QFileInfo::exists(beside)) {
        const QString installed = JoinPath(InstalledDataDir(programDir), ManualFileName, style);
        if (QFileInfo::exists(installed))
            return installed;
    }
    return beside;
}

bool IsSystemInstallation(const QString &programDir)
{
    return ManualFilePath(programDir) != JoinPath(programDir, ManualFileName);
}

QString UserSettingsDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/rytmo");
}

} // namespace rytmo
