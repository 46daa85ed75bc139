/*
 * Runs each awkward text through ParseDecimal and then through whole calculations, and holds both
 * to the same verdict. The data function lists a text, whether it is accepted and the number it
 * gives; the test function runs once per row. A number is compared by the hex of its bits, a
 * rejection by its message. The float mode is set once before the rows and checked after the parse
 * and after each calculation.
 */
#include <QtTest>

#include "errors.h"
#include "float_bits.h"
#include "float_mode.h"
#include "head_loss.h"
#include "number_text.h"
#include "test_program.h"

#include <string>

// Texts a person really pastes into a field: whole pages of digits, runs of
// blanks, other scripts, control characters. Each gives a number or an
// EConvertError that quotes the text whole; all of it in time linear in the
// text's length (the test's time limit catches anything worse).
class TestPastedInputs : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { InitFloatMode(); }
    // Qt Test finds the rows by the name of the test plus "_data", so the two functions must be
    // renamed together.
    void readsOrRejects_data();
    void readsOrRejects();
};

void TestPastedInputs::readsOrRejects_data() {
    // A row must stream exactly these types in this order, hence the L on the numbers: a plain 0.0
    // is a double and does not fit the third column. In a rejected row the value is only a filler.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<long double>("value");

    // 1,048,576 sevens are about 7.8 × 10^1048575, far above the extended maximum near 1.19 ×
    // 10^4932. Such a text must be rejected, not read as infinity.
    const QByteArray megabyte(1 << 20, '7');
    const QByteArray spaces(100'000, ' ');

    QTest::newRow("1 MB of digits") << megabyte << false << 0.0L;
    QTest::newRow("1 MB of digits after the mark")
        << "0." + QByteArray(1 << 20, '3') << true << 1.0L / 3;
    QTest::newRow("1 MB of digits, then a letter") << megabyte + "x" << false << 0.0L;
    QTest::newRow("1 MB of digits with the mark in the middle")
        << megabyte + "." + megabyte << false << 0.0L;
    QTest::newRow("1 MB of zeros before a digit")
        << QByteArray(1 << 20, '0') + "42" << true << 42.0L;
    // Too small is not an error as too large is: 10^-1048577 lies below the smallest subnormal,
    // near 3.6 × 10^-4951, and reads as zero.
    QTest::newRow("a digit 1 MB after the mark")
        << "." + QByteArray(1 << 20, '0') + "1" << true << 0.0L;
    QTest::newRow("1 MB of digits scaled down")
        << "." + QByteArray(5000, '0') + megabyte + "e-400" << true << 0.0L;
    QTest::newRow("100,000 spaces") << spaces << false << 0.0L;
    QTest::newRow("a number between 100,000 spaces") << spaces + "1.5" + spaces << true << 1.5L;
    QTest::newRow("100,000 spaces inside a number") << "1" + spaces + "5" << false << 0.0L;
    // An exponent letter without digits counts as exponent 0, even with blanks behind it.
    QTest::newRow("100,000 spaces after the exponent letter") << "1e" + spaces << true << 1.0L;

    QTest::newRow("Arabic-Indic digits") << QByteArray("١٢٣") << false << 0.0L;
    QTest::newRow("Arabic decimal separator") << QByteArray("3٫14") << false << 0.0L;
    QTest::newRow("Devanagari digits") << QByteArray("१२३") << false << 0.0L;
    QTest::newRow("full-width digits") << QByteArray("１２３") << false << 0.0L;
    QTest::newRow("Chinese numerals") << QByteArray("一二三") << false << 0.0L;
    QTest::newRow("digits and a Chinese unit") << QByteArray("12米") << false << 0.0L;
    QTest::newRow("Cyrillic e as exponent") << QByteArray("1е5") << false << 0.0L;
    QTest::newRow("Greek pi") << QByteArray("π") << false << 0.0L;
    QTest::newRow("Roman numeral") << QByteArray("Ⅻ") << false << 0.0L;
    QTest::newRow("unit after a number") << QByteArray("5 m³/h") << false << 0.0L;
    QTest::newRow("emoji") << QByteArray("5🙂") << false << 0.0L;
    QTest::newRow("no-break space before a number") << QByteArray("\u00a01") << false << 0.0L;
    // The literal is split because a hex escape takes every hex digit that follows: "\xbf1" would
    // be one escape, out of a byte's range.
    QTest::newRow("byte-order mark") << QByteArray(
                                            "\xef\xbb\xbf"
                                            "1")
                                     << false << 0.0L;
    QTest::newRow("invalid UTF-8") << QByteArray("1\xff\xfe") << false << 0.0L;

    QTest::newRow("tab") << QByteArray("\t1") << false << 0.0L;
    QTest::newRow("line feed after") << QByteArray("1\n") << false << 0.0L;
    QTest::newRow("Windows line end") << QByteArray("1\r\n") << false << 0.0L;
    // The explicit length keeps the byte 0 in the text. Without it the array would end there and
    // the row would test a plain "1".
    QTest::newRow("NUL after") << QByteArray("1\0", 2) << false << 0.0L;
    QTest::newRow("NUL alone") << QByteArray("\0", 1) << false << 0.0L;
    // Unsplit, "\05" would be a single octal escape, the character 5, instead of a byte 0 and a
    // digit.
    QTest::newRow("NUL between digits") << QByteArray(
                                               "1\0"
                                               "5",
                                               3)
                                        << false << 0.0L;
    QTest::newRow("escape sequence") << QByteArray("\x1b[1m5\x1b[0m") << false << 0.0L;
    QTest::newRow("delete") << QByteArray("5\x7f") << false << 0.0L;
    QTest::newRow("vertical tab and form feed") << QByteArray("\v\f1") << false << 0.0L;
    QTest::newRow("backspaces") << QByteArray("12\b\b3") << false << 0.0L;
}

void TestPastedInputs::readsOrRejects() {
    QFETCH(QByteArray, text);
    QFETCH(bool, accepted);
    QFETCH(long double, value);
    // Built with its size, so that bytes 0 survive into the parsed text and into the expected
    // message.
    const std::string pasted(text.constData(), static_cast<std::size_t>(text.size()));
    const std::string message = "'" + pasted + "' is not a valid floating point value";

    try {
        const Extended read = ParseDecimal(pasted, '.');
        QVERIFY2(accepted, "accepted");
        QCOMPARE(Hex(read), Hex(value));
    } catch (const EConvertError& error) {
        QVERIFY2(!accepted, "rejected");
        QVERIFY(error.Message() == message);
    }
    QVERIFY(FloatModeIsClean());

    // Pasted into the flow field and into the length field of a calculation
    // that otherwise succeeds.
    Calculator calculator;
    // One Calculator serves both rounds, so a rejected flow must not spoil the calculation that
    // follows it.
    for (int field = 0; field < 2; ++field) {
        try {
            const std::string shown = field == 0
                                          ? calculator.CalculateHeadLoss(pasted, "100", "1000")
                                          : calculator.CalculateHeadLoss("100", "100", pasted);
            QVERIFY2(accepted, "calculated");
            QVERIFY(!shown.empty() && shown.size() <= 22);
        } catch (const EConvertError& error) {
            QVERIFY2(!accepted, "rejected in a calculation");
            QVERIFY(error.Message() == message);
        }
        QVERIFY(FloatModeIsClean());
    }
}

TEST_GUILESS_CLASS(TestPastedInputs)
#include "tst_pasted_inputs.moc"
