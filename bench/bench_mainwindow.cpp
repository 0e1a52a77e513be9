// The program's start-up as app/main.cpp does it - Qt's Japanese texts, the
// shared state and where the settings are, the main menu reading them -
// with the first paint of the main menu marked (firstpaint.h). Linked as
// the program is (bench/CMakeLists.txt).

#include "bench/firstpaint.h"
#include "core/paths.h"
#include "core/sharedstate.h"
#include "ui/shell/rytmo.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rytmo"));
    QApplication::setApplicationVersion(rytmo::ProgramVersion);
    QTranslator qtTexts;
    if (qtTexts.load(
            QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    rytmo::SharedState state;
    state.programDir = QCoreApplication::applicationDirPath();
    state.userSettingsDir = rytmo::UserSettingsDir();
    state.homeDir = QDir::homePath();
    rytmo::Rytmo menu(state);
    rytmo::bench::FirstPaint mark;
    menu.installEventFilter(&mark);
    menu.show();
    return app.exec();
}
