#include "core/sharedstate.h"
#include "ui/shell/rytmo.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rytmo"));

    // Qt's own Japanese texts, so that standard buttons read はい, いいえ and
    // キャンセル. Without them the program still runs, in Qt's English.
    QTranslator qtTexts;
    if (qtTexts.load(
            QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    rytmo::SharedState state;
    state.programDir = QCoreApplication::applicationDirPath();

    rytmo::Rytmo menu(state);
    menu.show();
    return app.exec();
}
