// The start-up baseline: a bare Qt window of the main menu's size with one
// label of Japanese text in the font the main menu's captions use (Qt's
// default, the Japanese glyphs found by fontconfig), nothing else. So the
// ratio to it is the program's own cost, not that of its first Japanese
// text. The text is the menu's first two captions, kana and kanji: Qt asks
// fontconfig for fallback fonts script by script, and kanji cost a lookup
// of their own. Marks its first paint (firstpaint.h).

#include "bench/firstpaint.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(370, 144);
    QLabel label(QStringLiteral("バイオリズム 相関図"), &window);
    label.move(8, 8);
    rytmo::bench::FirstPaint mark;
    window.installEventFilter(&mark);
    window.show();
    return app.exec();
}
