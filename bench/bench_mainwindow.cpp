// The program's start-up as app/main.cpp does it - Qt's Japanese texts, the
// shared state, the main menu reading its settings - with the first paint
// of the main menu marked (firstpaint.h).

#include "bench/firstpaint.h"
#include "core/sharedstate.h"
#include "ui/shell/rytmo.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rytmo"));
    QTranslator qtTexts;
    if (qtTexts.load(
            QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    rytmo::SharedState state;
    state.programDir = QCoreApplication::applicationDirPath();
    rytmo::Rytmo menu(state);
    rytmo::bench::FirstPaint mark;
    menu.installEventFilter(&mark);
    menu.show();
    return app.exec();
}
