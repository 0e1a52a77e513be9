#pragma once

// Files a reader must refuse, made for real: a FIFO, a link to one or to
// /dev/zero, a directory, a file over a cap; the peak memory a step takes,
// measured in a child process, and what a step answers from one. Header only, so the core tests can
// use it without the files library.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rytmo::test {

// The kinds makeSpecialFile knows.
inline QStringList specialFileKinds()
{
    return { QStringLiteral("fifo"), QStringLiteral("link to a fifo"),
        QStringLiteral("link to /dev/zero"), QStringLiteral("directory"),
        QStringLiteral("over the cap") };
}

// Makes path a file of that kind; cap is the reader's (the over-cap file
// is sparse, one byte longer). False when it could not be made.
inline bool makeSpecialFile(const QString &path, const QString &kind, qint64 cap)
{
    const QByteArray native = QFile::encodeName(path);
    if (kind == u"fifo")
        return mkfifo(native.constData(), 0600) == 0;
    if (kind == u"link to a fifo") {
        const QString fifo = path + QStringLiteral(".fifo");
        return mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0 && QFile::link(fifo, path);
    }
    if (kind == u"link to /dev/zero")
        return QFile::link(QStringLiteral("/dev/zero"), path);
    if (kind == u"directory")
        return QDir().mkdir(path);
    if (kind == u"over the cap") {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("x") == 1 && file.resize(cap + 1);
    }
    return false;
}

// How many KiB the peak resident memory grows while step runs, measured in
// a child process so that the test's own memory does not count; -1 when the
// child failed.
inline long peakGrowthKiB(const std::function<void()> &step)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -1;
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        close(pipeFds[0]);
        struct rusage before, after;
        getrusage(RUSAGE_SELF, &before);
        step();
        getrusage(RUSAGE_SELF, &after);
        const long growth = after.ru_maxrss - before.ru_maxrss;
        const bool written = write(pipeFds[1], &growth, sizeof growth) == sizeof growth;
        _exit(written ? 0 : 1);
    }
    close(pipeFds[1]);
    long growth = -1;
    if (read(pipeFds[0], &growth, sizeof growth) != sizeof growth)
        growth = -1;
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? growth : -1;
}

// What step returns, run in a child process (one that may drop its
// privileges or lower its limits without touching the test); a null array
// when the child failed.
inline QByteArray answerFromChild(const std::function<QByteArray()> &step)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    const pid_t child = fork();
    if (child < 0)
        return {};
    if (child == 0) {
        close(pipeFds[0]);
        const QByteArray answer = step();
        const bool written
            = write(pipeFds[1], answer.constData(), size_t(answer.size())) == answer.size();
        _exit(written ? 0 : 1);
    }
    close(pipeFds[1]);
    QByteArray answer("");
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, n);
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? answer : QByteArray();
}

} // namespace rytmo::test
