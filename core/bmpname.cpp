#include "core/bmpname.h"

namespace rytmo {

QString BitmapFileName(const QString &chosenPath, PathStyle style)
{
    static const QString Extension = QStringLiteral(".bmp");

    const qsizetype nameStart = FileNameStart(chosenPath, style);

    const qsizetype dot = chosenPath.lastIndexOf(u'.');
    if (dot <= nameStart)
        return chosenPath + Extension;
    return chosenPath.left(dot) + Extension;
}

} // namespace rytmo
