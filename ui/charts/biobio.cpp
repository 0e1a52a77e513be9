/*
 * Turns a request for two persons into parsed dates, then draws one scatter marker per cycle for a
 * single day and lets the user move that day back or forward. prepareTwoPerson runs first, and the
 * window is built from its result, so the constructor does no date checking. The constructor fills
 * the date field, sets up the parts of the chart that stay the same, and plots. After that each
 * button press goes through step, which updates ShownDay and the field together and calls plotDay
 * to redraw.
 */
#include "ui/charts/biobio.h"

#include "core/biorhythm.h"
#include "core/dates.h"
#include "core/messages.h"
#include "ui/charts/chartview.h"
#include "ui/kit/controls.h"
#include "ui/kit/fonts.h"
#include "ui/kit/hintbutton.h"
#include "ui/kit/messagebox.h"
#include "ui/kit/panel3d.h"
#include "ui/kit/twips.h"

#include <QLineEdit>
#include <QStringList>

namespace rytmo {

namespace {

const QString Caption = QStringLiteral("バイオ－バイオ");

// Marker shapes of the three cycles, in the order of BioCycles.
constexpr std::array<int, 3> CycleMarkers { 7, 5, 3 };

// Builds the hint for either date button: only the first line differs, and the empty second entry
// becomes a blank line once the list is joined.
QString dateHint(const QString &firstLine)
{
    const QStringList lines {
        firstLine,
        QString(),
        QStringLiteral("☆グラフ上には体力・感情・知性の３点が"),
        QStringLiteral("　表示されるはずですが、もしそうでない"),
        QStringLiteral("　ときは、これらのボタンで日付を前後に"),
        QStringLiteral("　移動してみてください。"),
        QStringLiteral("　もしそれでも直らないようなら、その日"),
        QStringLiteral("　・その相手との関係を表示するのはあき"),
        QStringLiteral("　らめてくださいm(__)m"),
        QStringLiteral("☆内部の変数の値によっては、グラフ上で"),
        QStringLiteral("　点が二つにわかれてしまうことがたまに"),
        QStringLiteral("　あるようです(ﾟoﾟ)"),
    };
    return lines.join(u'\n');
}

} // namespace

// Checks the first person's birth date, then the second's, then the chart date, and returns at the
// first that fails. With both birth dates unreadable, only the first person's is reported. A
// partly filled chart never leaves this function.
Result<TwoPersons> prepareTwoPerson(const TwoPersonRequest &request)
{
    const std::array<QString, 2> birthFields { QStringLiteral("１人目の生年月日"),
        QStringLiteral("２人目の生年月日") };
    TwoPersons chart;
    for (std::size_t i = 0; i < 2; ++i) {
        const TwoPersonRequest::Person &person = request.persons[i];
        const auto birth = ParseDate(person.birthDate);
        if (!birth)
            return Failure(FailureCause::UnreadableDate,
                UnreadableDateText(birthFields[i] + u'の', person.birthDate));
        chart.persons[i] = { person.name, *birth };
    }
    const auto day = ParseDate(request.chartDate);
    if (!day)
        return Failure(FailureCause::UnreadableDate,
            UnreadableDateText(QStringLiteral("日付の"), request.chartDate));
    chart.day = *day;
    // The typed text travels beside the parsed day, so the window opens with the user's own
    // spelling of the date.
    chart.dayText = request.chartDate;
    return chart;
}

QString BioBio::caption()
{
    return Caption;
}

// ShownDay and m_persons are set in the initialiser list because setUpChart and plotDay, called at
// the end of the body, read them.
BioBio::BioBio(SharedState &state, const TwoPersons &persons, QWidget *parent)
    : ChartWindow(state, Caption, parent)
    , ShownDay(persons.day)
    , m_persons(persons.persons)
{
    setObjectName(QStringLiteral("BioBio"));
    setClientSizeTwips(this, 9210, 6720);
    setBackColour(this, QColor(0, 128, 128));

    Panel3D1 = placed<Panel3D>(this, "Panel3D1", 120, 60, 1455, 495, QStringLiteral("日付"));

    txtBioDate = placed<QLineEdit>(this, "txtBioDate", 1560, 60, 1455, 450);
    txtBioDate->setFont(msMinchoFont());
    Panel3D1->setBuddy(txtBioDate); // the field's name for a screen reader

    cmndDate[0] = placed<HintButton>(this, "cmndDate0", 3240, 60, 735, 435, QStringLiteral("前"));
    cmndDate[0]->setHint(dateHint(QStringLiteral("日付を１日戻します。")));
    cmndDate[1] = placed<HintButton>(this, "cmndDate1", 3960, 60, 735, 435, QStringLiteral("次"));
    cmndDate[1]->setHint(dateHint(QStringLiteral("日付を１日進めます。")));
    connect(cmndDate[0], &QPushButton::clicked, this, [this] { step(-1); });
    connect(cmndDate[1], &QPushButton::clicked, this, [this] { step(1); });

    placeOutputButtons(60);

    cmndOK = placed<HintButton>(this, "cmndOK", 8400, 60, 735, 435, QStringLiteral("終了"));
    cmndOK->setHint(QStringLiteral("メインメニュに戻ります。"));
    connect(cmndOK, &QPushButton::clicked, this, &BioBio::accept);

    Graph1 = placed<ChartView>(this, "Graph1", 120, 660, 9015, 6015);

    centreOnScreen(this);

    // The field must be filled before the next two calls: both build the graph title from its
    // text, and plotDay also keeps that text as the fallback for a failed step.
    txtBioDate->setText(persons.dayText);
    setUpChart();
    plotDay();
}

// Sets what does not depend on the day: text sizes, axis titles, the number of series and their
// look. It runs once, before the first plotDay, which writes into the points that setShape makes
// here.
void BioBio::setUpChart()
{
    ChartModel &chart = Graph1->model();
    chart.reset();
    chart.setTextSize(ChartText::GraphTitle, 100);
    chart.setTextSize(ChartText::AxisLabels, 100);
    chart.setTextSize(ChartText::AxisTitles, 150);
    chart.setTextSize(ChartText::Legend, 100);
    chart.graphTitle = Caption + QStringLiteral(" (") + txtBioDate->text() + u')';
    chart.bottomTitle = m_persons[0].name;
    chart.leftTitle = m_persons[1].name;
    chart.kind = ChartKind::Scatter;
    // Two identical points per series: one marker each.
    chart.setShape(int(BioCycles().size()), 2);
    chart.fixedY = FixedAxis { -1, 1, 5 };
    for (std::size_t k = 0; k < BioCycles().size(); ++k) {
        ChartSeries &series = chart.series[qsizetype(k)];
        series.legend = BioCycles()[k].name;
        series.colour = BioCycles()[k].colour;
        // CycleMarkers is indexed in step with BioCycles, so a cycle added there needs a marker
        // added to the array as well.
        series.marker = CycleMarkers[k];
    }
}

// The values come from ShownDay but the title comes from the date field, so a caller must make the
// two agree first.
void BioBio::plotDay()
{
    ChartModel &chart = Graph1->model();
    m_chartedText = txtBioDate->text();
    chart.graphTitle = Caption + QStringLiteral(" (") + m_chartedText + u')';
    const qint64 days0 = DaysSinceBirth(m_persons[0].birthDay, ShownDay);
    const qint64 days1 = DaysSinceBirth(m_persons[1].birthDay, ShownDay);
    // Both coordinates use the same period, so two persons born on the same day get x equal to y
    // for each cycle.
    for (std::size_t k = 0; k < BioCycles().size(); ++k) {
        const int period = BioCycles()[k].period;
        const double x = CycleValue(days0, period);
        const double y = CycleValue(days1, period);
        for (ChartPoint &point : chart.series[qsizetype(k)].points) {
            point.x = x;
            point.value = y;
        }
    }
    Graph1->draw();
}

// Counts from the text in the field, not from ShownDay. If the chart shows the 10th and the user
// types the 20th, the next button charts the 21st and the previous button the 19th.
void BioBio::step(int days)
{
    const QString text = txtBioDate->text();
    const auto day = ParseDate(text);
    // A step past either end of the calendar has no date text to show.
    const QDate next = day ? day->addDays(days) : QDate();
    // Unreadable text arrives here as a null QDate and shares this branch with a step off the
    // calendar. ShownDay and m_chartedText are left alone, so the chart still matches the restored
    // text.
    if (!IsWritableDate(next)) {
        // A day at an end of the calendar is readable; only its neighbour is not.
        const QString problem = day ? NoNeighbourDayText(text, days < 0)
                                    : UnreadableDateText(QStringLiteral("日付の"), text);
        showMessage(this, problem, Caption, MessageIcon::Exclamation);
        // As the request dialogs do: back to the day the chart shows, ready
        // to be typed over.
        txtBioDate->setText(m_chartedText);
        txtBioDate->setFocus(Qt::OtherFocusReason);
        txtBioDate->selectAll();
        return;
    }
    ShownDay = next;
    // Rewrites the field in FormatDate's form, whatever form was typed. The next step parses this
    // text again, so ParseDate has to be able to read what FormatDate writes.
    txtBioDate->setText(FormatDate(ShownDay));
    plotDay();
}

} // namespace rytmo
