/*
 * Checks that UserDecimalMark takes its answer from the environment variables, and that
 * ParseDecimal and FormatGeneral go by the mark they are given and not by the process's locale.
 * The first test sets the variables row by row; the second changes the process's locale. Both are
 * global to the process, so cleanup puts them back after each row.
 */
#include <QtTest>

#include "float_bits.h"
#include "float_mode.h"
#include "number_text.h"
#include "test_program.h"
#include "user_decimal_mark.h"

#include <clocale>
#include <cstdlib>

// The separator follows the locale the environment names, as the C library
// resolves it: LC_ALL over LC_NUMERIC over LANG.
class TestDecimalMark : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        InitFloatMode();
        // Without this check a missing ps_AF could go unnoticed: its row expects a full stop,
        // which is also what the row for an unknown locale expects.
        for (const char* name : {"de_DE.UTF-8", "ps_AF.UTF-8"}) {
            const locale_t locale = newlocale(LC_NUMERIC_MASK, name, nullptr);
            if (locale == nullptr)
                QFAIL(qPrintable(QStringLiteral("locale %1 is not installed").arg(name)));
            freelocale(locale);
        }
    }
    // Qt Test calls this after each data row, also after a failed one, so a row's variables do not
    // reach the next and the German locale does not outlast its test.
    void cleanup() {
        for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) unsetenv(name);
        std::setlocale(LC_ALL, "C");
    }

    void followsEnvironment_data();
    void followsEnvironment();
    void conversionsIgnoreProcessLocale();
};

void TestDecimalMark::followsEnvironment_data() {
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("lcNumeric");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<char>("mark");

    QTest::newRow("nothing set") << ""
                                 << ""
                                 << "" << '.';
    QTest::newRow("C") << "C"
                       << ""
                       << "" << '.';
    QTest::newRow("comma from LANG") << ""
                                     << ""
                                     << "de_DE.UTF-8" << ',';
    QTest::newRow("LC_NUMERIC over LANG") << ""
                                          << "C.UTF-8"
                                          << "de_DE.UTF-8" << '.';
    QTest::newRow("LC_ALL over LC_NUMERIC") << "de_DE.UTF-8"
                                            << "C"
                                            << "" << ',';
    // The mark is a single char, which cannot hold a separator of two bytes, so a full stop is
    // expected in its place.
    QTest::newRow("separator of two bytes") << ""
                                            << "ps_AF.UTF-8"
                                            << "" << '.';
    QTest::newRow("unknown locale") << "xx_NOWHERE.UTF-8"
                                    << ""
                                    << "" << '.';
}

void TestDecimalMark::followsEnvironment() {
    QFETCH(QString, lcAll);
    QFETCH(QString, lcNumeric);
    QFETCH(QString, lang);
    QFETCH(char, mark);

    const std::pair<const char*, QString> settings[] = {
        {"LC_ALL", lcAll}, {"LC_NUMERIC", lcNumeric}, {"LANG", lang}};
    // An empty text stands for a variable that is not set by the row: setenv is skipped and not
    // called with an empty value.
    for (const auto& [name, value] : settings)
        if (!value.isEmpty()) setenv(name, value.toLocal8Bit().constData(), 1);

    QCOMPARE(UserDecimalMark(), mark);
}

// The window sets the process's locale from the environment; the number
// texts must still use the separator and nothing else.
void TestDecimalMark::conversionsIgnoreProcessLocale() {
    // Under this locale the C library's own strtod would stop at the full stop and read 1 from
    // "1.5", and printf would write 0,5. Conversions that leaned on them would fail below.
    QVERIFY(std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr);
    QCOMPARE(Hex(ParseDecimal("1.5", '.')), Hex(1.5L));
    QCOMPARE(FormatGeneral(0.5, '.'), std::string("0.5"));
}

TEST_GUILESS_CLASS(TestDecimalMark)
#include "tst_decimal_mark_posix.moc"
