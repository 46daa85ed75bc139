/*
 * Checks both directions between text and extended-precision numbers: decimal text is read as the
 * nearest value or refused with a message, and values are written with at most 15 significant
 * digits. The decimal mark is an argument of each call, not taken from a locale. Tables feed the
 * tests row by row; parsed values are compared through Hex, written ones as whole texts. Tests
 * that check the floating-point mode set it anew in each row, so that one row cannot spoil the
 * next. The last test deals with messages instead: which endings get a period added.
 */
#include <QtTest>

#include "errors.h"
#include "float_bits.h"
#include "float_mode.h"
#include "number_text.h"
#include "test_program.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

class TestNumberText : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { InitFloatMode(); }

    void parsesNumbers_data();
    void parsesNumbers();
    void rejectsTexts_data();
    void rejectsTexts();
    void formatsValues_data();
    void formatsValues();
    void formatsAnyEncoding_data();
    void formatsAnyEncoding();
    void commaSeparator();
    void closingPeriod_data();
    void closingPeriod();
};

void TestNumberText::parsesNumbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<long double>("expected");

    QTest::newRow("spaces around") << " 1.5 " << 1.5L;
    QTest::newRow("exponent") << "1e3" << 1000.0L;
    QTest::newRow("no integer digits") << ".5" << 0.5L;
    QTest::newRow("no fraction digits") << "5." << 5.0L;
    QTest::newRow("plus") << "+2" << 2.0L;
    QTest::newRow("leading zeros") << "007" << 7.0L;
    QTest::newRow("negative exponent") << "1.25E-3" << 0.00125L;
    QTest::newRow("everything") << "+.5e-2" << 0.005L;
    QTest::newRow("negative") << "-5.e+3" << -5000.0L;
    // An exponent letter with no digits after it, signed or not, counts as an exponent of zero
    // instead of spoiling the number.
    QTest::newRow("exponent without digits") << "1e" << 1.0L;
    QTest::newRow("exponent sign without digits") << "1E+" << 1.0L;
    // A mark alone reads as zero, and with a minus as negative zero, although a sign alone is
    // refused in rejectsTexts.
    QTest::newRow("lone mark") << "." << 0.0L;
    QTest::newRow("negative zero") << "-0" << -0.0L;
    QTest::newRow("negative lone mark") << "-." << -0.0L;
    // Leading zeros do not use up the room for exponent digits: seven digits are written here, but
    // the exponent is 499.
    QTest::newRow("exponent with leading zeros") << "1E0000499" << 1e499L;
    QTest::newRow("beyond doubles") << "1E500" << 1e500L;
    QTest::newRow("near the extended limit") << "1E4932" << 1e4932L;
    // The result underflows to zero without an error. The size of the exponent still has a limit:
    // 4999 passes here, while rejectsTexts has 1E-5000 refused, though its value would be smaller
    // still.
    QTest::newRow("below the extended range") << "1E-4999" << 0.0L;
    // This lies below the smallest normal extended value, about 3.36E-4932, so fewer significand
    // bits are left and the rounding has to happen at the subnormal's last bit.
    QTest::newRow("extended subnormal") << "1e-4940" << 1e-4940L;
    QTest::newRow("zero with a large exponent") << "0.000e4999" << 0.0L;
    QTest::newRow("nearest extended") << "4874.8" << 4874.8L;
    QTest::newRow("19 digits") << "516.3118779049290765" << 516.3118779049290765L;
    QTest::newRow("many digits, far scale")
        << "0.000000000000000000000000000000001234567890123456789012345678901234567e-20"
        << 1.234567890123456789012345678901234567e-53L;
    QTest::newRow("long integer")
        << "123456789012345678901234567890123456789012345678901234567890"
        << 123456789012345678901234567890123456789012345678901234567890.0L;

    // 1 + 2^-64, halfway between 1 and the next extended value: a digit
    // thousands of places further decides between them.
    const QString halfway = "1.0000000000000000000542101086242752217003726400434970855712890625";
    const QString zeros(20000, '0');
    // Extended values just above 1 are 2^-63 apart. On the exact tie the even neighbour wins,
    // which is 1; the next row adds a single 1 behind 20,000 zeros, which lifts the number above
    // the tie and must give 1 + 2^-63. A reader that dropped digits beyond some fixed count would
    // return 1 for both.
    QTest::newRow("halfway, then zeros") << halfway + zeros << 1.0L;
    QTest::newRow("halfway, then a digit far after") << halfway + zeros + "1" << 1.0L + 0x1p-63L;
    QTest::newRow("halfway across the mark, then a digit far after")
        << "10.000000000000000000542101086242752217003726400434970855712890625" + zeros + "1e-1"
        << 1.0L + 0x1p-63L;
    // The last digit of the tie is lowered from 5 to 4 and followed by nines, so the number stays
    // just under halfway. Rounding the digits to a shorter text first would turn it back into the
    // tie or push it beyond.
    QTest::newRow("below halfway by a digit far after")
        << "1.0000000000000000000542101086242752217003726400434970855712890624" +
               QString(20000, '9')
        << 1.0L;
}

void TestNumberText::parsesNumbers() {
    QFETCH(QString, text);
    QFETCH(long double, expected);
    const std::string utf8 = text.toStdString();
    // Set right before the call, so that the check after it judges this parse alone.
    InitFloatMode();
    const Extended value = ParseDecimal(utf8, '.');
    QVERIFY(FloatModeIsClean());
    // The comparison goes through Hex because == takes 0 and -0 for equal, and the rows "-0" and
    // "-." expect the negative one.
    QCOMPARE(Hex(value), Hex(expected));
}

void TestNumberText::rejectsTexts_data() {
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    QTest::newRow("spaces only") << "   ";
    QTest::newRow("lone plus") << "+";
    QTest::newRow("lone minus") << "-";
    QTest::newRow("comma") << "1,5";
    // Nothing is skipped as a digit separator: with '.' as the mark, a comma makes the text
    // invalid wherever it stands.
    QTest::newRow("thousands separator") << "1,000";
    QTest::newRow("exponent only") << "e5";
    QTest::newRow("space before the exponent") << "1 e5";
    QTest::newRow("space in the exponent") << "1e 5";
    QTest::newRow("space after the sign") << "- 5";
    QTest::newRow("two marks") << "1.5.";
    QTest::newRow("tab") << "\t1";
    // Only plain spaces may surround a number; the tab above and this space outside ASCII are
    // refused.
    QTest::newRow("no-break space") << "\u00a01";
    QTest::newRow("full-width digit") << "\uff11";
    QTest::newRow("hexadecimal") << "0x10";
    QTest::newRow("infinity") << "INF";
    QTest::newRow("not a number") << "NAN";
    // One power of ten above the accepted 1E4932: the largest extended value is about 1.19E4932,
    // so overflow is refused, not turned into infinity.
    QTest::newRow("beyond the extended range") << "1E4933";
    QTest::newRow("digit left after the exponent") << "1E5000";
    // 10^13000 overflows by its digits alone, without any exponent to give it away.
    QTest::newRow("integer of 13,000 digits") << "1" + QString(13000, '0');
    QTest::newRow("digit left after a negative exponent") << "1E-5000";
    QTest::newRow("percent") << "5%";
    // The message has to repeat these characters as they are; treating the input as a printf
    // format would change it or fail.
    QTest::newRow("format directive") << "%s%n";
}

void TestNumberText::rejectsTexts() {
    QFETCH(QString, text);
    const std::string utf8 = text.toStdString();
    InitFloatMode();
    try {
        ParseDecimal(utf8, '.');
        QFAIL("accepted");
    } catch (const EConvertError& error) {
        QCOMPARE(error.Message(), "'" + utf8 + "' is not a valid floating point value");
    }
    QVERIFY(FloatModeIsClean());
}

void TestNumberText::formatsValues_data() {
    QTest::addColumn<long double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("half") << 0.5L << "0.5";
    QTest::newRow("negative") << -2.5L << "-2.5";
    QTest::newRow("fraction") << (long double)12345.6789 << "12345.6789";
    QTest::newRow("integer") << 1200.0L << "1200";
    QTest::newRow("small") << (long double)0.001234 << "0.001234";
    QTest::newRow("smallest fixed") << (long double)0.0001 << "0.0001";
    // Rounding to 15 digits comes before the choice of notation: the value is below 0.0001 but
    // rounds to it, and so stays fixed instead of becoming scientific.
    QTest::newRow("largest double below 0.0001")
        << (long double)std::nextafter(0.0001, 0.0) << "0.0001";
    QTest::newRow("scientific below 0.0001") << (long double)0.00001 << "1E-5";
    QTest::newRow("scientific fraction") << (long double)0.0000015 << "1.5E-6";
    QTest::newRow("one third") << (long double)(1.0 / 3) << "0.333333333333333";
    QTest::newRow("two thirds") << (long double)(2.0 / 3) << "0.666666666666667";
    QTest::newRow("hundred thirds") << (long double)(100.0 / 3) << "33.3333333333333";
    QTest::newRow("0.1 + 0.2") << (long double)(0.1 + 0.2) << "0.3";
    QTest::newRow("largest double below 1") << (long double)std::nextafter(1.0, 0.0) << "1";
    QTest::newRow("largest fixed") << 999999999999999.0L << "999999999999999";
    // The same order at the upper end: 15 digits round this up to 10^15, which has 16 integer
    // digits and is therefore written as 1E15.
    QTest::newRow("rounds into scientific") << 999999999999999.5L << "1E15";
    QTest::newRow("10^15") << 1e15L << "1E15";
    QTest::newRow("1.5 x 10^15") << 1.5e15L << "1.5E15";
    QTest::newRow("10^16") << 1e16L << "1E16";
    QTest::newRow("16 digits") << 1234567890123456.0L << "1.23456789012346E15";
    QTest::newRow("half up at the 16th digit") << 123456789012344.5L << "123456789012345";
    QTest::newRow("negative half up") << -123456789012344.5L << "-123456789012345";
    // Rounding to even would keep the 0 and give 655646398006310; a half always goes away from
    // zero here, as the negative row above shows too.
    QTest::newRow("half up, not to even") << 655646398006310.5L << "655646398006311";
    QTest::newRow("largest double") << (long double)DBL_MAX << "1.79769313486232E308";
    QTest::newRow("extended between doubles") << 1.0L / 3 << "0.333333333333333";
    // Halfway between two 18-digit integers: ties to even there decide the
    // 16th digit, and so the digits shown.
    QTest::newRow("18-digit tie to even, up") << 123456789012345499.5L << "1.23456789012346E17";
    // Two roundings follow each other. The tie 123456789012345498.5 goes to the even
    // 123456789012345498, whose 16th digit is 4, so the 15 digits stay. In the row above, 499.5
    // goes to 500 at the end, the 16th digit becomes 5, and the last digit shown rises from 5 to
    // 6.
    QTest::newRow("18-digit tie to even, down") << 123456789012345498.5L << "1.23456789012345E17";
    QTest::newRow("extended just above the largest double")
        << NextExtendedUp((long double)DBL_MAX) << "1.79769313486232E308";
    QTest::newRow("zero") << 0.0L << "0";
    QTest::newRow("negative zero") << -0.0L << "0";
    QTest::newRow("subnormal double")
        << (long double)4.54540394173947e-322 << "4.54540394173947E-322";
    // Extended subnormals are written as 0, whereas the smallest normal value two rows below gets
    // its digits. Subnormal doubles are normal in the extended range and keep theirs.
    QTest::newRow("extended subnormal") << ExtendedDenormMin() << "0";
    QTest::newRow("extended maximum") << ExtendedMax() << "1.18973149535723E4932";
    QTest::newRow("smallest normal extended") << LDBL_MIN << "3.36210314311209E-4932";
    QTest::newRow("infinity") << std::numeric_limits<long double>::infinity() << "INF";
    // Infinity keeps its sign; a NaN loses it, as does zero.
    QTest::newRow("negative infinity") << -std::numeric_limits<long double>::infinity() << "-INF";
    QTest::newRow("not a number") << std::numeric_limits<long double>::quiet_NaN() << "NAN";
    QTest::newRow("negative not a number")
        << -std::numeric_limits<long double>::quiet_NaN() << "NAN";
}

void TestNumberText::formatsValues() {
    QFETCH(long double, value);
    QFETCH(QString, text);
    // The value is handed over by its bits, without a numeric conversion between the two types.
    QCOMPARE(QString::fromStdString(FormatGeneral(Extended::FromBits(BitsOf(value)), '.')), text);
}

// The x87 also has encodings no arithmetic produces, which arbitrary bytes
// can form. Pseudo-denormals are written as the values the x87 computes
// with (the smallest normal exponent); the encodings the processor rejects as
// operands are not numbers. None of them may raise a floating-point fault,
// and both arithmetics read them alike.
void TestNumberText::formatsAnyEncoding_data() {
    // The columns are integers because no long double literal can express most of these encodings.
    // The top bit of the significand is the explicit integer bit, which an ordinary value has set
    // exactly when its exponent field is not zero.
    QTest::addColumn<quint16>("signAndExponent");
    QTest::addColumn<quint64>("significand");
    QTest::addColumn<QString>("text");

    QTest::newRow("pseudo-denormal")
        << quint16(0x0000) << quint64(0x8000000000000000) << "3.36210314311209E-4932";
    // All 64 significand bits are set, so the value is just short of twice the smallest normal
    // one.
    QTest::newRow("largest pseudo-denormal")
        << quint16(0x0000) << quint64(0xffffffffffffffff) << "6.72420628622419E-4932";
    QTest::newRow("negative pseudo-denormal")
        << quint16(0x8000) << quint64(0x8000000000000001) << "-3.36210314311209E-4932";
    // The exponent field is not zero but the integer bit is clear. Reading it by plain arithmetic
    // would give 0.5, yet the text has to be NAN.
    QTest::newRow("unnormal") << quint16(0x3fff) << quint64(0x4000000000000000) << "NAN";
    QTest::newRow("unnormal zero") << quint16(0x3fff) << quint64(0) << "NAN";
    QTest::newRow("negative unnormal") << quint16(0xfffe) << quint64(0x7fffffffffffffff) << "NAN";
    QTest::newRow("pseudo-infinity") << quint16(0x7fff) << quint64(0) << "NAN";
    QTest::newRow("pseudo-NaN") << quint16(0x7fff) << quint64(0x4000000000000000) << "NAN";
    QTest::newRow("signalling NaN") << quint16(0x7fff) << quint64(0x8000000000000001) << "NAN";
    QTest::newRow("negative signalling NaN")
        << quint16(0xffff) << quint64(0xa000000000000000) << "NAN";
    QTest::newRow("smallest normal")
        << quint16(0x0001) << quint64(0x8000000000000000) << "3.36210314311209E-4932";
    // One less in the significand than the pseudo-denormal of the first row: the integer bit is
    // now clear, so this is a true subnormal and is written as 0.
    QTest::newRow("largest subnormal") << quint16(0x0000) << quint64(0x7fffffffffffffff) << "0";
}

void TestNumberText::formatsAnyEncoding() {
    QFETCH(quint16, signAndExponent);
    QFETCH(quint64, significand);
    QFETCH(QString, text);

    InitFloatMode();
    const Extended value = Extended::FromBits({significand, signAndExponent});
    QCOMPARE(QString::fromStdString(FormatGeneral(value, '.')), text);
    // Checked after formatting, since an operation on a signalling NaN or an unnormal would leave
    // the invalid flag raised.
    QVERIFY(FloatModeIsClean());
}

void TestNumberText::commaSeparator() {
    QCOMPARE(Hex(ParseDecimal("1,5", ',')), Hex(1.5L));
    QCOMPARE(Hex(ParseDecimal(",5e1", ',')), Hex(5.0L));
    // The two marks exclude each other: once the comma is the mark, a period is as invalid as the
    // comma was before.
    QVERIFY_THROWS_EXCEPTION(EConvertError, ParseDecimal("1.5", ','));
    QCOMPARE(FormatGeneral(0.5, ','), std::string("0,5"));
    QCOMPARE(FormatGeneral(0.0000015, ','), std::string("1,5E-6"));
    QCOMPARE(FormatGeneral(1234567890123456.0, ','), std::string("1,23456789012346E15"));
}

// The last character decides. In these rows the ASCII characters from the blank (0x20) to the
// period (0x2E) keep the message as it is, while the slash (0x2F) and those above it get a period.
// That is why "Stop!" stays and "Why?" becomes "Why?.".
void TestNumberText::closingPeriod_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("letter") << "Floating point overflow"
                            << "Floating point overflow.";
    QTest::newRow("quoted empty text") << "'' is not a valid floating point value"
                                       << "'' is not a valid floating point value.";
    QTest::newRow("already closed") << "Done."
                                    << "Done.";
    QTest::newRow("exclamation") << "Stop!"
                                 << "Stop!";
    QTest::newRow("parenthesis") << "(x)"
                                 << "(x)";
    QTest::newRow("apostrophe") << "'x'"
                                << "'x'";
    QTest::newRow("comma") << "a,"
                           << "a,";
    QTest::newRow("hyphen") << "a-"
                            << "a-";
    QTest::newRow("blank") << "a "
                           << "a ";
    QTest::newRow("question mark") << "Why?"
                                   << "Why?.";
    QTest::newRow("colon") << "a:"
                           << "a:.";
    QTest::newRow("slash") << "a/"
                           << "a/.";
    QTest::newRow("digit") << "a1"
                           << "a1.";
    // The last UTF-8 byte is above 0x7F, which is negative where char is signed; it must not be
    // taken for a character below the blank.
    QTest::newRow("Chinese") << "确实要关闭吗"
                             << "确实要关闭吗.";
    // There is no last character to look at, and no period may appear on its own.
    QTest::newRow("empty") << ""
                           << "";
}

void TestNumberText::closingPeriod() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdString(WithClosingPeriod(message.toStdString())), shown);
}

TEST_GUILESS_CLASS(TestNumberText)
#include "tst_number_text.moc"
