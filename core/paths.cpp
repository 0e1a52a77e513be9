#include "core/paths.h"

#include "core/sharedstate.h"

#include <QDir>
#include <QFileInfo>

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

QStringList InstalledProgramDirs()
{
    return { QStringLiteral(RYTMO_INSTALL_BINDIR), QStringLiteral(RYTMO_PACKAGE_BINDIR) };
}

bool IsInstalledProgramDir(const QString &programDir, const QStringList &installedDirs)
{
    const QString dir = QFileInfo(programDir).canonicalFilePath();
    if (dir.isEmpty())
        return false;
    return std::any_of(installedDirs.begin(), installedDirs.end(),
        [&](const QString &installed) { return QFileInfo(installed).canonicalFilePath() == dir; });
}

bool IsSystemInstallation(const QString &programDir)
{
    return IsInstalledProgramDir(programDir, InstalledProgramDirs());
}

namespace {

// An XDG base folder: the variable when it holds an absolute path,
// otherwise fallback under $HOME; empty without an absolute $HOME either.
QString xdgBaseDir(const char *variable, const QString &fallback)
{
    const QString value = qEnvironmentVariable(variable);
    if (QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    const QString home = qEnvironmentVariable("HOME");
    if (!QDir::isAbsolutePath(home))
        return QString();
    return QDir::cleanPath(home + u'/' + fallback);
}

QString ownFolder(const QString &base)
{
    return base.isEmpty() ? QString() : JoinPath(base, QStringLiteral("rytmo"), PathStyle::Posix);
}

} // namespace

QString UserSettingsDir()
{
    return ownFolder(xdgBaseDir("XDG_CONFIG_HOME", QStringLiteral(".config")));
}

QString UserStateDir()
{
    return ownFolder(xdgBaseDir("XDG_STATE_HOME", QStringLiteral(".local/state")));
}

} // namespace rytmo
