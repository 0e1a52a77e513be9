// The readers against one plain read and decode of the same bytes: the
// score import of 350 rounds (two halves each), the import of records that
// claim 32 767 halves each, and the correlation data
// file of 352 rows, each followed by LoadTableText as the data window does;
// a sweep over the number of rows; and the system calls each makes - file
// opens counted by strace (when installed) and reads from /proc/self/io.
//
//   bench_files            all of it
//   bench_files --once score|table ROWS DIR
//                          one run on the files in DIR (what strace watches)

#include "bench/benchclock.h"
#include "core/correlationtable.h"
#include "files/correlationfile.h"
#include "files/scoreimport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdio>

using namespace rytmo;
using namespace rytmo::bench;

namespace {

QByteArray fullRound(qint16 halfCount, const QByteArray &date, qint32 firstHalf)
{
    QByteArray r(FullRoundRecordSize, ' ');
    qToLittleEndian(halfCount, r.data());
    qToLittleEndian(qint16(0), r.data() + 2);
    r.replace(4, 10, date.leftJustified(10, ' ', true));
    qToLittleEndian(firstHalf, r.data() + 210);
    return r;
}

QByteArray halfRound(int k)
{
    QByteArray r(HalfRoundRecordSize, ' ');
    for (int f = 1; f <= 57; ++f)
        r.replace(10 * (f - 1), 10, QByteArray::number(900 + f).leftJustified(10, ' '));
    const auto put = [&](int offset, int v) {
        r.replace(offset, 10, QByteArray::number(v).leftJustified(10, ' '));
    };
    put(0, 36);
    put(20, 40 + k % 9);
    put(30, 14 + k % 5);
    put(40, k % 3);
    put(60, k % 2);
    return r;
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Vorna.Dat and Qesti.Dat of rounds rounds.
void makeScoreFiles(const QString &dir, int rounds)
{
    QByteArray full, half;
    for (int i = 0; i < rounds; ++i) {
        full += fullRound(2,
            QByteArray("95/") + QByteArray::number(i % 12 + 1) + '/'
                + QByteArray::number(i % 28 + 1),
            2 * i + 1);
        half += halfRound(2 * i) + halfRound(2 * i + 1);
    }
    writeAll(dir + QStringLiteral("/Vorna.Dat"), full);
    writeAll(dir + QStringLiteral("/Qesti.Dat"), half);
}

// Records that claim what a record can: 2000 rounds (436 KB), each claiming
// 32 767 halves, over a Qesti.Dat of 32 767 halves (18.7 MB). With first
// half 1 every claim is there to be summed; from half 16 i + 1 on, most run
// past the end. With par 36 the rows reach the limit; with par 0 no round
// gives a row, so every round is summed.
void makeHostileScoreFiles(const QString &dir, int par, bool pastTheEnd)
{
    QByteArray full;
    for (int i = 0; i < 2000; ++i)
        full += fullRound(32767, "95/07/27", pastTheEnd ? 16 * i + 1 : 1);
    QByteArray half = halfRound(0);
    half.replace(0, 10, QByteArray::number(par).leftJustified(10, ' '));
    writeAll(dir + QStringLiteral("/Vorna.Dat"), full);
    writeAll(dir + QStringLiteral("/Qesti.Dat"), half.repeated(32767));
}

// A correlation data file of rows rows (two of them titles) and 12 columns.
void makeTableFile(const QString &dir, int rows)
{
    CorrelationTable table;
    table.SetupTable(12, rows);
    for (int c = 2; c < 12; ++c)
        table.setCell(1, c, QStringLiteral("試験%1").arg(c - 1));
    for (int r = 2; r < rows; ++r) {
        table.setCell(r, 1, QStringLiteral("95/%1/%2").arg(r % 12 + 1).arg(r % 28 + 1));
        for (int c = 2; c < 12; ++c)
            table.setCell(r, c, QString::number(50 + (r * 7 + c * 3) % 50));
    }
    // A file that could not be written fails the load that reads it.
    (void)SaveCorrelationFile(dir + QStringLiteral("/table.dat"), table);
}

int importScores(const QString &dir)
{
    const Result<ScoreImport> result
        = ImportScoreFiles(dir + QStringLiteral("/*.dat"), PathStyle::Posix);
    CorrelationTable table;
    table.LoadTableText(result->nCols, result->nRows, result->tableText);
    return table.Rows();
}

int loadTable(const QString &dir)
{
    const Result<CorrelationFileContents> load
        = LoadCorrelationFile(dir + QStringLiteral("/table.dat"));
    CorrelationTable table;
    table.LoadTableText(load->nCols, load->nRows, load->tableText);
    return table.Rows();
}

// The baseline: every byte read once and decoded once, as CP932 (the
// readers' own decoding first tries UTF-8, which this leaves out).
qsizetype rawRead(const QStringList &paths)
{
    qsizetype chars = 0;
    for (const QString &path : paths) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            QStringDecoder decoder("windows-31j", QStringDecoder::Flag::Stateless);
            const QString text = decoder(file.readAll());
            chars += text.size();
        }
    }
    return chars;
}

QStringList scorePaths(const QString &dir)
{
    return { dir + QStringLiteral("/Vorna.Dat"), dir + QStringLiteral("/Qesti.Dat") };
}

QStringList tablePaths(const QString &dir)
{
    return { dir + QStringLiteral("/table.dat") };
}

// Read system calls so far (read, pread, readv ...), from /proc/self/io.
qint64 readCalls()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("syscr:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

qint64 readCallsOf(const std::function<void()> &fn)
{
    const qint64 before = readCalls();
    fn();
    const qint64 after = readCalls();
    return before < 0 || after < 0 ? -1 : after - before;
}

// Files under dir that one run opens, counted by strace; -1 without strace.
int opensUnderStrace(const QString &what, int rows, const QString &dir, bool raw)
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        return -1;
    const QString log = dir + QStringLiteral("/strace.log");
    QProcess p;
    p.start(strace,
        { QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-e"),
            QStringLiteral("trace=open,openat,openat2"), QStringLiteral("-o"), log,
            QCoreApplication::applicationFilePath(), QStringLiteral("--once"),
            raw ? QStringLiteral("raw-") + what : what, QString::number(rows), dir });
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return -1;
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    int opens = 0;
    const QByteArray quotedDir = '"' + QFile::encodeName(dir) + '/';
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.contains(quotedDir) && !line.contains("strace.log") && !line.contains("ENOENT"))
            ++opens;
    }
    QFile::remove(log);
    return opens;
}

int once(const QString &what, const QString &dir)
{
    if (what == u"score")
        return importScores(dir) > 0 ? 0 : 1;
    if (what == u"table")
        return loadTable(dir) > 0 ? 0 : 1;
    if (what == u"raw-score")
        return rawRead(scorePaths(dir)) > 0 ? 0 : 1;
    if (what == u"raw-table")
        return rawRead(tablePaths(dir)) > 0 ? 0 : 1;
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args.at(1) == u"--once")
        return once(args.at(2), args.at(4));

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;

    std::printf("Readers against one read and decode of the same bytes (page cache warm)\n\n");
    for (const int rows : { 350 }) {
        makeScoreFiles(dir.path(), rows);
        const auto [subject, raw]
            = compare([&] { importScores(dir.path()); }, [&] { rawRead(scorePaths(dir.path())); });
        printRatio("score import, 350 rounds (+LoadTableText)", subject, raw, "read+decode");
    }
    for (const bool pastTheEnd : { false, true }) {
        for (const int par : { 36, 0 }) {
            makeHostileScoreFiles(dir.path(), par, pastTheEnd);
            const auto [subject, raw] = compare(
                [&] { importScores(dir.path()); }, [&] { rawRead(scorePaths(dir.path())); });
            const QByteArray name = QByteArray("score import, 2000 x 32767 halves")
                + (pastTheEnd ? ", past end" : ", all there") + (par ? ", limit" : ", par 0");
            printRatio(name.constData(), subject, raw, "read+decode");
        }
    }
    makeTableFile(dir.path(), 352);
    {
        const auto [subject, raw]
            = compare([&] { loadTable(dir.path()); }, [&] { rawRead(tablePaths(dir.path())); });
        printRatio("correlation file, 352 rows (+LoadTableText)", subject, raw, "read+decode");
    }

    std::printf(
        "\nSystem calls of one run: files opened (strace) and read calls (/proc/self/io)\n");
    makeScoreFiles(dir.path(), 350);
    std::printf("%-44s opens %3d  reads %5lld\n", "score import, 350 rounds",
        opensUnderStrace(QStringLiteral("score"), 350, dir.path(), false),
        readCallsOf([&] { importScores(dir.path()); }));
    std::printf("%-44s opens %3d  reads %5lld\n", "  read+decode of both files",
        opensUnderStrace(QStringLiteral("score"), 350, dir.path(), true),
        readCallsOf([&] { rawRead(scorePaths(dir.path())); }));
    std::printf("%-44s opens %3d  reads %5lld\n", "correlation file, 352 rows",
        opensUnderStrace(QStringLiteral("table"), 352, dir.path(), false),
        readCallsOf([&] { loadTable(dir.path()); }));
    std::printf("%-44s opens %3d  reads %5lld\n", "  read+decode of the file",
        opensUnderStrace(QStringLiteral("table"), 352, dir.path(), true),
        readCallsOf([&] { rawRead(tablePaths(dir.path())); }));

    std::printf("\nCost per row: linear when the added cost per row stays the same\n");
    std::printf("%-28s %6s %10s %10s %14s %10s\n", "", "rows", "total us", "us/row", "added us/row",
        "raw us/row");
    const auto sweep
        = [&](const char *name, const QList<int> &sizes, int titleRows,
              const std::function<void(int)> &make, const std::function<void()> &subject,
              const std::function<void()> &baseline) {
              double previous = 0;
              int previousRows = 0;
              for (const int size : sizes) {
                  make(size);
                  const auto [s, b] = compare(subject, baseline, 9, 100'000'000);
                  const int rows = size - titleRows;
                  const double us = s.nsPerRun / 1000;
                  std::printf("%-28s %6d %10.1f %10.2f %14.2f %10.2f\n", name, rows, us, us / rows,
                      previousRows ? (us - previous) / (rows - previousRows) : us / rows,
                      b.nsPerRun / 1000 / rows);
                  previous = us;
                  previousRows = rows;
              }
          };
    sweep(
        "score import (rounds)", { 50, 100, 200, 350 }, 0,
        [&](int n) { makeScoreFiles(dir.path(), n); }, [&] { importScores(dir.path()); },
        [&] { rawRead(scorePaths(dir.path())); });
    sweep(
        "correlation file (rows)", { 52, 102, 202, 352 }, 2,
        [&](int n) { makeTableFile(dir.path(), n); }, [&] { loadTable(dir.path()); },
        [&] { rawRead(tablePaths(dir.path())); });
    return 0;
}
