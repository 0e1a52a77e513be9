/*
 * Draws one person's three biorhythm curves around a chosen day, with that day's outlook in words
 * above them. prepareBiorhythm() turns the request's date texts into dates or a Failure, so the
 * window starts from dates already read. The constructor builds the controls, then calls load() to
 * fill and draw Graph1's model and set the texts. The level panels are children of Graph1, and
 * placeLevelPanels() lines them up with the plot after loading and when the chart is resized.
 */
#include "ui/charts/rybio.h"

#include "core/biorhythm.h"
#include "core/dates.h"
#include "core/messages.h"
#include "ui/charts/chartview.h"
#include "ui/kit/controls.h"
#include "ui/kit/hintbutton.h"
#include "ui/kit/panel3d.h"
#include "ui/kit/twips.h"

#include <QEvent>
#include <QStringList>

namespace rytmo {

namespace {

const QString Caption = QStringLiteral("バイオリズム");

struct Span
{
    int points;
    int firstOffset; // day offset of point 1 from ChartDate
    QString suffix;
    int labelSize; // axis labels, percent
};

// A chartSpan of 1 starts on the chart date and runs 30 days past it (offsets 0 to 30). Any other
// value gives 15 days with the chart date in the middle (offsets -7 to 7).
Span spanOf(int chartSpan)
{
    if (chartSpan == 1)
        return { 31, 0, QStringLiteral("から１ヶ月間を表示"), 60 };
    return { 15, -7, QStringLiteral("の前後２週間を表示"), 100 };
}

// Sets no position: placeLevelPanels() does that, in the chart's own coordinates. The parent owns
// the panel.
Panel3D *panel(const QString &name, const QString &caption, QWidget *parent)
{
    auto *p = new Panel3D(caption, parent);
    p->setObjectName(name);
    return p;
}

} // namespace

Result<BiorhythmChart> prepareBiorhythm(const BiorhythmRequest &request)
{
    // Both texts are read before either is tested, so two bad dates are reported in one Failure.
    const auto birth = ParseDate(request.subjectBirthDate);
    const auto target = ParseDate(request.chartDate);
    if (birth && target)
        return BiorhythmChart { request, *birth, *target };
    QStringList problems;
    if (!birth)
        problems << UnreadableDateText(QStringLiteral("生年月日の"), request.subjectBirthDate);
    if (!target)
        problems << UnreadableDateText(QStringLiteral("指定日の"), request.chartDate);
    return Failure(FailureCause::UnreadableDate, NoBiorhythmMessage(problems));
}

QString RYBio::caption()
{
    return Caption;
}

RYBio::RYBio(SharedState &state, const BiorhythmChart &chart, QWidget *parent)
    : ChartWindow(state, Caption, parent)
{
    setObjectName(QStringLiteral("RYBio"));
    setClientSizeTwips(this, 9240, 6735);
    setBackColour(this, QColor(0, 192, 0));

    pnlTitle = placed<Panel3D>(this, "pnlTitle", 120, 120, 9015, 675, QString());
    pnlTitle->setColours(QColor(192, 255, 192));

    // Indexed like BioCycles(). The curves take their colour from BioCycles() itself, so a change
    // here does not reach them.
    static const std::array<QColor, 3> titleColours { { { 0, 0, 192 }, { 0, 128, 0 },
        { 255, 0, 0 } } };
    for (std::size_t i = 0; i < 3; ++i) {
        // Rows start at 780, 1200 and 1620 twips. The step is 15 less than the height, so
        // neighbours overlap slightly, and the last row ends at 2055, above the buttons at 2100.
        const int top = 780 + 420 * int(i);
        pnlRmkTitle[i] = placed<Panel3D>(
            this, QStringLiteral("pnlRmkTitle%1").arg(i), 120, top, 1095, 435, BioCycles()[i].name);
        pnlRmkTitle[i]->setColours(titleColours[i], Qt::white);
        pnlRmk[i] = placed<Panel3D>(
            this, QStringLiteral("pnlRmk%1").arg(i), 1200, top, 7935, 435, QString());
        pnlRmk[i]->setColours(QColor(192, 192, 192));
    }

    placeOutputButtons(2100);
    cmndOK = placed<HintButton>(this, "cmndOK", 8400, 2100, 735, 435, QStringLiteral("終了"));
    connect(cmndOK, &QPushButton::clicked, this, &QDialog::accept);

    Graph1 = placed<ChartView>(this, "Graph1", 120, 2640, 9015, 4035);
    // The chart's design sizes; loading sets the graph title and the labels again.
    ChartModel &model = Graph1->model();
    model.setTextSize(ChartText::GraphTitle, 200);
    model.setTextSize(ChartText::AxisTitles, 150);
    model.setTextSize(ChartText::AxisLabels, 70);
    model.setTextSize(ChartText::Legend, 100);
    // Room at the left edge for the level panels, clear of the tick labels.
    model.leftInset = twips(615) + 2;

    const QColor levelGrey(128, 128, 128);
    Panel3D1 = panel(QStringLiteral("Panel3D1"), QStringLiteral("好調"), Graph1);
    Panel3D1->resize(twipsSize(615, 375));
    Panel3D3 = panel(QStringLiteral("Panel3D3"), QStringLiteral("注意"), Graph1);
    Panel3D3->resize(twipsSize(615, 435));
    Panel3D2 = panel(QStringLiteral("Panel3D2"), QStringLiteral("不調"), Graph1);
    Panel3D2->resize(twipsSize(615, 375));
    for (Panel3D *p : { Panel3D1, Panel3D3, Panel3D2 })
        p->setColours(levelGrey, Qt::white);
    // Installed once all three level panels exist, since a resize makes placeLevelPanels() use
    // them.
    Graph1->installEventFilter(this);

    centreOnScreen(this);
    update();
    load(chart);
    update();
}

void RYBio::load(const BiorhythmChart &chart)
{
    const BiorhythmRequest &request = chart.request;
    const Span span = spanOf(request.chartSpan);
    const QString bottomTitle = request.chartDate + span.suffix;
    const QDate target = chart.target;
    // The chart date's day count, to which the offsets are added. With a base of 3, the two-week
    // view starts at day -4, so CycleValue() is also given negative days.
    const qint64 base = DaysSinceBirth(chart.birth, target);

    ChartModel &model = Graph1->model();
    model.reset();
    model.setTextSize(ChartText::GraphTitle, 100);
    model.setTextSize(ChartText::AxisLabels, span.labelSize);
    model.graphTitle = QStringLiteral("バイオリズム (") + request.subjectName + QStringLiteral(", ")
        + request.subjectBirthDate + QStringLiteral("生)");
    model.bottomTitle = bottomTitle;
    model.kind = ChartKind::Line;
    // Must come before the loops, which index three series of span.points points.
    model.setShape(3, span.points);
    // The level panels stand for +1, 0 and -1, so the scale never follows the data.
    model.fixedY = FixedAxis { -1, 1, 5 };
    for (std::size_t i = 0; i < 3; ++i) {
        const BioCycle &cycle = BioCycles()[i];
        ChartSeries &series = model.series[qsizetype(i)];
        series.legend = cycle.name;
        series.colour = cycle.colour;
        series.marker = int(i);
        for (int k = 0; k < span.points; ++k) {
            const int offset = span.firstOffset + k;
            ChartPoint &point = series.points[k];
            point.value = CycleValue(base + offset, cycle.period);
            // Only the day of the month is shown, so labels can repeat: 31 points from 1 February
            // in a common year end on 3 March, and 1, 2 and 3 appear twice.
            point.label = QString::number(target.addDays(offset).day());
        }
    }
    Graph1->draw();
    placeLevelPanels();

    pnlTitle->setText(
        request.subjectName + QStringLiteral(" さん、バイオリズムに注意して行動しましょう！！！"));
    // The outlook is for the chart date itself, whichever span is drawn.
    for (std::size_t i = 0; i < 3; ++i)
        pnlRmk[i]->setText(OutlookText(DayOutlook(base, BioCycles()[i].period)));
}

bool RYBio::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Graph1 && event->type() == QEvent::Resize)
        placeLevelPanels();
    return QDialog::eventFilter(watched, event);
}

void RYBio::placeLevelPanels()
{
    // The scale is fixed to -1..+1, so the plot's top, middle and bottom
    // are the good, zero and bad lines.
    const QRectF plot = Graph1->plotRect();
    const auto put = [this](Panel3D *p, double centreY) {
        // Keeps a panel inside the chart when its line is near an edge: 24 high and centred on y
        // 10, it would start at -2 and is put at 0.
        const int y
            = qBound(0, qRound(centreY - p->height() / 2.0), Graph1->height() - p->height());
        p->move(0, y);
    };
    put(Panel3D1, plot.top());
    put(Panel3D3, plot.center().y());
    put(Panel3D2, plot.bottom());
}

} // namespace rytmo
