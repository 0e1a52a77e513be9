/*
 * Checks the biorhythm chart from the request to the finished window: values and labels of the
 * curves, advice texts, level panels and output buttons. Where only the window matters,
 * prepareBiorhythm() turns a request into a chart that is handed to RYBio directly, without any
 * settings. The chain tests start at the menu button instead and pass through the BioSet dialog
 * and the busy panel to the chart, while a ModalScript answers the windows and ShownWindows notes
 * which ones appeared. Unreadable dates already fail in prepareBiorhythm(), and openChart() turns
 * that failure into a message.
 */
#include "core/biorhythm.h"
#include "core/dates.h"
#include "tests/support/testsupport.h"
#include "ui/charts/bioset.h"
#include "ui/charts/chartlayout.h"
#include "ui/charts/chartview.h"
#include "ui/charts/rybio.h"
#include "ui/kit/hintbutton.h"
#include "ui/kit/panel3d.h"
#include "ui/kit/twips.h"
#include "ui/shell/onway.h"
#include "ui/shell/rytmo.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace rytmo;
using rytmo::test::control;
using rytmo::test::ModalScript;
using rytmo::test::ProgramDir;
using rytmo::test::ShownWindows;

namespace {

// The request BioSet hands over; the shared state is left empty, so the
// window has only this to draw from.
BiorhythmRequest requestOf(
    const QString &name, const QString &birth, const QString &chartDate, int span)
{
    // Filled by position: the three texts have the same type, so a swapped birth date and chart
    // date would still compile. A span of 0 asks for the two weeks around chartDate, 1 for a month
    // starting on it. The dates remain text; reading them is up to prepareBiorhythm().
    return { name, birth, chartDate, span };
}

QString exact(double v)
{
    // Seventeen significant digits tell any two different doubles apart, so a failed == never
    // prints two numbers that look the same.
    return QString::number(v, 'g', 17);
}

} // namespace

// Comments in the tests count points from 1 and the code counts them from 0, so point 8 is
// points[7]. Wherever three things are looped over, the same index stands for the same cycle in
// the series, the titles and the advice panels.
class TestRYBio : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void windowAndControls();
    void pointsAndLabels_data();
    void pointsAndLabels();
    void valuesOfTheKnownDay();
    void birthdayInsideTheSpan();
    void advice_data();
    void advice();
    void levelPanelsFollowThePlot_data();
    void levelPanelsFollowThePlot();
    void outputButtons_data();
    void outputButtons();
    void unreadableDateOpensNoChart_data();
    void unreadableDateOpensNoChart();
    void chainWithoutChart_data();
    void chainWithoutChart();
    void chainDrawsChart();
};

void TestRYBio::windowAndControls()
{
    ProgramDir program;
    const BiorhythmRequest asked = requestOf(
        QStringLiteral("山田"), QStringLiteral("60/01/01"), QStringLiteral("95/07/27"), 0);
    // value() needs a successful result, so the dates given here have to be readable ones. Dates
    // that fail have a test of their own, unreadableDateOpensNoChart().
    RYBio window(program.state, prepareBiorhythm(asked).value());
    QCOMPARE(window.windowTitle(), QStringLiteral("バイオリズム"));
    QCOMPARE(window.size(), QSize(616, 449));
    QCOMPARE(window.palette().color(QPalette::Window), QColor(0, 192, 0));
    auto *pnlTitle = control<Panel3D>(window, "pnlTitle");
    QCOMPARE(pnlTitle->geometry(), QRect(8, 8, 601, 45));
    QCOMPARE(pnlTitle->background(), QColor(192, 255, 192));
    auto *Graph1 = control<ChartView>(window, "Graph1");
    QCOMPARE(Graph1->geometry(), QRect(8, 176, 601, 269));
    auto *cmndOK = control<HintButton>(window, "cmndOK");
    QCOMPARE(cmndOK->text(), QStringLiteral("終了"));
    QCOMPARE(cmndOK->geometry(), QRect(560, 140, 49, 29));
    QCOMPARE(control<HintButton>(window, "cmndOut0")->text(), QStringLiteral("ﾌｧｲﾙ"));
    QCOMPARE(control<HintButton>(window, "cmndOut1")->text(), QStringLiteral("印刷"));

    // The index joins this list with the names below it and with the numbered title panels, so the
    // order of the entries matters.
    const std::array<QColor, 3> titleColours { { { 0, 0, 192 }, { 0, 128, 0 }, { 255, 0, 0 } } };
    const QStringList names { QStringLiteral("体力"), QStringLiteral("感情"),
        QStringLiteral("知性") };
    for (int i = 0; i < 3; ++i) {
        auto *title = control<Panel3D>(window, "pnlRmkTitle", i);
        QCOMPARE(title->text(), names.at(i));
        QCOMPARE(title->background(), titleColours[std::size_t(i)]);
        QCOMPARE(title->foreground(), QColor(Qt::white));
        auto *remark = control<Panel3D>(window, "pnlRmk", i);
        // Each advice panel lies 420 twips below the one before, at 780, 1200 and 1620.
        QCOMPARE(remark->y(), twips(780 + 420 * i));
        QCOMPARE(remark->background(), QColor(192, 192, 192));
    }

    // Listed from top to bottom and not by number: Panel3D3 is the middle one. The panels are
    // children of Graph1, so their positions count from the corner of the chart and not from that
    // of the window.
    const std::array<std::pair<Panel3D *, QString>, 3> levels { {
        { control<Panel3D>(window, "Panel3D1"), QStringLiteral("好調") },
        { control<Panel3D>(window, "Panel3D3"), QStringLiteral("注意") },
        { control<Panel3D>(window, "Panel3D2"), QStringLiteral("不調") },
    } };
    for (const auto &[panel, text] : levels) {
        QCOMPARE(panel->text(), text);
        QCOMPARE(panel->parentWidget(), Graph1);
        QCOMPARE(panel->background(), QColor(128, 128, 128));
        QCOMPARE(panel->foreground(), QColor(Qt::white));
    }
    QCOMPARE(control<Panel3D>(window, "Panel3D1")->size(), QSize(41, 25));
    QCOMPARE(control<Panel3D>(window, "Panel3D3")->size(), QSize(41, 29));

    // The chart is checked through the model the view holds, so no drawn pixels have to be
    // compared.
    const ChartModel &model = Graph1->model();
    QCOMPARE(model.kind, ChartKind::Line);
    QCOMPARE(model.graphTitle, QStringLiteral("バイオリズム (山田, 60/01/01生)"));
    QCOMPARE(model.size(ChartText::GraphTitle), 100);
    QCOMPARE(model.size(ChartText::AxisTitles), 150);
    QCOMPARE(model.size(ChartText::Legend), 100);
    // Checked first, because the next line reads through the optional. With the scale fixed from
    // -1 to 1 the level panels mark the same values in every chart; a scale fitted to the data
    // would shift their meaning.
    QVERIFY(model.fixedY.has_value());
    QVERIFY(model.fixedY->min == -1 && model.fixedY->max == 1);
    QCOMPARE(model.series.size(), 3);
    // This ties each series to its entry in the table of cycles. The plain numbers after the loop
    // would still notice if the colours in the table itself were changed.
    for (std::size_t i = 0; i < 3; ++i) {
        QCOMPARE(model.series[qsizetype(i)].legend, BioCycles()[i].name);
        QCOMPARE(model.series[qsizetype(i)].colour, BioCycles()[i].colour);
    }
    QCOMPARE(model.series[0].colour, 9);
    QCOMPARE(model.series[1].colour, 2);
    QCOMPARE(model.series[2].colour, 12);
    QCOMPARE(
        pnlTitle->text(), QStringLiteral("山田 さん、バイオリズムに注意して行動しましょう！！！"));
}

void TestRYBio::pointsAndLabels_data()
{
    QTest::addColumn<QString>("chartDate");
    QTest::addColumn<int>("span");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("bottomTitle");
    QTest::addColumn<int>("labelSize");

    // Seven days on either side and the day itself make 15 labels: 95/07/01 less 7 days is 24
    // June, and 7 days more is 8 July.
    QTest::newRow("two weeks around 95/07/01") << "95/07/01" << 0
                                               << QStringList { "24", "25", "26", "27", "28", "29",
                                                      "30", "1", "2", "3", "4", "5", "6", "7", "8" }
                                               << "95/07/01の前後２週間を表示" << 100;
    // A month is 31 points however short February is: 28 days and 3 of March here, 29 and 2 in the
    // leap year below. With that many labels the expected text size is 60 instead of 100.
    QStringList february;
    for (int d = 1; d <= 28; ++d)
        february << QString::number(d);
    february << "1"
             << "2"
             << "3";
    QTest::newRow("month 95/02 runs into March")
        << "95/02/01" << 1 << february << "95/02/01から１ヶ月間を表示" << 60;
    QStringList leapFebruary;
    for (int d = 1; d <= 29; ++d)
        leapFebruary << QString::number(d);
    leapFebruary << "1"
                 << "2";
    QTest::newRow("month of a leap February")
        << "96/02/01" << 1 << leapFebruary << "96/02/01から１ヶ月間を表示" << 60;
    // The year is given with four digits, and the title below the chart repeats the date just as
    // it was entered. The labels run from 31 to 1 across the change of year.
    QTest::newRow("two weeks over the new year")
        << "1999/12/28" << 0
        << QStringList { "21", "22", "23", "24", "25", "26", "27", "28", "29", "30", "31", "1", "2",
               "3", "4" }
        << "1999/12/28の前後２週間を表示" << 100;
}

void TestRYBio::pointsAndLabels()
{
    QFETCH(QString, chartDate);
    QFETCH(int, span);
    QFETCH(QStringList, labels);
    QFETCH(QString, bottomTitle);
    QFETCH(int, labelSize);
    ProgramDir program;
    const BiorhythmRequest asked
        = requestOf(QStringLiteral("山田"), QStringLiteral("60/01/01"), chartDate, span);
    RYBio window(program.state, prepareBiorhythm(asked).value());

    const ChartModel &model = control<ChartView>(window, "Graph1")->model();
    QCOMPARE(model.bottomTitle, bottomTitle);
    QCOMPARE(model.size(ChartText::AxisLabels), labelSize);
    QCOMPARE(model.series.size(), 3);
    const QDate birth = *ParseDate(QStringLiteral("60/01/01"));
    const QDate target = *ParseDate(chartDate);
    // Distance of the first point from the chart date. With span 0, k from 0 to 14 gives -7 to 7;
    // in the month view k itself is the distance, from 0 to 30.
    const int first = span == 0 ? -7 : 0;
    for (qsizetype s = 0; s < 3; ++s) {
        const ChartSeries &series = model.series[s];
        // The list of labels also sets how many points each curve must have, 15 or 31.
        QCOMPARE(series.points.size(), labels.size());
        QStringList seen;
        for (qsizetype k = 0; k < series.points.size(); ++k) {
            seen << series.points[k].label;
            // The expectation comes from CycleValue() itself, so this proves which day and which
            // period belong to a point, not that the formula is right. valuesOfTheKnownDay() pins
            // the numbers.
            const double expected = CycleValue(DaysSinceBirth(birth, target.addDays(first + k)),
                BioCycles()[std::size_t(s)].period);
            // Compared with == because QCOMPARE would let doubles pass that are only nearly equal.
            QVERIFY2(series.points[k].value == expected,
                qPrintable(QStringLiteral("series %1 point %2: %3, expected %4")
                               .arg(s)
                               .arg(k + 1)
                               .arg(exact(series.points[k].value), exact(expected))));
        }
        QCOMPARE(seen, labels);
    }
}

// From 60/01/01 to 95/07/27 are 12991 days, which leaves 19 of 23, 27 of 28 and 22 of 33, each in
// the negative half of its cycle. The constants are what the program computes and not the ideal
// sines: the third would be -0.8660254 in theory and is -0.86602497 here. A change in the
// arithmetic of CycleValue(), even in the order of its operations, can therefore fail this test.
void TestRYBio::valuesOfTheKnownDay()
{
    ProgramDir program;
    const BiorhythmRequest asked = requestOf(
        QStringLiteral("山田"), QStringLiteral("60/01/01"), QStringLiteral("95/07/27"), 0);
    RYBio window(program.state, prepareBiorhythm(asked).value());
    const ChartModel &model = control<ChartView>(window, "Graph1")->model();
    QCOMPARE(model.series.size(), 3);
    // Point 8 is the chosen day itself.
    const std::array<double, 3> expected { -0.8878857152003309, -0.2225221628475068,
        -0.8660249680575809 };
    for (qsizetype s = 0; s < 3; ++s) {
        const double v = model.series[s].points[7].value;
        QVERIFY2(v == expected[std::size_t(s)], qPrintable(exact(v)));
        QCOMPARE(QString::number(v, 'f', 6),
            QStringList({ "-0.887886", "-0.222522", "-0.866025" }).at(s));
    }
    QCOMPARE(model.series[0].points[7].label, QStringLiteral("27"));
}

void TestRYBio::birthdayInsideTheSpan()
{
    ProgramDir program;
    // A birth date after the start of the span is accepted. The chart begins on 23 July, four days
    // before the birth, and the curves go on backwards with negative day counts.
    const BiorhythmRequest asked = requestOf(
        QStringLiteral("赤ちゃん"), QStringLiteral("95/07/27"), QStringLiteral("95/07/30"), 0);
    RYBio window(program.state, prepareBiorhythm(asked).value());
    const ChartModel &model = control<ChartView>(window, "Graph1")->model();
    // Point 5 is the birthday (offset -3); point 4 is the day before it.
    const std::array<double, 3> dayBefore { -0.26979671643068376, CycleValue(-1, 28),
        CycleValue(-1, 33) };
    for (qsizetype s = 0; s < 3; ++s) {
        QCOMPARE(model.series[s].points[4].label, QStringLiteral("27"));
        // Exactly zero, since all three cycles start on day 0. One day earlier each must be below
        // zero, for the period of 23 days about -0.27, and one day later above it.
        QVERIFY2(model.series[s].points[4].value == 0.0,
            qPrintable(exact(model.series[s].points[4].value)));
        const double before = model.series[s].points[3].value;
        QVERIFY2(before == dayBefore[std::size_t(s)] && before < 0, qPrintable(exact(before)));
        QVERIFY(model.series[s].points[5].value > 0);
    }
}

// The sign of the value and its direction pick the text, with a caution close to a crossing of
// zero. The peaks lie at a quarter of the period, at 5.75, 7 and 8.25 days. Day 4 comes before all
// of them, and day 10 after all of them but still ahead of the crossings at 11.5, 14 and 16.5.
void TestRYBio::advice_data()
{
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("chartDate");
    QTest::addColumn<int>("span");
    QTest::addColumn<QStringList>("texts");

    const QString caution = QStringLiteral("注意してくださいね　(ﾟﾟ)");
    const QString upMinus
        = QStringLiteral("だんだんよくなりますが、要注意です。少し抑え目にね。　　(^_-)");
    const QString downMinus
        = QStringLiteral("ますます低迷します。ここはじっと我慢の子ですね。　(-.-)");
    // These two wordings are taken from OutlookText(), so they are matched by kind only. The three
    // above are written out and therefore pinned to the letter.
    const QString upPlus = OutlookText(Outlook::UpPlus);
    const QString downPlus = OutlookText(Outlook::DownPlus);

    // The remainders are 19, 27 and 22. The first is past the low point at 17.25 of 23 and rising,
    // the second is one day short of a new cycle and so close to zero, and the third is still
    // falling towards the low point at 24.75 of 33.
    QTest::newRow("60/01/01 on 95/07/27")
        << "60/01/01"
        << "95/07/27" << 0 << QStringList { upMinus, caution, downMinus };
    // On day 0 all three cycles cross zero together, hence the same caution three times.
    QTest::newRow("the birthday") << "60/01/01"
                                  << "60/01/01" << 0 << QStringList { caution, caution, caution };
    QTest::newRow("the birthday, month view")
        << "95/07/01"
        << "95/07/01" << 1 << QStringList { caution, caution, caution };
    // Month view: the advice is for the first, not the middle of the month.
    // 60/01/01 to 95/07/01 is 12965 days: remainders 16, 1, 29.
    QTest::newRow("month view is about the first")
        << "60/01/01"
        << "95/07/01" << 1 << QStringList { downMinus, caution, upMinus };
    // Four days after birth: remainders 4 on every cycle.
    QTest::newRow("rising above zero")
        << "2026/12/16"
        << "2026/12/20" << 0 << QStringList { upPlus, upPlus, upPlus };
    // Ten days after: remainder 10 is past the peak of every cycle.
    QTest::newRow("falling above zero")
        << "95/07/17"
        << "95/07/27" << 0 << QStringList { downPlus, downPlus, downPlus };
}

void TestRYBio::advice()
{
    QFETCH(QString, birth);
    QFETCH(QString, chartDate);
    QFETCH(int, span);
    QFETCH(QStringList, texts);
    ProgramDir program;
    const BiorhythmRequest asked = requestOf(QStringLiteral("山田"), birth, chartDate, span);
    RYBio window(program.state, prepareBiorhythm(asked).value());
    for (int i = 0; i < 3; ++i)
        QCOMPARE(control<Panel3D>(window, "pnlRmk", i)->text(), texts.at(i));
}

void TestRYBio::levelPanelsFollowThePlot_data()
{
    QTest::addColumn<int>("span");
    QTest::newRow("two weeks") << 0;
    QTest::newRow("month") << 1;
}

void TestRYBio::levelPanelsFollowThePlot()
{
    QFETCH(int, span);
    ProgramDir program;
    // The month view has 31 small labels where the two weeks have 15 larger ones, so the plot may
    // be laid out differently and the panels are checked against both.
    const BiorhythmRequest asked = requestOf(QStringLiteral("山田"), QStringLiteral("60/01/01"),
        span == 0 ? QStringLiteral("95/07/27") : QStringLiteral("95/07/01"), span);
    RYBio window(program.state, prepareBiorhythm(asked).value());
    window.show();
    // A child widget counts as visible only while its window is shown, so the isVisible() checks
    // below need this.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto *Graph1 = control<ChartView>(window, "Graph1");
    // Worked out again from the model and rectangle of the view, to learn where the frame and the
    // texts of the chart lie.
    const ChartLayout layout = layoutChart(Graph1->model(), QRectF(Graph1->rect()));
    QVERIFY(layout.hasPlot);
    // The view's value area: its top is +1, its bottom -1 on the fixed scale.
    const QRectF area = Graph1->plotRect();
    QVERIFY(!area.isEmpty());
    auto *Panel3D1 = control<Panel3D>(window, "Panel3D1");
    auto *Panel3D3 = control<Panel3D>(window, "Panel3D3");
    auto *Panel3D2 = control<Panel3D>(window, "Panel3D2");
    // The top, middle and bottom of the value area stand for 1, 0 and -1, so 好調 belongs at the
    // highest value and 不調 at the lowest.
    const std::array<std::pair<Panel3D *, double>, 3> levels { { { Panel3D1, area.top() },
        { Panel3D3, area.center().y() }, { Panel3D2, area.bottom() } } };
    for (const auto &[panel, line] : levels) {
        // QRect::center() drops half pixels: a panel 25 high with its top at 0 gives 12, while its
        // true middle is 12.5. The added half makes up for this. The tolerance of one pixel below
        // allows for panels that sit on whole pixels while the line may fall between two.
        const double centre = panel->geometry().center().y() + 0.5;
        QVERIFY2(qAbs(centre - line) <= 1.0,
            qPrintable(
                QStringLiteral("%1: centre %2, line %3").arg(panel->text()).arg(centre).arg(line)));
        QCOMPARE(panel->x(), 0);
        QVERIFY(panel->isVisible());
        QVERIFY(Graph1->rect().contains(panel->geometry()));
        // Left of the frame, clear of every text of the chart.
        QVERIFY2(panel->geometry().right() < layout.plot.left(), qPrintable(panel->text()));
        for (const ChartTextItem &item : layout.texts) {
            QVERIFY2(!item.rect.intersects(QRectF(panel->geometry())),
                qPrintable(panel->text() + QStringLiteral(" overlaps ") + item.text));
        }
    }
    // bottom() is the last pixel row inside a panel, so < lets neighbours touch but refuses an
    // overlap.
    QVERIFY(Panel3D1->geometry().bottom() < Panel3D3->geometry().top());
    QVERIFY(Panel3D3->geometry().bottom() < Panel3D2->geometry().top());
}

void TestRYBio::outputButtons_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("opens");
    QTest::newRow("file") << 0 << "表示中のグラフをファイル（ＢＭＰ形式）に\nセーブします。"
                          << "バイオリズムセーブ";
    QTest::newRow("print") << 1 << "表示中のグラフを印刷します。"
                           << "プリンター";
}

void TestRYBio::outputButtons()
{
    QFETCH(int, index);
    QFETCH(QString, hint);
    QFETCH(QString, opens);
    ProgramDir program;
    const BiorhythmRequest asked = requestOf(
        QStringLiteral("山田"), QStringLiteral("60/01/01"), QStringLiteral("95/07/27"), 0);
    ModalScript script;
    RYBio window(program.state, prepareBiorhythm(asked).value());
    window.show();
    HintButton *button = control<HintButton>(window, "cmndOut", index);

    test::SeenMessage seen;
    // The script takes new steps after earlier ones are used up. The hint is announced and
    // answered first, and the window of the left click is announced only afterwards.
    script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &seen));
    test::rightPress(button);
    QVERIFY(seen.seen);
    QCOMPARE(seen.text, hint);
    QCOMPARE(seen.title, button->text());
    QCOMPARE(seen.icon, QMessageBox::Information);

    // A click hands the chart to the output under the window's caption.
    script.expect<QWidget>(opens, test::dismiss());
    // The window is picked out by the title from the row, whatever its type. dismiss() has closed
    // it by the time this click returns.
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(script.done());
}

void TestRYBio::unreadableDateOpensNoChart_data()
{
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("chartDate");
    QTest::addColumn<int>("span");
    QTest::addColumn<QString>("message");

    // Begins with a line break and so forms the last line of each message. In the rows + binds
    // tighter than <<, so the text is complete before it goes into the table.
    const QString tail = QStringLiteral("\nバイオリズムは表示できません。");
    QTest::newRow("birth date letters")
        << "xx"
        << "95/07/27" << 0 << "生年月日の「xx」は日付として読めません。" + tail;
    QTest::newRow("birth date empty")
        << ""
        << "95/07/27" << 0 << "生年月日の「」は日付として読めません。" + tail;
    // The day has to exist: 31 February is refused and not carried over into March.
    QTest::newRow("chart date 31 February")
        << "60/01/01"
        << "95/02/31" << 0 << "指定日の「95/02/31」は日付として読めません。" + tail;
    QTest::newRow("month 13") << "60/01/01"
                              << "95/13/01" << 1
                              << "指定日の「95/13/01」は日付として読めません。" + tail;
    // Both dates are named, the birth date first, and the closing line follows once for the two of
    // them.
    QTest::newRow("both") << "60/13/01"
                          << "x" << 0
                          << "生年月日の「60/13/01」は日付として読めません。\n"
                             "指定日の「x」は日付として読めません。"
            + tail;
}

void TestRYBio::unreadableDateOpensNoChart()
{
    QFETCH(QString, birth);
    QFETCH(QString, chartDate);
    QFETCH(int, span);
    QFETCH(QString, message);
    ProgramDir program;
    const BiorhythmRequest asked = requestOf(QStringLiteral("山田"), birth, chartDate, span);
    ModalScript script;

    // The failure is checked on its own first, with no window involved. The same result then goes
    // to openChart(), which has to show exactly this message.
    const Result<BiorhythmChart> prepared = prepareBiorhythm(asked);
    QVERIFY(!prepared.ok());
    QCOMPARE(prepared.failure(), Failure(FailureCause::UnreadableDate, message));

    // Stands in for the menu's busy panel. It has to be up before the call, or its being gone
    // afterwards would prove nothing.
    OnWay busy;
    busy.showBusy(QStringLiteral("バイオリズムを計算中です"));
    QVERIFY(busy.isVisible());
    bool busyGoneBeforeMessage = false;
    test::SeenMessage seen;
    // Visibility is read inside the step, while the message is open. After openChart() has
    // returned nobody could tell whether the panel went before the message or after it.
    script.expect<QMessageBox>([&](QMessageBox &box) {
        busyGoneBeforeMessage = !busy.isVisible();
        test::answer(QMessageBox::Ok, &seen)(box);
    });
    // Nothing to show: the chain's end tells why and opens no window.
    ShownWindows shown;
    // The type argument names the window that a good result would open. With a failed one the call
    // answers like a cancelled dialog.
    QCOMPARE(openChart<RYBio>(program.state, prepared, &busy, nullptr), int(QDialog::Rejected));

    QVERIFY(seen.seen);
    QCOMPARE(seen.text, message);
    QCOMPARE(seen.title, QStringLiteral("バイオリズム"));
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QVERIFY(busyGoneBeforeMessage);
    QVERIFY(!busy.isVisible());
    // The list holds the classes of windows shown since the recorder was made. It is printed on
    // failure, to tell what did appear.
    QVERIFY2(
        !shown.names.contains(QStringLiteral("rytmo::RYBio")), qPrintable(shown.names.join(u',')));
    QVERIFY(script.done());
}

// The first column says what the step does with the request dialog. It is empty in the last row,
// where the menu refuses the missing name and the dialog never opens.
void TestRYBio::chainWithoutChart_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("withUser");
    QTest::newRow("Cancel") << "cancel" << true;
    QTest::newRow("close box") << "close" << true;
    QTest::newRow("OK with the date field empty") << "empty" << true;
    QTest::newRow("month view, date field empty") << "emptyMonth" << true;
    QTest::newRow("no user name") << "" << false;
}

void TestRYBio::chainWithoutChart()
{
    QFETCH(QString, how);
    QFETCH(bool, withUser);
    ProgramDir program;
    // The birth date is there in every row, so the refusal in the last one is due to the name
    // alone.
    program.writeSettings({ withUser ? QStringLiteral("氏名= 鈴木") : QStringLiteral("氏名= "),
        QStringLiteral("生年月日= 55/05/05") });
    // The request of an earlier chart, which no Cancel may touch.
    program.state.SubjectName = QStringLiteral("前");
    program.state.SubjectBirthDate = QStringLiteral("50/05/05");
    program.state.ChartDate = QStringLiteral("90/01/01");
    program.state.ChartSpan = 1;
    ModalScript script;
    Rytmo menu(program.state);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QCOMPARE(program.state.settings.UserName.isEmpty(), !withUser);

    // Made after the menu is on screen, so the menu itself is not in the list and the exact
    // comparison below needs no entry for it.
    ShownWindows shown;
    test::SeenMessage nameCheck;
    if (!withUser) {
        script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &nameCheck));
    } else {
        script.expect<BioSet>([&](BioSet &dialog) {
            if (how == QLatin1String("cancel")) {
                QTest::mouseClick(control<HintButton>(dialog, "cmndEnd"), Qt::LeftButton);
            } else if (how == QLatin1String("close")) {
                dialog.close();
            } else {
                // Both remaining rows press OK with the date field cleared. The month row switches
                // the option first, so an empty date is tried with either span.
                if (how == QLatin1String("emptyMonth"))
                    control<OptionButton3D>(dialog, "optBio1")->setChecked(true);
                control<QLineEdit>(dialog, "txtBioDate")->clear();
                QTest::mouseClick(control<HintButton>(dialog, "cmndOK"), Qt::LeftButton);
            }
        });
    }
    QTest::mouseClick(control<HintButton>(menu, "cmndBio"), Qt::LeftButton);

    QVERIFY(script.done());
    // Stronger than asking whether the panel is visible now: it must not have appeared even for a
    // moment.
    QVERIFY(!shown.names.contains(QStringLiteral("rytmo::OnWay")));
    QVERIFY(!shown.names.contains(QStringLiteral("rytmo::RYBio")));
    QVERIFY(!control<OnWay>(menu, "OnWay")->isVisible());
    if (withUser) {
        // The exact list also rules out a message box, so an empty date ends the chain without a
        // word.
        QCOMPARE(shown.names, QStringList { QStringLiteral("rytmo::BioSet") });
    } else {
        QVERIFY(!shown.names.contains(QStringLiteral("rytmo::BioSet")));
        QVERIFY(nameCheck.text.startsWith(QStringLiteral("氏名と生年月日を入力してください。")));
    }
    // Skipped for the rows that press OK, where the earlier request is not promised to survive.
    if (how == QLatin1String("cancel") || how == QLatin1String("close") || !withUser) {
        QCOMPARE(program.state.SubjectName, QStringLiteral("前"));
        QCOMPARE(program.state.ChartDate, QStringLiteral("90/01/01"));
    }
}

void TestRYBio::chainDrawsChart()
{
    ProgramDir program;
    program.writeSettings({ QStringLiteral("氏名= 山田"), QStringLiteral("生年月日= 60/01/01") });
    // The clock must be replaced before the dialog opens. OK is then pressed without touching a
    // field, so the chart date is the day this clock gives, and the state ends up with 95/07/27
    // and span 0.
    program.state.clock = [] { return QDate(1995, 7, 27); };
    ModalScript script;
    Rytmo menu(program.state);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));

    ShownWindows shown;
    // Both flags start with the value that fails, so a step that never ran cannot pass for a
    // hidden panel.
    bool busyShownWhileRequestOpen = true;
    bool busyVisibleInChart = true;
    QStringList advice;
    QString graphTitle;
    // Both steps run within the one click on the menu. This one ends the dialog with OK, after
    // which the chain goes on and opens the chart, which the next step reads and closes.
    script.expect<BioSet>([&](BioSet &request) {
        busyShownWhileRequestOpen = control<OnWay>(menu, "OnWay")->isVisible();
        QTest::mouseClick(control<HintButton>(request, "cmndOK"), Qt::LeftButton);
    });
    script.expect<RYBio>([&](RYBio &chart) {
        busyVisibleInChart = control<OnWay>(menu, "OnWay")->isVisible();
        for (int i = 0; i < 3; ++i)
            advice << control<Panel3D>(chart, "pnlRmk", i)->text();
        graphTitle = control<ChartView>(chart, "Graph1")->model().graphTitle;
        QTest::mouseClick(control<HintButton>(chart, "cmndOK"), Qt::LeftButton);
    });
    QTest::mouseClick(control<HintButton>(menu, "cmndBio"), Qt::LeftButton);

    QVERIFY(script.done());
    // The order counts. The busy panel comes between dialog and chart, yet the script has no step
    // for it, because it does not appear as a modal window.
    QCOMPARE(shown.names,
        (QStringList { QStringLiteral("rytmo::BioSet"), QStringLiteral("rytmo::OnWay"),
            QStringLiteral("rytmo::RYBio") }));
    QVERIFY(!busyShownWhileRequestOpen);
    QVERIFY(!busyVisibleInChart);
    QVERIFY(!control<OnWay>(menu, "OnWay")->isVisible());
    QCOMPARE(graphTitle, QStringLiteral("バイオリズム (山田, 60/01/01生)"));
    // The same three texts as in the first row of advice_data(), for the same dates: the way
    // through settings and dialog must lead to the same chart as a request made by hand.
    QCOMPARE(advice,
        (QStringList { OutlookText(Outlook::UpMinus), OutlookText(Outlook::Caution),
            OutlookText(Outlook::DownMinus) }));
    QCOMPARE(program.state.ChartDate, QStringLiteral("95/07/27"));
    QCOMPARE(program.state.ChartSpan, 0);
}

QTEST_MAIN(TestRYBio)
#include "tst_rybio.moc"
