#pragma once

// Timing for the benchmarks: a case runs in batches of at least a minimum
// time, a case and its baseline batch by batch in turn (so that a busy
// machine slows both alike), and the median batch gives the time of one run.

#include <QElapsedTimer>
#include <QList>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace rytmo::bench {

struct Timing
{
    double nsPerRun = 0; // median over the batches
    qint64 runs = 0; // all runs made
};

// Runs of fn in one batch of about minNs, counting them.
inline double batch(const std::function<void()> &fn, qint64 minNs, qint64 &runs)
{
    QElapsedTimer clock;
    clock.start();
    qint64 n = 0;
    do {
        fn();
        ++n;
    } while (clock.nsecsElapsed() < minNs);
    runs += n;
    return double(clock.nsecsElapsed()) / double(n);
}

inline double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

// The case and its baseline, batches in turn.
inline std::pair<Timing, Timing> compare(const std::function<void()> &subject,
    const std::function<void()> &baseline, int batches = 9, qint64 minNs = 100'000'000)
{
    subject(); // warm both up: first runs load fonts, codecs, pages
    baseline();
    QList<double> a, b;
    Timing ta, tb;
    for (int i = 0; i < batches; ++i) {
        a.append(batch(subject, minNs, ta.runs));
        b.append(batch(baseline, minNs, tb.runs));
    }
    ta.nsPerRun = median(a);
    tb.nsPerRun = median(b);
    return { ta, tb };
}

inline void printRatio(
    const char *name, const Timing &subject, const Timing &baseline, const char *baselineName)
{
    std::printf("%-44s %12.1f us  %-28s %12.1f us  ratio %6.2f\n", name, subject.nsPerRun / 1000,
        baselineName, baseline.nsPerRun / 1000, subject.nsPerRun / baseline.nsPerRun);
}

} // namespace rytmo::bench
