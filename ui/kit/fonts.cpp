/*
 * Both fonts come from one fallback list and differ only in the family tried first.
 */
#include "ui/kit/fonts.h"

#include <QStringList>

namespace rytmo {

namespace {
QFont mincho(const QString &designed, int pointSize)
{
    QFont font;
    font.setFamilies({ designed, QStringLiteral("IPAMincho"), QStringLiteral("IPA明朝"),
        QStringLiteral("Noto Serif CJK JP"), QStringLiteral("Monospace") });
    font.setPointSize(pointSize);
    // When no listed family is installed, the hint and the pitch steer Qt towards a fixed-width
    // substitute.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}
} // namespace

QFont msMinchoFont(int pointSize)
{
    return mincho(QStringLiteral("ＭＳ 明朝"), pointSize);
}

QFont standardMinchoFont(int pointSize)
{
    return mincho(QStringLiteral("標準明朝"), pointSize);
}

} // namespace rytmo
