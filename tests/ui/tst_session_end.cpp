/*
 * Runs SessionMayEnd on each row of decision_data(), with a lambda giving the user's answer, and
 * checks both the result and how often it asked.
 */
#include <QtTest>

#include "session_end.h"
#include "test_program.h"

class TestSessionEnd : public QObject {
    Q_OBJECT

  private slots:
    void decision_data() {
        QTest::addColumn<bool>("interactionAllowed");
        QTest::addColumn<bool>("userSaysOk");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("mayEnd");
        QTest::newRow("asked, OK") << true << true << true << true;
        QTest::newRow("asked, Cancel") << true << false << true << false;
        // The answer is false here, yet the session may end: an unasked user cannot refuse.
        QTest::newRow("no interaction allowed") << false << false << false << true;
    }
    void decision() {
        QFETCH(bool, interactionAllowed);
        QFETCH(bool, userSaysOk);
        QFETCH(bool, asked);
        QFETCH(bool, mayEnd);
        int questions = 0;
        const bool result = SessionMayEnd(interactionAllowed, [&] {
            ++questions;
            return userSaysOk;
        });
        QCOMPARE(result, mayEnd);
        // Catches a question put twice, which the result alone would not show.
        QCOMPARE(questions, asked ? 1 : 0);
    }
};

TEST_APPLESS_CLASS(TestSessionEnd)
#include "tst_session_end.moc"
