#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>
#include <array>
#include <cstring>
#include <deque>

#include "errors.h"
#include "float_bits.h"
#include "float_mode.h"
#include "fresh_form.h"
#include "head_loss.h"
#include "modal_box.h"
#include "number_text.h"
#include "ui_test_main.h"

// A monkey at the window: thousands of random keys, texts, clicks, close
// requests and answers to the boxes, from a fixed seed, with what a person
// would see checked after every single one.
namespace {

// Another seed can be tried, or a failure replayed, through
// HEADLOSS_MONKEY_SEED.
constexpr quint32 kDefaultSeed = 20240605;
constexpr int kActions = 5000;
constexpr int kRecentShown = 12;

// The window's controls, in its tab order.
constexpr int kControls = 6;
constexpr int kEdit4 = 5;
constexpr int kButton1 = 3;
constexpr int kButton2 = 4;
const char* const kControlNames[kControls] = {"Edit1",   "Edit2",   "Edit3",
                                              "Button1", "Button2", "Edit4"};

QWidget* Control(int index) {
    const std::array<QWidget*, kControls> order{Form1->Edit1,   Form1->Edit2,   Form1->Edit3,
                                                Form1->Button1, Form1->Button2, Form1->Edit4};
    return order[index];
}

int ControlIndex(const QWidget* widget) {
    for (int i = 0; i < kControls; ++i)
        if (Control(i) == widget) return i;
    return -1;
}

bool IsField(int index) {
    return index >= 0 && index != kButton1 && index != kButton2;
}

QLineEdit* Field(int index) {
    return qobject_cast<QLineEdit*>(Control(index));
}

// A key that edits the text of a field, with the text a keyboard sends along
// (control characters for the Ctrl combinations).
struct EditingKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    const char* name;
};

const EditingKey kEditingKeys[] = {
    {Qt::Key_Backspace, Qt::NoModifier, "\b", "Backspace"},
    {Qt::Key_Delete, Qt::NoModifier, "\x7f", "Delete"},
    {Qt::Key_Left, Qt::NoModifier, "", "Left"},
    {Qt::Key_Right, Qt::NoModifier, "", "Right"},
    {Qt::Key_Home, Qt::NoModifier, "", "Home"},
    {Qt::Key_End, Qt::NoModifier, "", "End"},
    {Qt::Key_Left, Qt::ShiftModifier, "", "Shift+Left"},
    {Qt::Key_Home, Qt::ShiftModifier, "", "Shift+Home"},
    {Qt::Key_A, Qt::ControlModifier, "\x01", "Ctrl+A"},
    {Qt::Key_Z, Qt::ControlModifier, "\x1a", "Ctrl+Z"},
    {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "\x1a", "Ctrl+Shift+Z"},
    {Qt::Key_Y, Qt::ControlModifier, "\x19", "Ctrl+Y"},
    {Qt::Key_X, Qt::ControlModifier, "\x18", "Ctrl+X"},
    {Qt::Key_C, Qt::ControlModifier, "\x03", "Ctrl+C"},
    {Qt::Key_V, Qt::ControlModifier, "\x16", "Ctrl+V"},
    {Qt::Key_Insert, Qt::ShiftModifier, "", "Shift+Insert"},
    {Qt::Key_Backspace, Qt::ControlModifier, "\b", "Ctrl+Backspace"},
    {Qt::Key_K, Qt::ControlModifier, "\x0b", "Ctrl+K"},
    {Qt::Key_U, Qt::ControlModifier, "\x15", "Ctrl+U"},
    {Qt::Key_G, Qt::ControlModifier, "\x07", "Ctrl+G"},
    {Qt::Key_I, Qt::ControlModifier, "\t", "Ctrl+I"},
    {Qt::Key_J, Qt::ControlModifier, "\n", "Ctrl+J"},
    {Qt::Key_M, Qt::ControlModifier, "\r", "Ctrl+M"},
    {Qt::Key_BracketLeft, Qt::ControlModifier, "\x1b", "Ctrl+["},
};

// Pieces of what else lands in a field: stray signs and marks, markup,
// other scripts and digits, emoji, joiners and combining marks.
const QString kOddPieces[] = {
    "a",          "e",           "E",        "x",        ".",
    ",",          "-",           "+",        " ",        "   ",
    "%",          "'",           "\"",       "<b>",      "</b>",
    "&amp;",      "<i>1</i>",    u"一百"_qs, u"流量"_qs, u"管"_qs,
    u"１２"_qs,   u"٣"_qs,       u"é"_qs,    u"😀"_qs,    u"👍🏽"_qs,
    u"\u200d"_qs, u"e\u0301"_qs, "inf",      "nan",      "0x1A",
    "1,5",        "1.2.3",       "--1",      "1e",       "e5",
    "\\",         "$",           "_",
};

// The answers a person gives to each kind of box.
Answer ErrorBoxAnswer(int choice) {
    const Answer answers[] = {Press(Qt::Key_Return), Press(Qt::Key_Enter),   Press(Qt::Key_Space),
                              Press(Qt::Key_Escape), Click(QMessageBox::Ok), CloseBox()};
    return answers[choice % std::size(answers)];
}

Answer ConfirmationAnswer(int choice) {
    const Answer answers[] = {Press(Qt::Key_Return),
                              Press(Qt::Key_Enter),
                              Press(Qt::Key_Space),
                              Click(QMessageBox::Ok),
                              Click(QMessageBox::Cancel),
                              Press(Qt::Key_Escape),
                              CloseBox()};
    return answers[choice % std::size(answers)];
}

// OK has the focus when the confirmation opens, so Enter and Space answer OK.
bool AnswersOk(const Answer& answer) {
    if (answer.kind == Answer::Click) return answer.button == QMessageBox::Ok;
    return answer.kind == Answer::Key && answer.key != Qt::Key_Escape;
}

QString Describe(const Answer& answer) {
    switch (answer.kind) {
        case Answer::Key:
            return QKeySequence(answer.key).toString();
        case Answer::Click:
            return answer.button == QMessageBox::Ok ? "click OK" : "click Cancel";
        case Answer::CloseBox:
            return "the close box";
    }
    return {};
}

// Control characters and the like made visible, so a log line can be read
// and the text typed again.
QString Visible(const QString& text) {
    QString shown;
    for (const QChar c : text) {
        if (c.isPrint() && c != u'\\')
            shown += c;
        else
            shown += QString::asprintf("\\u%04x", c.unicode());
    }
    return u'"' + shown + u'"';
}

struct Action {
    enum Kind { Type, EditKey, Tab, Backtab, Enter, Space, Escape, ClickOn, Close };
    Kind kind = Escape;
    QString text;              // Type: what is typed
    bool replace = false;      // Type: Ctrl+A first, so the text replaces the field's
    bool inputMethod = false;  // Type: committed by an input method instead of keys
    const EditingKey* editingKey = nullptr;
    Qt::Key key = Qt::Key_Return;           // Enter: main or keypad Enter
    int target = 0;                         // ClickOn: the control clicked
    QPoint at;                              // ClickOn: where in it
    Answer answer = Press(Qt::Key_Return);  // to the box the action may bring up
};

QString Describe(const Action& action, int focus) {
    const QString on = QString(" on %1").arg(focus >= 0 ? kControlNames[focus] : "nothing");
    switch (action.kind) {
        case Action::Type:
            return QString("%1%2 %3%4")
                .arg(action.replace ? "Ctrl+A, " : "",
                     action.inputMethod ? "input method commits" : "type", Visible(action.text),
                     on);
        case Action::EditKey:
            return action.editingKey->name + on;
        case Action::Tab:
            return "Tab" + on;
        case Action::Backtab:
            return "Shift+Tab" + on;
        case Action::Enter:
            return (action.key == Qt::Key_Enter ? "keypad Enter" : "Enter") + on +
                   ", any box answered with " + Describe(action.answer);
        case Action::Space:
            return "Space" + on + ", any box answered with " + Describe(action.answer);
        case Action::Escape:
            return "Esc" + on;
        case Action::ClickOn:
            return QString("click %1 at (%2,%3), any box answered with %4")
                .arg(kControlNames[action.target])
                .arg(action.at.x())
                .arg(action.at.y())
                .arg(Describe(action.answer));
        case Action::Close:
            return "close the window, answered with " + Describe(action.answer);
    }
    return {};
}

// The action generator. What a person does depends on where the focus is:
// in a field they type and edit, on a button they press it. Now and then
// they mean it: fill in the three fields and press "确定", one checked
// action at a time, so that a good share of the presses compute.
class Monkey {
  public:
    explicit Monkey(quint32 seed) : random_(seed) {}

    Action Next(int focus) {
        if (plan_.empty() && Chance(8)) PlanCalculation();
        if (!plan_.empty()) {
            const Action planned = plan_.front();
            plan_.pop_front();
            return planned;
        }
        // Type, EditKey, Tab, Backtab, Enter, Space, Escape, ClickOn, Close
        const auto kind = Action::Kind(IsField(focus) ? Choose({34, 8, 16, 4, 4, 2, 3, 27, 2})
                                                      : Choose({0, 0, 24, 8, 16, 10, 4, 36, 2}));
        switch (kind) {
            case Action::Type:
                return Typing(focus);
            case Action::EditKey: {
                Action action = Plain(Action::EditKey);
                action.editingKey = &kEditingKeys[Below(std::size(kEditingKeys))];
                return action;
            }
            case Action::Enter:
                return EnterKey();
            case Action::ClickOn:
                // The buttons more often than the fields: those do something.
                return ClickOn(Choose({12, 12, 12, 20, 34, 10}));
            default:
                return Plain(kind);
        }
    }

  private:
    // Click into the flow, then type and Tab through the three fields, then
    // click "确定" or Tab to it and press it. Some numbers are any numbers at
    // all, or those at the edges, and some runs have no flow through no pipe,
    // for the arithmetic faults.
    void PlanCalculation() {
        const bool zeroByZero = Chance(10);
        plan_.push_back(ClickOn(0));
        for (int field = 0; field < 3; ++field) {
            Action typing = Plain(Action::Type);
            typing.replace = true;
            typing.inputMethod = Chance(15);
            if (zeroByZero && field < 2)
                typing.text = Chance(50) ? "0" : "-0.0";
            else if (Chance(85))
                typing.text = FittingNumber(field);
            else
                typing.text = Chance(50) ? AnyNumber() : EdgeNumber();
            plan_.push_back(typing);
            plan_.push_back(Plain(Action::Tab));
        }
        if (Chance(50)) {
            plan_.back() = ClickOn(kButton2);
        } else {
            plan_.push_back(Plain(Action::Tab));
            plan_.push_back(Chance(70) ? EnterKey() : Plain(Action::Space));
        }
    }

    Action Plain(Action::Kind kind) {
        Action action;
        action.kind = kind;
        action.answer =
            kind == Action::Close ? ConfirmationAnswer(Below(100)) : ErrorBoxAnswer(Below(100));
        return action;
    }

    Action EnterKey() {
        Action action = Plain(Action::Enter);
        action.key = Chance(80) ? Qt::Key_Return : Qt::Key_Enter;
        return action;
    }

    Action ClickOn(int target) {
        Action action = Plain(Action::ClickOn);
        action.target = target;
        const QSize size = Control(target)->size();
        action.at = QPoint(Between(1, size.width() - 2), Between(1, size.height() - 2));
        return action;
    }

    // A fitting number is typed over the field's text, as someone correcting
    // it would; anything else may as well land in the middle of it.
    Action Typing(int field) {
        Action action = Plain(Action::Type);
        action.inputMethod = Chance(15);
        switch (Choose({40, 15, 5, 40})) {
            case 0:
                action.replace = true;
                action.text = FittingNumber(field);
                break;
            case 1:
                action.replace = Chance(60);
                action.text = AnyNumber();
                break;
            case 2:
                action.replace = true;
                action.text = EdgeNumber();
                break;
            default:
                action.replace = Chance(30);
                action.text = OddText();
                break;
        }
        return action;
    }

    // A number a person would type into this field: a flow in m³/h, a
    // diameter in mm, a length in m (or anything in the result field).
    QString FittingNumber(int field) {
        const int most = field == 0 ? 500 : field == 1 ? 1000 : 5000;
        QString text = QString::number(Between(field == 1 ? 50 : 1, most));
        if (Chance(30)) text += "." + Digits(Between(1, 3));
        return text;
    }

    // Any number text: signs, a missing whole or fractional part, exponents
    // at and beyond the edges of the ranges, blanks around it.
    QString AnyNumber() {
        static const int kExponents[] = {0,   1,   2,   5,   150, 158,  160,
                                         170, 308, 309, 320, 400, 4932, 5000};
        QString text;
        if (Chance(15)) text += " ";
        if (Chance(25)) text += Chance(50) ? "-" : "+";
        if (Chance(85)) text += Digits(Between(1, 6));
        if (Chance(40)) text += "." + Digits(Between(0, 8));
        if (Chance(40)) {
            text += Chance(50) ? "e" : "E";
            if (Chance(50)) text += Chance(50) ? "-" : "+";
            text += QString::number(kExponents[Below(std::size(kExponents))]);
        }
        if (Chance(15)) text += " ";
        // Typing nothing is no action.
        return text.isEmpty() ? Digits(1) : text;
    }

    // Zeros, and numbers at the edges of what a double holds and of what
    // the calculation can take.
    QString EdgeNumber() {
        static const char* const kEdges[] = {"0",      "-0",    "0.0",   "0e999", "1e-170",
                                             "1e-158", "1e160", "1e200", "1e308", "1e400",
                                             "1e-320", "3600",  "-1",    "1e-400"};
        return kEdges[Below(std::size(kEdges))];
    }

    QString OddText() {
        QString text;
        for (int pieces = Between(1, 4); pieces > 0; --pieces)
            text += Chance(30) ? Digits(Between(1, 3)) : kOddPieces[Below(std::size(kOddPieces))];
        return text;
    }

    QString Digits(int count) {
        QString digits;
        for (int i = 0; i < count; ++i) digits += QChar(u'0' + Below(10));
        return digits;
    }

    int Choose(std::initializer_list<int> weights) {
        int total = 0;
        for (int weight : weights) total += weight;
        int pick = Below(total);
        int index = 0;
        for (int weight : weights) {
            if (pick < weight) return index;
            pick -= weight;
            ++index;
        }
        return index - 1;
    }

    bool Chance(int percent) { return Below(100) < percent; }
    int Below(std::size_t bound) { return int(random_.bounded(quint32(bound))); }
    int Between(int low, int high) { return low + Below(high - low + 1); }

    QRandomGenerator random_;
    std::deque<Action> plan_;
};

// Typing, as keys reach a field: one key event per character, a surrogate
// pair in one event as a keyboard layout sends an emoji.
void TypeKeys(QWidget* widget, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString character(text[i]);
        if (text[i].isHighSurrogate() && i + 1 < text.size()) character += text[++i];
        const char16_t code = character[0].toUpper().unicode();
        const Qt::Key key = code >= 0x20 && code < 0x7f ? Qt::Key(code) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, widget, key, character, Qt::NoModifier);
    }
}

void CommitThroughInputMethod(QWidget* widget, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}

void Perform(const Action& action) {
    QWidget* focus = QApplication::focusWidget();
    switch (action.kind) {
        case Action::Type:
            if (action.replace) QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
            if (action.inputMethod)
                CommitThroughInputMethod(focus, action.text);
            else
                TypeKeys(focus, action.text);
            break;
        case Action::EditKey:
            QTest::sendKeyEvent(QTest::Click, focus, action.editingKey->key,
                                QString::fromLatin1(action.editingKey->text),
                                action.editingKey->modifiers);
            break;
        case Action::Tab:
            QTest::keyClick(focus, Qt::Key_Tab);
            break;
        case Action::Backtab:
            QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
            break;
        case Action::Enter:
            QTest::keyClick(focus, action.key,
                            action.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            break;
        case Action::Space:
            QTest::keyClick(focus, Qt::Key_Space);
            break;
        case Action::Escape:
            QTest::keyClick(focus, Qt::Key_Escape);
            break;
        case Action::ClickOn:
            QTest::mouseClick(Control(action.target), Qt::LeftButton, Qt::NoModifier, action.at);
            break;
        case Action::Close:
            Form1->close();
            break;
    }
}

// What the model needs to know of the program before and after an action.
struct Snapshot {
    QStringList fields;  // Edit1 to Edit4
    int focus = -1;
    TCalcState record{};
};

char Mark() {
    return Application->Calculation().DecimalMark();
}

Snapshot Take() {
    Snapshot snapshot;
    snapshot.fields = QStringList{Form1->Edit1->text(), Form1->Edit2->text(), Form1->Edit3->text(),
                                  Form1->Edit4->text()};
    snapshot.focus = ControlIndex(QApplication::focusWidget());
    snapshot.record = Record();
    return snapshot;
}

int FieldSlot(int control) {
    return control == kEdit4 ? 3 : control;
}

// The model: which button an action presses, where the focus goes, what a
// typed action puts into the focused field.
int PressedButton(const Action& action, int focus) {
    if (action.kind == Action::ClickOn && !IsField(action.target)) return action.target;
    const bool key = action.kind == Action::Enter || action.kind == Action::Space;
    if (key && !IsField(focus)) return focus;
    return -1;
}

int ExpectedFocus(const Action& action, int focus) {
    switch (action.kind) {
        case Action::Tab:
            return (focus + 1) % kControls;
        case Action::Backtab:
            return (focus + kControls - 1) % kControls;
        case Action::ClickOn:
            return action.target;
        default:
            return focus;
    }
}

bool Types(const Action& action, int focus) {
    return IsField(focus) && (action.kind == Action::Type || action.kind == Action::EditKey ||
                              action.kind == Action::Space);
}

QString TypedText(const Action& action) {
    return action.kind == Action::Space ? QString(" ") : action.text;
}

QString NotANumber(const QString& text) {
    return QString("'%1' is not a valid floating point value.").arg(text);
}

// The messages a press of "确定" on these texts may end in. The texts are
// converted in order, each before the next is read, so the first text that
// is no number is the only one a message can quote; before it, only a flow
// or diameter too large to store can stop the run.
QStringList PossibleFailures(const QStringList& fields) {
    const QString overflow = "Floating point overflow.";
    for (int i = 0; i < 3; ++i) {
        try {
            ParseDecimal(fields[i].toStdString(), Mark());
        } catch (const EConvertError&) {
            return i == 0 ? QStringList{NotANumber(fields[i])}
                          : QStringList{NotANumber(fields[i]), overflow};
        }
    }
    return {overflow, "Floating point division by zero.", "Invalid floating point operation."};
}

void CheckBox(const Action& action, int pressed, const Snapshot& before, const SeenBox& box) {
    if (action.kind == Action::Close) {
        QVERIFY2(box.opened, "closing did not ask");
        QCOMPARE(box.caption, "Confirm");
        QCOMPARE(box.text, u"确实要关闭吗?"_qs);
        QCOMPARE(box.focusedButton, "OK");
        return;
    }
    if (pressed != kButton2) {
        QVERIFY2(!box.opened, qPrintable("a box came up: " + box.text));
        return;
    }
    if (!box.opened) return;
    QCOMPARE(box.caption, Application->Title());
    QCOMPARE(box.focusedButton, "OK");
    const QStringList possible = PossibleFailures(before.fields);
    QVERIFY2(possible.contains(box.text),
             qPrintable(QString("shown %1, expected one of %2")
                            .arg(Visible(box.text), Visible(possible.join(" | ")))));
}

void CheckWindow(const Action& action, const Snapshot& before, const Snapshot& after) {
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(FloatModeIsClean());
    if (action.kind == Action::Close && AnswersOk(action.answer)) {
        QVERIFY2(!Form1->isVisible(), "the window stayed open after OK");
        return;
    }
    QVERIFY2(Form1->isVisible(), "the window closed");
    QVERIFY(Form1->isEnabled());
    QCOMPARE(QApplication::activeWindow(), Form1);
    const int focus = ExpectedFocus(action, before.focus);
    QCOMPARE(after.focus == -1 ? "nothing" : kControlNames[after.focus], kControlNames[focus]);
    // Entering a field with the keyboard selects its text, so typing replaces it.
    const bool tabbed = action.kind == Action::Tab || action.kind == Action::Backtab;
    if (tabbed && IsField(focus)) QCOMPARE(Field(focus)->selectedText(), Field(focus)->text());
}

void CheckTypedField(const Action& action, const Snapshot& before, const Snapshot& after) {
    const int typedInto = Types(action, before.focus) ? FieldSlot(before.focus) : -1;
    for (int slot = 0; slot < 4; ++slot)
        if (slot != typedInto) QCOMPARE(after.fields[slot], before.fields[slot]);
    if (typedInto < 0 || action.kind == Action::EditKey) return;
    const QString typed = TypedText(action);
    if (action.replace)
        QCOMPARE(after.fields[typedInto], typed);
    else
        QVERIFY2(
            after.fields[typedInto].contains(typed),
            qPrintable(Visible(after.fields[typedInto]) + " lost the typed " + Visible(typed)));
}

void CheckComputed(const Snapshot& before, const Snapshot& after) {
    for (int slot = 0; slot < 3; ++slot) QCOMPARE(after.fields[slot], before.fields[slot]);
    const TCalcState& record = after.record;
    QCOMPARE(after.fields[3], QString::fromStdString(FormatGeneral(record.HeadLoss, Mark())));
    // The result is of the texts in the fields now, not of an earlier run.
    const Extended flow = ParseDecimal(before.fields[0].toStdString(), Mark());
    QCOMPARE(Hex(record.FlowRate), Hex((flow / 3600.0).ToDouble()));
    QCOMPARE(Hex(record.Diameter),
             Hex(ParseDecimal(before.fields[1].toStdString(), Mark()).ToDouble()));
    QCOMPARE(Hex(record.PipeLength),
             Hex(ParseDecimal(before.fields[2].toStdString(), Mark()).ToDouble()));
}

void CheckFields(const Action& action, int pressed, const Snapshot& before, const Snapshot& after,
                 const SeenBox& box) {
    if (pressed == kButton1) {
        QCOMPARE(after.fields, QStringList({"", "", "", ""}));
    } else if (pressed == kButton2 && !box.opened) {
        CheckComputed(before, after);
    } else {
        CheckTypedField(action, before, after);
    }
    // Only a calculation writes the record; "取消" and everything else keep it.
    if (pressed != kButton2)
        QVERIFY2(std::memcmp(&before.record, &after.record, sizeof(TCalcState)) == 0,
                 "the record changed without a calculation");
}

void CheckFreshWindow() {
    const Snapshot fresh = Take();
    QCOMPARE(fresh.fields, QStringList({"", "", "", ""}));
    QCOMPARE(fresh.focus, 0);
}

// The last actions, for the report of a failure.
class RecentActions {
  public:
    void Add(int index, const QString& description) {
        lines_.push_back(QString("  %1: %2").arg(index).arg(description));
        if (lines_.size() > kRecentShown) lines_.pop_front();
    }
    QString Lines() const { return QStringList(lines_.begin(), lines_.end()).join('\n'); }

  private:
    std::deque<QString> lines_;
};

// The offscreen platform says at every box that it cannot pass size hints
// on; thousands of those would bury the report of a failure.
QtMessageHandler platformHandler = nullptr;

void DropSizeHintNotices(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
    if (message == "This plugin does not support propagateSizeHints()") return;
    platformHandler(type, context, message);
}

quint32 Seed() {
    bool given = false;
    const uint seed = qEnvironmentVariableIntValue("HEADLOSS_MONKEY_SEED", &given);
    return given ? seed : kDefaultSeed;
}

}  // namespace

class TestMonkey : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // No event loop of the program's runs here that closing the window
        // could end; the test opens a new window instead.
        QApplication::setQuitOnLastWindowClosed(false);
        platformHandler = qInstallMessageHandler(DropSizeHintNotices);
    }
    void cleanupTestCase() { qInstallMessageHandler(platformHandler); }
    void init() { ShowFreshForm(); }
    void cleanup() { DiscardForm(); }

    void randomActionsKeepEveryPromise() {
        const quint32 seed = Seed();
        Monkey monkey(seed);
        RecentActions recent;
        int computed = 0, failed = 0, reopened = 0;
        for (int i = 0; i < kActions; ++i) {
            const Snapshot before = Take();
            const Action action = monkey.Next(before.focus);
            recent.Add(i, Describe(action, before.focus));
            const int pressed = PressedButton(action, before.focus);

            const SeenBox box = AnswerBox(action.answer, [&] { Perform(action); });
            const Snapshot after = Take();
            CheckBox(action, pressed, before, box);
            if (!QTest::currentTestFailed()) CheckWindow(action, before, after);
            if (!QTest::currentTestFailed()) CheckFields(action, pressed, before, after, box);
            if (!QTest::currentTestFailed() && !Form1->isVisible()) {
                ++reopened;
                recent.Add(i, "a new window");
                DiscardForm();
                ShowFreshForm();
                CheckFreshWindow();
            }
            if (QTest::currentTestFailed()) {
                qInfo().noquote() << QString(
                                         "Replay with HEADLOSS_MONKEY_SEED=%1; it failed at "
                                         "action %2 of %3. The last actions:\n%4")
                                         .arg(seed)
                                         .arg(i)
                                         .arg(kActions)
                                         .arg(recent.Lines());
                return;
            }
            if (pressed == kButton2) ++(box.opened ? failed : computed);
        }
        qInfo("%d actions: %d calculations, %d error boxes, %d windows closed", kActions, computed,
              failed, reopened);
        // Without both paths and a few closes the sequence proves little.
        QVERIFY(computed >= kActions / 50);
        QVERIFY(failed >= kActions / 50);
        QVERIFY(reopened >= 5);
    }
};

UI_TEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
