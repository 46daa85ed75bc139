/*
 * Runs the batch tool as a separate process and compares its exit status, standard output and
 * standard error byte for byte. Most cases are rows of one table, which a single test body hands
 * to RunTool; the closed pipe test joins two processes itself. The expected statuses are 0 when no
 * row failed, 1 when a row failed and the run went on, and 2 when the tool could not go on. The
 * input files that the rows name are written once, before the table is built.
 */
#include <QtTest>

#include "test_program.h"
#include "tool_run.h"

// How the tool ends: its exit status, and what it says when it cannot go on.

namespace {

// Ends the messages about a wrong command line; those about a file that cannot be opened or read
// come without it.
const QByteArray kTryHelp = "Try 'headloss --help' for more information.\n";

// The whole of standard error for a refused delimiter. The text is repeated as it was given, so
// ";;" ends the first line with: not ';;'.
QByteArray NotADelimiter(const QByteArray& text) {
    return "headloss: the delimiter must be a tab or one printable character other than a "
           "letter, a digit, '+', '-' or '\"', not '" +
           text + "'\n" + kTryHelp;
}

// The message is the same whether the decimal mark came from an option or from the regional
// settings, so the tests of both cases share it.
QByteArray SameAsDecimalMark(char mark) {
    return "headloss: the delimiter '" + QByteArray(1, mark) +
           "' is the decimal mark too; choose another delimiter, or another decimal mark with "
           "'--decimal-mark'\n" +
           kTryHelp;
}

}  // namespace

class TestToolExit : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    // QtTest pairs a test function with the one of the same name plus _data, and runs it once for
    // each row that one adds.
    void endsWithStatus_data();
    void endsWithStatus();
    void delimiterMeetsTheLocaleDecimalMark();
    void printsHelp();
    void helpShows_data();
    void helpShows();
    void printsVersion();
    void closedPipeEndsQuietly_data();
    void closedPipeEndsQuietly();

  private:
    // Lives as long as the test object and removes its files at the end. Its path differs from run
    // to run, so the expected messages are put together from it.
    QTemporaryDir dir_;
};

void TestToolExit::initTestCase() {
    QVERIFY(dir_.isValid());
    // A failing QVERIFY leaves just this lambda, but the failure is recorded, and QtTest then runs
    // none of the test functions. The file is closed, and so flushed, when the lambda returns,
    // before the tool reads it.
    const auto write = [this](const QString& name, const QByteArray& content) {
        QFile file(dir_.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    write("good.tsv", "100\t100\t1000\n");
    write("bad.tsv", "abc\t100\t1000\n");
}

void TestToolExit::endsWithStatus_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::addColumn<int>("exitCode");

    // These paths exist by now, because QtTest calls initTestCase before it asks for the rows.
    const QString good = dir_.filePath("good.tsv"), bad = dir_.filePath("bad.tsv");
    // Never written, so opening it must fail.
    const QString missing = dir_.filePath("missing.tsv");
    // The result has 15 significant digits: the record's 281.8672839506167 is printed as
    // 281.867283950617.
    const QByteArray goodLine = "281.867283950617\n";
    const QByteArray badLine = "error\t'abc' is not a valid floating point value.\n";

    QTest::newRow("every row computed")
        << QStringList{good} << QByteArray() << goodLine << QByteArray() << 0;
    // A failed row does not stop the run. Its error takes the place of the result on standard
    // output, standard error stays empty, and the failure shows in the status 1.
    QTest::newRow("a row failed") << QStringList{good, bad} << QByteArray() << goodLine + badLine
                                  << QByteArray() << 1;
    QTest::newRow("a bad row failed")
        << QStringList{} << QByteArray("1\n")
        << QByteArray("error\tA row needs 3 fields (flow, diameter, length), this one has 1.\n")
        << QByteArray() << 1;
    // Empty input is no failure: nothing is written and the status is 0.
    QTest::newRow("no rows") << QStringList{} << QByteArray() << QByteArray() << QByteArray() << 0;
    QTest::newRow("standard input by default")
        << QStringList{} << QByteArray("36\t100\t1000\n") << QByteArray("36.5299999999999\n")
        << QByteArray() << 0;
    // The "-" stands for standard input, here between two files. The numbers do not start again
    // with each input: the good file has row 1, standard input row 2 and the bad file row 3, whose
    // failure makes the status 1.
    QTest::newRow("files in turn, rows numbered across them")
        << QStringList{"--json", good, "-", bad} << QByteArray("36\t100\t1000\n")
        << QByteArray(R"({"row": 1, "result": "281.867283950617"})"
                      "\n"
                      R"({"row": 2, "result": "36.5299999999999"})"
                      "\n"
                      R"({"row": 3, "error": "EConvertError", "message": )"
                      R"("'abc' is not a valid floating point value."})"
                      "\n")
        << QByteArray() << 1;
    QTest::newRow("missing file") << QStringList{missing} << QByteArray() << QByteArray()
                                  << "headloss: cannot open '" + missing.toUtf8() +
                                         "': No such file or directory\n"
                                  << 2;
    // The results of the files before the missing one are still written, but the status is 2, not
    // 0.
    QTest::newRow("missing file after a good one")
        << QStringList{good, missing} << QByteArray() << goodLine
        << "headloss: cannot open '" + missing.toUtf8() + "': No such file or directory\n"
        << 2;
    // A folder opens as a file on POSIX systems, and only reading it fails.
#ifdef Q_OS_WIN
    const QByteArray folderStep = "open";
#else
    const QByteArray folderStep = "read";
#endif
    // The step that fails differs between the platforms; the reason given and the status do not.
    QTest::newRow("directory") << QStringList{dir_.path()} << QByteArray() << QByteArray()
                               << "headloss: cannot " + folderStep + " '" + dir_.path().toUtf8() +
                                      "': Is a directory\n"
                               << 2;
    // The good file after the wrong option yields no result: the command line is refused before a
    // row is computed.
    QTest::newRow("unknown option") << QStringList{"--bogus", good} << QByteArray() << QByteArray()
                                    << "headloss: unknown option '--bogus'\n" + kTryHelp << 2;
    // The option is the last argument, so no value follows it.
    QTest::newRow("decimal mark missing")
        << QStringList{"--decimal-mark"} << QByteArray() << QByteArray()
        << "headloss: option '--decimal-mark' needs a character\n" + kTryHelp << 2;
    QTest::newRow("decimal mark of two characters")
        << QStringList{"--decimal-mark", ".,"} << QByteArray() << QByteArray()
        << "headloss: the decimal mark must be one printable character other than a letter, a "
           "digit, '+' or '-', not '.,'\n" +
               kTryHelp
        << 2;
    // This row also covers the form with '=', where option and value are one argument.
    QTest::newRow("decimal mark that is a digit")
        << QStringList{"--decimal-mark=5"} << QByteArray() << QByteArray()
        << "headloss: the decimal mark must be one printable character other than a letter, a "
           "digit, '+' or '-', not '5'\n" +
               kTryHelp
        << 2;
    // A tab is allowed although it is not printable, and the row gives the same result as the one
    // in good.tsv.
    QTest::newRow("tab delimiter")
        << QStringList{"--csv", "--delimiter", "\t"} << QByteArray("100\t100\t1000\n") << goodLine
        << QByteArray() << 0;
    QTest::newRow("delimiter missing")
        << QStringList{"--csv", "--delimiter"} << QByteArray() << QByteArray()
        << "headloss: option '--delimiter' needs a character\n" + kTryHelp << 2;
    QTest::newRow("delimiter that is a quote")
        << QStringList{"--csv", "--delimiter=\""} << QByteArray() << QByteArray()
        << NotADelimiter("\"") << 2;
    QTest::newRow("delimiter of two characters")
        << QStringList{"--csv", "--delimiter", ";;"} << QByteArray() << QByteArray()
        << NotADelimiter(";;") << 2;
    QTest::newRow("delimiter that is the decimal mark")
        << QStringList{"--csv", "--delimiter", ";", "--decimal-mark", ";"} << QByteArray()
        << QByteArray() << SameAsDecimalMark(';') << 2;
    // Without '--csv' the option is refused rather than ignored.
    QTest::newRow("delimiter without csv")
        << QStringList{"--delimiter", ";"} << QByteArray() << QByteArray()
        << "headloss: option '--delimiter' is for CSV input: add '--csv'\n" + kTryHelp << 2;
}

// The first QCOMPARE that fails ends the row, so a wrong status is reported only when both texts
// were right.
void TestToolExit::endsWithStatus() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QFETCH(int, exitCode);

    const ToolRun run = RunTool(arguments, input);

    QCOMPARE(run.out, out);
    QCOMPARE(run.err, err);
    QCOMPARE(run.exitCode, exitCode);
}

void TestToolExit::printsHelp() {
    const ToolRun run = RunTool({"--help"}, {});

    QVERIFY(run.out.startsWith("Usage: headloss [OPTION]... [FILE]...\n"));
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
}

// The regional settings may make the delimiter the decimal mark, too.
void TestToolExit::delimiterMeetsTheLocaleDecimalMark() {
    // No '--decimal-mark' is given, so the comma that clashes with the delimiter can come only
    // from the German settings. RunTool puts the full stop back before it returns.
    const ToolRun run = RunTool({"--csv", "--delimiter", ","}, {}, Region::German);

    QCOMPARE(run.err, SameAsDecimalMark(','));
    QCOMPARE(run.exitCode, 2);
}

// Each option and section at a line's start, in the form help2man reads.
void TestToolExit::helpShows_data() {
    QTest::addColumn<QByteArray>("lineStart");
    // The line break before the name pins it to the start of a line, and the two blanks after it
    // mark where the name ends, so a mention within a description does not match.
    for (const char* option : {"--csv", "--delimiter C", "--header", "--keep-input", "--state",
                               "--json", "--decimal-mark C", "-h, --help", "--version"})
        QTest::newRow(option) << "\n  " + QByteArray(option) + "  ";
    for (const char* section : {"Options:", "Exit status:", "Examples:"})
        QTest::newRow(section) << "\n" + QByteArray(section) + "\n";
}

void TestToolExit::helpShows() {
    QFETCH(QByteArray, lineStart);

    QVERIFY(RunTool({"--help"}, {}).out.contains(lineStart));
}

void TestToolExit::printsVersion() {
    const ToolRun run = RunTool({"--version"}, {});

    // HEADLOSS_VERSION is a string literal, joined with its neighbours when compiled.
    QCOMPARE(run.out, "headloss (Pipe head loss) " HEADLOSS_VERSION
                      "\nCopyright (C) 2026 The Pipe Head Loss developers.\nLicense: MIT.\n");
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
}

void TestToolExit::closedPipeEndsQuietly_data() {
    QTest::addColumn<QString>("reader");
    // This reader copies up to the first line break and ends.
    QTest::newRow("between two writes") << QString(kFirstLine);
    // Linux takes part of that write, and only the next one finds the
    // reader gone.
    QTest::newRow("in the middle of a write") << QString(kLeaveMidWrite);
}

// The reader leaves after the first line, as `headloss | head -n 1` does,
// while the tool still has much to write: it stops without a word and
// without a crash. Its input is a file, read in large blocks, so that each
// write is larger than the pages the reader frees.
void TestToolExit::closedPipeEndsQuietly() {
#ifdef Q_OS_WIN
    // Seen under Wine: a pipe that QProcess makes between two programs takes
    // all the tool writes after its reader has gone. The Windows tool meets a
    // closed pipe in a shell's pipeline instead (tests/windows/closed_pipe.sh).
    QSKIP("QProcess's pipe between programs stays open after its reader leaves");
#endif
    QFETCH(QString, reader);
    QTemporaryFile rows;
    QVERIFY(rows.open());
    // 50000 rows of 13 bytes are 650000 bytes of input and would give 850000 bytes of results, far
    // more than the 64 KiB a Linux pipe holds by default. The tool therefore cannot finish writing
    // before the reader has gone.
    rows.write(QByteArray("100\t100\t1000\n").repeated(50000));
    // Closing flushes the rows for the tool to read; the file itself stays until the object is
    // destroyed.
    rows.close();
    QProcess tool, head;
    tool.setStandardInputFile(rows.fileName());
    // The input file and the pipe must be set before the start, since a running process keeps the
    // streams it began with.
    tool.setStandardOutputProcess(&head);
    tool.start(kHeadlossTool, QStringList{});
    head.start(reader, QStringList{});
    QVERIFY(tool.waitForStarted() && head.waitForStarted());
    QVERIFY(tool.waitForFinished(60000));
    QVERIFY(head.waitForFinished(60000));

    QCOMPARE(head.readAllStandardError(), QByteArray());
    QCOMPARE(head.readAllStandardOutput(), QByteArray("281.867283950617\n"));
    // A tool killed by the signal for a broken pipe would count as a crash here, so a normal exit
    // shows that it ended by itself.
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.readAllStandardError(), QByteArray());
    // The same status as for a file that cannot be read, but without a message.
    QCOMPARE(tool.exitCode(), 2);
}

// QProcess needs an application object, but these tests open no window.
TEST_GUILESS_CLASS(TestToolExit)
#include "tst_tool_exit.moc"
