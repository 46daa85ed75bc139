#include <QtTest>

#include "tool_run.h"

// The tool shows, row by row, what the window shows for the same three
// fields: the result text, or the text of the error box.

namespace {

struct WindowCase {
    const char* name;
    const char* flow;
    const char* diameter;
    const char* length;
    const char* shown;
    bool isError;
};

const WindowCase kCases[] = {
    {"reference", "100", "100", "1000", "281.867283950617", false},
    {"diameter on a table bound", "36", "100", "1000", "36.5299999999999", false},
    {"low velocity is corrected", "10", "100", "1000", "3.51950331295644", false},
    {"zero flow", "0", "100", "1000", "0", false},
    {"negative flow", "-100", "100", "1000", "1503.37168704355", false},
    {"negative length", "100", "100", "-1000", "-281.867283950617", false},
    {"negative diameter", "100", "-100", "1000", "670216049.382716", false},
    {"spaces around the texts", " 100", "100 ", " 1000 ", "281.867283950617", false},
    {"large result in scientific notation", "36", "100", "1e308", "3.65299999999999E306", false},
    {"small result in scientific notation", "1", "110", "1", "2.87487816185414E-5", false},
    {"head loss underflows to zero", "1", "100", "1e-320", "0", false},
    {"empty flow", "", "x", "1", "'' is not a valid floating point value.", true},
    {"flow is read first", "abc", "x", "1", "'abc' is not a valid floating point value.", true},
    {"text quoted as typed", " 5%", "100", "1", "' 5%' is not a valid floating point value.", true},
    {"comma with a full stop mark", "36", "1,5", "1", "'1,5' is not a valid floating point value.",
     true},
    {"zero diameter", "5", "0", "1", "Floating point division by zero.", true},
    {"negative flow, zero diameter", "-5", "0", "1", "Floating point division by zero.", true},
    {"cross-section too small for a double", "1", "1e-170", "1", "Floating point division by zero.",
     true},
    {"zero over zero", "0", "0", "1", "Invalid floating point operation.", true},
    {"velocity overflows", "3600", "1e-158", "1", "Floating point overflow.", true},
    {"flow overflows before the diameter is read", "1e400", "x", "1", "Floating point overflow.",
     true},
    {"cross-section overflows", "1", "1e200", "1", "Floating point overflow.", true},
    {"head loss overflows", "1e160", "100", "1", "Floating point overflow.", true},
};

QByteArray RowOf(const WindowCase& c) {
    return QByteArray(c.flow) + '\t' + c.diameter + '\t' + c.length + '\n';
}

QByteArray LineOf(const WindowCase& c) {
    return (c.isError ? QByteArray("error\t") : QByteArray()) + c.shown + '\n';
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
    for (const WindowCase& c : kCases)
        QTest::newRow(c.name) << RowOf(c) << LineOf(c) << (c.isError ? 1 : 0);
}

void TestToolWindowTexts::showsWhatTheWindowShows() {
    QFETCH(QByteArray, row);
    QFETCH(QByteArray, line);
    QFETCH(int, exitCode);

    const ToolRun run = RunTool({}, row);

    QCOMPARE(run.out, line);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, exitCode);
}

// One record serves every row, as one window serves every press of the
// button: no failure leaves anything behind for the rows after it.
void TestToolWindowTexts::fileOfRowsMatchesRowByRow() {
    QByteArray rows, lines;
    for (const WindowCase& c : kCases) {
        rows += RowOf(c);
        lines += LineOf(c);
    }
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(rows);
    file.close();

    const ToolRun run = RunTool({file.fileName()}, {});

    QCOMPARE(run.out, lines);
    QCOMPARE(run.exitCode, 1);
}

void TestToolWindowTexts::followsTheLocaleDecimalMark_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("comma accepted")
        << "de_DE.UTF-8" << QByteArray("36\t100,0\t1000\n") << QByteArray("36,5299999999999\n");
    QTest::newRow("full stop rejected under a comma")
        << "de_DE.UTF-8" << QByteArray("36\t100.0\t1000\n")
        << QByteArray("error\t'100.0' is not a valid floating point value.\n");
    QTest::newRow("separator of more than one byte gives a full stop")
        << "ps_AF.UTF-8" << QByteArray("36\t100.0\t1000\n") << QByteArray("36.5299999999999\n");
}

void TestToolWindowTexts::followsTheLocaleDecimalMark() {
    QFETCH(QString, locale);
    QFETCH(QByteArray, row);
    QFETCH(QByteArray, line);

    QCOMPARE(RunTool({}, row, locale).out, line);
}

QTEST_GUILESS_MAIN(TestToolWindowTexts)
#include "tst_tool_window_texts.moc"
