/*
 * Closes a fresh Form1 and checks the confirmation box and what each answer does to the window.
 * AnswerBox has to arm the answer before close() runs, because the box opens inside that call. The
 * form is created and deleted around every row, so a row that closes it cannot affect the next.
 */
#include <QLineEdit>
#include <QScreen>
#include <QtTest>

#include "fresh_form.h"
#include "modal_box.h"
#include "ui_test_main.h"

// Closing the window asks first; OK closes it, every other answer keeps it
// as it was.
class TestCloseConfirmation : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // The tests run no event loop of the program's that closing the last
        // window could end.
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void init() { ShowFreshForm(); }
    void cleanup() { DiscardForm(); }

    void answer_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("closes");
        // The first three keys all land on OK, which has the focus when the box opens.
        QTest::newRow("Enter") << Press(Qt::Key_Return) << true;
        QTest::newRow("keypad Enter") << Press(Qt::Key_Enter) << true;
        QTest::newRow("Space on OK") << Press(Qt::Key_Space) << true;
        QTest::newRow("OK clicked") << Click(QMessageBox::Ok) << true;
        QTest::newRow("Cancel clicked") << Click(QMessageBox::Cancel) << false;
        // Esc and the close box both count as Cancel, so leaving the box without a choice keeps
        // the window.
        QTest::newRow("Esc") << Press(Qt::Key_Escape) << false;
        QTest::newRow("close box") << CloseBox() << false;
    }
    void answer() {
        QFETCH(Answer, answer);
        QFETCH(bool, closes);
        // The last text is no possible result, so a calculation or a reset during closing would
        // show up.
        const QStringList fields{"100", "200", "300", "typed"};
        Form1->Edit1->setText(fields[0]);
        Form1->Edit2->setText(fields[1]);
        Form1->Edit3->setText(fields[2]);
        Form1->Edit4->setText(fields[3]);
        Form1->Edit2->setFocus();

        // close() returns once the box is answered, so the checks below see the final state.
        const SeenBox seen = AnswerBox(answer, [] { Form1->close(); });

        QVERIFY(seen.opened);
        QCOMPARE(seen.caption, "Confirm");
        QCOMPARE(seen.text, u"确实要关闭吗?"_qs);
        QCOMPARE(seen.icon, QMessageBox::Question);
        QCOMPARE(seen.buttons, QStringList({"OK", "Cancel"}));
        QCOMPARE(seen.defaultButton, "OK");
        QCOMPARE(seen.focusedButton, "OK");
        QCOMPARE(seen.modality, Qt::ApplicationModal);
        QCOMPARE(seen.owner, Form1);
        // The box is centred on the free area of the screen, not on its owner.
        QCOMPARE(seen.frame.center(), Form1->screen()->availableGeometry().center());

        QCOMPARE(Form1->isVisible(), !closes);
        // A closed window has no focus left to compare.
        if (closes) return;
        QCOMPARE(QApplication::activeWindow(), Form1);
        QCOMPARE(QApplication::focusWidget(), Form1->Edit2);
        QCOMPARE(QStringList({Form1->Edit1->text(), Form1->Edit2->text(), Form1->Edit3->text(),
                              Form1->Edit4->text()}),
                 fields);
    }

    // A refusal must not be remembered: the second close() has to ask again and may then succeed.
    void cancelThenAskedAgain() {
        AnswerBox(Press(Qt::Key_Escape), [] { Form1->close(); });
        QVERIFY(Form1->isVisible());
        const SeenBox seen = AnswerBox(Press(Qt::Key_Return), [] { Form1->close(); });
        QVERIFY(seen.opened);
        QVERIFY(!Form1->isVisible());
    }
};

UI_TEST_MAIN(TestCloseConfirmation)
#include "tst_close_confirmation.moc"
