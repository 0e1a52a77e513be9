#include "core/fileinfo.h"

#include <QDateTime>
#include <QFileInfo>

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
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += u',';
        grouped += digits.at(i);
    }
    return grouped;
}
} // namespace

QString FileSizeText(qint64 bytes)
{
    // "#,###" writes nothing for zero.
    const QString size = (bytes > 0 ? groupedDigits(bytes) : QString()) + u' ';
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
    return FileSizeText(info.size()) + u' '
         + changed.toString(QStringLiteral("yy/MM/dd HH:mm:ss"));
}

} // namespace rytmo
