// Start-up to the main window's first paint, and peak memory, against a
// bare Qt window program with one label of Japanese text in the main menu's
// font (so the ratio is the program's own cost, not that of its first
// Japanese text): both are started in turn, many times, and timed from fork
// to the "first-paint" line on their standard output; peak memory is the
// child's maximum resident set (wait4). On the offscreen platform, and on
// xcb under a private Xvfb when Xvfb is installed.
//
//   bench_startup [runs [PROGRAM...]]   (default 25 of each)
// The bare window and the main menu (bench_mainwindow) lie beside this one;
// other PROGRAMs that mark their first paint the same way (an earlier build
// of bench_mainwindow) are measured instead of it, each in turn with the
// bare window, so that their ratios come from one run.

#include "bench/benchclock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace rytmo::bench;

namespace {

struct Run
{
    double ms = -1; // fork to marker; -1: no marker
    long maxRssKb = 0; // the child's peak resident set
};

Run startOnce(const QByteArray &program, const QList<QByteArray> &env)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    QElapsedTimer clock;
    clock.start();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        close(out[0]);
        for (const QByteArray &e : env)
            putenv(strdup(e.constData()));
        execl(program.constData(), program.constData(), static_cast<char *>(nullptr));
        _exit(127);
    }
    close(out[1]);
    Run run;
    QByteArray seen;
    char buffer[256];
    ssize_t n;
    while (!seen.contains("first-paint\n") && (n = read(out[0], buffer, sizeof buffer)) > 0)
        seen.append(buffer, n);
    if (seen.contains("first-paint\n"))
        run.ms = double(clock.nsecsElapsed()) / 1e6;
    close(out[0]);
    int status = 0;
    struct rusage usage
    {
    };
    if (wait4(pid, &status, 0, &usage) == pid)
        run.maxRssKb = usage.ru_maxrss;
    return run;
}

struct Series
{
    QList<double> ms;
    QList<double> rssKb;
};

// Each program and the bare window in turn, runs times; one row of time
// and one of memory for each program, against the bare window of the same
// rounds.
void compareStartup(
    const char *platform, const QList<QByteArray> &env, const QList<QByteArray> &programs, int runs)
{
    const QByteArray dir = QFile::encodeName(QCoreApplication::applicationDirPath());
    const QByteArray bare = dir + "/bench_barewindow";
    for (const QByteArray &program : programs)
        startOnce(program, env); // warm the page cache and the font cache
    startOnce(bare, env);
    QList<Series> measured(programs.size());
    Series baseline;
    for (int i = 0; i < runs; ++i) {
        for (qsizetype p = 0; p <= programs.size(); ++p) {
            const bool isBare = p == programs.size();
            const Run run = startOnce(isBare ? bare : programs[p], env);
            if (run.ms < 0) {
                std::printf("%s: %s showed no first paint\n", platform,
                    (isBare ? bare : programs[p]).constData());
                return;
            }
            Series &series = isBare ? baseline : measured[p];
            series.ms.append(run.ms);
            series.rssKb.append(double(run.maxRssKb));
        }
    }
    const double bareMs = median(baseline.ms);
    const double bareRss = median(baseline.rssKb);
    std::printf(
        "%-10s bare window + label: start-up to first paint %7.1f ms, peak memory %7.1f MB\n",
        platform, bareMs, bareRss / 1024);
    for (qsizetype p = 0; p < programs.size(); ++p) {
        const QByteArray name = programs.size() == 1 ? QByteArray("main menu") : programs[p];
        const double ms = median(measured[p].ms);
        const double rss = median(measured[p].rssKb);
        std::printf(
            "%-10s %s: start-up to first paint %7.1f ms  ratio %5.2f, peak memory %7.1f MB  "
            "ratio %5.2f\n",
            platform, name.constData(), ms, ms / bareMs, rss / 1024, rss / bareRss);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 25;
    QList<QByteArray> programs;
    for (int i = 2; i < argc; ++i)
        programs.append(argv[i]);
    if (programs.isEmpty())
        programs.append(
            QFile::encodeName(QCoreApplication::applicationDirPath()) + "/bench_mainwindow");
    std::printf("Start-up, median of %d runs each, started in turn\n\n", runs);

    QTemporaryDir runtime;
    const QByteArray xdg = "XDG_RUNTIME_DIR=" + QFile::encodeName(runtime.path());
    compareStartup("offscreen", { "QT_QPA_PLATFORM=offscreen", xdg }, programs, runs);

    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        std::printf("xcb        skipped: no Xvfb\n");
        return 0;
    }
    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(xvfb,
        { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
            QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
            QStringLiteral("tcp") });
    QByteArray display;
    while (server.waitForReadyRead(10000)) {
        display += server.readAllStandardOutput();
        if (display.contains('\n'))
            break;
    }
    display = display.trimmed();
    if (display.isEmpty()) {
        std::printf("xcb        skipped: Xvfb did not start\n");
        return 0;
    }
    compareStartup(
        "xcb/Xvfb", { "QT_QPA_PLATFORM=xcb", "DISPLAY=:" + display, xdg }, programs, runs);
    server.terminate();
    server.waitForFinished(5000);
    return 0;
}
