#include "core/bmpname.h"

namespace rytmo {

QString BitmapFileName(const QString &chosenPath, PathStyle style)
{
    static const QString Extension = QStringLiteral(".bmp");

    const qsizetype nameStart = FileNameStart(chosenPath, style);
    // A path that ends in a separator names a folder, not a file: left as it
    // is, so that the save refuses it instead of writing a hidden ".bmp".
    if (nameStart == chosenPath.size())
        return chosenPath;

    const qsizetype dot = chosenPath.lastIndexOf(u'.');
    if (dot <= nameStart)
        return chosenPath + Extension;
    return chosenPath.left(dot) + Extension;
}

} // namespace rytmo
