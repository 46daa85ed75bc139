/*
 * Sends rows to the tool with --keep-input, pipes its output through a Python script in a separate
 * process, and compares the JSON table that comes back with the expected one. ReadBack is the
 * bridge for both tests. The data-driven test pins down quoting, delimiters and encodings with
 * small inputs, while the other sends the shared calculations through as one file. Fields are
 * compared as bytes, so the encoding of the input has to survive the whole trip.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include "calculation_cases.h"
#include "test_program.h"
#include "tool_run.h"

// The tables of --keep-input, read back by Python's csv module as a
// spreadsheet reads them: every row's fields as they went in, then the
// head loss or the message that the window shows.

namespace {

using Table = QList<QByteArrayList>;

// The first three names come from the input header and the last two are added by the tool, so
// these suit only inputs whose header reads flow, diameter, length.
const QByteArrayList kColumns = {"flow", "diameter", "length", "head_loss", "error"};

QByteArray NotANumber(const QByteArray& text) {
    return "'" + text + "' is not a valid floating point value.";
}

// The table as the reader gives it back, or an empty one when it fails.
Table ReadBack(const QByteArray& output, const QString& delimiter) {
    QProcess reader;
    reader.start(PYTHON3, {kReadTable, delimiter});
    if (!reader.waitForStarted()) qFatal("cannot start %s", PYTHON3);
    reader.write(output);
    // Gives the script its end of input; a reader that waits for the end would otherwise sit there
    // until the time limit.
    reader.closeWriteChannel();
    if (!reader.waitForFinished(60000)) qFatal("%s did not finish", kReadTable);
    // A failing script spoils only the current comparison: no expected table is empty, so {}
    // cannot match one.
    if (reader.exitCode() != 0) {
        qWarning("%s", reader.readAllStandardError().constData());
        return {};
    }
    Table table;
    for (const QJsonValue& row : QJsonDocument::fromJson(reader.readAllStandardOutput()).array()) {
        QByteArrayList fields;
        // Each character up to U+00FF becomes one byte again, which lets fields in any encoding be
        // compared as long as the script maps bytes to characters the same way.
        for (const QJsonValue& field : row.toArray()) fields << field.toString().toLatin1();
        table << fields;
    }
    return table;
}

}  // namespace

class TestToolTableReader : public QObject {
    Q_OBJECT

  private slots:
    void readsBack_data();
    void readsBack();
    void readsBackWhatTheWindowShows();
};

void TestToolTableReader::readsBack_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<Table>("table");

    // kMark must not stick to the first column name, and the blank last line gives no row. With a
    // comma as the mark, 1.5 is refused while 36 needs no mark at all.
    QTest::newRow("spreadsheet export with decimal commas")
        << kKept << ";"
        << kMark + "flow;diameter;length\r\n100;100;1000\r\n36;100,0;1000,0\r\n1.5;50;200\r\n\r\n"
        << Table{kColumns,
                 {"100", "100", "1000", "281,867283950617", ""},
                 {"36", "100,0", "1000,0", "36,5299999999999", ""},
                 {"1.5", "50", "200", "", NotANumber("1.5")}};
    // Inside quotes a doubled quote stands for one, so "1;""5" is the single field 1;"5, and a CR
    // LF there belongs to the field instead of ending the row.
    QTest::newRow("quoted fields with the delimiter, quotes and a line end")
        << kKept << ";"
        << QByteArray(
               "flow;diameter;length\r\n\"1;\"\"5\";100;1000\r\n\"\"\"36\"\"\";1;1\r\n"
               "\"1\r\n2\";1;1\r\n")
        << Table{kColumns,
                 {"1;\"5", "100", "1000", "", NotANumber("1;\"5")},
                 {"\"36\"", "1", "1", "", NotANumber("\"36\"")},
                 {"1\r\n2", "1", "1", "", NotANumber("1\r\n2")}};
    // The header bytes are not valid UTF-8 and must pass unchanged. The row 7; has two fields, yet
    // it is filled up to three so that its message still lands in the error column.
    QTest::newRow("short row and header in a legacy encoding")
        << kKept << ";"
        << QByteArray("\xc1\xf7\xc1\xbf;\xb9\xdc\xbe\xb6;\xb3\xa4\xb6\xc8\r\n7;\r\n")
        << Table{
               {"\xc1\xf7\xc1\xbf", "\xb9\xdc\xbe\xb6", "\xb3\xa4\xb6\xc8", "head_loss", "error"},
               {"7", "", "", "", "A row needs 3 fields (flow, diameter, length), this one has 2."}};
    // The comma is delimiter and decimal mark at once, so the result 36,5299999999999 must be
    // written quoted or it would read back as two fields.
    QTest::newRow("decimal comma in a comma-separated file")
        << QStringList{"--csv", "--decimal-mark", ",", "--keep-input"} << ","
        << QByteArray("36,\"100,0\",1000\n")
        << Table{{"36", "100,0", "1000", "36,5299999999999", ""}};
    // Without --csv, quotes in the input are ordinary characters: "36" is no number, and its
    // quotes must come back too.
    QTest::newRow("tab-separated")
        << QStringList{"--header", "--keep-input"} << "\t"
        << QByteArray("flow\tdiameter\tlength\n\"36\"\t100\t1000\n")
        << Table{kColumns, {"\"36\"", "100", "1000", "", NotANumber("\"36\"")}};
}

void TestToolTableReader::readsBack() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, delimiter);
    QFETCH(QByteArray, input);
    QFETCH(Table, table);

    QCOMPARE(ReadBack(RunTool(arguments, input).out, delimiter), table);
}

// Every row of the shared calculations in one spreadsheet file, as a user
// would save them: each comes back beside its own fields with the window's
// text, in UTF-8 as the fields went in.
void TestToolTableReader::readsBackWhatTheWindowShows() {
    QByteArray input = kMark + "flow;diameter;length\r\n";
    Table expected = {kColumns};
    for (const CalculationCase& c : CalculationCases()) {
        const QByteArray flow = c.flow.toUtf8(), diameter = c.diameter.toUtf8(),
                         length = c.length.toUtf8(), shown = c.shown.toUtf8();
        // Fields are joined without quoting, so a shared case that contains a semicolon or a line
        // end would not fit this test.
        input += flow + ';' + diameter + ';' + length + "\r\n";
        // One of the last two columns stays empty: a result leaves the error blank, and a message
        // leaves the head loss blank.
        expected << QByteArrayList{flow, diameter, length, c.IsError() ? "" : shown,
                                   c.IsError() ? shown : ""};
    }
    const QStringList arguments = {"--csv", "--header", "--delimiter", ";", "--keep-input"};

    const ToolRun run = RunTool(arguments, input + "\r\n\r\n");

    QCOMPARE(ReadBack(run.out, ";"), expected);
    // One failing row is enough for exit code 1, so the shared cases must include an error.
    QCOMPARE(run.exitCode, 1);
}

TEST_GUILESS_CLASS(TestToolTableReader)
#include "tst_tool_table_reader.moc"
