/*
 * Checks how a program path becomes a title. What follows the last separator is cut at its first
 * dot, then the first character is kept and the rest goes to lower case. The path is passed as an
 * argument, so the result does not depend on how the test itself was started.
 */
#include <QtTest>

#include "application_title.h"
#include "test_program.h"

class TestApplicationTitle : public QObject {
    Q_OBJECT

  private slots:
    void title_data() {
        QTest::addColumn<QString>("programPath");
        QTest::addColumn<QString>("title");
        QTest::newRow("upper case with extension") << "PIPE.EXE"
                                                   << "Pipe";
        // Backslashes separate on any platform: the path shrinks to PipeFlow.exe, then PipeFlow,
        // then Pipeflow.
        QTest::newRow("Windows path") << "D:\\Tools\\PipeFlow.exe"
                                      << "Pipeflow";
        QTest::newRow("cut at the first dot") << "pipe.calc.exe"
                                              << "pipe";
        QTest::newRow("Linux path") << "/usr/local/bin/pipe-head-loss"
                                    << "pipe-head-loss";
        QTest::newRow("first character kept") << "/opt/pipe/HEADLOSS"
                                              << "Headloss";
        QTest::newRow("lower first character kept") << "hEADLOSS"
                                                    << "headloss";
        // The folders have to go before the dot is looked for, or the cut would fall inside a.b.
        QTest::newRow("dots in the folders only") << "/home/a.b/c.d/Pipe"
                                                  << "Pipe";
        QTest::newRow("both separators, last wins") << "C:\\x/y\\z/Calc.bin"
                                                    << "Calc";
        QTest::newRow("relative") << "./build/ui/Pipe"
                                  << "Pipe";
        QTest::newRow("non-ASCII letters") << u"/bin/ÄRGER.exe"_qs << u"Ärger"_qs;
        QTest::newRow("Chinese") << u"/bin/管路.exe"_qs << u"管路"_qs;
        // The first character takes two QChar units and must count as one, so that only BC turns
        // into bc.
        QTest::newRow("character outside the BMP first") << u"/bin/𝔸BC"_qs << u"𝔸bc"_qs;
        QTest::newRow("one character") << "X.exe"
                                       << "X";
        // The first dot is also the first character, which leaves nothing in front of it.
        QTest::newRow("starts with a dot") << "/bin/.hidden"
                                           << "";
        QTest::newRow("ends with a separator") << "/bin/"
                                               << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void title() {
        QFETCH(QString, programPath);
        QFETCH(QString, title);
        QCOMPARE(ApplicationTitle(programPath), title);
    }
};

TEST_APPLESS_CLASS(TestApplicationTitle)
#include "tst_application_title.moc"
