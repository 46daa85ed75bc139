/*
 * Sends small tables to the tool's standard input and compares everything it prints, for
 * tab-separated, CSV and JSON forms and for the record added by --state. A single slot does the
 * work, and a new case is one more row in writesRows_data. Standard error has to stay empty even
 * where rows fail. The exit status is not compared here.
 */
#include <QtTest>

#include "reference_state.h"
#include "test_program.h"
#include "tool_run.h"

// The formats the tool reads and writes, compared as whole texts.

namespace {

// A fragment without the object's closing brace, to be placed after a row's other members. It
// holds the same numbers as kReferenceState in the same order, with their names.
const QByteArray kReferenceJsonState =
    R"("state": {"FlowRate": 0.027777777777777776, "Diameter": 100, "PipeLength": 1000, )"
    R"("ResistanceFactor": 365.2999999999993, "SpecificResistance": 365.2999999999993, )"
    R"("Correction": 1, "Velocity": 3.536776573484133, "CrossSection": 0.007853981500000001, )"
    R"("PiValue": 3.1415926, "HeadLoss": 281.8672839506167})";

// The record after the reference run and then flow 5, diameter 0, length 1,
// which fails when it computes the velocity: the fields before that step
// are this row's, the velocity and all after it the reference run's.
const QByteArray kAfterZeroDiameterJsonState =
    R"("state": {"FlowRate": 0.001388888888888889, "Diameter": 0, "PipeLength": 1, )"
    R"("ResistanceFactor": 365.2999999999993, "SpecificResistance": 365.2999999999993, )"
    R"("Correction": 1, "Velocity": 3.536776573484133, "CrossSection": 0, )"
    R"("PiValue": 3.1415926, "HeadLoss": 281.8672839506167})";

// The limit is 1 << 20 bytes, the number from which the two rows on length at the end of the table
// are built.
const QByteArray kTooLong = "The row is longer than 1048576 bytes.";

}  // namespace

class TestToolOutput : public QObject {
    Q_OBJECT

  private slots:
    void writesRows_data();
    void writesRows();
};

void TestToolOutput::writesRows_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    // QtTest stores a bare literal as a QString, which does not match a QByteArray column; that is
    // why literals standing alone are wrapped in QByteArray.
    QTest::addColumn<QByteArray>("output");

    const QStringList csv = {"--csv"};
    const QStringList state = {"--state"};
    const QStringList json = {"--json"};

    QTest::newRow("record after a row")
        << state << QByteArray("100\t100\t1000\n") << "281.867283950617\t" + kReferenceState + "\n";
    // The first field already fails to convert, so nothing has been stored and all ten quantities
    // are still 0.
    QTest::newRow("record is zero at start")
        << state << QByteArray("abc\t1\t1\n")
        << QByteArray(
               "error\t'abc' is not a valid floating point value.\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\n");
    // The sign of the zero survives in the flow and the velocity but not in the head loss. The
    // resistance factor is 365.3 times the correction 1.62, about 591.786.
    QTest::newRow("negative zero")
        << state << QByteArray("-0\t100\t1000\n")
        << QByteArray(
               "0\t-0\t100\t1000\t591.7859999999988\t365.2999999999993\t1.62\t-0\t"
               "0.007853981500000001\t3.1415926\t0\n");
    QTest::newRow("json result") << json << QByteArray("100\t100\t1000\n")
                                 << QByteArray(R"({"row": 1, "result": "281.867283950617"})"
                                               "\n");
    // Both rows must go through one run, since the second record shows values left by the first.
    // Its own flow is 5 / 3600 = 0.001388888888888889.
    QTest::newRow("json rows with their record")
        << QStringList{"--json", "--state"} << QByteArray("100\t100\t1000\n5\t0\t1\n")
        << R"({"row": 1, "result": "281.867283950617", )" + kReferenceJsonState + "}\n" +
               R"({"row": 2, "error": "EZeroDivide", "message": "Floating point division by zero.", )" +
               kAfterZeroDiameterJsonState + "}\n";
    QTest::newRow("json strings escaped")
        << json << QByteArray("a\"\\\x01\t1\t1\n")
        << QByteArray(R"({"row": 1, "error": "EConvertError", )"
                      R"("message": "'a\"\\\u0001' is not a valid floating point value."})"
                      "\n");
    QTest::newRow("json keeps UTF-8 and replaces other bytes")
        << json << QByteArray("\xe4\xb8\xad\xff\xc0\xaf\xed\xa0\x80\t1\t1\n")
        << QByteArray(
               R"({"row": 1, "error": "EConvertError", "message": "')"
               "\xe4\xb8\xad"
               R"(\ufffd\ufffd\ufffd\ufffd\ufffd\ufffd' is not a valid floating point value."})"
               "\n");
    QTest::newRow("json bad row") << json << QByteArray("1\t2\n")
                                  << QByteArray(
                                         R"({"row": 1, "error": "EBadRow", )"
                                         R"("message": "A row needs 3 fields (flow, diameter, )"
                                         R"(length), this one has 2."})"
                                         "\n");

    // The default comma delimiter may equal the decimal mark, unlike one given with --delimiter;
    // quotes then keep "100,0" a single field.
    QTest::newRow("csv quoting keeps a decimal comma")
        << QStringList{"--csv", "--decimal-mark", ","}
        << QByteArray("\"36\",\"100,0\",\"1000,00\"\n") << QByteArray("36,5299999999999\n");
    QTest::newRow("csv unquoted comma makes a fourth field")
        << QStringList{"--csv", "--decimal-mark=,"} << QByteArray("36,100,0,1000\n")
        << QByteArray("error\tA row needs 3 fields (flow, diameter, length), this one has 4.\n");
    QTest::newRow("csv doubled quote")
        << csv << QByteArray("\"1\"\"5\",1,1\n")
        << QByteArray("error\t'1\"5' is not a valid floating point value.\n");
    // The line end inside the quotes belongs to the field and does not end the row. It is escaped
    // in the message so that one row still gives one line of output.
    QTest::newRow("csv quoted line end and tab are escaped")
        << csv << QByteArray("\"1\r\n\t2\",1,1\r\n100,100,1000\r\n")
        << QByteArray(
               "error\t'1\\r\\n\\t2' is not a valid floating point value.\n281.867283950617\n");
    // A quote is special only at the start of a field: 1"5 keeps it, while in "1"x the text after
    // the closing quote is appended, giving 1x.
    QTest::newRow("csv stray quote kept")
        << csv << QByteArray("1\"5,1,1\n\"1\"x,1,1\n")
        << QByteArray(
               "error\t'1\"5' is not a valid floating point value.\n"
               "error\t'1x' is not a valid floating point value.\n");
    QTest::newRow("csv input ends inside quotes")
        << csv << QByteArray("100,100,1000\n\"1,1,1\n")
        << QByteArray("281.867283950617\nerror\tThe input ends inside a quoted field.\n");

    QTest::newRow("crlf line ends and a last line without one")
        << QStringList{} << QByteArray("100\t100\t1000\r\n36\t100\t1000")
        << QByteArray("281.867283950617\n36.5299999999999\n");
    // A line with only a line end is skipped, also the final lone CR, but the single space counts
    // as a row of one field. Three lines of output remain.
    QTest::newRow("empty lines are no rows, a blank one is")
        << QStringList{} << QByteArray("\n\r\n \n1\t2\t3\t4\n100\t100\t1000\n\n\r\n\r")
        << QByteArray(
               "error\tA row needs 3 fields (flow, diameter, length), this one has 1.\n"
               "error\tA row needs 3 fields (flow, diameter, length), this one has 4.\n"
               "281.867283950617\n");
    // The count of fields is checked before anything is stored, so the second record equals the
    // first.
    QTest::newRow("bad row leaves the record alone")
        << state << QByteArray("100\t100\t1000\n1\t2\n")
        << "281.867283950617\t" + kReferenceState +
               "\nerror\tA row needs 3 fields (flow, diameter, length), this one has 2.\t" +
               kReferenceState + "\n";
    // The length 9 is needed because the text contains a NUL, at which a plain literal would be
    // cut off. An octal escape takes three digits at most, so the 2 after it is a character of its
    // own.
    QTest::newRow("nul and backslash escaped")
        << QStringList{} << QByteArray("1\0002\\\t1\t1\n", 9)
        << QByteArray("error\t'1\\x002\\\\' is not a valid floating point value.\n");
    // Four bytes and 1048576 spaces exceed the limit by four. The row after it is still found and
    // computed.
    QTest::newRow("row too long") << QStringList{}
                                  << "1\t1\t" + QByteArray(1 << 20, ' ') + "\n100\t100\t1000\n"
                                  << "error\t" + kTooLong + "\n281.867283950617\n";
    // Five bytes and 1048576 - 5 spaces make exactly the limit, so the line end is not counted,
    // and the spaces after the number do no harm.
    QTest::newRow("row of the longest length is read")
        << QStringList{} << "1\t1\t1" + QByteArray((1 << 20) - 5, ' ') + "\n"
        << QByteArray("9.13364197530864\n");
}

void TestToolOutput::writesRows() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, output);

    const ToolRun run = RunTool(arguments, input);

    // Standard output is compared byte for byte on every platform: RunTool changes CR LF to LF in
    // standard error only.
    QCOMPARE(run.out, output);
    QCOMPARE(run.err, QByteArray());
}

TEST_GUILESS_CLASS(TestToolOutput)
#include "tst_tool_output.moc"
