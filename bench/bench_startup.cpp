// Start-up to the main window's first paint, and peak memory, against a
// bare Qt window program: both are started in turn, many times, and timed
// from fork to the "first-paint" line on their standard output; peak
// memory is the child's maximum resident set (wait4). On the offscreen
// platform, and on xcb under a private Xvfb when Xvfb is installed.
//
//   bench_startup [runs]      (default 25 of each)
// The two programs lie beside this one.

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

void compareStartup(const char *platform, const QList<QByteArray> &env, int runs)
{
    const QByteArray dir = QFile::encodeName(QCoreApplication::applicationDirPath());
    const QByteArray rytmo = dir + "/bench_mainwindow";
    const QByteArray bare = dir + "/bench_barewindow";
    startOnce(rytmo, env); // warm the page cache and the font cache
    startOnce(bare, env);
    QList<double> ta, tb, ma, mb;
    for (int i = 0; i < runs; ++i) {
        const Run a = startOnce(rytmo, env);
        const Run b = startOnce(bare, env);
        if (a.ms < 0 || b.ms < 0) {
            std::printf("%s: a program showed no first paint\n", platform);
            return;
        }
        ta.append(a.ms);
        tb.append(b.ms);
        ma.append(double(a.maxRssKb));
        mb.append(double(b.maxRssKb));
    }
    std::printf(
        "%-10s start-up to first paint  main menu %7.1f ms  bare window %7.1f ms  ratio %5.2f\n",
        platform, median(ta), median(tb), median(ta) / median(tb));
    std::printf(
        "%-10s peak memory (maxrss)     main menu %7.1f MB  bare window %7.1f MB  ratio %5.2f\n",
        platform, median(ma) / 1024, median(mb) / 1024, median(ma) / median(mb));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 25;
    std::printf("Start-up, median of %d runs each, started in turn\n\n", runs);

    QTemporaryDir runtime;
    const QByteArray xdg = "XDG_RUNTIME_DIR=" + QFile::encodeName(runtime.path());
    compareStartup("offscreen", { "QT_QPA_PLATFORM=offscreen", xdg }, runs);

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
    compareStartup("xcb/Xvfb", { "QT_QPA_PLATFORM=xcb", "DISPLAY=:" + display, xdg }, runs);
    server.terminate();
    server.waitForFinished(5000);
    return 0;
}
