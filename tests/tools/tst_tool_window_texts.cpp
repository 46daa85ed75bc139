/*
 * Runs the tool on tab-separated rows and compares its lines with the texts recorded for the
 * window. RowOf and LineOf turn one shared case into the input and the line expected for it, so
 * the row-by-row test and the whole-file test rest on the same list. The locale test brings its
 * own rows and passes a Region to RunTool.
 */
#include <QtTest>

#include "calculation_cases.h"
#include "test_program.h"
#include "tool_run.h"

// The tool shows, row by row, what the window shows for the same three
// fields: the result text, or the text of the error box.

namespace {

// Nothing is escaped, so a tab or line end inside a shared field would change the shape of the
// row.
QByteArray RowOf(const CalculationCase& c) {
    return c.flow.toUtf8() + '\t' + c.diameter.toUtf8() + '\t' + c.length.toUtf8() + '\n';
}

// A result stands alone on its line, while a failure reads error, a tab, then the message.
QByteArray LineOf(const CalculationCase& c) {
    return (c.IsError() ? QByteArray("error\t") : QByteArray()) + c.shown.toUtf8() + '\n';
}

}  // namespace

class TestToolWindowTexts : public QObject {
    Q_OBJECT

  private slots:
    void showsWhatTheWindowShows_data();
    void showsWhatTheWindowShows();
    void fileOfRowsMatchesRowByRow();
    void followsTheLocaleDecimalMark_data();
    void followsTheLocaleDecimalMark();
};

void TestToolWindowTexts::showsWhatTheWindowShows_data() {
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("exitCode");
    for (const CalculationCase& c : CalculationCases())
        QTest::newRow(qPrintable(c.name)) << RowOf(c) << LineOf(c) << (c.IsError() ? 1 : 0);
}

void TestToolWindowTexts::showsWhatTheWindowShows() {
    QFETCH(QByteArray, row);
    QFETCH(QByteArray, line);
    QFETCH(int, exitCode);

    const ToolRun run = RunTool({}, row);

    QCOMPARE(run.out, line);
    // A failing row leaves this empty too, because its message belongs to the output.
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, exitCode);
}

// One record serves every row, as one window serves every press of the
// button: no failure leaves anything behind for the rows after it.
void TestToolWindowTexts::fileOfRowsMatchesRowByRow() {
    QByteArray rows, lines;
    for (const CalculationCase& c : CalculationCases()) {
        rows += RowOf(c);
        lines += LineOf(c);
    }
    // QTemporaryFile deletes its file when destroyed, so this object has to outlive the run.
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(rows);
    // Closing flushes the rows to disk before the tool opens the file by name.
    file.close();

    const ToolRun run = RunTool({file.fileName()}, {});

    QCOMPARE(run.out, lines);
    QCOMPARE(run.exitCode, 1);
}

void TestToolWindowTexts::followsTheLocaleDecimalMark_data() {
    QTest::addColumn<Region>("region");
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QByteArray>("line");

    // The mark applies both ways: 100,0 is read with a comma and the result is written with one.
    QTest::newRow("comma accepted")
        << Region::German << QByteArray("36\t100,0\t1000\n") << QByteArray("36,5299999999999\n");
    QTest::newRow("full stop rejected under a comma")
        << Region::German << QByteArray("36\t100.0\t1000\n")
        << QByteArray("error\t'100.0' is not a valid floating point value.\n");
    QTest::newRow("separator of more than one byte gives a full stop")
        << Region::LongSeparator << QByteArray("36\t100.0\t1000\n")
        << QByteArray("36.5299999999999\n");
}

void TestToolWindowTexts::followsTheLocaleDecimalMark() {
    QFETCH(Region, region);
    QFETCH(QByteArray, row);
    QFETCH(QByteArray, line);

    QCOMPARE(RunTool({}, row, region).out, line);
}

TEST_GUILESS_CLASS(TestToolWindowTexts)
#include "tst_tool_window_texts.moc"
