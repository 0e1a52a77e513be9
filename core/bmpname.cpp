#include "core/bmpname.h"

namespace rytmo {

QString BitmapFileName(const QString &chosenPath, PathStyle style)
{
    static const QString Extension = QStringLiteral(".bmp");

    qsizetype nameStart = chosenPath.lastIndexOf(u'/') + 1;
    if (style == PathStyle::Windows)
        nameStart = qMax(nameStart, chosenPath.lastIndexOf(u'\\') + 1);

    const qsizetype dot = chosenPath.lastIndexOf(u'.');
    if (dot <= nameStart)
        return chosenPath + Extension;
    return chosenPath.left(dot) + Extension;
}

} // namespace rytmo
