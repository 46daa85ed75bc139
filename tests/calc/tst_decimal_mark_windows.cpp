/*
 * Checks UserDecimalMark against the decimal separator in the user's regional settings, then uses
 * the mark it gives to read and write numbers. The tests change the real setting of the account
 * they run under, so the old separator is read before the first test and written back after the
 * last.
 */
#include <QtTest>

#include "float_bits.h"
#include "float_mode.h"
#include "number_text.h"
#include "test_program.h"
#include "user_decimal_mark.h"

#include <windows.h>

// The separator follows the user's regional settings, read through the
// system's ANSI interface.
class TestDecimalMark : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        InitFloatMode();
        char saved[8] = {};
        QVERIFY(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved, sizeof saved) != 0);
        saved_ = saved;
    }
    // The setting outlives the process, so without this the user would be left with the separator
    // of the last test.
    void cleanupTestCase() {
        SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved_.constData());
    }

    void followsRegionalSettings_data();
    void followsRegionalSettings();
    void conversionsUseTheSettingsMark();

  private:
    QByteArray saved_;
};

void TestDecimalMark::followsRegionalSettings_data() {
    QTest::addColumn<QByteArray>("separator");
    QTest::addColumn<char>("mark");

    QTest::newRow("comma") << QByteArray(",") << ',';
    QTest::newRow("full stop") << QByteArray(".") << '.';
    // Two characters do not fit the single char of a mark, so a full stop is expected, not the
    // first comma.
    QTest::newRow("separator of two characters") << QByteArray(",,") << '.';
}

void TestDecimalMark::followsRegionalSettings() {
    QFETCH(QByteArray, separator);
    QFETCH(char, mark);

    QVERIFY(SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator.constData()) != 0);
    QCOMPARE(UserDecimalMark(), mark);
}

void TestDecimalMark::conversionsUseTheSettingsMark() {
    QVERIFY(SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, ",") != 0);
    // Asked for only after the setting has changed, so the comma reaches both conversions through
    // UserDecimalMark: "1,5" must read as 1.5, and 0.5 must be written as "0,5".
    const char mark = UserDecimalMark();
    QCOMPARE(Hex(ParseDecimal("1,5", mark)), Hex(1.5L));
    QCOMPARE(FormatGeneral(0.5, mark), std::string("0,5"));
}

TEST_GUILESS_CLASS(TestDecimalMark)
#include "tst_decimal_mark_windows.moc"
