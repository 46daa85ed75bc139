/*
 * Checks the functions that append strings and numbers to a line of output, byte for byte. Each
 * _data function lists inputs with their exact texts, and its partner appends one input to an
 * empty string and compares. JSON strings have malformed UTF-8 replaced, whereas plain text keeps
 * such bytes and escapes only backslashes and control characters. The two number writers get the
 * same value, which shows that they part only at infinities and NaN.
 */
#include <QtTest>

#include "test_program.h"

#include <cmath>
#include <limits>

#include "json_text.h"
#include "plain_text.h"
#include "shortest_double.h"

// The texts the tool writes for strings and numbers, including values the
// record never holds but a line must still survive.

class TestToolTexts : public QObject {
    Q_OBJECT

  private slots:
    void writesJsonStrings_data();
    void writesJsonStrings();
    void writesPlainTexts_data();
    void writesPlainTexts();
    void writesNumbers_data();
    void writesNumbers();
};

void TestToolTexts::writesJsonStrings_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("json");

    // The outer quotes and parentheses belong to the raw literal, so the expected text is just two
    // quote characters.
    QTest::newRow("empty") << QByteArray() << QByteArray(R"("")");
    QTest::newRow("quote and backslash") << QByteArray(R"(a"b\c)") << QByteArray(R"("a\"b\\c")");
    QTest::newRow("named control characters")
        << QByteArray("\b\f\n\r\t") << QByteArray(R"("\b\f\n\r\t")");
    // The length is given because the text starts with a NUL byte, which would otherwise end it.
    // JSON does not require 0x7f to be escaped, so it stays as it is.
    QTest::newRow("other control characters")
        << QByteArray("\x00\x1f\x7f", 3) << QByteArray("\"\\u0000\\u001f\x7f\"");
    QTest::newRow("two, three and four byte characters")
        << QByteArray("\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80")
        << QByteArray("\"\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80\"");
    QTest::newRow("stray continuation byte") << QByteArray("a\x80z") << QByteArray(R"("a\ufffdz")");
    // Replacement goes byte by byte, not once per sequence: c0 af gives two marks, and the three
    // bytes of the surrogate below give three.
    QTest::newRow("overlong form") << QByteArray("\xc0\xaf") << QByteArray(R"("\ufffd\ufffd")");
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80")
                               << QByteArray(R"("\ufffd\ufffd\ufffd")");
    QTest::newRow("beyond U+10FFFF")
        << QByteArray("\xf4\x90\x80\x80") << QByteArray(R"("\ufffd\ufffd\ufffd\ufffd")");
    QTest::newRow("cut short at the end")
        << QByteArray("\xe4\xb8") << QByteArray(R"("\ufffd\ufffd")");
    // The lead byte e4 calls for two more bytes, but the quote after it must not be swallowed: it
    // is escaped on its own, so the string still ends where it should.
    QTest::newRow("cut short by a quote") << QByteArray("\xe4\"") << QByteArray(R"("\ufffd\"")");
}

void TestToolTexts::writesJsonStrings() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, json);

    std::string line;
    // The view carries its length, so a NUL byte inside the text reaches the writer.
    AppendJsonString(line, std::string_view(text.constData(), text.size()));

    QCOMPARE(QByteArray::fromStdString(line), json);
}

void TestToolTexts::writesPlainTexts_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("plain");

    QTest::newRow("ordinary") << QByteArray("'1,5' is \"x\"") << QByteArray("'1,5' is \"x\"");
    // Doubling the backslash keeps a typed backslash and n apart from an escaped line end.
    QTest::newRow("backslash") << QByteArray(R"(a\b)") << QByteArray(R"(a\\b)");
    QTest::newRow("line ends and tab") << QByteArray("\n\r\t") << QByteArray(R"(\n\r\t)");
    // Here 0x7f is escaped, unlike in the JSON strings.
    QTest::newRow("other control characters")
        << QByteArray("\x00\x1b\x7f", 3) << QByteArray(R"(\x00\x1b\x7f)");
    // The byte ff cannot occur in UTF-8, and yet it is passed on unchanged.
    QTest::newRow("bytes above ASCII kept")
        << QByteArray("\xe4\xb8\xad\xff") << QByteArray("\xe4\xb8\xad\xff");
}

void TestToolTexts::writesPlainTexts() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, plain);

    std::string line;
    AppendPlainText(line, std::string_view(text.constData(), text.size()));

    QCOMPARE(QByteArray::fromStdString(line), plain);
}

void TestToolTexts::writesNumbers_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("json");

    constexpr double infinity = std::numeric_limits<double>::infinity();
    // The fewest digits that read back as the same double; this one is 100 / 3600.
    QTest::newRow("shortest round trip")
        << 0.027777777777777776 << QByteArray("0.027777777777777776")
        << QByteArray("0.027777777777777776");
    QTest::newRow("integer") << 868600000.0 << QByteArray("868600000") << QByteArray("868600000");
    QTest::newRow("zero") << 0.0 << QByteArray("0") << QByteArray("0");
    QTest::newRow("negative zero") << -0.0 << QByteArray("-0") << QByteArray("-0");
    QTest::newRow("large") << 1.7976931348623157e308 << QByteArray("1.7976931348623157e+308")
                           << QByteArray("1.7976931348623157e+308");
    QTest::newRow("subnormal") << 5e-324 << QByteArray("5e-324") << QByteArray("5e-324");
    // JSON has no number for infinity or NaN, so these become quoted strings.
    QTest::newRow("infinity") << infinity << QByteArray("inf") << QByteArray(R"("Infinity")");
    QTest::newRow("negative infinity")
        << -infinity << QByteArray("-inf") << QByteArray(R"("-Infinity")");
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << QByteArray("nan")
                                  << QByteArray(R"("NaN")");
}

void TestToolTexts::writesNumbers() {
    QFETCH(double, value);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, json);

    std::string plainText, jsonText;
    AppendShortest(plainText, value);
    AppendJsonNumber(jsonText, value);

    // Comparing texts also covers what comparing values would miss: NaN equals nothing, and -0
    // equals 0.
    QCOMPARE(QByteArray::fromStdString(plainText), plain);
    QCOMPARE(QByteArray::fromStdString(jsonText), json);
}

TEST_GUILESS_CLASS(TestToolTexts)
#include "tst_tool_texts.moc"
