/*
 * Fits a line y = a + b * x to fixed point lists through BestFitLine and compares the answer with
 * hand-made tables. The two data slots fill the rows, and Qt Test runs the slot of the same name
 * once per row: line() expects a result with exact a and b, noLine() expects an empty one.
 */
#include "core/regression.h"

#include <QTest>

#include <limits>

using namespace rytmo;

class TestRegression : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void line_data();
    void line();
    void noLine_data();
    void noLine();
};

void TestRegression::line_data()
{
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");

    // The means are x = 0 and y = 70, so b = (0.5 * 10 + 0.5 * 10) / (0.25 + 0.25) = 20 and a =
    // 70.
    QTest::newRow("rising through the centre")
        << QList<QPointF> { { -0.5, 60 }, { 0, 70 }, { 0.5, 80 } } << 70.0 << 20.0;
    QTest::newRow("two points") << QList<QPointF> { { 1, 1 }, { 3, 5 } } << -1.0 << 2.0;
    QTest::newRow("falling") << QList<QPointF> { { 0, 10 }, { 1, 8 }, { 2, 6 } } << 10.0 << -2.0;
    QTest::newRow("flat") << QList<QPointF> { { 0, 5 }, { 1, 5 }, { 2, 5 } } << 5.0 << 0.0;
    // Two records of the same day give two points at one x.
    QTest::newRow("shared x") << QList<QPointF> { { 0, 1 }, { 0, 3 }, { 3, 8 } } << 2.0 << 2.0;
    QTest::newRow("scattered") << QList<QPointF> { { -1, 0 }, { 0, 4 }, { 0, 0 }, { 1, 4 } } << 2.0
                               << 2.0;
}

void TestRegression::line()
{
    QFETCH(QList<QPointF>, points);
    QFETCH(double, a);
    QFETCH(double, b);
    const auto fit = BestFitLine(points);
    QVERIFY2(fit, "a line was expected");
    // Compared with == because QCOMPARE allows doubles a small difference. The 17 digits in the
    // message tell apart two doubles that differ only in the last bit.
    QVERIFY2(fit->a == a,
        qPrintable(QStringLiteral("a = %1, expected %2").arg(fit->a, 0, 'g', 17).arg(a)));
    QVERIFY2(fit->b == b,
        qPrintable(QStringLiteral("b = %1, expected %2").arg(fit->b, 0, 'g', 17).arg(b)));
}

void TestRegression::noLine_data()
{
    QTest::addColumn<QList<QPointF>>("points");
    const double nan = std::numeric_limits<double>::quiet_NaN();

    QTest::newRow("no points") << QList<QPointF> {};
    QTest::newRow("one point") << QList<QPointF> { { 0.3, 50 } };
    QTest::newRow("one position twice") << QList<QPointF> { { 0.3, 50 }, { 0.3, 50 } };
    QTest::newRow("equal x, different y")
        << QList<QPointF> { { -0.7, 10 }, { -0.7, 20 }, { -0.7, 90 } };
    // The mean of three 0.1 is not 0.1 in binary; the check must not rely on it.
    QTest::newRow("equal x inexact in binary")
        << QList<QPointF> { { 0.1, 1 }, { 0.1, 2 }, { 0.1, 3 } };
    // One NaN rejects the whole list; skipping that point would leave a valid line with a = 1 and
    // b = 1.
    QTest::newRow("not a number") << QList<QPointF> { { 0, 1 }, { 1, nan }, { 2, 3 } };
}

void TestRegression::noLine()
{
    QFETCH(QList<QPointF>, points);
    const auto fit = BestFitLine(points);
    QVERIFY2(!fit,
        fit ? qPrintable(QStringLiteral("unexpected line a = %1, b = %2").arg(fit->a).arg(fit->b))
            : "");
}

QTEST_APPLESS_MAIN(TestRegression)
#include "tst_regression.moc"
