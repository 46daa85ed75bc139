/*
 * Writes the files of a case to a temporary folder, passes them to the tool after the options, and
 * compares the output and exit status. The cases cover byte order marks, header lines, decimal
 * commas and quoting. With --keep-input the tool returns the fields it read, followed by a result
 * and an error column, one of which is empty. Such tables end their lines with CR LF when they are
 * CSV and with LF when they are tab-separated.
 */
#include <QtTest>

#include "reference_state.h"
#include "test_program.h"
#include "tool_run.h"

// The files spreadsheets write, and the tables that --keep-input writes back
// for them, compared as whole texts.

namespace {

const QByteArray kHeader = "flow;diameter;length\r\n";
// The two added names follow whatever header the input had; a table without --header gets no such
// line.
const QByteArray kKeptHeader = "flow;diameter;length;head_loss;error\r\n";

QByteArray NeedsThreeFields(int count) {
    return "A row needs 3 fields (flow, diameter, length), this one has " +
           QByteArray::number(count) + ".";
}

}  // namespace

class TestToolSpreadsheet : public QObject {
    Q_OBJECT

  private slots:
    void readsAndWrites_data();
    void readsAndWrites();
};

void TestToolSpreadsheet::readsAndWrites_data() {
    QTest::addColumn<QStringList>("arguments");
    // One element is the whole content of one file, and the order of the list is the order on the
    // command line.
    QTest::addColumn<QByteArrayList>("files");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("byte-order mark skipped, tab-separated")
        << QStringList{} << QByteArrayList{kMark + "100\t100\t1000\n"}
        << QByteArray("281.867283950617\n") << 0;
    QTest::newRow("byte-order mark skipped in each CSV file")
        << QStringList{"--csv"}
        << QByteArrayList{kMark + "100,100,1000\r\n", kMark + "36,100,1000\r\n"}
        << QByteArray("281.867283950617\n36.5299999999999\n") << 0;
    // Only a mark at the very start of a file is skipped. Here it becomes part of the field, which
    // then is no number.
    QTest::newRow("byte-order mark inside a file is text")
        << QStringList{} << QByteArrayList{"100\t100\t1000\n" + kMark + "36\t100\t1000\n"}
        << "281.867283950617\nerror\t'" + kMark + "36' is not a valid floating point value.\n"
        << 1;
    QTest::newRow("header not computed, rows numbered after it")
        << QStringList{"--json", "--header"}
        << QByteArrayList{"flow\tdiameter\tlength\n100\t100\t1000\n"}
        << QByteArray(R"({"row": 1, "result": "281.867283950617"})"
                      "\n")
        << 0;
    // The decimal comma replaces the full stop rather than joining it: 100,0 is read, 1.5 is
    // refused.
    QTest::newRow("spreadsheet export with empty lines at the end")
        << kSpreadsheet
        << QByteArrayList{kMark + kHeader +
                          "100;100;1000\r\n36;100,0;1000,0\r\n1.5;50;200\r\n\r\n\r\n"}
        << QByteArray(
               "281,867283950617\n36,5299999999999\n"
               "error\t'1.5' is not a valid floating point value.\n")
        << 1;
    QTest::newRow("only a header")
        << kSpreadsheet << QByteArrayList{kMark + kHeader} << QByteArray() << 0;
    // The header is written even though no row follows, so the result is still a table with its
    // columns named.
    QTest::newRow("only a header, kept")
        << kKept << QByteArrayList{kMark + kHeader} << kMark + kKeptHeader << 0;
    // The open quote takes in the data row as well, so nothing would be computed; the error line
    // and status 1 keep this from looking like a file with only a header.
    QTest::newRow("header whose quote never closes fails, not silently")
        << kSpreadsheet << QByteArrayList{"\"flow;diameter;length\r\n100;100;1000\r\n"}
        << QByteArray("error\tThe input ends inside a quoted field.\n") << 1;
    // The header is dropped once per file, while the row numbers run on from file to file.
    QTest::newRow("several files, each with its header")
        << kSpreadsheet + QStringList{"--json"}
        << QByteArrayList{kMark + kHeader + "100;100;1000\r\n", kHeader + "36;100;1000\r\n"}
        << QByteArray(R"({"row": 1, "result": "281,867283950617"})"
                      "\n"
                      R"({"row": 2, "result": "36,5299999999999"})"
                      "\n")
        << 0;
    // The second header, Q;D;L, is dropped without being compared with the first. The mark, too,
    // is written only once, at the start of the output.
    QTest::newRow("several files, the first header kept")
        << kKept << QByteArrayList{kMark + kHeader + "100;100;1000\r\n", "Q;D;L\r\n36;100;1000\r\n"}
        << kMark + kKeptHeader +
               "100;100;1000;281,867283950617;\r\n36;100;1000;36,5299999999999;\r\n"
        << 0;
    // The empty line of the first file is not taken for a header, so the one in the second file is
    // used.
    QTest::newRow("header from the first file that has one")
        << kKept << QByteArrayList{"\r\n", kHeader + "100;100;1000\r\n"}
        << kKeptHeader + "100;100;1000;281,867283950617;\r\n"
        << 0;
    // The spaces around the numbers come back untouched. A computed row ends in a tab, for its
    // empty error; a failed one has two tabs before the message, for its empty result.
    QTest::newRow("kept fields, tab-separated")
        << QStringList{"--keep-input"} << QByteArrayList{" 100\t100 \t1000\nabc\t1\"5\t1\n"}
        << QByteArray(
               " 100\t100 \t1000\t281.867283950617\t\n"
               "abc\t1\"5\t1\t\t'abc' is not a valid floating point value.\n")
        << 1;
    // Only the message is escaped: the field stays a\b, so that the table returns the input
    // unchanged, and the message shows a\\b.
    QTest::newRow("kept field as read, its message escaped")
        << QStringList{"--keep-input"} << QByteArrayList{"a\\b\t1\t1\n"}
        << QByteArray("a\\b\t1\t1\t\t'a\\\\b' is not a valid floating point value.\n") << 1;
    // The field reads as 1;"5 once unquoted, and is quoted again because it holds the delimiter
    // and a quote. The message repeats it and needs quoting for the same reason.
    QTest::newRow("kept fields quoted where needed")
        << kKept << QByteArrayList{kHeader + "\"1;\"\"5\";100;1000\r\n"}
        << kKeptHeader +
               "\"1;\"\"5\";100;1000;;\"'1;\"\"5' is not a valid floating point value.\"\r\n"
        << 1;
    // Two fields are filled up to three, which keeps the message in the error column. Four fields
    // are all kept, which moves the message one column to the right.
    QTest::newRow("short row filled, long row kept whole")
        << kKept << QByteArrayList{kHeader + "1;2\r\n1;2;3;4\r\n"}
        << kKeptHeader + "1;2;;;" + NeedsThreeFields(2) + "\r\n1;2;3;4;;" + NeedsThreeFields(4) +
               "\r\n"
        << 1;
    QTest::newRow("quantities named and written with the decimal mark")
        << kKept + QStringList{"--state"} << QByteArrayList{kHeader + "100;100;1000\r\n"}
        << "flow;diameter;length;head_loss;error;FlowRate;Diameter;PipeLength;ResistanceFactor;"
           "SpecificResistance;Correction;Velocity;CrossSection;PiValue;HeadLoss\r\n"
           "100;100;1000;281,867283950617;;" +
               QByteArray(kReferenceState).replace('.', ',').replace('\t', ';') + "\r\n"
        << 0;
    // The result now contains the delimiter and is quoted, while 36 and 1000 stay bare. The output
    // ends in CR LF although the input had LF.
    QTest::newRow("comma delimiter quotes a decimal comma")
        << QStringList{"--csv", "--decimal-mark", ",", "--keep-input"}
        << QByteArrayList{"36,\"100,0\",1000\n"}
        << QByteArray("36,\"100,0\",1000,\"36,5299999999999\",\r\n") << 0;
    // These header bytes are not valid UTF-8; they have to pass through unconverted.
    QTest::newRow("header in a legacy encoding carried over")
        << kKept
        << QByteArrayList{"\xc1\xf7\xc1\xbf;\xb9\xdc\xbe\xb6;\xb3\xa4\xb6\xc8\r\n100;100;1000\r\n"}
        << QByteArray(
               "\xc1\xf7\xc1\xbf;\xb9\xdc\xbe\xb6;\xb3\xa4\xb6\xc8;head_loss;error\r\n"
               "100;100;1000;281,867283950617;\r\n")
        << 0;
    // In JSON the fields are not filled up: the short row lists the two it has. The doubled quotes
    // are undone first, then the quote is escaped for JSON.
    QTest::newRow("json with the fields as read, no header line")
        << QStringList{"--csv", "--header", "--delimiter", ";", "--keep-input", "--json"}
        << QByteArrayList{kHeader + "100;100;1000\r\n1;\"2\"\"\"\r\n"}
        << R"({"row": 1, "input": ["100", "100", "1000"], "result": "281.867283950617"})"
           "\n"
           R"({"row": 2, "input": ["1", "2\""], "error": "EBadRow", "message": ")" +
               NeedsThreeFields(2) + "\"}\n"
        << 1;
    // Three empty fields and an empty result make the four tabs before the message, so the columns
    // still line up.
    QTest::newRow("row too long to keep gives empty fields")
        << QStringList{"--keep-input"}
        << QByteArrayList{"1\t1\t" + QByteArray(1 << 20, ' ') + "\n100\t100\t1000\n"}
        << QByteArray(
               "\t\t\t\tThe row is longer than 1048576 "
               "bytes.\n100\t100\t1000\t281.867283950617\t\n")
        << 1;
    // The rest of the input after the open quote is one field, line end included. It is written
    // back with a closing quote and followed by two empty fields and an empty result.
    QTest::newRow("input ending inside quotes kept")
        << QStringList{"--csv", "--keep-input"} << QByteArrayList{"100,100,1000\n\"1,1\n"}
        << QByteArray(
               "100,100,1000,281.867283950617,\r\n"
               "\"1,1\n\",,,,The input ends inside a quoted field.\r\n")
        << 1;
}

void TestToolSpreadsheet::readsAndWrites() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArrayList, files);
    QFETCH(QByteArray, output);
    QFETCH(int, exitCode);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Numbered names keep the files apart, and adding each path after the options keeps their
    // order. Each file is closed at the end of its turn, before the tool starts.
    for (qsizetype i = 0; i < files.size(); ++i) {
        QFile file(dir.filePath(QString::number(i) + ".csv"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(files[i]);
        arguments << file.fileName();
    }

    // Standard input is empty, since the files carry all the data.
    const ToolRun run = RunTool(arguments, {});

    QCOMPARE(run.out, output);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, exitCode);
}

TEST_GUILESS_CLASS(TestToolSpreadsheet)
#include "tst_tool_spreadsheet.moc"
