#include <QtTest>

#include "test_program.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "double_chars.h"

// The texts of doubles through printf and strtod, where a C++ library has
// no std::to_chars for them (WebAssembly), must be std::to_chars's bytes:
// here both are compared on the doubles whose texts are hardest to get
// right, and on 200,000 bit patterns of every exponent.
class TestDoubleChars : public QObject {
    Q_OBJECT

  private slots:
    void hardCases_data();
    void hardCases();
    void randomBitPatterns();
};

namespace {

std::string Shortest(double value) {
    char text[48];
    return {text, PrintfShortest(text, value)};
}

std::string Scientific(double value) {
    char text[48];
    return {text, PrintfScientific(text, value, 17)};
}

std::string LibraryShortest(double value) {
    char text[48];
    return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

std::string LibraryScientific(double value) {
    char text[48];
    return {text,
            std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 17).ptr};
}

// Compares both texts of a value; returns a message on the first difference.
QString Difference(double value) {
    const QString hex = QString::number(std::bit_cast<std::uint64_t>(value), 16);
    if (Shortest(value) != LibraryShortest(value))
        return QString("shortest of %1: %2, not %3")
            .arg(hex, Shortest(value).c_str(), LibraryShortest(value).c_str());
    if (std::isfinite(value) && Scientific(value) != LibraryScientific(value))
        return QString("scientific of %1: %2, not %3")
            .arg(hex, Scientific(value).c_str(), LibraryScientific(value).c_str());
    return {};
}

}  // namespace

void TestDoubleChars::hardCases_data() {
    QTest::addColumn<double>("value");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative zero") << -0.0;
    QTest::newRow("infinity") << inf;
    QTest::newRow("negative infinity") << -inf;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("negative nan") << -std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("smallest subnormal") << std::numeric_limits<double>::denorm_min();
    QTest::newRow("largest subnormal") << std::bit_cast<double>(std::uint64_t{0x000fffffffffffff});
    QTest::newRow("smallest normal") << std::numeric_limits<double>::min();
    QTest::newRow("largest") << std::numeric_limits<double>::max();
    QTest::newRow("0.1") << 0.1;
    QTest::newRow("1/3") << 1.0 / 3;
    QTest::newRow("head loss") << 281.867283950617;
    // Integers: fixed with their exact digits where that is no longer.
    QTest::newRow("2^53") << 9007199254740992.0;
    QTest::newRow("2^54") << 18014398509481984.0;
    QTest::newRow("1e15") << 1e15;
    QTest::newRow("1e16") << 1e16;
    QTest::newRow("1.2345678901234568e20") << 1.2345678901234568e20;
    QTest::newRow("1.2345678901234567e21: a tie, fixed") << 1.2345678901234567e21;
    QTest::newRow("1e21") << 1e21;
    QTest::newRow("1e22") << 1e22;
    QTest::newRow("1e23") << 1e23;
    // Fixed and scientific of equal length around the point.
    QTest::newRow("0.001") << 0.001;
    QTest::newRow("0.0001") << 0.0001;
    QTest::newRow("1.5e-05") << 1.5e-5;
    QTest::newRow("123456.7") << 123456.7;
    QTest::newRow("1e100") << 1e100;
    QTest::newRow("9.999999999999999e22") << 9.999999999999999e22;
    QTest::newRow("5e-324 * 3") << 1.5e-323;
    // Powers of two, where the interval below is half the one above, and
    // the correctly rounded shortest text may miss while its neighbour hits.
    for (int exponent : {-1074, -1022, -1000, -600, -100, -10, 0, 10, 54, 60, 100, 600, 1000, 1023})
        QTest::newRow(qPrintable(QString("2^%1").arg(exponent))) << std::ldexp(1.0, exponent);
}

void TestDoubleChars::hardCases() {
    QFETCH(double, value);
    const QString difference = Difference(value);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    const QString negative = Difference(-value);
    QVERIFY2(negative.isEmpty(), qPrintable(negative));
}

void TestDoubleChars::randomBitPatterns() {
    std::mt19937_64 random(20261216);
    for (int i = 0; i < 200000; ++i) {
        double value = std::bit_cast<double>(random());
        // Of the finite values other than zero, one in four becomes a power
        // of two of the same exponent, one in four an integer: the texts
        // where fixed and scientific compete.
        if (std::isfinite(value) && value != 0) {
            const int exponent = std::ilogb(value);
            if (i % 4 == 1) value = std::ldexp(1.0, exponent);
            if (i % 4 == 2) value = std::nearbyint(std::ldexp(value, i % 70 - exponent));
        }
        const QString difference = Difference(value);
        if (!difference.isEmpty()) QFAIL(qPrintable(difference));
    }
}

TEST_APPLESS_CLASS(TestDoubleChars)
#include "tst_double_chars.moc"
