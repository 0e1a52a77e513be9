#include "core/messages.h"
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

// Options Qt reads itself when the program starts (-platform xcb and the
// like); those with a value take it as the next argument or after "=".
const char *const QtValueOptions[] = { "platform", "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "geometry", "qwindowicon", "qwindowtitle", "session", "display", "name",
    "visual", "style", "stylesheet", "qmljsdebugger" };
const char *const QtFlagOptions[] = { "reverse", "nograb", "dograb", "sync", "widgetcount" };

// An option the program does not know: said on standard error with the
// usage line, before any window or display is asked for.
int refuseCommandLine(const QCommandLineParser &parser, const QStringList &arguments)
{
    const QStringList unknown = parser.unknownOptionNames();
    QString message;
    for (const QString &argument : arguments.mid(1)) {
        const QString name = argument.section(u'=', 0, 0);
        QString bare = name;
        while (bare.startsWith(u'-'))
            bare.remove(0, 1);
        if (name.startsWith(u'-') && unknown.contains(bare))
            message += QStringLiteral("「%1」というオプションはありません。\n").arg(name);
    }
    if (message.isEmpty())
        message = QStringLiteral("オプションの指定が正しくありません。\n");
    std::fputs(qPrintable(message + parser.helpText().section(u'\n', 0, 0) + u'\n'), stderr);
    return 2;
}

// --help and --version answer on standard output, without a window or a
// display; an option the program does not know ends it with status 2. The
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
    // Qt's own options are single-dash words ("-platform"), not letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const char *name : QtValueOptions) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : QtFlagOptions) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    const QStringList arguments = QCoreApplication::arguments();
    if (!parser.parse(arguments))
        return refuseCommandLine(parser, arguments);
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
