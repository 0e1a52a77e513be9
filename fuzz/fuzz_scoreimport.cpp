// The score-file import: the input is split into Vorna.Dat and Qesti.Dat
// (the first two bytes give the length of the first). Any pair of files
// imports without a crash into a table text of the stated size: two title
// rows and one row of six cells per round, numbered 1, 2, 3 ..., whose four
// values are plain numbers.

#include "core/correlationtable.h"
#include "files/scoreimport.h"
#include "fuzz/fuzzsupport.h"

#include <cmath>

using namespace rytmo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Input in(data, size);
    const std::uint16_t fullLength = in.word16();
    const QByteArray full = in.take(fullLength);
    const QByteArray half = in.rest();

    const QString dir = fuzz::scratchDir() + QStringLiteral("/score");
    QDir().mkpath(dir);
    fuzz::writeFile(dir + QStringLiteral("/Vorna.Dat"), full);
    fuzz::writeFile(dir + QStringLiteral("/Qesti.Dat"), half);

    const Result<ScoreImport> result
        = ImportScoreFiles(dir + QStringLiteral("/*.dat"), PathStyle::Posix);
    const qsizetype fullRounds = full.size() / FullRoundRecordSize;
    if (fullRounds == 0) {
        FUZZ_CHECK(!result && result.failure().cause == FailureCause::NoScoreData,
            QString::number(full.size()));
        return 0;
    }
    FUZZ_CHECK(result.ok(), result.reason());
    FUZZ_CHECK(
        result->rounds >= 0 && result->rounds <= fullRounds, QString::number(result->rounds));
    FUZZ_CHECK(
        result->nCols == 12 && result->nRows == result->rounds + 2, QString::number(result->nRows));
    // Rounds may share halves, but none can be read without one.
    FUZZ_CHECK(
        result->rounds == 0 || half.size() >= HalfRoundRecordSize, QString::number(result->rounds));

    FUZZ_CHECK(result->tableText.endsWith(u'\r'), result->tableText);
    QStringList rows = result->tableText.split(u'\r');
    rows.removeLast();
    FUZZ_CHECK(rows.size() == result->nRows, result->tableText);
    for (int r = 2; r < rows.size(); ++r) {
        const QStringList cells = rows.at(r).split(u'\t');
        FUZZ_CHECK(cells.size() == 6, rows.at(r));
        FUZZ_CHECK(cells.at(0) == QString::number(r - 1), rows.at(r));
        FUZZ_CHECK(!cells.at(1).contains(u'\n'), rows.at(r));
        for (int k = 2; k < 6; ++k) {
            bool ok = false;
            const double value = cells.at(k).toDouble(&ok);
            FUZZ_CHECK(ok && std::isfinite(value), rows.at(r));
            FUZZ_CHECK(!cells.at(k).contains(u'e') && !cells.at(k).contains(u'E'), rows.at(r));
        }
    }

    // What the data window then does with it.
    CorrelationTable table;
    const SetupOutcome outcome
        = table.LoadTableText(result->nCols, result->nRows, result->tableText);
    if (result->nRows > CorrelationTable::MaxRows) {
        FUZZ_CHECK(outcome == SetupOutcome::RefusedWithMessage, QString::number(result->nRows));
        return 0;
    }
    FUZZ_CHECK(outcome == SetupOutcome::Done, QString::number(result->nRows));
    for (int r = 2; r < table.Rows(); ++r) {
        const QStringList cells = rows.at(r).split(u'\t');
        for (int c = 0; c < 6; ++c)
            FUZZ_CHECK(table.cell(r, c) == cells.at(c), rows.at(r));
    }
    return 0;
}
