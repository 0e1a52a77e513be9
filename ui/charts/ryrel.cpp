/*
 * Plots the scores of each event against one biorhythm cycle at a time. The constructor builds the
 * controls with the chart hidden and the output buttons off, then lets the request's outcome
 * decide the remark and whether the cycle buttons work. A click on one runs showCycle(), which
 * refills grphRel's model from m_tables, swaps the remark for the chart and turns the output
 * buttons on. Cycles are numbered 1 to 3 here, while BioCycles() and the table's x lists count
 * from 0.
 */
#include "ui/charts/ryrel.h"

#include "core/biorhythm.h"
#include "ui/charts/chartview.h"
#include "ui/kit/controls.h"
#include "ui/kit/fonts.h"
#include "ui/kit/hintbutton.h"
#include "ui/kit/panel3d.h"
#include "ui/kit/twips.h"

#include <QStringList>

namespace rytmo {

namespace {

const QString Caption = QStringLiteral("相関図");

const QString NoEventsText = QStringLiteral("　項目名がありません。");
const QString NoRecordsText = QStringLiteral("　データがありません。");
const QString PressEndText = QStringLiteral("　［終了］ボタンをクリックしてください。");
const QString InstructionText
    = QStringLiteral("　体力・感情・知性のボタンをどれかクリックしてください。"
                     "入力したデータとの相関図を表示します。\n"
                     "　参考として、ベストフィット直線（回帰直線）"
                     "も表示されます。");

// The chart's rectangle, which the remark panel covers until a cycle is picked.
constexpr int ChartLeft = 120;
constexpr int ChartTop = 660;
constexpr int ChartWidth = 9015;
constexpr int ChartHeight = 6015;

QString cycleHint(const QString &name)
{
    return QStringLiteral("バイオリズムの数値のうち、\n「") + name
        + QStringLiteral("」との相関図を\n表示します。");
}

} // namespace

QString RYRel::caption()
{
    return Caption;
}

RYRel::RYRel(SharedState &state, const CorrelationRequest &request, QWidget *parent)
    : ChartWindow(state, Caption, parent)
    , m_subjectName(request.subjectName)
    , m_subjectBirthDate(request.subjectBirthDate)
    , m_outcome(request.built.outcome)
{
    setObjectName(QStringLiteral("RYRel"));
    setClientSizeTwips(this, 9210, 6765);
    setBackColour(this, QColor(0, 128, 0));

    for (int k = 1; k <= 3; ++k) {
        const QString &name = BioCycles()[std::size_t(k - 1)].name;
        auto *b = placed<HintButton>(
            this, QStringLiteral("cmndBio%1").arg(k), 120 + 720 * (k - 1), 120, 735, 435, name);
        b->setHint(cycleHint(name));
        // k is captured by value, because the loop variable is gone by the time of a click.
        connect(b, &QPushButton::clicked, this, [this, k] { showCycle(k); });
        cmndBio[std::size_t(k)] = b;
    }

    placeOutputButtons(120);
    // There is no chart to output until showCycle() has drawn one.
    for (HintButton *b : cmndOut)
        b->setEnabled(false);

    cmndEnd = placed<HintButton>(this, "cmndEnd", 8400, 120, 735, 435, QStringLiteral("終了"));
    cmndEnd->setHint(QStringLiteral("メインメニュに戻ります。"));
    connect(cmndEnd, &QPushButton::clicked, this, &QDialog::accept);

    grphRel = placed<ChartView>(this, "grphRel", ChartLeft, ChartTop, ChartWidth, ChartHeight);
    grphRel->hide();

    pnlRmk = placed<Panel3D>(this, "pnlRmk", 120, 6300, 7695, 915, QString());
    pnlRmk->setFont(msMinchoFont(12));
    pnlRmk->setWordWrap(true);
    pnlRmk->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pnlRmk->setMargin(twips(240));

    centreOnScreen(this);
    // Until a cycle is picked the remark stands where the chart will be.
    placeTwips(pnlRmk, ChartLeft, ChartTop, ChartWidth, ChartHeight);

    // cmndEnd stays enabled in every case, so the window can be closed even when no cycle can be
    // picked.
    switch (m_outcome) {
    case PointTablesOutcome::NoEvents:
    case PointTablesOutcome::NoRecords: {
        const QString &first
            = m_outcome == PointTablesOutcome::NoEvents ? NoEventsText : NoRecordsText;
        pnlRmk->setText(first + QStringLiteral("\n\n") + PressEndText);
        for (int k = 1; k <= 3; ++k)
            cmndBio[std::size_t(k)]->setEnabled(false);
        break;
    }
    case PointTablesOutcome::BadDate:
        // The data window's OK refuses it before a request is made; nothing to pick.
        for (int k = 1; k <= 3; ++k)
            cmndBio[std::size_t(k)]->setEnabled(false);
        break;
    case PointTablesOutcome::Ready:
        // Copied because later clicks need the tables after the constructor's request may be gone.
        // The other outcomes leave m_tables as it was default-made.
        m_tables = request.built.tables;
        pnlRmk->setText(InstructionText);
        for (int k = 1; k <= 3; ++k)
            cmndBio[std::size_t(k)]->setEnabled(true);
        break;
    }
    update();
}

void RYRel::showCycle(int cycle)
{
    // Without Ready there are no tables to draw. The range check protects the indexes below, since
    // cycle 0 would become -1 and wrap to a huge std::size_t.
    if (m_outcome != PointTablesOutcome::Ready || cycle < 1 || cycle > 3)
        return;
    const BioCycle &bio = BioCycles()[std::size_t(cycle - 1)];
    // One x per record, shared by all events: a record at x 0.5 with scores 80 and 60 gives the
    // points (0.5, 80) and (0.5, 60) in two series.
    const QList<double> &xs = m_tables.x[std::size_t(cycle - 1)];

    ChartModel &chart = grphRel->model();
    chart.reset();
    chart.setAllTextSizes(100);
    chart.kind = ChartKind::Scatter;
    // Scores are not bound to -1..+1 as cycle values are, so no fixed scale is set.
    chart.fixedY.reset();
    // A series per event and a point per record. It must come before the loops that index them.
    chart.setShape(m_tables.m, m_tables.n);
    for (int i = 0; i < m_tables.m; ++i) {
        const QStringList &scores = m_tables.scores.at(i);
        ChartSeries &series = chart.series[i];
        for (int j = 0; j < m_tables.n; ++j) {
            ChartPoint &point = series.points[j];
            // The test below asks whether there is a value, not whether it is nonzero, so a value
            // of 0 still makes a point.
            point.x = xs.at(j);
            // An empty or non-numeric score is no point: not 0, and not in the line.
            if (const auto y = ScoreValue(scores.at(j)))
                point.value = *y;
            else
                point.valid = false;
        }
    }
    chart.graphTitle = QStringLiteral("バイオリズム相関図(") + m_subjectName + QStringLiteral(", ")
        + m_subjectBirthDate + QStringLiteral("生)");
    chart.bottomTitle = bio.name;
    chart.leftTitle.clear();
    // All events share the cycle's colour, so the marker and the legend tell them apart. The first
    // event gets marker 9 and a tenth gets 0; an eleventh would get -1.
    for (int i = 0; i < m_tables.m; ++i) {
        ChartSeries &series = chart.series[i];
        // Ten events at most, so the markers run 9 down to 0.
        series.marker = 10 - (i + 1);
        series.legend = m_tables.eventNames.at(i);
        series.colour = bio.colour;
    }
    chart.bestFit = true;

    // A later pick takes the same path: the panel is already hidden and the chart already shown,
    // so only the drawing and m_cycle change.
    pnlRmk->hide();
    grphRel->show();
    grphRel->draw();
    m_cycle = cycle;
    for (HintButton *b : cmndOut)
        b->setEnabled(true);
}

} // namespace rytmo
