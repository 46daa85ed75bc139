/*
 * Builds the window and compares it with its design: geometry, captions, fonts, colours,
 * accessibility texts, frame and scroll bars. The palette is installed once, before the first form
 * is built, and each test or data row then gets a new form. component_data holds the design as one
 * row per component; component() looks each one up by name, checks what all of them share and then
 * branches on the widget's type. The remaining tests cover what a single row cannot show, such as
 * the order of the components and the behaviour of the window as a whole.
 */
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include "fresh_form.h"
#include "ui_test_main.h"

// The window as designed: every component's place, caption, font and
// colour, row by row as the layout table gives them.
class TestForm1Layout : public QObject {
    Q_OBJECT

    // System colours that all differ, set before any form is built, so that
    // each is found only where the design puts it.
    static inline const QColor kWindowText{0x10, 0x20, 0x30};
    // No test expects this colour: a widget that has it took the application's window background
    // instead of the one designed.
    static inline const QColor kWindow{0xe0, 0xd0, 0xc0};
    static inline const QColor kButtonFace{0xc8, 0xd8, 0xb0};
    static inline const QColor kMenu{0xf0, 0xe8, 0xa0};

  private slots:
    void initTestCase() {
        QPalette system = QApplication::palette();
        system.setColor(QPalette::WindowText, kWindowText);
        system.setColor(QPalette::Window, kWindow);
        system.setColor(QPalette::Button, kButtonFace);
        QApplication::setPalette(system);
        QPalette menu = system;
        menu.setColor(QPalette::Window, kMenu);
        // This palette is registered for QMenu widgets alone and differs from the system one only
        // in its Window colour. Label1 is no menu, so it can have kMenu as its background only if
        // the form fetches the menu palette for it.
        QApplication::setPalette(menu, "QMenu");
    }
    void init() { ShowFreshForm(); }
    void cleanup() { DiscardForm(); }

    void component_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("designed");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QColor>("textColour");
        QTest::addColumn<QColor>("background");

        const QColor windowText = kWindowText, buttonFace = kButtonFace, menu = kMenu;
        const QColor red(255, 0, 0);
        // The name serves twice, as the row's tag and as the object name that component() searches
        // for.
        auto row = [](const char* name, QRect designed, const QString& caption, int pixelSize,
                      bool bold, QColor text, QColor background) {
            QTest::newRow(name) << QString::fromLatin1(name) << designed << caption << pixelSize
                                << bold << text << background;
        };
        // Rectangles are x, y, width, height. The trailing blanks belong to the captions and count
        // in the text width that component() measures.
        row("Label1", {16, 8, 304, 29}, u"铸铁管路沿程损失计算         "_qs, 24, true, red, menu);
        row("Label2", {48, 64, 105, 24}, u"管路流量:    "_qs, 19, false, windowText, buttonFace);
        row("Label3", {48, 104, 105, 24}, u"管路直径:    "_qs, 19, false, windowText, buttonFace);
        row("Label4", {48, 144, 105, 24}, u"管路长度:    "_qs, 19, false, windowText, buttonFace);
        row("Label5", {264, 64, 43, 20}, "m3/h  ", 16, false, windowText, buttonFace);
        row("Label6", {264, 104, 26, 20}, "mm", 16, false, windowText, buttonFace);
        row("Label7", {264, 144, 13, 20}, "m", 16, false, windowText, buttonFace);
        row("Label8", {16, 176, 324, 20}, QString(36, u'_'), 16, false, windowText, buttonFace);
        row("Label9", {48, 280, 105, 24}, u"管路损失:    "_qs, 19, false, windowText, buttonFace);
        row("Label10", {264, 280, 13, 20}, "m", 16, false, windowText, buttonFace);
        // For edits and buttons the last column is still the palette's Window role. A QLineEdit
        // paints its text area with Base, which is not compared.
        row("Edit1", {168, 64, 73, 21}, "", 11, false, windowText, buttonFace);
        row("Edit2", {168, 104, 73, 21}, "", 11, false, windowText, buttonFace);
        row("Edit3", {168, 144, 73, 21}, "", 11, false, windowText, buttonFace);
        row("Button1", {64, 216, 73, 25}, u"取消"_qs, 19, false, windowText, buttonFace);
        row("Button2", {192, 216, 73, 25}, u"确定"_qs, 19, false, windowText, buttonFace);
        row("Edit4", {168, 280, 73, 21}, "", 11, false, windowText, buttonFace);
    }
    void component() {
        QFETCH(QString, name);
        QFETCH(QRect, designed);
        QFETCH(QString, caption);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        QFETCH(QColor, textColour);
        QFETCH(QColor, background);

        auto* widget = Form1->ClientArea->findChild<QWidget*>(name);
        QVERIFY(widget);
        QCOMPARE(widget->font().pixelSize(), pixelSize);
        QCOMPARE(widget->font().bold(), bold);
        // This is the first family asked for, not the font actually found. value(0) gives an empty
        // string for an empty list, so the comparison fails instead of reading past the end.
        QCOMPARE(widget->font().families().value(0), "MS Sans Serif");
        QCOMPARE(widget->palette().color(QPalette::WindowText), textColour);
        QCOMPARE(widget->palette().color(QPalette::Window), background);
        // Every caption can be shown: the font falls back to one with the
        // Chinese characters.
        const QFontMetrics metrics(widget->font());
        // toUcs4 yields whole code points, never half a surrogate pair. The edits' empty captions
        // pass without a check.
        for (const char32_t character : caption.toUcs4()) QVERIFY(metrics.inFontUcs4(character));

        if (auto* label = qobject_cast<QLabel*>(widget)) {
            QCOMPARE(label->text(), caption);
            QVERIFY(label->autoFillBackground());
            QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
            // Placed as designed, and as large as the design or the caption
            // in the font at hand, whichever needs more.
            const QSize needed(metrics.horizontalAdvance(caption), metrics.height());
            // Width and height grow separately from a fixed top-left corner: if "mm" measured 30 x
            // 18 here, Label6, designed as 26 x 20, would be expected at 30 x 20.
            QCOMPARE(label->geometry(),
                     QRect(designed.topLeft(), designed.size().expandedTo(needed)));
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            QCOMPARE(button->text(), caption);
            QCOMPARE(button->geometry(), designed);
            // An autoDefault button answers Enter while it has the focus. With neither button the
            // default, Enter in a field has no button to press.
            QVERIFY(!button->isDefault());
            QVERIFY(button->autoDefault());
        } else {
            auto* edit = qobject_cast<QLineEdit*>(widget);
            QVERIFY(edit);
            QCOMPARE(edit->text(), caption);
            QCOMPARE(edit->geometry(), designed);
            QVERIFY(!edit->isReadOnly());
            QCOMPARE(edit->maxLength(), 32767);  // Qt's default: no limit of ours
        }
    }

    void componentsInDeclaredOrder() {
        QStringList names;
        for (QObject* child : Form1->ClientArea->children())
            if (child->isWidgetType()) names << child->objectName();
        // children() lists widgets in the order they were added, unless one is raised or lowered.
        // Without the labels, this is also the tab order: Edit1 to Edit3, Button1, Button2, Edit4.
        QCOMPARE(names, QStringList({"Label1", "Label2", "Label3", "Label4", "Edit1", "Edit2",
                                     "Edit3", "Label5", "Label6", "Label7", "Label8", "Button1",
                                     "Button2", "Label9", "Edit4", "Label10"}));
    }

    void accessibleNames_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("name");
        // The unit as a speech engine says it, not letter by letter.
        QTest::addColumn<QString>("spokenUnit");
        QTest::newRow("flow") << "Edit1"
                              << "Label2" << u"管路流量"_qs << u"立方米每小时"_qs;
        QTest::newRow("diameter") << "Edit2"
                                  << "Label3" << u"管路直径"_qs << u"毫米"_qs;
        QTest::newRow("length") << "Edit3"
                                << "Label4" << u"管路长度"_qs << u"米"_qs;
        QTest::newRow("head loss") << "Edit4"
                                   << "Label9" << u"管路损失"_qs << u"米"_qs;
    }
    void accessibleNames() {
        QFETCH(QString, field);
        QFETCH(QString, label);
        QFETCH(QString, name);
        QFETCH(QString, spokenUnit);
        auto* edit = Form1->findChild<QLineEdit*>(field);
        // The name is the label's caption without its colon and blanks.
        QCOMPARE(edit->accessibleName(), name);
        QCOMPARE(edit->accessibleDescription(), spokenUnit);
        QCOMPARE(Form1->findChild<QLabel*>(label)->buddy(), edit);
    }

    // The red caption is the window's heading to a screen reader, named
    // without its padding, and described with the window.
    void heading() {
        // Qt keeps and owns the interface, so it is not deleted here.
        const QAccessibleInterface* heading = QAccessible::queryAccessibleInterface(Form1->Label1);
        QCOMPARE(heading->role(), QAccessible::Heading);
        QCOMPARE(heading->text(QAccessible::Name), u"铸铁管路沿程损失计算"_qs);
        QCOMPARE(Form1->accessibleDescription(), u"铸铁管路沿程损失计算"_qs);
    }

    void window() {
        QCOMPARE(Form1->windowTitle(), "Form1");
        // The offscreen platform draws a frame, as a window manager would: the
        // frame stands at the designed place with the designed outer size.
        QVERIFY(Form1->frameGeometry() != Form1->geometry());
        // Position and size are both those of the outer frame, so the client area is whatever the
        // platform's frame leaves.
        QCOMPARE(Form1->frameGeometry(), QRect(362, 183, 348, 369));
        QCOMPARE(Form1->font().pixelSize(), 11);
        // After the design's font, the Chinese one that each desktop has.
#ifdef Q_OS_WIN
        const QStringList families = {"MS Sans Serif", "Microsoft YaHei", "SimSun"};
#else
        const QStringList families = {"MS Sans Serif", "WenQuanYi Micro Hei"};
#endif
        QCOMPARE(Form1->font().families(), families);
        QCOMPARE(Form1->palette().color(QPalette::Window), kButtonFace);
        const Qt::WindowFlags flags = Form1->windowFlags();
        QVERIFY(flags.testFlags(Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint |
                                Qt::WindowCloseButtonHint));
        // QWIDGETSIZE_MAX is Qt's value for no maximum, so the window can be enlarged freely.
        QCOMPARE(Form1->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    }

    void startsEmptyWithFocusInFlow() {
        QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
        for (QLineEdit* edit : {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4})
            QCOMPARE(edit->text(), "");
    }

    void scrollBarsWhenSmallerThanContent_data() {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<bool>("vertical");
        QTest::newRow("designed") << QSize(340, 342) << false << false;
        QTest::newRow("larger") << QSize(600, 500) << false << false;
        // A horizontal bar takes some of the 342 pixels of height, yet no vertical bar may follow:
        // the lowest component, Label9, ends at 280 + 24 = 304.
        QTest::newRow("narrower") << QSize(200, 342) << true << false;
        // The width is 360 rather than 340 because the vertical bar needs room too: Label8 reaches
        // 16 + 324 = 340, which leaves 20 pixels for the bar.
        QTest::newRow("lower") << QSize(360, 150) << false << true;
        QTest::newRow("smaller") << QSize(150, 120) << true << true;
    }
    void scrollBarsWhenSmallerThanContent() {
        QFETCH(QSize, client);
        QFETCH(bool, horizontal);
        QFETCH(bool, vertical);
        Form1->resize(client);
        // A resize and the layout after it may take effect only once events are handled, so these
        // checks keep the event loop running until the value matches or time runs out.
        QTRY_COMPARE(Form1->size(), client);
        QTRY_COMPARE(Form1->ScrollBox->horizontalScrollBar()->isVisible(), horizontal);
        QTRY_COMPARE(Form1->ScrollBox->verticalScrollBar()->isVisible(), vertical);
        // Components keep their places on the content, whatever the window's size.
        QCOMPARE(Form1->Edit4->geometry(), QRect(168, 280, 73, 21));
        // The content stays in the top-left corner, neither scrolled nor centred in a larger
        // window.
        QCOMPARE(Form1->ClientArea->pos(), QPoint(0, 0));
    }
};

UI_TEST_MAIN(TestForm1Layout)
#include "tst_form1_layout.moc"
