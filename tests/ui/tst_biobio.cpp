/*
 * Drives the two-person chart window through its real controls and checks what it draws, writes
 * and refuses. Most tests build a request, turn it into two parsed persons with prepareTwoPerson,
 * open a BioBio on them and read the ChartModel behind Graph1. The last tests start further out,
 * at openChart or at the main menu's runTwoPersonChain, to cover the hand-over between windows.
 * Modal windows run inside the call that opens them, so each test queues its answers in a
 * ModalScript before that call and checks done() afterwards. Expected positions come from
 * CycleValue, anchored by a few literal numbers.
 */
#include "ui/charts/biobio.h"

#include "core/biorhythm.h"
#include "core/dates.h"
#include "tests/support/testsupport.h"
#include "ui/charts/boboset.h"
#include "ui/charts/chartview.h"
#include "ui/kit/hintbutton.h"
#include "ui/kit/panel3d.h"
#include "ui/kit/twips.h"
#include "ui/shell/onway.h"
#include "ui/shell/rytmo.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace rytmo;
using namespace rytmo::test;

namespace {

// The window title and the title of its refusal messages are both compared with this text. The
// chart title and the save dialog's title start with the same words, written out again in their
// tests.
const QString Caption = QStringLiteral("バイオ－バイオ");

// The defaults are one complete, readable request, so makeRequest({}) gives a chart that opens. A
// test overrides just the fields it is about, and several tests rely on the default birth dates
// when they call showsDay.
struct Request
{
    QString name0 = QStringLiteral("山田");
    QString birth0 = QStringLiteral("60/01/01");
    QString name1 = QStringLiteral("ABC");
    QString birth1 = QStringLiteral("61/02/03");
    QString day = QStringLiteral("95/07/27");
};

// A confirmed request, as the chain hands it to the chart window; the shared
// state is left empty, so the window has only this to draw from.
TwoPersonRequest makeRequest(const Request &r)
{
    // The order of the two persons matters: the first ends up on the horizontal axis and the
    // second on the vertical one, as chartSettings checks through the axis titles.
    return { { { { r.name0, r.birth0 }, { r.name1, r.birth1 } } }, r.day };
}

QString bits(double v)
{
    // Seventeen significant digits are enough to tell any two different doubles apart, so a
    // failure message never prints two unequal values as the same text.
    return QString::number(v, 'g', 17);
}

// Every point of series k must sit at (x, y) exactly.
bool pointsAt(const ChartModel &chart, int k, double x, double y, QString *why)
{
    // This looks at the points that are there and does not count them; chartSettings is the test
    // that requires two per series. As each point must match the same x and y, the points of one
    // series have to coincide.
    for (const ChartPoint &p : chart.series.at(k).points) {
        // The comparison is exact on purpose. A tolerance would hide a change in the order or
        // precision of the arithmetic.
        if (p.x != x || p.value != y) {
            *why = QStringLiteral("series %1 at (%2, %3), expected (%4, %5)")
                       .arg(k)
                       .arg(bits(p.x), bits(p.value), bits(x), bits(y));
            return false;
        }
    }
    // The result goes back as a bool with a reason because the QTest macros return only from the
    // function they stand in. Used in here, they would let the calling test carry on after a
    // failure.
    return true;
}

// The points the chart must show for two birth dates on one day.
bool showsDay(const ChartModel &chart, QDate birth0, QDate birth1, QDate day, QString *why)
{
    // Series k is paired with cycle k, so the chart must list its series in the order of
    // BioCycles(). For each cycle, person 0's value is x and person 1's value is y, both for the
    // same day.
    for (int k = 0; k < 3; ++k) {
        const int period = BioCycles()[std::size_t(k)].period;
        if (!pointsAt(chart, k, CycleValue(DaysSinceBirth(birth0, day), period),
                CycleValue(DaysSinceBirth(birth1, day), period), why))
            return false;
    }
    return true;
}

QDate date(const char *text)
{
    // The parse result is dereferenced unchecked, so the text must be a readable date. Two-digit
    // years such as 60 and 95 are read as 1960 and 1995 here.
    return *ParseDate(QString::fromUtf8(text));
}

} // namespace

// Qt Test runs each private slot as a test, except those ending in _data, which fill the table for
// the slot of the same name. A table-driven slot runs once per row and builds a new ProgramDir and
// window each time, so no row sees the state left by another.
class TestBioBio : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void layout();
    void chartSettings();
    void knownDay();
    void pointsOnLines_data();
    void pointsOnLines();
    void stepDay_data();
    void stepDay();
    void hints_data();
    void hints();
    void outputButtons();
    void unreadableTypedDate_data();
    void unreadableTypedDate();
    void unreadableAtOpening_data();
    void unreadableAtOpening();
    void closeButton();
    void chainOpensNoChart_data();
    void chainOpensNoChart();
    void chainShowsChart();
};

void TestBioBio::layout()
{
    // Declared before the window because locals are destroyed in reverse order, so the state
    // passed to the window outlives it. The other tests keep the same order.
    ProgramDir dir;
    const TwoPersonRequest request = makeRequest({});
    BioBio window(dir.state, prepareTwoPerson(request).value());
    QCOMPARE(window.windowTitle(), Caption);
    QCOMPARE(window.size(), twipsSize(9210, 6720));
    QCOMPARE(window.palette().color(QPalette::Window), QColor(0, 128, 128));
    QCOMPARE(control<ChartView>(window, "Graph1")->geometry(), twipsRect(120, 660, 9015, 6015));
    auto *txtBioDate = control<QLineEdit>(window, "txtBioDate");
    QCOMPARE(txtBioDate->geometry(), twipsRect(1560, 60, 1455, 450));
    // The date field has to accept typing, since the step buttons start from whatever text it
    // holds; see stepDay.
    QVERIFY(!txtBioDate->isReadOnly());
    QCOMPARE(control<Panel3D>(window, "Panel3D1")->text(), QStringLiteral("日付"));
    QStringList captions;
    for (const char *name : { "cmndDate0", "cmndDate1", "cmndOut0", "cmndOut1", "cmndOK" })
        captions << control<HintButton>(window, name)->text();
    // The list follows the order of the names in the loop above, so a swapped pair of captions
    // fails even though both texts are present.
    QCOMPARE(captions,
        QStringList({ QStringLiteral("前"), QStringLiteral("次"), QStringLiteral("ﾌｧｲﾙ"),
            QStringLiteral("印刷"), QStringLiteral("終了") }));
    // Every control by its fixed name, each once.
    for (const char *name : { "txtBioDate", "cmndDate0", "cmndDate1", "cmndOut0", "cmndOut1",
             "cmndOK", "Graph1", "Panel3D1" })
        control<QWidget>(window, name);
}

void TestBioBio::chartSettings()
{
    ProgramDir dir;
    const TwoPersonRequest request = makeRequest({});
    BioBio window(dir.state, prepareTwoPerson(request).value());
    const ChartModel &chart = control<ChartView>(window, "Graph1")->model();
    QCOMPARE(chart.kind, ChartKind::Scatter);
    QCOMPARE(chart.graphTitle, QStringLiteral("バイオ－バイオ (95/07/27)"));
    QCOMPARE(chart.bottomTitle, QStringLiteral("山田"));
    QCOMPARE(chart.leftTitle, QStringLiteral("ABC"));
    QCOMPARE(chart.size(ChartText::GraphTitle), 100);
    QCOMPARE(chart.size(ChartText::AxisTitles), 150);
    QCOMPARE(chart.size(ChartText::AxisLabels), 100);
    QCOMPARE(chart.size(ChartText::Legend), 100);
    // Checked before the dereferences below. The scale is fixed from -1 to 1 rather than fitted to
    // the points, so charts of different days can be compared by eye.
    QVERIFY(chart.fixedY.has_value());
    QVERIFY(chart.fixedY->min == -1 && chart.fixedY->max == 1);
    QCOMPARE(chart.fixedY->ticks, 5);
    QVERIFY(!chart.bestFit);
    // A failed QCOMPARE leaves the test at once, so the at(k) calls below cannot run past the end.
    // The check for two points further down protects at(1) in the same way.
    QCOMPARE(chart.series.size(), 3);
    const QStringList legends { QStringLiteral("体力"), QStringLiteral("感情"),
        QStringLiteral("知性") };
    const int colours[] = { 9, 2, 12 };
    const int markers[] = { 7, 5, 3 };
    for (int k = 0; k < 3; ++k) {
        const ChartSeries &s = chart.series.at(k);
        QCOMPARE(s.legend, legends.at(k));
        QCOMPARE(s.colour, colours[k]);
        QCOMPARE(s.marker, markers[k]);
        QCOMPARE(s.points.size(), 2);
        QVERIFY(s.points.at(0).valid && s.points.at(1).valid);
    }
    // The field, the chart title and shownDay() all have to name the same day as soon as the
    // window opens, before any button is pressed.
    QCOMPARE(control<QLineEdit>(window, "txtBioDate")->text(), QStringLiteral("95/07/27"));
    QCOMPARE(window.shownDay(), QDate(1995, 7, 27));
}

void TestBioBio::knownDay()
{
    ProgramDir dir;
    Request r;
    r.birth0 = QStringLiteral("60/01/01");
    r.day = QStringLiteral("95/07/27");
    const TwoPersonRequest request = makeRequest(r);
    BioBio window(dir.state, prepareTwoPerson(request).value());
    const ChartModel &chart = control<ChartView>(window, "Graph1")->model();
    // From 1960/01/01 to 1995/07/27 is 12991 days, which leaves 19, 27 and 22 when divided by 23,
    // 28 and 33. The values lie close to sin(2π·19/23), sin(2π·27/28) and sin(2π·22/33). The third
    // is not the exact -0.8660254, so even a more precise formula would fail here.
    const double expected[] = { -0.8878857152003309, -0.2225221628475068, -0.8660249680575809 };
    for (int k = 0; k < 3; ++k) {
        // Only x, which is person 0, is held to the literals; showsDay below covers y. As showsDay
        // takes its expected values from CycleValue itself, these numbers are what would reveal a
        // change inside that function.
        for (const ChartPoint &p : chart.series.at(k).points)
            QVERIFY2(p.x == expected[k], qPrintable(bits(p.x)));
    }
    QString why;
    QVERIFY2(showsDay(chart, date("60/01/01"), date("61/02/03"), date("95/07/27"), &why),
        qPrintable(why));
}

void TestBioBio::pointsOnLines_data()
{
    QTest::addColumn<QString>("birth0");
    QTest::addColumn<QString>("birth1");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("line"); // "diagonal", "x=0", "y=0"
    // Equal birth dates give equal day counts, so x equals y in every cycle, whatever the day is.
    QTest::newRow("same birth dates") << QStringLiteral("60/01/01") << QStringLiteral("60/01/01")
                                      << QStringLiteral("95/07/27") << QStringLiteral("diagonal");
    // The two spellings must parse to the same date. If the text were compared or counted instead
    // of the parsed day, the points would leave the diagonal.
    QTest::newRow("same birth date, other forms")
        << QStringLiteral("60/01/01") << QStringLiteral("1960-1-1") << QStringLiteral("2026/12/20")
        << QStringLiteral("diagonal");
    // On the day of birth the count is 0 and every cycle starts at 0, so person 0's coordinate
    // vanishes. The next row swaps the two dates and expects the same of y, which catches
    // exchanged axes.
    QTest::newRow("birthday of person 0")
        << QStringLiteral("80/05/17") << QStringLiteral("61/02/03") << QStringLiteral("80/05/17")
        << QStringLiteral("x=0");
    QTest::newRow("birthday of person 1")
        << QStringLiteral("61/02/03") << QStringLiteral("80/05/17") << QStringLiteral("80/05/17")
        << QStringLiteral("y=0");
    // The product is 21252 days, a whole number of turns for all three cycles at once, which leads
    // to 9 March 2018. The sine of a large multiple of a rounded 2π is tiny but not 0, so the
    // exact test for 0 also pins how whole turns are dropped.
    QTest::newRow("cycle-multiple of person 0 (23*28*33 days)")
        << QStringLiteral("60/01/01") << QStringLiteral("61/02/03")
        << FormatDate(QDate(1960, 1, 1).addDays(23 * 28 * 33)) << QStringLiteral("x=0");
}

void TestBioBio::pointsOnLines()
{
    QFETCH(QString, birth0);
    QFETCH(QString, birth1);
    QFETCH(QString, day);
    QFETCH(QString, line);
    ProgramDir dir;
    Request r;
    r.birth0 = birth0;
    r.birth1 = birth1;
    r.day = day;
    const TwoPersonRequest request = makeRequest(r);
    BioBio window(dir.state, prepareTwoPerson(request).value());
    const ChartModel &chart = control<ChartView>(window, "Graph1")->model();
    // A chart with every point at the origin would satisfy all three lines. This flag rules that
    // out, and it also stays false if the series hold no points at all.
    bool someNonZero = false;
    for (int k = 0; k < 3; ++k) {
        for (const ChartPoint &p : chart.series.at(k).points) {
            const QString at
                = QStringLiteral("series %1 at (%2, %3)").arg(k).arg(bits(p.x), bits(p.value));
            if (line == u"diagonal")
                QVERIFY2(p.x == p.value, qPrintable(at));
            else if (line == u"x=0")
                QVERIFY2(p.x == 0, qPrintable(at));
            else
                QVERIFY2(p.value == 0, qPrintable(at));
            someNonZero = someNonZero || p.x != 0 || p.value != 0;
        }
    }
    // The other coordinate really comes from the other person.
    QVERIFY(someNonZero);
}

void TestBioBio::stepDay_data()
{
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("typed"); // empty: the field is not edited
    QTest::addColumn<int>("button");
    QTest::addColumn<QStringList>("shown"); // the field after each press
    // The button number completes the control name: 0 is cmndDate0, one day back, and 1 is
    // cmndDate1, one day on.
    QTest::newRow("next over the year end") << QStringLiteral("96/12/31") << QString() << 1
                                            << QStringList({ QStringLiteral("97/01/01") });
    // 1996 is a leap year, so the day before 1 March is the 29th.
    QTest::newRow("previous into a leap day") << QStringLiteral("96/03/01") << QString() << 0
                                              << QStringList({ QStringLiteral("96/02/29") });
    // Days up to 1999 are written with two year digits and days from 2000 with four. The second
    // press starts from the text the first one wrote, so that longer form has to be readable
    // again.
    QTest::newRow("next into 2000 and on")
        << QStringLiteral("99/12/31") << QString() << 1
        << QStringList({ QStringLiteral("2000/01/01"), QStringLiteral("2000/01/02") });
    QTest::newRow("previous out of 2000")
        << QStringLiteral("2000/01/02") << QString() << 0
        << QStringList({ QStringLiteral("2000/01/01"), QStringLiteral("99/12/31"),
               QStringLiteral("99/12/30") });
    // The step starts from the typed text and not from the day charted: 97/01/10 leads to
    // 97/01/11, while the charted 95/07/27 would have led to 95/07/28.
    QTest::newRow("typed date is the start")
        << QStringLiteral("95/07/27") << QStringLiteral("97/01/10") << 1
        << QStringList({ QStringLiteral("97/01/11") });
    QTest::newRow("typed in another form")
        << QStringLiteral("95/07/27") << QStringLiteral("1997-1-9") << 0
        << QStringList({ QStringLiteral("97/01/08") });
    // Full-width digits with middle dots must be read as a date, and the result is written back in
    // the usual half-width form with slashes.
    QTest::newRow("typed with an input method, written half-width")
        << QStringLiteral("95/07/27") << QStringLiteral("９７・０１・１０") << 1
        << QStringList({ QStringLiteral("97/01/11") });
    QTest::newRow("opening date in another form is rewritten")
        << QStringLiteral("96/2/28") << QString() << 1
        << QStringList({ QStringLiteral("96/02/29"), QStringLiteral("96/03/01") });
}

void TestBioBio::stepDay()
{
    QFETCH(QString, opening);
    QFETCH(QString, typed);
    QFETCH(int, button);
    QFETCH(QStringList, shown);
    ProgramDir dir;
    Request r;
    r.day = opening;
    const TwoPersonRequest request = makeRequest(r);
    BioBio window(dir.state, prepareTwoPerson(request).value());
    auto *Graph1 = control<ChartView>(window, "Graph1");
    auto *txtBioDate = control<QLineEdit>(window, "txtBioDate");
    const QString titleBefore = Graph1->model().graphTitle;
    // An empty text stands for "not edited" here, so this table cannot describe a cleared field.
    // unreadableTypedDate tells null from empty for that purpose.
    if (!typed.isEmpty()) {
        txtBioDate->setText(typed);
        // Typing alone redraws nothing.
        QCOMPARE(Graph1->model().graphTitle, titleBefore);
    }
    // Nothing is queued, so a message box raised by any of the presses would fail the script
    // instead of blocking the run.
    ModalScript script;
    for (const QString &text : shown) {
        QTest::mouseClick(control<HintButton>(window, "cmndDate", button), Qt::LeftButton);
        QCOMPARE(txtBioDate->text(), text);
        // The field, shownDay(), the title and the points are checked after every press, so a step
        // that updates only some of them is caught at the press where they part.
        QCOMPARE(window.shownDay(), *ParseDate(text));
        QCOMPARE(Graph1->model().graphTitle,
            QStringLiteral("バイオ－バイオ (") + text + QStringLiteral(")"));
        QString why;
        QVERIFY2(
            showsDay(Graph1->model(), date("60/01/01"), date("61/02/03"), *ParseDate(text), &why),
            qPrintable(text + u' ' + why));
    }
    QVERIFY(script.done());
}

void TestBioBio::hints_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // Both step buttons share this text after their own first line, so the two hints can differ
    // only in the direction they describe. Line breaks and full-width indents are part of the
    // comparison.
    const QString fixed = QStringLiteral("☆グラフ上には体力・感情・知性の３点が\n"
                                         "　表示されるはずですが、もしそうでない\n"
                                         "　ときは、これらのボタンで日付を前後に\n"
                                         "　移動してみてください。\n"
                                         "　もしそれでも直らないようなら、その日\n"
                                         "　・その相手との関係を表示するのはあき\n"
                                         "　らめてくださいm(__)m\n"
                                         "☆内部の変数の値によっては、グラフ上で\n"
                                         "　点が二つにわかれてしまうことがたまに\n"
                                         "　あるようです(ﾟoﾟ)");
    QTest::newRow("前") << QStringLiteral("cmndDate0") << QStringLiteral("前")
                        << QStringLiteral("日付を１日戻します。\n\n") + fixed;
    QTest::newRow("次") << QStringLiteral("cmndDate1") << QStringLiteral("次")
                        << QStringLiteral("日付を１日進めます。\n\n") + fixed;
    QTest::newRow("終了") << QStringLiteral("cmndOK") << QStringLiteral("終了")
                          << QStringLiteral("メインメニュに戻ります。");
    QTest::newRow("ﾌｧｲﾙ") << QStringLiteral("cmndOut0") << QStringLiteral("ﾌｧｲﾙ")
                          << QStringLiteral(
                                 "表示中のグラフをファイル（ＢＭＰ形式）に\nセーブします。");
    QTest::newRow("印刷") << QStringLiteral("cmndOut1") << QStringLiteral("印刷")
                          << QStringLiteral("表示中のグラフを印刷します。");
}

void TestBioBio::hints()
{
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(QString, text);
    ProgramDir dir;
    const TwoPersonRequest request = makeRequest({});
    BioBio window(dir.state, prepareTwoPerson(request).value());
    window.show();
    auto *b = control<HintButton>(window, button);
    auto *Graph1 = control<ChartView>(window, "Graph1");
    // A copy, not a reference: the window may change its model in place, and a reference would
    // then be compared with itself.
    const ChartModel before = Graph1->model();

    ModalScript script;
    // Created after window.show(), because the list compared below has room for the message box
    // alone and not for the window under test.
    ShownWindows shown;
    test::SeenMessage seen;
    // Queued before the press because the box is modal: rightPress returns only once the box has
    // been answered, and by then seen holds its title, text and icon.
    script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &seen));
    rightPress(b);
    QVERIFY(seen.seen);
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.icon, QMessageBox::Information);
    // Only the hint: the day, the chart and the window stay as they were.
    QCOMPARE(control<QLineEdit>(window, "txtBioDate")->text(), QStringLiteral("95/07/27"));
    QCOMPARE(window.shownDay(), QDate(1995, 7, 27));
    QCOMPARE(Graph1->model().graphTitle, before.graphTitle);
    QString why;
    QVERIFY2(showsDay(Graph1->model(), date("60/01/01"), date("61/02/03"), date("95/07/27"), &why),
        qPrintable(why));
    // No output, no day step: the hint box is the only window.
    QCOMPARE(shown.names, QStringList { QStringLiteral("QMessageBox") });
    QVERIFY(window.isVisible());
    QVERIFY(script.done());
}

void TestBioBio::outputButtons()
{
    ProgramDir dir;
    const TwoPersonRequest request = makeRequest({});
    BioBio window(dir.state, prepareTwoPerson(request).value());
    window.show();
    ModalScript script;
    // Each click hands the chart to the output under the window's caption.
    script.expect<QWidget>(QStringLiteral("プリンター"), test::dismiss());
    script.expect<QWidget>(QStringLiteral("バイオ－バイオセーブ"), test::dismiss());
    // The clicks follow the order of the two expectations, printer first and then save. Each
    // dialog is dismissed, so nothing is printed or written.
    for (HintButton *b :
        { control<HintButton>(window, "cmndOut1"), control<HintButton>(window, "cmndOut0") })
        QTest::mouseClick(b, Qt::LeftButton);
    QVERIFY(script.done());
}

void TestBioBio::unreadableTypedDate_data()
{
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("typed"); // null: the field is not edited
    QTest::addColumn<int>("button");
    // Empty: the text is refused as no date.
    QTest::addColumn<QString>("beyond");
    // February has no 30th in any year, so the text looks like a date but must be refused and not
    // rolled over into March.
    QTest::newRow("31 Feb, 前") << QStringLiteral("95/07/28") << QStringLiteral("97/02/30") << 0
                                << QString();
    QTest::newRow("31 Feb, 次") << QStringLiteral("95/07/28") << QStringLiteral("97/02/30") << 1
                                << QString();
    QTest::newRow("letters, 次") << QStringLiteral("95/07/28") << QStringLiteral("abc") << 1
                                 << QString();
    // An empty but non-null text makes the test clear the field, whereas a null QString leaves it
    // untouched.
    QTest::newRow("emptied, 前") << QStringLiteral("95/07/28") << QStringLiteral("") << 0
                                 << QString();
    // A readable day at either end of the calendar is no unreadable text:
    // the refusal says there is no day beyond it.
    QTest::newRow("前 from the first day of the calendar")
        << QStringLiteral("0001/01/01") << QString() << 0
        << QStringLiteral("日付「0001/01/01」の前の日は表示できません。");
    // The message names the day that was left and the direction, so the row for the first day and
    // this one need different texts. Stepping past either end must leave the chart as it is.
    QTest::newRow("次 from the last day of the calendar")
        << QStringLiteral("9999/12/31") << QString() << 1
        << QStringLiteral("日付「9999/12/31」の次の日は表示できません。");
    // The message names the typed day, while the chart and the field go back to 95/07/28. The
    // limit is therefore tested on the text in the field and not on the day charted.
    QTest::newRow("typed first day, then 前")
        << QStringLiteral("95/07/28") << QStringLiteral("0001/01/01") << 0
        << QStringLiteral("日付「0001/01/01」の前の日は表示できません。");
}

// Typed and pressed as a user does. The refusal names the text; the field
// then shows the day charted, focused and selected, ready to be typed over.
void TestBioBio::unreadableTypedDate()
{
    QFETCH(QString, opening);
    QFETCH(QString, typed);
    QFETCH(int, button);
    QFETCH(QString, beyond);
    ProgramDir dir;
    Request r;
    r.day = opening;
    const TwoPersonRequest request = makeRequest(r);
    BioBio window(dir.state, prepareTwoPerson(request).value());
    window.show();
    window.activateWindow();
    // The clicks and keys below go through the focus as a user's would, so the window must be
    // active before they are sent.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const QDate charted = window.shownDay();
    auto *Graph1 = control<ChartView>(window, "Graph1");
    auto *txtBioDate = control<QLineEdit>(window, "txtBioDate");
    const QString title = Graph1->model().graphTitle;

    // The wording with this text applies only where beyond is empty. The rows that type nothing
    // all set beyond.
    const QString refused = typed.isNull() ? opening : typed;
    // Null and empty differ here. For the emptied row the block still runs: select all and delete
    // clear the field, no keys follow, and the refusal then quotes an empty text.
    if (!typed.isNull()) {
        userClick(txtBioDate);
        userKey(&window, Qt::Key_A, Qt::ControlModifier);
        userKey(&window, Qt::Key_Delete);
        userKeys(&window, typed);
        QCOMPARE(txtBioDate->text(), typed);
    }
    ModalScript script;
    test::SeenMessage seen;
    script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &seen));
    userClick(control<HintButton>(window, "cmndDate", button));
    QVERIFY(seen.seen);
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QCOMPARE(seen.title, Caption);
    QCOMPARE(seen.text,
        beyond.isEmpty()
            ? QStringLiteral("日付の「") + refused + QStringLiteral("」は日付として読めません。")
            : beyond);
    QCOMPARE(window.shownDay(), charted);
    QCOMPARE(Graph1->model().graphTitle, title);
    // This comparison works because the openings in the table are already in the form the window
    // writes. An opening such as 96/2/28 could come back spelled differently.
    QCOMPARE(txtBioDate->text(), opening);
    QCOMPARE(window.focusWidget(), txtBioDate);
    QCOMPARE(txtBioDate->selectedText(), opening);
    QString why;
    QVERIFY2(showsDay(Graph1->model(), date("60/01/01"), date("61/02/03"), charted, &why),
        qPrintable(why));
    QVERIFY(script.done());
}

// Each row spoils one of the three dates and expects the message to say which one it was. 95/02/29
// fails because 1995 is not a leap year.
void TestBioBio::unreadableAtOpening_data()
{
    QTest::addColumn<QString>("birth0");
    QTest::addColumn<QString>("birth1");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("message");
    QTest::newRow("birth 0") << QStringLiteral("60/13/01") << QStringLiteral("61/02/03")
                             << QStringLiteral("95/07/27")
                             << QStringLiteral(
                                    "１人目の生年月日の「60/13/01」は日付として読めません。");
    QTest::newRow("birth 1") << QStringLiteral("60/01/01") << QStringLiteral("ABC")
                             << QStringLiteral("95/07/27")
                             << QStringLiteral("２人目の生年月日の「ABC」は日付として読めません。");
    QTest::newRow("ChartDate") << QStringLiteral("60/01/01") << QStringLiteral("61/02/03")
                               << QStringLiteral("95/02/29")
                               << QStringLiteral("日付の「95/02/29」は日付として読めません。");
    QTest::newRow("ChartDate empty")
        << QStringLiteral("60/01/01") << QStringLiteral("61/02/03") << QString()
        << QStringLiteral("日付の「」は日付として読めません。");
}

void TestBioBio::unreadableAtOpening()
{
    QFETCH(QString, birth0);
    QFETCH(QString, birth1);
    QFETCH(QString, day);
    QFETCH(QString, message);
    ProgramDir dir;
    Request r;
    r.birth0 = birth0;
    r.birth1 = birth1;
    r.day = day;
    const TwoPersonRequest request = makeRequest(r);
    const Result<TwoPersons> prepared = prepareTwoPerson(request);
    // The dates are parsed before any window exists. The failure travels inside the Result, and
    // openChart below has to show its message unchanged.
    QVERIFY(!prepared.ok());
    QCOMPARE(prepared.failure(), Failure(FailureCause::UnreadableDate, message));
    // Stands in for the panel shown while the chart is being prepared. openChart has to hide it on
    // this failing path too, or it would stay on the screen after the refusal.
    QWidget busy;
    busy.show();

    ModalScript script;
    ShownWindows shown;
    test::SeenMessage seen;
    script.expect<QMessageBox>(test::answer(QMessageBox::Ok, &seen));
    // Nothing drawn from an unreadable date, and no window opens.
    QCOMPARE(openChart<BioBio>(dir.state, prepared, &busy, nullptr), int(QDialog::Rejected));
    QVERIFY(seen.seen);
    QCOMPARE(seen.text, message);
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QCOMPARE(seen.title, Caption);
    QVERIFY(!busy.isVisible());
    QCOMPARE(shown.names, QStringList { QStringLiteral("QMessageBox") });
    QVERIFY(script.done());
}

void TestBioBio::closeButton()
{
    ProgramDir dir;
    const TwoPersonRequest request = makeRequest({});
    QWidget busy;
    busy.show();
    ModalScript script;
    // Starts as true so that the test cannot pass unless the callback really ran and found the
    // panel hidden.
    bool busyVisible = true;
    // The callback runs while openChart is still waiting inside the modal chart window. It has to
    // close that window, or the call would not return.
    script.expect<BioBio>([&](BioBio &chart) {
        // Closed as soon as the chart is ready.
        busyVisible = busy.isVisible();
        QTest::mouseClick(control<HintButton>(chart, "cmndOK"), Qt::LeftButton);
    });
    // The button labelled 終了 ends the dialog with Accepted, which tells a chart that was shown and
    // closed from a refused one.
    QCOMPARE(openChart<BioBio>(dir.state, prepareTwoPerson(request), &busy, nullptr),
        int(QDialog::Accepted));
    QVERIFY(script.done());
    QVERIFY(!busyVisible);
}

// The first two rows confirm the request with a birth date missing; the other two leave it without
// confirming. All four must end the chain at the request.
void TestBioBio::chainOpensNoChart_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("person 1 birth date empty") << QStringLiteral("person 1 empty");
    QTest::newRow("person 0 birth date emptied") << QStringLiteral("person 0 empty");
    QTest::newRow("Cancel") << QStringLiteral("cancel");
    QTest::newRow("close box") << QStringLiteral("close");
}

void TestBioBio::chainOpensNoChart()
{
    QFETCH(QString, how);
    ProgramDir dir;
    Rytmo menu(dir.state);
    // The settings are filled in after the menu is built, but before the chain reads them. They
    // supply person 0, which is why one row has to clear txtBirthDay0 to get an empty date.
    dir.state.settings.UserName = QStringLiteral("山田");
    dir.state.settings.UserBirthDate = QStringLiteral("60/01/01");
    menu.show();

    ModalScript script;
    bool asked = false;
    // Only the request: a chain that opened anything else fails the script.
    script.expect<BoBioSet>([&](BoBioSet &shown) {
        asked = true;
        if (how == u"person 1 empty") {
            control<QLineEdit>(shown, "txtName1")->setText(QStringLiteral("ABC"));
            control<HintButton>(shown, "cmndOK")->click();
        } else if (how == u"person 0 empty") {
            control<QLineEdit>(shown, "txtBirthDay0")->clear();
            control<QLineEdit>(shown, "txtName1")->setText(QStringLiteral("ABC"));
            control<QLineEdit>(shown, "txtBirthDay1")->setText(QStringLiteral("61/02/03"));
            control<HintButton>(shown, "cmndOK")->click();
        } else {
            // Person 1's birth date is filled in here so that a missing date cannot be the reason
            // why no chart opens; only the way of leaving is left to explain it.
            control<QLineEdit>(shown, "txtBirthDay1")->setText(QStringLiteral("61/02/03"));
            if (how == u"cancel")
                control<HintButton>(shown, "cmndEnd")->click();
            else
                shown.close();
        }
    });
    menu.runTwoPersonChain();
    QVERIFY(script.done());
    QVERIFY(asked);
    // The busy panel belongs to the menu and must not remain visible after a chain that stopped
    // early.
    QVERIFY(!control<OnWay>(menu, "OnWay")->isVisible());
}

void TestBioBio::chainShowsChart()
{
    ProgramDir dir;
    Rytmo menu(dir.state);
    dir.state.settings.UserName = QStringLiteral("山田");
    dir.state.settings.UserBirthDate = QStringLiteral("60/01/01");
    // The clock is replaced before the chain runs, so the chart day does not depend on the date of
    // the test run. It should appear as 95/07/27 both in ChartDate and in the chart title.
    dir.state.clock = [] { return QDate(1995, 7, 27); };
    menu.show();

    ModalScript script;
    QString busyCaption;
    // Starts as true for the same reason as in closeButton: a callback that never ran must not
    // look like a hidden panel.
    bool busyShownDuringChart = true;
    QString title;
    QString bottom;
    QString left;
    // The two expectations are queued in the order of the chain, first the request and then the
    // chart. Confirming the request is what leads to the second window.
    script.expect<BoBioSet>([](BoBioSet &request) {
        control<QLineEdit>(request, "txtName1")->setText(QStringLiteral("ABC"));
        control<QLineEdit>(request, "txtBirthDay1")->setText(QStringLiteral("61/02/03"));
        control<HintButton>(request, "cmndOK")->click();
    });
    script.expect<BioBio>([&](BioBio &chart) {
        auto *busyPanel = control<OnWay>(menu, "OnWay");
        // The caption can be read although the panel is hidden, and it shows that the panel was
        // given its text before the chart appeared. The values are copied out because the chart is
        // closed by the time they are compared, and a failed QCOMPARE in here would leave only the
        // lambda.
        busyCaption = busyPanel->windowTitle();
        busyShownDuringChart = busyPanel->isVisible();
        auto *Graph1 = control<ChartView>(chart, "Graph1");
        title = Graph1->model().graphTitle;
        bottom = Graph1->model().bottomTitle;
        left = Graph1->model().leftTitle;
        control<HintButton>(chart, "cmndOK")->click();
    });
    menu.runTwoPersonChain();
    QVERIFY(script.done());
    QCOMPARE(dir.state.ChartDate, QStringLiteral("95/07/27"));
    QCOMPARE(busyCaption, QStringLiteral("バイオリズムを計算中です"));
    QVERIFY(!busyShownDuringChart);
    QCOMPARE(title, QStringLiteral("バイオ－バイオ (95/07/27)"));
    QCOMPARE(bottom, QStringLiteral("山田"));
    QCOMPARE(left, QStringLiteral("ABC"));
    QVERIFY(!control<OnWay>(menu, "OnWay")->isVisible());
}

// Supplies main() with the application object the widgets need. The .moc file has to be included
// after it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestBioBio)
#include "tst_biobio.moc"
