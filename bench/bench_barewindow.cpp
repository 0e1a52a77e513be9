// The start-up baseline: a bare Qt window of the main menu's size, nothing
// else. Marks its first paint (firstpaint.h).

#include "bench/firstpaint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(370, 144);
    rytmo::bench::FirstPaint mark;
    window.installEventFilter(&mark);
    window.show();
    return app.exec();
}
