// What a user waits for in the chart chains, in process: from a left click
// to the finished first paint of the window the click opens (its first
// paint handled, children and the flush to the window system included).
// The baseline is a plain dialog opened the same way: the main menu's
// "バイオリズム" to BioSet. Measured, round by round in turn:
//   BioSet ＯＫ -> RYBio (two-week chart)
//   はい of the correlation question -> RYRel (ten events of 350 records)
//   体力 on RYRel -> its chart painted
// The correlation table is loaded through the read button and the file
// chooser outside the timing.
//
//   bench_chains [rounds]    (default 25)
// Runs on whatever platform Qt is given (offscreen is the default); for a
// real window system run it under tests/e2e/onxvfb.sh.

#include "bench/benchclock.h"
#include "bench/benchtable.h"
#include "core/sharedstate.h"
#include "files/correlationfile.h"
#include "tests/support/control.h"
#include "ui/charts/bioset.h"
#include "ui/charts/chartview.h"
#include "ui/charts/ryrel.h"
#include "ui/data/ryrelset.h"
#include "ui/kit/hintbutton.h"
#include "ui/shell/rytmo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <utility>

using namespace rytmo;
using namespace rytmo::bench;
using rytmo::test::control;

namespace {

// A left click as the window system delivers it: press and release at the
// button's centre.
void leftClick(QWidget *widget)
{
    const QPointF local = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent press(
        QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(
        QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

// Calls the next step once a widget that matches has had its first paint
// handled: a zero timer started from the paint event runs after the whole
// paint of the window, flush included.
class PaintWatch : public QObject
{
public:
    using Match = std::function<bool(QWidget *)>;

    void then(Match match, std::function<void(QWidget *)> step)
    {
        m_match = std::move(match);
        m_step = std::move(step);
    }

    // From now on, the time on clock at which each window named in names
    // starts its first paint; milestones() hands them over and stops.
    void markFirstPaints(const QStringList &names, const QElapsedTimer *clock)
    {
        m_names = names;
        m_marks.clear();
        m_clock = clock;
    }
    QHash<QString, double> milestones()
    {
        m_clock = nullptr;
        return std::exchange(m_marks, {});
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_clock && watched->isWidgetType()) {
            const QString name = static_cast<QWidget *>(watched)->window()->objectName();
            if (m_names.contains(name) && !m_marks.contains(name))
                m_marks.insert(name, double(m_clock->nsecsElapsed()) / 1e6);
        }
        if (event->type() == QEvent::Paint && m_match && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (m_match(widget)) {
                m_match = nullptr;
                QPointer<QWidget> seen = widget;
                QTimer::singleShot(0, this, [this, seen] {
                    auto step = std::move(m_step);
                    m_step = nullptr;
                    if (step)
                        step(seen);
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Match m_match;
    std::function<void(QWidget *)> m_step;
    QStringList m_names;
    QHash<QString, double> m_marks;
    const QElapsedTimer *m_clock = nullptr;
};

PaintWatch::Match windowNamed(const QString &name)
{
    return [name](QWidget *w) { return w->window()->objectName() == name; };
}

PaintWatch::Match widgetNamed(const QString &name)
{
    return [name](QWidget *w) { return w->objectName() == name; };
}

struct Times
{
    QList<double> dialog, biorhythm, correlation, cycle;
    // Where the biorhythm chain's time goes: from the click on ＯＫ to the
    // first paint of the main menu (BioSet gone), of the busy panel and of
    // the chart window.
    QList<double> menuRepaint, busyPanel, chartWindow;
};

double msSince(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// One round of the three chains; fills one figure of each list.
class Round
{
public:
    Round(Rytmo &menu, PaintWatch &watch, const QString &tablePath, Times &times)
        : m_menu(menu)
        , m_watch(watch)
        , m_path(tablePath)
        , m_times(times)
    {
    }

    void biorhythm()
    {
        m_watch.then(windowNamed(QStringLiteral("BioSet")), [this](QWidget *w) {
            m_times.dialog.append(msSince(m_clock));
            auto *request = qobject_cast<BioSet *>(w->window());
            m_watch.then(windowNamed(QStringLiteral("RYBio")), [this](QWidget *chart) {
                m_times.biorhythm.append(msSince(m_clock));
                const auto marks = m_watch.milestones();
                m_times.menuRepaint.append(marks.value(QStringLiteral("rytmo")));
                m_times.busyPanel.append(marks.value(QStringLiteral("OnWay")));
                m_times.chartWindow.append(marks.value(QStringLiteral("RYBio")));
                chart->window()->close();
            });
            m_watch.markFirstPaints(
                { QStringLiteral("rytmo"), QStringLiteral("OnWay"), QStringLiteral("RYBio") },
                &m_clock);
            m_clock.start();
            leftClick(control<HintButton>(*request, "cmndOK"));
        });
        m_clock.start();
        leftClick(control<HintButton>(m_menu, "cmndBio"));
    }

    void correlation()
    {
        m_watch.then(windowNamed(QStringLiteral("RYRelSet")), [this](QWidget *w) {
            auto *request = qobject_cast<RYRelSet *>(w->window());
            m_watch.then(windowNamed(QStringLiteral("getfile")), [this, request](QWidget *c) {
                QWidget *chooser = c->window();
                control<QLineEdit>(*chooser, "FullPath")->setText(m_path);
                control<QAbstractButton>(*chooser, "cmdOk")->click();
                whenLoaded(request);
            });
            leftClick(control<HintButton>(*request, "cmndRead"));
        });
        leftClick(control<HintButton>(m_menu, "cmndRel"));
    }

private:
    // The chooser's answer is read once its own event loop has ended.
    void whenLoaded(RYRelSet *request)
    {
        QTimer::singleShot(0, request, [this, request] {
            if (request->table().Rows() > 2 && QApplication::activeModalWidget() == request)
                ask(request);
            else
                whenLoaded(request);
        });
    }

    void ask(RYRelSet *request)
    {
        m_watch.then(windowNamed(QStringLiteral("rytmoMessage")), [this](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w->window());
            m_watch.then(windowNamed(QStringLiteral("RYRel")), [this](QWidget *c) {
                m_times.correlation.append(msSince(m_clock));
                auto *chart = qobject_cast<RYRel *>(c->window());
                m_watch.then(widgetNamed(QStringLiteral("grphRel")), [this, chart](QWidget *) {
                    m_times.cycle.append(msSince(m_clock));
                    chart->close();
                });
                m_clock.start();
                leftClick(control<HintButton>(*chart, "cmndBio1"));
            });
            m_clock.start();
            leftClick(box->button(QMessageBox::Yes));
        });
        leftClick(control<HintButton>(*request, "cmndOK"));
    }

    Rytmo &m_menu;
    PaintWatch &m_watch;
    QString m_path;
    Times &m_times;
    QElapsedTimer m_clock;
};

void printAgainst(const char *name, const QList<double> &subject, const QList<double> &baseline)
{
    std::printf("%-44s %9.2f ms  %-22s %9.2f ms  ratio %5.2f\n", name, median(subject),
        "main menu -> BioSet", median(baseline), median(subject) / median(baseline));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 25;

    QTemporaryDir dir;
    SharedState state;
    state.programDir = dir.path();
    Rytmo menu(state);
    state.settings.UserName = QStringLiteral("鈴木");
    state.settings.UserBirthDate = QStringLiteral("60/01/01");
    const QString tablePath = dir.filePath(QStringLiteral("bench.txt"));
    if (!SaveCorrelationFile(tablePath, correlationTable(350)).ok()) {
        std::printf("cannot write %s\n", qPrintable(tablePath));
        return 1;
    }
    menu.show();

    PaintWatch watch;
    app.installEventFilter(&watch);
    Times times;
    Round round(menu, watch, tablePath, times);
    // The first round loads fonts and code; it is not counted.
    int left = rounds + 1;
    std::function<void()> next = [&] {
        round.biorhythm();
        round.correlation();
        if (--left == rounds)
            times = Times();
        if (left > 0)
            QTimer::singleShot(0, &app, next);
        else
            QCoreApplication::quit();
    };
    watch.then(windowNamed(QStringLiteral("rytmo")), [&](QWidget *) { next(); });
    app.exec();

    std::printf("Click to the opened window's finished first paint, median of %d rounds "
                "(platform %s)\n\n",
        rounds, qPrintable(QGuiApplication::platformName()));
    printAgainst("BioSet OK -> RYBio", times.biorhythm, times.dialog);
    printAgainst("yes -> RYRel, 10 events x 350", times.correlation, times.dialog);
    printAgainst("cycle button on RYRel -> chart", times.cycle, times.dialog);
    std::printf("\nBioSet OK -> RYBio, first paint of each window from the click: main menu "
                "%.2f ms, busy panel %.2f ms, RYBio %.2f ms, RYBio done %.2f ms\n",
        median(times.menuRepaint), median(times.busyPanel), median(times.chartWindow),
        median(times.biorhythm));
    return 0;
}
