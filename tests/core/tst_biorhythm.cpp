#include "core/biorhythm.h"
#include "core/dates.h"

#include <QTest>

using namespace rytmo;

class TestBiorhythm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void knownDay();
};

void TestBiorhythm::knownDay()
{
    const auto birth = ParseDate(QStringLiteral("60/01/01"));
    const auto day = ParseDate(QStringLiteral("95/07/27"));
    QVERIFY(birth && day);
    const qint64 d = DaysSinceBirth(*birth, *day);
    QCOMPARE(d, 12991);
    QCOMPARE(CycleValue(d, 23), -0.8878857152003309);
    QCOMPARE(CycleValue(d, 28), -0.2225221628475068);
    QCOMPARE(CycleValue(d, 33), -0.8660249680575809);
    QCOMPARE(CycleValue(1, 23), 0.26979671643068376);
    QCOMPARE(CycleValue(22, 23), -0.2697979751362945);
    QCOMPARE(CycleValue(14, 28), 6.535897930762419e-07);
}

QTEST_APPLESS_MAIN(TestBiorhythm)
#include "tst_biorhythm.moc"
