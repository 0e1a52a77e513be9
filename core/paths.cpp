#include "core/paths.h"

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
    const QChar sep = PathSeparator(style);
    return path.endsWith(sep) ? path : path + sep;
}

bool IsUsableDirectory(const QString &dir, PathStyle style)
{
    if (dir.isEmpty())
        return false;
    if (style == PathStyle::Windows) {
        const QChar first = dir.at(0).toUpper();
        return first >= u'A' && first <= u'Z';
    }
    return dir.startsWith(u'/');
}

QString UsableDataDir(const QString &dir, const QString &programDir, PathStyle style)
{
    return WithSeparator(IsUsableDirectory(dir, style) ? dir : programDir, style);
}

QString JoinPath(const QString &dir, const QString &name, PathStyle style)
{
    return WithSeparator(dir, style) + name;
}

} // namespace rytmo
