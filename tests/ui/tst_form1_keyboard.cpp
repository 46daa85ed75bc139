/*
 * Drives the global Form1 with simulated keys and clicks, and compares focus, selection, the four
 * texts and the stored calculation record with what a user should get. Data functions supply rows
 * to the test function of the same name. Type() sets the starting texts, a simulated event
 * follows, and Fields() reads the outcome back. Form1 is shared state, so Qt Test's init() and
 * cleanup() replace it around each test and each data row.
 */
#include <QLineEdit>
#include <QtTest>

#include "calculation_cases.h"
#include "fresh_form.h"
#include "head_loss.h"
#include "modal_box.h"
#include "ui_test_main.h"

// The window used from the keyboard and the mouse, and its two buttons.
class TestForm1Keyboard : public QObject {
    Q_OBJECT

    static QWidget* Component(const QString& name) { return Form1->findChild<QWidget*>(name); }

    // Sets the texts directly, without key events, so focus stays where it was. QLineEdit::setText
    // leaves the caret at the end and nothing selected, which the selection and caret tests build
    // on.
    static void Type(const QString& a, const QString& b, const QString& c, const QString& d) {
        Form1->Edit1->setText(a);
        Form1->Edit2->setText(b);
        Form1->Edit3->setText(c);
        Form1->Edit4->setText(d);
    }

    // The texts come in the order Edit1 to Edit4, not in tab order, so expected lists put the
    // result field last.
    static QStringList Fields() {
        return {Form1->Edit1->text(), Form1->Edit2->text(), Form1->Edit3->text(),
                Form1->Edit4->text()};
    }

  private slots:
    void init() { ShowFreshForm(); }
    void cleanup() { DiscardForm(); }

    void tabOrder_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<QString>("to");
        // The expected focus chain, with both buttons ahead of Edit4. Each entry yields a forward
        // and a backward row, twelve in all.
        const QStringList order{"Edit1", "Edit2", "Edit3", "Button1", "Button2", "Edit4"};
        for (qsizetype i = 0; i < order.size(); ++i) {
            const QString& next = order[(i + 1) % order.size()];
            // Adding the size first keeps the index from going negative: for i = 0 it is (0 + 6 -
            // 1) % 6 = 5, so Shift+Tab from Edit1 wraps to Edit4. Going forward, i = 5 gives 6 % 6
            // = 0, which is Edit1.
            const QString& previous = order[(i + order.size() - 1) % order.size()];
            QTest::addRow("Tab from %s", qPrintable(order[i])) << order[i] << false << next;
            QTest::addRow("Shift+Tab from %s", qPrintable(order[i]))
                << order[i] << true << previous;
        }
    }
    void tabOrder() {
        QFETCH(QString, from);
        QFETCH(bool, backwards);
        QFETCH(QString, to);
        Component(from)->setFocus();
        // Qt has a key code of its own for Shift+Tab, Key_Backtab, sent here together with the
        // Shift modifier as a keyboard would.
        QTest::keyClick(Component(from), backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(QApplication::focusWidget(), Component(to));
    }

    void keyboardFocusSelectsTheField_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<QString>("field");
        QTest::newRow("Tab into Edit2") << "Edit1" << false << "Edit2";
        QTest::newRow("Shift+Tab into Edit3") << "Button1" << true << "Edit3";
        QTest::newRow("Tab wraps into Edit1") << "Edit4" << false << "Edit1";
    }
    void keyboardFocusSelectsTheField() {
        QFETCH(QString, from);
        QFETCH(bool, backwards);
        QFETCH(QString, field);
        // The fields must hold text: in an empty one the selection and the text would both be
        // empty, and comparing them would prove nothing.
        Type("100", "200", "300", "400");
        Component(from)->setFocus();
        QTest::keyClick(Component(from), backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
        auto* edit = qobject_cast<QLineEdit*>(Component(field));
        QCOMPARE(QApplication::focusWidget(), edit);
        QCOMPARE(edit->selectedText(), edit->text());
        // Typing replaces the whole text.
        QTest::keyClicks(edit, "7");
        QCOMPARE(edit->text(), "7");
    }

    void mouseClickOnlyPlacesTheCaret() {
        Type("12345", "", "", "");
        // Focus starts elsewhere, so it is the click that has to bring it to Edit1.
        Form1->Edit2->setFocus();
        QTest::mouseClick(Form1->Edit1, Qt::LeftButton, {}, QPoint(2, 10));
        QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
        QVERIFY(!Form1->Edit1->hasSelectedText());
        // setText left the caret at 5, after "12345". The click lands two pixels from the left
        // edge, so 0 shows that it moved the caret there.
        QCOMPARE(Form1->Edit1->cursorPosition(), 0);
    }

    void keys_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("fields");
        const QString result = ReferenceCase().shown;
        QTest::newRow("Enter in Edit3 computes nothing")
            << "Edit3" << int(Qt::Key_Return) << QStringList{"100", "100", "1000", "old"};
        // Qt reports the keypad's Enter as Key_Enter and the main one as Key_Return, so code that
        // handles one can miss the other.
        QTest::newRow("keypad Enter in Edit1 computes nothing")
            << "Edit1" << int(Qt::Key_Enter) << QStringList{"100", "100", "1000", "old"};
        QTest::newRow("Enter on Button2 computes")
            << "Button2" << int(Qt::Key_Return) << QStringList{"100", "100", "1000", result};
        QTest::newRow("Space on Button2 computes")
            << "Button2" << int(Qt::Key_Space) << QStringList{"100", "100", "1000", result};
        QTest::newRow("Enter on Button1 empties")
            << "Button1" << int(Qt::Key_Return) << QStringList{"", "", "", ""};
        QTest::newRow("Space on Button1 empties")
            << "Button1" << int(Qt::Key_Space) << QStringList{"", "", "", ""};
        QTest::newRow("Esc in Edit2 does nothing")
            << "Edit2" << int(Qt::Key_Escape) << QStringList{"100", "100", "1000", "old"};
        QTest::newRow("Esc on Button1 does nothing")
            << "Button1" << int(Qt::Key_Escape) << QStringList{"100", "100", "1000", "old"};
    }
    void keys() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(QStringList, fields);
        // "old" in Edit4 tells the three outcomes apart: it stays when nothing happens, gives way
        // to the result when Button2 runs, and disappears when Button1 empties the fields.
        Type("100", "100", "1000", "old");
        Component(focus)->setFocus();
        QTest::keyClick(Component(focus), Qt::Key(key));
        QCOMPARE(Fields(), fields);
        // Checked after every key, since Esc must not close the window.
        QVERIFY(Form1->isVisible());
    }

    void typedKeysAndAClickGiveTheHeadLoss() {
        QTest::keyClicks(Form1->Edit1, "100");
        QTest::keyClick(Form1->Edit1, Qt::Key_Tab);
        QTest::keyClicks(Form1->Edit2, "100");
        QTest::keyClick(Form1->Edit2, Qt::Key_Tab);
        QTest::keyClicks(Form1->Edit3, "1000");
        QTest::mouseClick(Form1->Button2, Qt::LeftButton);
        QCOMPARE(Fields(), QStringList({"100", "100", "1000", ReferenceCase().shown}));
        // setText alone would leave the caret at the end of the result; at 0, the leading digits
        // are the ones in view.
        QCOMPARE(Form1->Edit4->cursorPosition(), 0);
    }

    void button1EmptiesEveryFieldAndKeepsTheRecord() {
        Type("100", "100", "1000", "");
        QTest::mouseClick(Form1->Button2, Qt::LeftButton);
        // A copy, because Record() is read again after the click and compared with it byte for
        // byte.
        const TCalcState before = Record();
        // Replaces the computed result, so that Button1 is seen to empty text that no calculation
        // put there.
        Form1->Edit4->setText("typed by the user");
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        QCOMPARE(Fields(), QStringList({"", "", "", ""}));
        QCOMPARE(std::memcmp(&before, &Record(), sizeof before), 0);
        // With every field empty already, it changes nothing and reports nothing.
        const SeenBox seen = AnswerBox(Press(Qt::Key_Return),
                                       [] { QTest::mouseClick(Form1->Button1, Qt::LeftButton); });
        QVERIFY(!seen.opened);
        QCOMPARE(Fields(), QStringList({"", "", "", ""}));
    }

    void button1EmptiesInOrder() {
        // textChanged is emitted only when a text really changes, so each field starts filled, and
        // with a different text to show which ones are still untouched.
        Type("1", "2", "3", "4");
        QStringList seenWhenEdit4Emptied;
        // The signal arrives synchronously, while Button1's handler is still running, so the
        // lambda captures the fields halfway through the emptying.
        connect(Form1->Edit4, &QLineEdit::textChanged, this,
                [&] { seenWhenEdit4Emptied = Fields(); });
        QStringList seenWhenEdit1Emptied;
        connect(Form1->Edit1, &QLineEdit::textChanged, this,
                [&] { seenWhenEdit1Emptied = Fields(); });
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        // Edit1 goes first, with the other three still filled. Edit4 goes last, with all of them
        // empty by then. The order of Edit2 and Edit3 between them is left open.
        QCOMPARE(seenWhenEdit1Emptied, QStringList({"", "2", "3", "4"}));
        QCOMPARE(seenWhenEdit4Emptied, QStringList({"", "", "", ""}));
    }

    void button2TakesTheFieldsAsUtf8() {
        // Full-width digits are not digits of a number, and the message quotes
        // them exactly as typed.
        Type(u"１００"_qs, "100", "1000", "kept");
        const SeenBox seen = AnswerBox(Press(Qt::Key_Return),
                                       [] { QTest::mouseClick(Form1->Button2, Qt::LeftButton); });
        QCOMPARE(seen.text, u"'１００' is not a valid floating point value."_qs);
        // A failed conversion leaves all four fields alone, including the earlier result in Edit4.
        QCOMPARE(Fields(), QStringList({u"１００"_qs, "100", "1000", "kept"}));
    }
};

// The class has Q_OBJECT in a .cpp file, so the moc output must be included below, after its
// definition; without it the meta-object that lists the test slots would be undefined.
UI_TEST_MAIN(TestForm1Keyboard)
#include "tst_form1_keyboard.moc"
