/*
 * Drives the main window as a person would: fills its fields, sets off the calculation or an error
 * directly, answers the box and checks what the box, the fields and the record then hold. A modal
 * box keeps the click from returning until it is closed, so each answer is armed through AnswerBox
 * before the action that may open the box. QtTest gives each test function, and each row of its
 * data, a new window through init and cleanup.
 */
#include <QLineEdit>
#include <QtTest>
#include <cstring>

#include "calculation_cases.h"
#include "errors.h"
#include "float_bits.h"
#include "fresh_form.h"
#include "head_loss.h"
#include "modal_box.h"
#include "ui_test_main.h"

// Every failure of a calculation reaches the user as one box with its exact
// text, and the window carries on as it was.
class TestErrorReport : public QObject {
    Q_OBJECT

    static void Type(const QStringList& fields) {
        // The list must hold four texts: flow, diameter, length and the result field, which tests
        // fill to see whether a run overwrites it.
        Form1->Edit1->setText(fields[0]);
        Form1->Edit2->setText(fields[1]);
        Form1->Edit3->setText(fields[2]);
        Form1->Edit4->setText(fields[3]);
    }

    // In the same order as Type takes them, so that the two lists can be compared directly.
    static QStringList Fields() {
        return {Form1->Edit1->text(), Form1->Edit2->text(), Form1->Edit3->text(),
                Form1->Edit4->text()};
    }

    // When the run succeeds no box comes up, the answer goes unused and the returned opened is
    // false.
    static SeenBox Compute(const Answer& answer) {
        return AnswerBox(answer, [] { QTest::mouseClick(Form1->Button2, Qt::LeftButton); });
    }

    // A failing check leaves this helper but not its caller, which goes on with the failure
    // recorded.
    static void VerifyErrorBox(const SeenBox& seen) {
        QVERIFY(seen.opened);
        QCOMPARE(seen.caption, Application->Title());
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.buttons, QStringList({"OK"}));
        QCOMPARE(seen.focusedButton, "OK");
        QCOMPARE(seen.textFormat, Qt::PlainText);
        QCOMPARE(seen.modality, Qt::ApplicationModal);
        QCOMPARE(seen.owner, Form1);
    }

  private slots:
    void init() { ShowFreshForm(); }
    // Runs after a failed test too, so the next one does not meet the old window.
    void cleanup() { DiscardForm(); }

    // Every failure of the shared calculations, typed over an old result
    // field, with the box answered in each of the ways a person answers it
    // in turn.
    void failure_data() {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("shown");
        const Answer answers[] = {Press(Qt::Key_Return), Press(Qt::Key_Space),
                                  Press(Qt::Key_Escape), Click(QMessageBox::Ok), CloseBox()};
        // There are four old results and five answers. As 4 and 5 share no factor, the pairs
        // repeat only after 20 rows: row 0 is an empty field with Return, row 5 is "old" with
        // Return again.
        const QString oldResults[] = {"", "old", ReferenceCase().shown, "typed"};
        std::size_t row = 0;
        for (const CalculationCase& c : CalculationCases()) {
            // Skipped cases do not advance the row counter, so the failing ones step through the
            // answers without gaps.
            if (!c.IsError()) continue;
            QTest::newRow(qPrintable(c.name))
                << QStringList{c.flow, c.diameter, c.length,
                               oldResults[row % std::size(oldResults)]}
                << answers[row % std::size(answers)] << c.shown;
            ++row;
        }
    }
    void failure() {
        QFETCH(QStringList, fields);
        QFETCH(Answer, answer);
        QFETCH(QString, shown);
        Type(fields);
        const SeenBox seen = Compute(answer);
        VerifyErrorBox(seen);
        QCOMPARE(seen.text, shown);
        // A failure leaves the result field, too, as it was before the run.
        QCOMPARE(Fields(), fields);
        QVERIFY(Form1->isVisible());
        QVERIFY(Form1->isEnabled());
        // No second box may follow the one just answered.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void underflowIsNoError() {
        // The length 1e-320 lies below the smallest normal double, about 2.2e-308. The loss for it
        // is shown as 0 in place of "old", without a box.
        Type({"1", "100", "1e-320", "old"});
        const SeenBox seen = Compute(Press(Qt::Key_Return));
        QVERIFY(!seen.opened);
        QCOMPARE(Form1->Edit4->text(), "0");
    }

    void failedRunKeepsItsStepsInTheRecord() {
        Type({"100", "100", "1000", ""});
        QVERIFY(!Compute(Press(Qt::Key_Return)).opened);
        // A copy, because Record returns a reference to the record that the next run changes.
        const TCalcState before = Record();
        Type({"5", "0", "1000", "kept"});
        QCOMPARE(Compute(Press(Qt::Key_Return)).text, "Floating point division by zero.");
        // A flow of 5 is stored as 5 / 3600, about 0.00138889, divided in long double and rounded
        // to double once. Hex compares the bits, so even a difference in the last place fails.
        QCOMPARE(Hex(Record().FlowRate), Hex(static_cast<double>(5.0L / 3600.0L)));
        QCOMPARE(Hex(Record().Diameter), Hex(0.0));
        QCOMPARE(Hex(Record().CrossSection), Hex(0.0));
        // The diameter 0 gives a cross section of 0, and dividing by that fails before the
        // velocity is stored. Velocity and head loss therefore keep the values of the successful
        // run.
        QCOMPARE(Hex(Record().Velocity), Hex(before.Velocity));
        QCOMPARE(Hex(Record().HeadLoss), Hex(before.HeadLoss));
        QCOMPARE(Form1->Edit4->text(), "kept");
    }

    // In these rows the last character decides: a period is added when its code is greater than
    // that of '.', and not otherwise. An empty message stays empty.
    void periodRule_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Floating point overflow"
                                << "Floating point overflow.";
        QTest::newRow("already a period") << "Done."
                                          << "Done.";
        QTest::newRow("exclamation") << "Stop!"
                                     << "Stop!";
        // '?' has code 63, above the 46 of '.', so it gets a period, while '!' with code 33 does
        // not.
        QTest::newRow("question mark") << "Why?"
                                       << "Why?.";
        QTest::newRow("closing quote") << "'x'"
                                       << "'x'";
        QTest::newRow("trailing blank") << "Ends in a blank "
                                        << "Ends in a blank ";
        QTest::newRow("Chinese") << u"数值无效"_qs << u"数值无效."_qs;
        // The tags must appear as typed, which is why the box has to show plain text.
        QTest::newRow("markup") << "<i>x</i>"
                                << "<i>x</i>.";
        QTest::newRow("empty") << ""
                               << "";
    }
    void periodRule() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        // The text is passed on as UTF-8, so the Chinese row must survive the way there and back.
        const Exception error(message.toStdString());
        const SeenBox seen =
            AnswerBox(Press(Qt::Key_Return), [&] { Application->ShowException(error); });
        VerifyErrorBox(seen);
        QCOMPARE(seen.text, shown);
    }

    void focusReturnsToTheButton() {
        Type({"", "", "", ""});
        Form1->Edit3->setFocus();
        // Two presses of Tab lead from the third field through Button1 to Button2, so the focus
        // arrives by keyboard alone.
        QTest::keyClick(Form1->Edit3, Qt::Key_Tab);
        QTest::keyClick(Form1->Button1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Form1->Button2);
        const SeenBox seen = AnswerBox(Press(Qt::Key_Return),
                                       [] { QTest::keyClick(Form1->Button2, Qt::Key_Return); });
        // All the fields are empty, and the box quotes the empty text that could not be converted.
        QCOMPARE(seen.text, "'' is not a valid floating point value.");
        QCOMPARE(seen.focusedButton, "OK");
        QCOMPARE(QApplication::activeWindow(), Form1);
        QCOMPARE(QApplication::focusWidget(), Form1->Button2);
    }

    void focusReturnsToTheFieldWithItsCaret() {
        Type({"12345", "", "", ""});
        Form1->Edit1->setFocus();
        // The caret stands between the 2 and the 3 of "12345".
        Form1->Edit1->setCursorPosition(2);
        const SeenBox seen =
            AnswerBox(Press(Qt::Key_Escape), [] { Application->ShowException(EZeroDivide()); });
        QVERIFY(seen.opened);
        QCOMPARE(seen.focusedButton, "OK");
        QCOMPARE(QApplication::activeWindow(), Form1);
        QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
        QCOMPARE(Form1->Edit1->cursorPosition(), 2);
        // A QLineEdit that gains the focus by Tab selects all its text; coming back from the box
        // must not do so, or the next key typed would replace the number.
        QVERIFY(!Form1->Edit1->hasSelectedText());
    }

    void nextRunAfterManyFailuresIsAsInAFreshProgram() {
        // The rows fail in different ways: text that is no number, a division by zero, and numbers
        // too large or too small for the calculation.
        const QStringList failing[] = {
            {"", "", "", "old"},
            {"abc", "1", "1", "old"},
            {"5", "0", "1000", "old"},
            {"0", "0", "1000", "old"},
            {"1e400", "x", "", "old"},
            {"1e160", "100", "1", "old"},
            {"3600", "1e-158", "1", "old"},
        };
        // With seven rows, 1000 runs use each of them at least 142 times, and different failures
        // follow one another.
        for (int i = 0; i < 1000; ++i) {
            Type(failing[i % std::size(failing)]);
            // The number of the run is the message, which tells by its remainder modulo 7 which
            // row opened no box.
            QVERIFY2(Compute(Press(Qt::Key_Return)).opened, qPrintable(QString::number(i)));
        }
        Type({"100", "100", "1000", "old"});
        QVERIFY(!Compute(Press(Qt::Key_Return)).opened);
        QVERIFY(FloatModeIsClean());
        QCOMPARE(Form1->Edit4->text(), ReferenceCase().shown);
        // The whole record is the reference run's, as if no failure came before.
        for (const TCalcStateField& field : kCalcStateFields)
            for (const auto& [name, value] : ReferenceCase().quantities)
                if (name == QLatin1String(field.name))
                    QCOMPARE(Hex(Record().*field.member), Hex(value));
    }
};

UI_TEST_MAIN(TestErrorReport)
#include "tst_error_report.moc"
