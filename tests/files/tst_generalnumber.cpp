/*
 * Pins how a double becomes text: rounded to 15 significant digits, without trailing zeros or an
 * exponent, and "0" for what is not finite. The rows pair a value with its text, and format() runs
 * once for each row.
 */
#include "files/generalnumber.h"

#include <QTest>

#include <limits>

using namespace rytmo;

class TestGeneralNumber : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void format_data();
    void format();
};

void TestGeneralNumber::format_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    // The scaled values of a round: (s / par) * 72.
    QTest::newRow("86 of 72") << 86.0 / 72 * 72 << "86";
    QTest::newRow("86 of 70") << 86.0 / 70 * 72 << "88.4571428571429";
    QTest::newRow("34 of 70") << 34.0 / 70 * 72 << "34.9714285714286";
    QTest::newRow("1 of 70") << 1.0 / 70 * 72 << "1.02857142857143";
    QTest::newRow("3 of 70") << 3.0 / 70 * 72 << "3.08571428571429";
    // Rounding to 15 digits carries through all the nines, and the zeros left after the point go
    // with it.
    QTest::newRow("just below 86") << 85.99999999999999 << "86";
    QTest::newRow("rounds up to the next power") << 9.9999999999999999 << "10";
    QTest::newRow("one third") << 1.0 / 3 << "0.333333333333333";
    QTest::newRow("two thirds") << 2.0 / 3 << "0.666666666666667";
    // The sum is 0.30000000000000004 as a double; the stray 4 is the 17th digit and falls away.
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0.3";
    QTest::newRow("small") << 0.000123 << "0.000123";
    QTest::newRow("tiny") << 1e-7 << "0.0000001";
    QTest::newRow("negative") << -2.5 << "-2.5";
    QTest::newRow("negative fraction") << -1.0 / 3 << "-0.333333333333333";
    QTest::newRow("integer") << 100.0 << "100";
    QTest::newRow("large, no exponent") << 1e20 << "100000000000000000000";
    // Digits after the 15th become zeros: ...345678 is rounded to ...346 and filled up with 000.
    QTest::newRow("large, 15 digits") << 123456789012345678.0 << "123456789012346000";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("minus zero") << -0.0 << "0";
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << "0";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "0";
}

void TestGeneralNumber::format()
{
    QFETCH(double, value);
    // QTEST fetches the "text" column itself, so just the value is fetched above.
    QTEST(FormatGeneralNumber(value), "text");
}

QTEST_APPLESS_MAIN(TestGeneralNumber)
#include "tst_generalnumber.moc"
