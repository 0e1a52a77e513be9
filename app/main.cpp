#include "core/paths.h"
#include "core/rewrite.h"
#include "core/sharedstate.h"
#include "ui/shell/rytmo.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include <csignal>
#include <cstdio>

namespace {

void nameProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("Rytmo"));
    QCoreApplication::setApplicationVersion(rytmo::ProgramVersion);
}

// Qt's own Japanese texts, so that standard buttons read はい, いいえ and
// キャンセル. Without them the program still runs, in Qt's English.
void loadQtTexts(QTranslator &texts)
{
    if (texts.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&texts);
}

// --help and --version answer on standard output, without a window or a
// display. Other arguments are left to Qt (-platform and the like). The
// result is the exit status, or -1 when the program is to start.
int answerCommandLine(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    nameProgram();
    QTranslator qtTexts;
    loadQtTexts(qtTexts);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "バイオリズムと相関図: 一人のバイオリズム、二人の比較、イベントの成績との相関を\n"
        "グラフで表示します。オプションなしで起動すると、メインメニューが開きます。"));
    // Own options rather than addHelpOption(), whose texts Qt has not
    // translated.
    const QCommandLineOption help(
        { QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("この説明を表示します。"));
    const QCommandLineOption version({ QStringLiteral("v"), QStringLiteral("version") },
        QStringLiteral("バージョンを表示します。"));
    parser.addOption(help);
    parser.addOption(version);
    parser.parse(QCoreApplication::arguments());
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
            qPrintable(QCoreApplication::applicationVersion()));
        return 0;
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
#ifdef SIGXFSZ
    // Under a file-size limit a write past it must fail (EFBIG) and reach the
    // save's own error message; by default the signal ends the program, and
    // what the user typed with it.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    if (argc > 1) {
        const int answered = answerCommandLine(argc, argv);
        if (answered >= 0)
            return answered;
    }

    QApplication app(argc, argv);
    nameProgram();
    QTranslator qtTexts;
    loadQtTexts(qtTexts);

    rytmo::SharedState state;
    state.programDir = QCoreApplication::applicationDirPath();
    state.installed = rytmo::IsSystemInstallation(state.programDir);
    state.userSettingsDir = rytmo::UserSettingsDir();
    // A rewrite in place cut off last time is finished before anything is
    // read; what cannot be finished the main menu reports.
    for (const rytmo::UnfinishedRewrite &rewrite : rytmo::FinishInterruptedRewrites())
        state.unfinishedRewrites.append(rytmo::UnfinishedRewriteMessage(rewrite));
    state.homeDir = QDir::homePath();

    rytmo::Rytmo menu(state);
    menu.show();
    return app.exec();
}
