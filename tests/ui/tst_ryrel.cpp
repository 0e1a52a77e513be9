/*
 * Tests the window that plots event scores against a person's biorhythm values, first on its own
 * and then as reached from the real main menu. The stand-alone tests fill a table in memory, turn
 * it into a request with precomputed point tables, click a cycle button and read the chart model
 * back; two of them also inspect drawn pixels. The chain tests start at the menu button and pass
 * through the data window and its question box. Modal windows are answered by a script queued
 * before the click or call that opens them, because that call returns once they have closed.
 * Handlers store what they see, and the checks on those values follow afterwards.
 */
#include "ui/charts/ryrel.h"

#include "core/biorhythm.h"
#include "core/correlationtable.h"
#include "core/pointtables.h"
#include "core/regression.h"
#include "tests/support/testsupport.h"
#include "ui/charts/chartlayout.h"
#include "ui/charts/chartview.h"
#include "ui/data/ryrelset.h"
#include "ui/kit/hintbutton.h"
#include "ui/kit/panel3d.h"
#include "ui/kit/twips.h"
#include "ui/shell/onway.h"
#include "ui/shell/rytmo.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace rytmo;
using namespace rytmo::test;

namespace {

// Expected both as the chart window's title and as the title of the box that refuses an unreadable
// date, so a changed caption shows up in two tests.
const QString Caption = QStringLiteral("相関図");
// Compared character for character with the panel's text, so the full-width space that opens a
// paragraph and the line breaks are part of the expectation.
const QString Instruction
    = QStringLiteral("　体力・感情・知性のボタンをどれかクリックしてください。入力したデータとの相"
                     "関図を表示します。\n"
                     "　参考として、ベストフィット直線（回帰直線）も表示されます。");
const QString NoEventsText
    = QStringLiteral("　項目名がありません。\n\n　［終了］ボタンをクリックしてください。");
const QString NoRecordsText
    = QStringLiteral("　データがありません。\n\n　［終了］ボタンをクリックしてください。");

// A table as the data window hands it over: set up with its titles, event
// names in row 1 from column 2, one record per row from row 2 (the date, then
// the scores from column 2).
CorrelationTable tableOf(
    int cols, int rows, const QStringList &names, const QList<QStringList> &records)
{
    CorrelationTable table;
    // A refused size ends the whole run. QVERIFY cannot be used here, since it leaves the function
    // with a plain return and this one has to return a table.
    if (table.SetupTable(cols, rows) != SetupOutcome::Done)
        qFatal("fixture table %d x %d refused", cols, rows);
    // Index 0 goes to column 2, because column 1 belongs to the dates. An empty string in the list
    // makes a gap in the names, which the opening and trimming tests rely on.
    for (qsizetype c = 0; c < names.size(); ++c)
        table.setCell(1, int(c) + 2, names.at(c));
    for (qsizetype r = 0; r < records.size(); ++r) {
        // Unlike the names, a record starts at column 1 with its date: record 0 holding {
        // "95/07/27", "70" } puts the date in cell (2, 1) and the score in cell (2, 2). A record
        // may be shorter than the list of names; its remaining cells are simply not written.
        for (qsizetype c = 0; c < records.at(r).size(); ++c)
            table.setCell(int(r) + 2, int(c) + 1, records.at(r).at(c));
    }
    table.makePlain();
    return table;
}

// Three events over twenty rounds, the scores a little spread.
CorrelationTable realisticTable()
{
    QList<QStringList> records;
    // The remainders make the data varied yet the same on each run. The day stays between 1 and
    // 25, so it exists in any month, and the month steps up after seven records: j = 6 gives
    // 95/04/25, j = 7 gives 95/05/01 and j = 19 gives 95/06/21.
    for (int j = 0; j < 20; ++j) {
        const QString day = QStringLiteral("95/%1/%2")
                                .arg(4 + j / 7, 2, 10, QLatin1Char('0'))
                                .arg(1 + (j * 4) % 28, 2, 10, QLatin1Char('0'));
        // The first event runs from 60 to 94, the second from 90 to 114 and the third from 40 to
        // 89. Record 0 scores exactly 60, 90 and 40; the copy test depends on that 60.
        records << QStringList { day, QString::number(60 + (j * 37) % 35),
            QString::number(90 + (j * 13) % 25), QString::number(40 + (j * 7) % 50) };
    }
    // Both sizes are two more than what is stored: three events need 5 columns and twenty records
    // need 22 rows, the last cell written being row 21, column 4. Adding a record above means
    // raising the row count too.
    return tableOf(5, 22,
        { QStringLiteral("国語"), QStringLiteral("ゴルフ"), QStringLiteral("数学") }, records);
}

QString bits(double v)
{
    // Seventeen significant digits are enough to tell any two doubles apart, so a failed exact
    // comparison prints a value that visibly differs from the expected one.
    return QString::number(v, 'g', 17);
}

// Gives the shared state a person who differs from the one in the settings. The chain tests read
// both fields again at the end to show that an abandoned or refused request has not overwritten
// them.
void setSubject(SharedState &state, const QString &name, const QString &birth)
{
    state.SubjectName = name;
    state.SubjectBirthDate = birth;
}

// The request the data window hands over once its OK has built the point
// tables; the shared state is left empty, so the window has only this to
// draw from.
CorrelationRequest requestOf(const CorrelationTable &table,
    const QString &name = QStringLiteral("山田"), const QString &birth = QStringLiteral("60/01/01"))
{
    // The birth date goes in twice: as text for the chart title, and into the point tables, where
    // it is the day on which the cycles stand at 0.
    return { name, birth, BuildPointTables(table, birth) };
}

int countColour(const QImage &image, const QColor &colour)
{
    // One 32-bit format makes the scan line readable as an array of QRgb, whatever format the
    // grabbed image had.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // QColor::rgb() has an alpha of 255, which is why the pixel's top byte is forced to 0xff
    // before the comparison. The match is exact: a pixel blended with its neighbours at the edge
    // of a line is not counted.
    const QRgb wanted = colour.rgb();
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            count += (line[x] | 0xff000000u) == wanted ? 1 : 0;
    }
    return count;
}

// Rows of a birth date and the date of record 2, one of them not a date,
// with the message that refuses them.
void addUnreadableDateRows()
{
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("badDate");
    QTest::addColumn<QString>("message");

    // The same second line closes the refusal for a bad record and for a bad birth date; the first
    // line names the culprit and quotes it as typed.
    const QString tail = QStringLiteral("\n相関図は表示できません。");
    QTest::newRow("record 2 in month 13")
        << "60/01/01"
        << "95/13/01"
        << "データ No.2 の日付「95/13/01」は日付として読めません。" + tail;
    // Both parts are in range on their own, so a check of month 1 to 12 and day 1 to 31 would let
    // this through. The row needs a real calendar check.
    QTest::newRow("record 2 on 30 February")
        << "60/01/01"
        << "95/02/30"
        << "データ No.2 の日付「95/02/30」は日付として読めません。" + tail;
    QTest::newRow("record 2 letters")
        << "60/01/01"
        << "きのう"
        << "データ No.2 の日付「きのう」は日付として読めません。" + tail;
    // From here the record's date is readable and the birth date is not, so the message has to
    // name the birth date rather than a record number.
    QTest::newRow("birth date letters") << "xx"
                                        << "95/07/28"
                                        << "生年月日の「xx」は日付として読めません。" + tail;
    // An empty birth date is refused like any other unreadable text and leaves nothing between the
    // quotation brackets.
    QTest::newRow("birth date empty") << ""
                                      << "95/07/28"
                                      << "生年月日の「」は日付として読めません。" + tail;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// that its partner reads with QFETCH. Each test makes its own ProgramDir and windows, so none
// depends on what an earlier one left behind.
class TestRYRel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void windowAndControls();
    void opening_data();
    void opening();
    void trimming_data();
    void trimming();
    void knownRecord_data();
    void knownRecord();
    void markers_data();
    void markers();
    void secondPickReplacesTheChart();
    void invalidScoresLeftOut();
    void title();
    void hints_data();
    void hints();
    void outputButtons();
    void tableIsCopied();
    void extremeScores_data();
    void extremeScores();
    void chainWithoutChart_data();
    void chainWithoutChart();
    void chainDrawsChart();
    void chainKeepsTableOnBadDate_data();
    void chainKeepsTableOnBadDate();
};

void TestRYRel::windowAndControls()
{
    ProgramDir program;
    RYRel window(program.state, requestOf(realisticTable()));
    QCOMPARE(window.objectName(), QStringLiteral("RYRel"));
    QCOMPARE(window.windowTitle(), Caption);
    QCOMPARE(window.size(), QSize(614, 451));
    QCOMPARE(window.palette().color(QPalette::Window), QColor(0, 128, 0));

    // The cycle buttons are numbered from 1.
    QVERIFY(!window.findChild<QWidget *>(QStringLiteral("cmndBio0")));
    const QStringList names { QStringLiteral("体力"), QStringLiteral("感情"),
        QStringLiteral("知性") };
    for (int k = 1; k <= 3; ++k) {
        HintButton *b = control<HintButton>(window, "cmndBio", k);
        QCOMPARE(b->text(), names.at(k - 1));
        // The left edges are 720 twips apart while a button is 735 wide, so neighbours overlap by
        // 15 twips: button 1 spans 120 to 855 and button 2 starts at 840. The output buttons
        // further on step by 840 and leave a gap of 105.
        QCOMPARE(b->geometry(), twipsRect(120 + 720 * (k - 1), 120, 735, 435));
        QVERIFY(b->isEnabled());
    }
    const QStringList outs { QStringLiteral("ﾌｧｲﾙ"), QStringLiteral("印刷") };
    for (int i = 0; i < 2; ++i) {
        // Unlike the cycle buttons, these are numbered from 0, so index 0 is the control that
        // other tests look up as cmndOut0.
        HintButton *b = control<HintButton>(window, "cmndOut", i);
        QCOMPARE(b->text(), outs.at(i));
        QCOMPARE(b->geometry(), twipsRect(6720 + 840 * i, 120, 735, 435));
        QVERIFY(!b->isEnabled());
    }
    auto *cmndEnd = control<HintButton>(window, "cmndEnd");
    QCOMPARE(cmndEnd->text(), QStringLiteral("終了"));
    QCOMPARE(cmndEnd->geometry(), twipsRect(8400, 120, 735, 435));

    auto *grphRel = control<ChartView>(window, "grphRel");
    QCOMPARE(grphRel->geometry(), QRect(8, 44, 601, 401));
    auto *pnlRmk = control<Panel3D>(window, "pnlRmk");
    // The panel and the chart view cover the same rectangle and take turns: the panel shows before
    // a pick, the chart after it.
    QCOMPARE(pnlRmk->geometry(), grphRel->geometry());
    QVERIFY(pnlRmk->wordWrap());
    QVERIFY(pnlRmk->font().families().contains(QStringLiteral("ＭＳ 明朝")));
    QCOMPARE(pnlRmk->text(), Instruction);

    // A child widget reports itself invisible until its window is shown, so the two visibility
    // checks below would mean nothing before this point.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!grphRel->isVisible());
    QVERIFY(pnlRmk->isVisible());
    QVERIFY(grphRel->model().series.isEmpty());
    // Zero stands for no pick yet, which is free to use because the cycles count from 1.
    QCOMPARE(window.shownCycle(), 0);
    // All three point tables are there before any pick.
    QCOMPARE(window.outcome(), PointTablesOutcome::Ready);
    for (const QList<double> &xs : window.pointTables().x)
        QCOMPARE(xs.size(), 20);
}

void TestRYRel::opening_data()
{
    QTest::addColumn<CorrelationTable>("table");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<bool>("cyclesEnabled");

    const QList<QStringList> dated { { QStringLiteral("95/07/27"), QStringLiteral("70") } };
    // With both names and dates missing, the text about names wins, so the names have to be
    // checked before the records.
    QTest::newRow("neither names nor dates") << tableOf(12, 12, {}, {}) << NoEventsText << false;
    QTest::newRow("dates without names") << tableOf(12, 12, {}, dated) << NoEventsText << false;
    // Row 2 has a score but no date. The date is what makes a record, so this table counts as
    // having none.
    QTest::newRow("names without dates")
        << tableOf(12, 12, { QStringLiteral("国語") }, { { QString(), QStringLiteral("70") } })
        << NoRecordsText << false;
    QTest::newRow("names and dates")
        << tableOf(12, 12, { QStringLiteral("国語") }, dated) << Instruction << true;
    // A name after an empty one does not count: the events end at column 2.
    QTest::newRow("only a name in column 3")
        << tableOf(12, 12, { QString(), QStringLiteral("数学") }, dated) << NoEventsText << false;
}

// Whatever the outcome, the busy panel is gone when the window shows, and
// 終了 closes it; the output buttons are off and hint-less until a pick.
void TestRYRel::opening()
{
    QFETCH(CorrelationTable, table);
    QFETCH(QString, remark);
    QFETCH(bool, cyclesEnabled);
    ProgramDir program;
    ModalScript script;

    // The busy panel is put up first, as it is when a chart is being prepared, so that its
    // disappearance can be observed.
    OnWay busy;
    busy.showBusy(QStringLiteral("相関を計算しています"));
    QVERIFY(busy.isVisible());

    // The starting values are the wrong answers: busy still visible, remark hidden, chart shown.
    // If the handler never ran, the checks at the end would fail instead of passing on defaults.
    bool busyVisibleWhenShown = true;
    QString remarkText;
    bool remarkShown = false;
    bool chartShown = true;
    bool chartEmpty = false;
    QList<bool> enabled;
    QStringList hintsSeen;
    int hintSignals = 0;
    // Nothing is asserted in the handler. A failing QVERIFY would only leave the lambda, the click
    // on cmndEnd would be skipped and the modal window would stay open.
    script.expect<RYRel>([&](RYRel &shown) {
        RYRel *window = &shown;
        busyVisibleWhenShown = busy.isVisible();
        auto *pnlRmk = control<Panel3D>(*window, "pnlRmk");
        remarkText = pnlRmk->text();
        remarkShown = pnlRmk->isVisible();
        auto *grphRel = control<ChartView>(*window, "grphRel");
        chartShown = grphRel->isVisible();
        chartEmpty = grphRel->model().series.isEmpty();
        for (int k = 1; k <= 3; ++k)
            enabled << control<HintButton>(*window, "cmndBio", k)->isEnabled();
        auto *cmndOut0 = control<HintButton>(*window, "cmndOut0");
        auto *cmndOut1 = control<HintButton>(*window, "cmndOut1");
        enabled << cmndOut0->isEnabled() << cmndOut1->isEnabled();
        QList<HintButton *> disabled { cmndOut0, cmndOut1 };
        // The cycle buttons join the list in the rows where they are disabled; in the row with
        // names and dates they are enabled and would show their hints.
        if (!cyclesEnabled)
            disabled << control<HintButton>(*window, "cmndBio1")
                     << control<HintButton>(*window, "cmndBio2")
                     << control<HintButton>(*window, "cmndBio3");
        for (HintButton *b : disabled) {
            // Two separate signs of a hint are watched: the button's own signal and, through a
            // script that expects nothing, a window coming up.
            QSignalSpy spy(b, &HintButton::hintShown);
            ModalScript noHint;
            rightPress(b);
            if (!noHint.done())
                hintsSeen << b->objectName();
            hintSignals += int(spy.count());
        }
        QTest::mouseClick(control<HintButton>(*window, "cmndEnd"), Qt::LeftButton);
    });
    // Closing with cmndEnd gives Accepted in each row, including those where there was nothing to
    // chart.
    QCOMPARE(
        openChart<RYRel>(program.state, requestOf(table), &busy, nullptr), int(QDialog::Accepted));

    QVERIFY(script.done());
    QVERIFY(!busyVisibleWhenShown);
    QVERIFY(!busy.isVisible());
    QCOMPARE(remarkText, remark);
    QVERIFY(remarkShown);
    QVERIFY(!chartShown);
    QVERIFY(chartEmpty);
    // The order is the three cycle buttons followed by the two output buttons; the latter are off
    // even when a chart could be drawn.
    QCOMPARE(enabled, (QList<bool> { cyclesEnabled, cyclesEnabled, cyclesEnabled, false, false }));
    QVERIFY2(hintsSeen.isEmpty(), qPrintable(hintsSeen.join(u',')));
    QCOMPARE(hintSignals, 0);
}

void TestRYRel::trimming_data()
{
    QTest::addColumn<CorrelationTable>("table");
    QTest::addColumn<QStringList>("legends");
    QTest::addColumn<int>("points");

    // 999 marks every cell that must never reach the chart.
    QList<QStringList> eight;
    // The real scores run from 60 to 87, far from the 999 in columns 5 and 6. Column 5 has no name
    // and column 6 has one, so the events must end at the gap and not merely skip it.
    for (int j = 0; j < 8; ++j) {
        eight << QStringList { QStringLiteral("95/07/%1").arg(j + 1, 2, 10, QLatin1Char('0')),
            QString::number(60 + j), QString::number(70 + j), QString::number(80 + j),
            QStringLiteral("999"), QStringLiteral("999") };
    }
    QTest::newRow("filled column after an empty name")
        << tableOf(12, 10,
               { QStringLiteral("国語"), QStringLiteral("数学"), QStringLiteral("英語"), QString(),
                   QStringLiteral("理科") },
               eight)
        << QStringList { QStringLiteral("国語"), QStringLiteral("数学"), QStringLiteral("英語") }
        << 8;

    QList<QStringList> withGap;
    for (int j = 0; j < 8; ++j)
        withGap << QStringList { QStringLiteral("95/08/%1").arg(j + 1, 2, 10, QLatin1Char('0')),
            QString::number(50 + j) };
    // Ten rows carry a date but 8 points are expected: the row without a date ends the records,
    // and the two dated rows after it must not be picked up again.
    withGap << QStringList { QString(), QStringLiteral("999") }
            << QStringList { QStringLiteral("95/09/01"), QStringLiteral("999") }
            << QStringList { QStringLiteral("95/09/02"), QStringLiteral("999") };
    QTest::newRow("rows after an empty date")
        << tableOf(3, 13, { QStringLiteral("ゴルフ") }, withGap)
        << QStringList { QStringLiteral("ゴルフ") } << 8;
}

void TestRYRel::trimming()
{
    QFETCH(CorrelationTable, table);
    QFETCH(QStringList, legends);
    QFETCH(int, points);
    ProgramDir program;
    RYRel window(program.state, requestOf(table));
    // The same window is used for the three picks, so this also shows that a later pick does not
    // add its series to those of the earlier one.
    for (int k = 1; k <= 3; ++k) {
        QTest::mouseClick(control<HintButton>(window, "cmndBio", k), Qt::LeftButton);
        const ChartModel &chart = control<ChartView>(window, "grphRel")->model();
        QStringList seen;
        for (const ChartSeries &s : chart.series) {
            seen << s.legend;
            QCOMPARE(s.points.size(), points);
            for (const ChartPoint &p : s.points) {
                QVERIFY(p.valid);
                QVERIFY2(p.value != 999, qPrintable(s.legend));
            }
            // Compared with == because the chart should carry the prepared value over unchanged;
            // no rounding is allowed for. Cycle k sits at index k - 1.
            for (int j = 0; j < points; ++j)
                QVERIFY(s.points[j].x == window.pointTables().x[std::size_t(k - 1)].at(j));
        }
        QCOMPARE(seen, legends);
    }
}

void TestRYRel::knownRecord_data()
{
    QTest::addColumn<int>("cycle");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("dayBefore");
    // From 60/01/01 to 95/07/27 is 12991 days. For the 23-day cycle that leaves 19 (23 * 564 =
    // 12972), and the sine of 19/23 of a turn is about -0.8879. The day before birth is day -1,
    // giving the sine of -1/23 of a turn, about -0.2698.
    QTest::newRow("体力") << 1 << -0.8878857152003309 << -0.26979671643068376;
    QTest::newRow("感情") << 2 << -0.2225221628475068 << CycleValue(-1, 28);
    // 12991 days leave 22 of 33, two thirds of a turn. The literal differs from the true sine,
    // -0.8660254, by about 4e-7. It pins the arithmetic of the calculation, and since the test
    // compares with ==, a more precise sine would fail this row as well.
    QTest::newRow("知性") << 3 << -0.8660249680575809 << CycleValue(-1, 33);
}

// Records: 95/07/27, the birth date itself, the day before it.
void TestRYRel::knownRecord()
{
    QFETCH(int, cycle);
    QFETCH(double, x);
    QFETCH(double, dayBefore);
    ProgramDir program;
    // The records are out of date order on purpose of the checks below: the points must keep the
    // order of the rows.
    const CorrelationTable table = tableOf(3, 5, { QStringLiteral("国語") },
        { { QStringLiteral("95/07/27"), QStringLiteral("72") },
            { QStringLiteral("60/01/01"), QStringLiteral("50") },
            { QStringLiteral("59/12/31"), QStringLiteral("-3.5") } });
    RYRel window(program.state, requestOf(table));
    QTest::mouseClick(control<HintButton>(window, "cmndBio", cycle), Qt::LeftButton);
    const ChartModel &chart = control<ChartView>(window, "grphRel")->model();
    QCOMPARE(chart.series.size(), 1);
    const QList<ChartPoint> &p = chart.series[0].points;
    QCOMPARE(p.size(), 3);
    QVERIFY2(p[0].x == x, qPrintable(bits(p[0].x)));
    // Exactly 0.0 and not merely close to it, because the birth date is day 0.
    QVERIFY2(p[1].x == 0.0, qPrintable(bits(p[1].x)));
    // A date before birth is accepted and has to keep its negative phase. The second half of the
    // condition guards the expected value itself, in the rows where it is computed and not written
    // out.
    QVERIFY2(p[2].x == dayBefore && dayBefore < 0, qPrintable(bits(p[2].x)));
    QVERIFY(p[0].value == 72 && p[1].value == 50 && p[2].value == -3.5);
}

void TestRYRel::markers_data()
{
    QTest::addColumn<int>("events");
    QTest::addColumn<QList<int>>("markers");
    // Markers count down from 9 with the event's position, so event index i has marker 9 - i. The
    // tenth event reaches 0, which leaves no marker number for an eleventh.
    QTest::newRow("three events") << 3 << QList<int> { 9, 8, 7 };
    QTest::newRow("ten events") << 10 << QList<int> { 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 };
}

void TestRYRel::markers()
{
    QFETCH(int, events);
    QFETCH(QList<int>, markers);
    QStringList names;
    QStringList record { QStringLiteral("95/07/27") };
    QStringList record2 { QStringLiteral("95/08/03") };
    // The events need distinct names, since the legends are compared in order with this list. Ten
    // events occupy columns 2 to 11 of the 12-column table.
    for (int i = 0; i < events; ++i) {
        names << QStringLiteral("イベント%1").arg(i + 1);
        record << QString::number(10 * i);
        record2 << QString::number(10 * i + 5);
    }
    ProgramDir program;
    RYRel window(program.state, requestOf(tableOf(12, 12, names, { record, record2 })));
    for (int k = 1; k <= 3; ++k) {
        QTest::mouseClick(control<HintButton>(window, "cmndBio", k), Qt::LeftButton);
        const ChartModel &chart = control<ChartView>(window, "grphRel")->model();
        QList<int> seen;
        QStringList legends;
        for (const ChartSeries &s : chart.series) {
            seen << s.marker;
            legends << s.legend;
            // The colour tells the cycle and the marker tells the event, so the series of one
            // chart share a colour.
            QCOMPARE(s.colour, BioCycles()[std::size_t(k - 1)].colour);
        }
        QCOMPARE(seen, markers);
        QCOMPARE(legends, names);
    }
}

void TestRYRel::secondPickReplacesTheChart()
{
    ProgramDir program;
    ModalScript script;
    RYRel window(program.state, requestOf(realisticTable()));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(control<HintButton>(window, "cmndBio1"), Qt::LeftButton);
    QCOMPARE(window.shownCycle(), 1);
    auto *grphRel = control<ChartView>(window, "grphRel");
    // Blue has to be present after the first pick, otherwise its absence after the second would
    // prove nothing.
    QVERIFY(countColour(grphRel->grab().toImage(), QColor(0, 0, 255)) > 0);

    QTest::mouseClick(control<HintButton>(window, "cmndBio3"), Qt::LeftButton);
    QCOMPARE(window.shownCycle(), 3);
    const ChartModel &chart = grphRel->model();
    QCOMPARE(chart.kind, ChartKind::Scatter);
    QCOMPARE(chart.series.size(), 3);
    for (const ChartSeries &s : chart.series) {
        QCOMPARE(s.colour, 12);
        QCOMPARE(s.points.size(), 20);
    }
    QCOMPARE(chart.bottomTitle, QStringLiteral("知性"));
    QVERIFY(chart.leftTitle.isEmpty());
    // With no fixed range, the vertical axis has to be worked out from the scores.
    QVERIFY(!chart.fixedY.has_value());
    QVERIFY(chart.bestFit);
    QCOMPARE(chart.textSize, (std::array<int, 4> { 100, 100, 100, 100 }));
    for (int j = 0; j < 20; ++j)
        QVERIFY(chart.series[0].points[j].x == window.pointTables().x[2].at(j));

    QVERIFY(grphRel->isVisible());
    QVERIFY(!control<Panel3D>(window, "pnlRmk")->isVisible());
    QVERIFY(control<HintButton>(window, "cmndOut0")->isEnabled()
        && control<HintButton>(window, "cmndOut1")->isEnabled());
    const QImage shown = grphRel->grab().toImage();
    // The second chart must be painted on a cleared surface. One blue pixel left over from the
    // first pick fails this.
    QCOMPARE(countColour(shown, QColor(0, 0, 255)), 0);
    QVERIFY(countColour(shown, QColor(255, 0, 0)) > 100);
    // The view's held image is checked as well as its appearance on screen, so an old chart kept
    // there would also be noticed.
    QCOMPARE(countColour(grphRel->heldImage(), QColor(0, 0, 255)), 0);
    // Nothing was expected from this script, so it confirms that neither pick brought up a modal
    // window.
    QVERIFY(script.done());
}

// An empty or non-numeric score is no point and stays out of the line.
void TestRYRel::invalidScoresLeftOut()
{
    ProgramDir program;
    const CorrelationTable table = tableOf(4, 7, { QStringLiteral("国語"), QStringLiteral("数学") },
        { { QStringLiteral("95/07/27"), QStringLiteral("60"), QStringLiteral("欠席") },
            { QStringLiteral("95/07/28"), QString(), QStringLiteral("40") },
            { QStringLiteral("95/07/29"), QStringLiteral("abc"), QStringLiteral("45") },
            { QStringLiteral("95/07/30"), QStringLiteral("80"), QStringLiteral("50") },
            { QStringLiteral("95/08/10"), QStringLiteral("75"), QString() } });
    RYRel window(program.state, requestOf(table));
    QTest::mouseClick(control<HintButton>(window, "cmndBio2"), Qt::LeftButton);
    const ChartModel &chart = control<ChartView>(window, "grphRel")->model();
    QCOMPARE(chart.series.size(), 2);
    // Read down the columns of the table above: 60, empty, abc, 80, 75 gives the first list, and
    // 欠席, 40, 45, 50, empty gives the second. Invalid scores stay in the series as points marked
    // invalid, so there are still five per event.
    const QList<QList<bool>> validity { { true, false, false, true, true },
        { false, true, true, true, false } };
    for (int i = 0; i < 2; ++i) {
        QList<bool> seen;
        QList<QPointF> expected;
        for (const ChartPoint &p : chart.series[i].points) {
            seen << p.valid;
            if (p.valid)
                expected << QPointF(p.x, p.value);
        }
        QCOMPARE(seen, validity.at(i));
        // seriesPoints takes the event and the cycle counted from 1, hence i + 1 and the 2 of the
        // button clicked. It returns the valid points alone, three for each event here.
        QCOMPARE(expected, window.pointTables().seriesPoints(i + 1, 2));
        const auto segment = bestFitSegment(chart, i);
        // The line is fitted again from the valid points. A drawn segment that had counted an
        // empty or unreadable score as 0 would miss it by far more than the tolerance of 1e-9.
        const auto line = BestFitLine(expected);
        QVERIFY(segment && line);
        QVERIFY2(qAbs(segment->y1() - (line->a + line->b * segment->x1())) < 1e-9,
            qPrintable(QStringLiteral("series %1").arg(i)));
        QVERIFY2(qAbs(segment->y2() - (line->a + line->b * segment->x2())) < 1e-9,
            qPrintable(QStringLiteral("series %1").arg(i)));
    }
    QVERIFY(chart.series[0].points[0].value == 60);
    // Index 3 is still the record of 95/07/30 although the event's first score is invalid:
    // positions match the table rows.
    QVERIFY(chart.series[1].points[3].value == 50);
}

void TestRYRel::title()
{
    ProgramDir program;
    // The name is passed in the request while the shared state is left unset, so the title has to
    // come from the request.
    RYRel window(program.state, requestOf(realisticTable(), QStringLiteral("ABC")));
    QTest::mouseClick(control<HintButton>(window, "cmndBio2"), Qt::LeftButton);
    auto *grphRel = control<ChartView>(window, "grphRel");
    QCOMPARE(grphRel->model().graphTitle, QStringLiteral("バイオリズム相関図(ABC, 60/01/01生)"));
    QCOMPARE(grphRel->model().bottomTitle, QStringLiteral("感情"));
}

void TestRYRel::hints_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("afterPick");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");

    QTest::newRow("体力") << "cmndBio1" << false
                          << "バイオリズムの数値のうち、\n「体力」との相関図を\n表示します。"
                          << "体力";
    QTest::newRow("感情") << "cmndBio2" << false
                          << "バイオリズムの数値のうち、\n「感情」との相関図を\n表示します。"
                          << "感情";
    // The hint is asked for while another cycle's chart is showing, to see that it leaves that
    // chart in place.
    QTest::newRow("知性 over a chart")
        << "cmndBio3" << true << "バイオリズムの数値のうち、\n「知性」との相関図を\n表示します。"
        << "知性";
    QTest::newRow("終了") << "cmndEnd" << false << "メインメニュに戻ります。"
                          << "終了";
    // The output buttons are disabled until a pick and show no hint while disabled, so these rows
    // need a chart first.
    QTest::newRow("ﾌｧｲﾙ") << "cmndOut0" << true
                          << "表示中のグラフをファイル（ＢＭＰ形式）に\nセーブします。"
                          << "ﾌｧｲﾙ";
    QTest::newRow("印刷") << "cmndOut1" << true << "表示中のグラフを印刷します。"
                          << "印刷";
}

// The hint replaces the action: no chart is drawn, nothing is emitted, the
// window stays open.
void TestRYRel::hints()
{
    QFETCH(QString, button);
    QFETCH(bool, afterPick);
    QFETCH(QString, text);
    QFETCH(QString, title);
    ProgramDir program;
    ModalScript script;
    RYRel window(program.state, requestOf(realisticTable()));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (afterPick)
        QTest::mouseClick(control<HintButton>(window, "cmndBio1"), Qt::LeftButton);
    auto *grphRel = control<ChartView>(window, "grphRel");
    // A copy, not a reference: a reference would follow the view's model and compare it with
    // itself.
    const ChartModel before = grphRel->model();
    const int cycleBefore = window.shownCycle();
    // Created after the chart window is on screen, so the list holds only windows that appear from
    // here on.
    ShownWindows shown;

    auto *b = control<HintButton>(window, button);
    QVERIFY(b->isEnabled());
    SeenMessage seen;
    // Queued before the press, because the hint is a modal box and the press does not return until
    // it has been answered.
    script.expect<QMessageBox>(answer(QMessageBox::Ok, &seen));
    rightPress(b);
    QVERIFY(seen.seen);
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.icon, QMessageBox::Information);

    QCOMPARE(window.shownCycle(), cycleBefore);
    QCOMPARE(grphRel->model().series.size(), before.series.size());
    QCOMPARE(grphRel->model().bottomTitle, before.bottomTitle);
    // Before a pick the chart must stay hidden, and after one it must stay shown; the panel is the
    // opposite in both cases.
    QCOMPARE(grphRel->isVisible(), afterPick);
    QCOMPARE(control<Panel3D>(window, "pnlRmk")->isVisible(), !afterPick);
    // No output: the hint box is the only window.
    QCOMPARE(shown.names, QStringList { QStringLiteral("QMessageBox") });
    QVERIFY(window.isVisible());
    QVERIFY(script.done());
}

void TestRYRel::outputButtons()
{
    ProgramDir program;
    RYRel window(program.state, requestOf(realisticTable()));
    window.show();
    ModalScript script;
    // Disabled before a pick: a click does nothing.
    ShownWindows shown;
    auto *cmndOut0 = control<HintButton>(window, "cmndOut0");
    QTest::mouseClick(cmndOut0, Qt::LeftButton);
    QVERIFY2(shown.names.isEmpty(), qPrintable(shown.names.join(u',')));
    QTest::mouseClick(control<HintButton>(window, "cmndBio2"), Qt::LeftButton);
    // Then each hands the chart to the output under the window's caption.
    script.expect<QWidget>(QStringLiteral("相関図セーブ"), dismiss());
    // Expected second, matching the order of the clicks below: first the file button, then the
    // print button.
    script.expect<QWidget>(QStringLiteral("プリンター"), dismiss());
    QTest::mouseClick(cmndOut0, Qt::LeftButton);
    QTest::mouseClick(control<HintButton>(window, "cmndOut1"), Qt::LeftButton);
    QVERIFY(script.done());
    // Dismissing both outputs leaves the chart as it was picked.
    QCOMPARE(window.shownCycle(), 2);
    QVERIFY(script.done());
}

void TestRYRel::extremeScores_data()
{
    QTest::addColumn<QStringList>("scores");
    // The distance between the two extremes is 2e308, beyond the largest double of about 1.8e308.
    // A plain maximum minus minimum would become infinite and take the axis scale with it.
    QTest::newRow("1e308 both ways") << QStringList { "1e308", "-1e308", "5", "1e308" };
    QTest::newRow("largest doubles")
        << QStringList { "1.7976931348623157e308", "-1.7976931348623157e308", "0", "1" };
    // The range itself fits in a double, but the square of such a score, around 1e600, does not.
    // This reaches sums of squares in the fitting.
    QTest::newRow("near 1e300") << QStringList { "1.2e300", "3.4e300", "9.9e300", "5e300" };
    // The opposite end: squares near 1e-600 underflow to 0, so a scale or slope that divides by
    // such a term would break.
    QTest::newRow("near 1e-300") << QStringList { "1e-300", "2e-300", "3e-300", "1.5e-300" };
}

// Scores at the ends of what a number can be: the chart keeps its frame
// inside the view, with short axis labels and every point inside the frame.
void TestRYRel::extremeScores()
{
    QFETCH(QStringList, scores);
    ProgramDir program;
    QList<QStringList> records;
    // Four dates five days apart, from 95/07/10 to 95/07/25, so that the points have different
    // horizontal positions.
    for (qsizetype j = 0; j < scores.size(); ++j)
        records << QStringList { QStringLiteral("95/07/%1").arg(10 + 5 * j), scores[j] };
    RYRel window(program.state, requestOf(tableOf(3, 6, { QStringLiteral("国語") }, records)));
    window.show();
    QTest::mouseClick(control<HintButton>(window, "cmndBio1"), Qt::LeftButton);
    ChartView *view = control<ChartView>(window, "grphRel");
    QVERIFY(view->isVisible());
    const ChartModel &model = view->model();
    QCOMPARE(model.series.size(), 1);

    const QRectF bounds(QPointF(0, 0), QSizeF(view->size()));
    // The layout is computed again here for the same size as the view. The comparison of plotRect
    // with the area further down ties this copy to what the view itself uses.
    const ChartLayout layout = layoutChart(model, bounds);
    QVERIFY2(bounds.contains(layout.plot),
        qPrintable(QStringLiteral("plot %1,%2 %3x%4 in %5x%6")
                       .arg(layout.plot.x())
                       .arg(layout.plot.y())
                       .arg(layout.plot.width())
                       .arg(layout.plot.height())
                       .arg(bounds.width())
                       .arg(bounds.height())));
    // Lying inside the view is not enough, as a frame squeezed to nothing would too. More than
    // half of each dimension also keeps the pixel counts below above zero.
    QVERIFY(layout.plot.width() > bounds.width() / 2 && layout.plot.height() > bounds.height() / 2);
    QCOMPARE(view->plotRect(), layout.area);
    int yLabels = 0;
    for (const ChartTextItem &text : layout.texts) {
        if (text.role != ChartTextItem::Role::YLabel)
            continue;
        ++yLabels;
        // Written out in full, 1e308 has 309 digits, so the limit of 11 characters forces a
        // compact notation.
        QVERIFY2(text.text.size() <= 11 && bounds.contains(text.rect), qPrintable(text.text));
    }
    // Without this, a layout with no labels would pass the loop above unchecked.
    QVERIFY2(yLabels >= 2, "fewer than two labels on the vertical axis");
    for (int k = 0; k < model.series[0].points.size(); ++k)
        QVERIFY(layout.plot.contains(pointPixel(layout, model, 0, k)));

    // The frame as drawn: its four sides in the frame's grey along most of
    // their length.
    const QImage image = view->heldImage().convertToFormat(QImage::Format_RGB32);
    const QRgb frame = qRgb(90, 90, 90);
    // The layout works in fractions of a pixel; rounding to whole pixels gives the place where the
    // frame is looked for in the image.
    const QRect plot = layout.plot.toRect();
    // Walks count pixels from a starting point and returns the share that has the frame's grey.
    // With 400 pixels and 380 matches it gives 0.95. A position outside the image counts as a
    // miss, so a frame that runs out of the view lowers the share.
    auto share = [&](QPoint from, QPoint step, int count) {
        int hits = 0;
        for (int i = 0; i < count; ++i) {
            const QPoint p = from + step * i;
            hits += image.rect().contains(p) && (image.pixel(p) | 0xff000000u) == frame ? 1 : 0;
        }
        return double(hits) / count;
    };
    QVERIFY(share(plot.topLeft(), QPoint(1, 0), plot.width()) > 0.9);
    QVERIFY(share(QPoint(plot.left(), plot.top() + int(layout.plot.height()) - 1), QPoint(1, 0),
                plot.width())
        > 0.9);
    QVERIFY(share(plot.topLeft(), QPoint(0, 1), plot.height()) > 0.9);
    QVERIFY(share(QPoint(plot.left() + int(layout.plot.width()) - 1, plot.top()), QPoint(0, 1),
                plot.height())
        > 0.8);
}

// The prepared point tables hold their own copy: the data window may go away at once.
void TestRYRel::tableIsCopied()
{
    ProgramDir program;
    auto table = std::make_unique<CorrelationTable>(realisticTable());
    RYRel window(program.state, requestOf(*table));
    // These two cells hold the first event's name and its first score. Changing them after the
    // request exists, and then destroying the table, leaves 国語 and 60 as the answers if the data
    // was copied.
    table->setCell(1, 2, QStringLiteral("変更"));
    table->setCell(2, 2, QStringLiteral("999"));
    table.reset();
    QTest::mouseClick(control<HintButton>(window, "cmndBio1"), Qt::LeftButton);
    const ChartModel &chart = control<ChartView>(window, "grphRel")->model();
    QCOMPARE(chart.series.size(), 3);
    QCOMPARE(chart.series[0].legend, QStringLiteral("国語"));
    QVERIFY(chart.series[0].points[0].value == 60);
}

void TestRYRel::chainWithoutChart_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("withUser");
    QTest::newRow("Cancel") << "cancel" << true;
    QTest::newRow("close box") << "close" << true;
    QTest::newRow("OK answered No, then Cancel") << "no" << true;
    // The route is left empty because the data window never opens in this row, so nothing reads
    // it.
    QTest::newRow("no user name") << "" << false;
}

// Through the real main menu: no confirmed table, no busy panel, no chart.
void TestRYRel::chainWithoutChart()
{
    QFETCH(QString, how);
    QFETCH(bool, withUser);
    ProgramDir program;
    // Written before the menu is constructed. An empty name is what makes the name check step in.
    program.writeSettings({ withUser ? QStringLiteral("氏名= 鈴木") : QStringLiteral("氏名= "),
        QStringLiteral("生年月日= 55/05/05") });
    setSubject(program.state, QStringLiteral("前"), QStringLiteral("50/05/05"));
    ModalScript script;
    Rytmo menu(program.state);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));

    ShownWindows shown;
    SeenMessage nameCheck;
    SeenMessage question;
    if (!withUser) {
        script.expect<QMessageBox>(answer(QMessageBox::Ok, &nameCheck));
    } else {
        // One handler serves the three ways of leaving the data window, and each of them ends with
        // the window closed; otherwise the menu click below would not return.
        script.expect<RYRelSet>([&](RYRelSet &request) {
            if (how == QLatin1String("cancel")) {
                QTest::mouseClick(control<HintButton>(request, "cmndEnd"), Qt::LeftButton);
            } else if (how == QLatin1String("close")) {
                request.close();
            } else {
                QTest::mouseClick(control<HintButton>(request, "cmndInput"), Qt::LeftButton);
                // The question box opens inside this click and is answered with No by the next
                // expectation, so the click on cmndEnd comes when the data window is in charge
                // again.
                QTest::mouseClick(control<HintButton>(request, "cmndOK"), Qt::LeftButton);
                QTest::mouseClick(control<HintButton>(request, "cmndEnd"), Qt::LeftButton);
            }
        });
        if (how == QLatin1String("no"))
            script.expect<QMessageBox>(answer(QMessageBox::No, &question));
    }
    QTest::mouseClick(control<HintButton>(menu, "cmndRel"), Qt::LeftButton);
    QStringList messages;
    // Gathers the texts of the boxes that really came up, so that their number can be compared
    // with what each row allows: one for a missing name or a No, none otherwise.
    for (const SeenMessage *m : { &nameCheck, &question }) {
        if (m->seen)
            messages << m->text;
    }

    QVERIFY(script.done());
    QVERIFY(!shown.names.contains(QStringLiteral("rytmo::OnWay")));
    QVERIFY(!shown.names.contains(QStringLiteral("rytmo::RYRel")));
    QVERIFY(!control<OnWay>(menu, "OnWay")->isVisible());
    if (withUser) {
        QCOMPARE(shown.names.first(), QStringLiteral("rytmo::RYRelSet"));
        // Exactly one opening: answering No returns to the same data window and does not start a
        // new one.
        QCOMPARE(shown.names.count(QStringLiteral("rytmo::RYRelSet")), 1);
        QCOMPARE(messages.size(), how == QLatin1String("no") ? 1 : 0);
    } else {
        // One name-check message, and the chain never started.
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().startsWith(QStringLiteral("氏名と生年月日を入力してください。")));
        QVERIFY(!shown.names.contains(QStringLiteral("rytmo::RYRelSet")));
    }
    // The settings name a different person, so these values would change if an abandoned request
    // were stored in the shared state.
    QCOMPARE(program.state.SubjectName, QStringLiteral("前"));
    QCOMPARE(program.state.SubjectBirthDate, QStringLiteral("50/05/05"));
}

// A table typed by hand, confirmed, charted: the chart window gets the data
// window's table and person, the data window is gone while the chart shows,
// and so is the busy panel.
void TestRYRel::chainDrawsChart()
{
    ProgramDir program;
    program.writeSettings({ QStringLiteral("氏名= 山田"), QStringLiteral("生年月日= 60/01/01") });
    ModalScript script;
    Rytmo menu(program.state);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));

    // Lists the windows by class in the order they appear. Inside the handlers below, the
    // parameter of the same name hides it.
    ShownWindows shown;
    // A QPointer becomes null when its object is destroyed, so the chart's handler can tell a
    // deleted data window from one that is merely hidden.
    QPointer<RYRelSet> request;
    bool busyShownWithRequest = true;
    bool busyVisibleInChart = true;
    bool requestGoneInChart = false;
    QString busyCaption;
    QStringList legends;
    QList<double> xs;
    QList<double> ys;
    QString graphTitle;
    SeenMessage question;
    script.expect<RYRelSet>([&](RYRelSet &shown) {
        request = &shown;
        busyShownWithRequest = control<OnWay>(menu, "OnWay")->isVisible();
        QTest::mouseClick(control<HintButton>(*request, "cmndInput"), Qt::LeftButton);
        // Enter moves along a row up to the first column without a name,
        // then on to the date of the next row.
        const QStringList typed { QStringLiteral("国語"), QString(), QStringLiteral("95/07/27"),
            QStringLiteral("70"), QString(), QStringLiteral("60/01/01"), QStringLiteral("80") };
        // The typed list spells out one event and two records: the name, an empty entry at the
        // first unnamed column to leave the name row, then 95/07/27 with 70, another empty entry
        // to leave that row, and 60/01/01 with 80.
        auto *txtInput = control<QLineEdit>(*request, "txtInput");
        for (const QString &text : typed) {
            // Japanese text cannot be typed as key clicks; the editor takes it as set.
            txtInput->setText(text);
            QTest::keyClick(txtInput, Qt::Key_Return);
        }
        // The settings say 山田. The title checked at the end carries ABC, so the name must come
        // from the field as it stands when OK is clicked.
        control<QLineEdit>(*request, "txtName")->setText(QStringLiteral("ABC"));
        QTest::mouseClick(control<HintButton>(*request, "cmndOK"), Qt::LeftButton);
    });
    script.expect<QMessageBox>(answer(QMessageBox::Yes, &question));
    script.expect<RYRel>([&](RYRel &shown) {
        RYRel *chart = &shown;
        auto *busyPanel = control<OnWay>(menu, "OnWay");
        busyVisibleInChart = busyPanel->isVisible();
        // The caption can still be read after the panel is hidden, which proves that the panel was
        // used for this calculation.
        busyCaption = busyPanel->windowTitle();
        requestGoneInChart = request.isNull();
        QTest::mouseClick(control<HintButton>(*chart, "cmndBio1"), Qt::LeftButton);
        const ChartModel &model = control<ChartView>(*chart, "grphRel")->model();
        // Title, legends and points are copied out before cmndEnd is clicked, because the model
        // belongs to a window that is about to close.
        graphTitle = model.graphTitle;
        for (const ChartSeries &series : model.series) {
            legends << series.legend;
            for (const ChartPoint &p : series.points) {
                xs << p.x;
                ys << p.value;
            }
        }
        QTest::mouseClick(control<HintButton>(*chart, "cmndEnd"), Qt::LeftButton);
    });
    QTest::mouseClick(control<HintButton>(menu, "cmndRel"), Qt::LeftButton);

    QVERIFY(script.done());
    // The order matters as well as the names: the busy panel comes up after the question has been
    // answered and before the chart window opens.
    QCOMPARE(shown.names,
        (QStringList { QStringLiteral("rytmo::RYRelSet"), QStringLiteral("QMessageBox"),
            QStringLiteral("rytmo::OnWay"), QStringLiteral("rytmo::RYRel") }));
    QCOMPARE(question.title, QStringLiteral("相関図作成"));
    QVERIFY(!busyShownWithRequest);
    QVERIFY(!busyVisibleInChart);
    QCOMPARE(busyCaption, QStringLiteral("相関を計算しています"));
    QVERIFY(requestGoneInChart);
    QVERIFY(!control<OnWay>(menu, "OnWay")->isVisible());
    QCOMPARE(graphTitle, QStringLiteral("バイオリズム相関図(ABC, 60/01/01生)"));
    QCOMPARE(legends, QStringList { QStringLiteral("国語") });
    QCOMPARE(xs.size(), 2);
    // The same value as for the 23-day cycle in the known record test, since the birth date and
    // the record date are the same. The point thus survives typing and confirmation unchanged.
    QVERIFY2(xs.at(0) == -0.8878857152003309, qPrintable(bits(xs.at(0))));
    QVERIFY2(xs.at(1) == 0.0, qPrintable(bits(xs.at(1))));
    QVERIFY(ys == (QList<double> { 70, 80 }));
}

void TestRYRel::chainKeepsTableOnBadDate_data()
{
    addUnreadableDateRows();
}

// A table typed by hand and never saved, with a date that is not a date:
// ＯＫ and はい refuse it while the data window is still open, so the table
// is kept as typed; no busy panel and no chart window appear.
void TestRYRel::chainKeepsTableOnBadDate()
{
    QFETCH(QString, birth);
    QFETCH(QString, badDate);
    QFETCH(QString, message);
    ProgramDir program;
    program.writeSettings({ QStringLiteral("氏名= 山田"), QStringLiteral("生年月日= 60/01/01") });
    setSubject(program.state, QStringLiteral("前"), QStringLiteral("50/05/05"));
    ModalScript script;
    Rytmo menu(program.state);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));

    ShownWindows shown;
    SeenMessage question;
    SeenMessage refusal;
    bool stillOpen = false;
    bool stillModal = false;
    QString typedTable;
    QString keptTable;
    QString keptBirth;
    // A marker text, because the expected value is an empty string and an unset variable would
    // match it. The -1 for the fixed rows serves the same end.
    QString itemNum = QStringLiteral("<not read>");
    int fixedRows = -1;
    script.expect<RYRelSet>([&](RYRelSet &shown) {
        RYRelSet *request = &shown;
        QTest::mouseClick(control<HintButton>(*request, "cmndInput"), Qt::LeftButton);
        // One event and three records, with the tested date in the middle, so the message has to
        // speak of record 2 and the good rows around it can be seen to survive.
        const QStringList typed { QStringLiteral("golf"), QString(), QStringLiteral("95/07/27"),
            QStringLiteral("70"), QString(), badDate, QStringLiteral("80"), QString(),
            QStringLiteral("95/07/29"), QStringLiteral("90") };
        auto *txtInput = control<QLineEdit>(*request, "txtInput");
        for (const QString &text : typed) {
            typeText(txtInput, text);
            QTest::keyClick(txtInput, Qt::Key_Return);
        }
        auto *txtBirthDay = control<QLineEdit>(*request, "txtBirthDay");
        txtBirthDay->setFocus();
        txtBirthDay->selectAll();
        // The old birth date is deleted explicitly. In the row with an empty birth date nothing is
        // typed afterwards, so this deletion alone empties the field.
        QTest::keyClick(txtBirthDay, Qt::Key_Delete);
        typeText(txtBirthDay, birth);
        // Taken before OK, as the reference for the text read after the refusal.
        typedTable = request->table().tableText();
        // Does not return until the question and the refusal have both been answered, so the lines
        // below see the data window as the refusal left it.
        QTest::mouseClick(control<HintButton>(*request, "cmndOK"), Qt::LeftButton);
        stillOpen = request->isVisible();
        // Being visible is not enough: the data window must also be the active modal window again,
        // so that the user can correct the date.
        stillModal = QApplication::activeModalWidget() == request;
        keptTable = request->table().tableText();
        keptBirth = txtBirthDay->text();
        itemNum = request->itemNum();
        fixedRows = request->table().fixedRows();
        // Clicked only if the window is still open, so a data window that had wrongly closed is
        // reported by the checks below and not by a click on a hidden button.
        if (request->isVisible())
            QTest::mouseClick(control<HintButton>(*request, "cmndEnd"), Qt::LeftButton);
    });
    script.expect<QMessageBox>(answer(QMessageBox::Yes, &question));
    // Follows the question, so the date is refused after Yes and not on the click on OK itself.
    script.expect<QMessageBox>(answer(QMessageBox::Ok, &refusal));
    QTest::mouseClick(control<HintButton>(menu, "cmndRel"), Qt::LeftButton);

    QVERIFY(script.done());
    QCOMPARE(question.title, QStringLiteral("相関図作成"));
    QVERIFY(refusal.seen);
    QCOMPARE(refusal.text, message);
    QCOMPARE(refusal.title, Caption);
    QCOMPARE(refusal.icon, QMessageBox::Warning);
    QVERIFY(stillOpen);
    QVERIFY(stillModal);
    // Confirms that the record was really entered, date and score side by side between tabs.
    // Otherwise two equally empty tables would satisfy the next comparison.
    QVERIFY(typedTable.contains(u"\t" + badDate + u"\t80\t"));
    QCOMPARE(keptTable, typedTable);
    QCOMPARE(keptBirth, birth);
    QVERIFY(itemNum.isEmpty());
    QCOMPARE(fixedRows, 1);
    // The complete list, so a busy panel or a chart window that flashed up even briefly would fail
    // it.
    QCOMPARE(shown.names,
        (QStringList { QStringLiteral("rytmo::RYRelSet"), QStringLiteral("QMessageBox"),
            QStringLiteral("QMessageBox") }));
    QVERIFY(!control<OnWay>(menu, "OnWay")->isVisible());
    // Nothing was confirmed: the person of the last chart stays.
    QCOMPARE(program.state.SubjectName, QStringLiteral("前"));
    QCOMPARE(program.state.SubjectBirthDate, QStringLiteral("50/05/05"));
}

// Supplies main() with the application object that widgets need. The moc output is included after
// it because the test class, with its Q_OBJECT, is defined in a source file and not in a header.
QTEST_MAIN(TestRYRel)
#include "tst_ryrel.moc"
