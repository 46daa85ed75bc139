#include <QtTest>
#include <set>

#include "application_title.h"
#include "fresh_form.h"
#include "modal_box.h"
#include "regional_settings.h"
#include "ui_test_main.h"

// What the application object carries: title, icon, main form, and the
// decimal separator it follows.
class TestApplication : public QObject {
    Q_OBJECT

  private slots:
    void titleFromTheProgramFile() {
        QCOMPARE(Application->Title(), "tst_application");
        QCOMPARE(QCoreApplication::applicationName(), Application->Title());
    }

    void iconIs32x32In16Colours() {
        const QIcon icon = QApplication::windowIcon();
        QCOMPARE(icon.availableSizes(), QList<QSize>({QSize(32, 32)}));
        const QImage image = icon.pixmap(32, 32).toImage();
        QCOMPARE(image.size(), QSize(32, 32));
        std::set<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
        QVERIFY(colours.size() > 2);
        QVERIFY(colours.size() <= 16);
    }

    void firstFormIsTheMainFormAndShowsTheIcon() {
        ShowFreshForm();
        QCOMPARE(Application->MainForm(), Form1);
        QCOMPARE(Form1->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
        DiscardForm();
        QCOMPARE(Application->MainForm(), nullptr);
    }

    // The session manager's end of the session arrives as Quit: the program
    // ends without asking again what CommitData asked already.
    void sessionEndAsksNoSecondTime() {
        ShowFreshForm();
        const SeenBox seen = AnswerBox(Press(Qt::Key_Escape), [] {
            QEvent quit(QEvent::Quit);
            QCoreApplication::sendEvent(Application, &quit);
        });
        QVERIFY(!seen.opened);
        DiscardForm();
    }

    void localeChangeReloadsTheDecimalMark_data() {
        QTest::addColumn<Region>("region");
        QTest::addColumn<char>("mark");
        QTest::newRow("comma") << Region::German << ',';
        QTest::newRow("point") << Region::FullStop << '.';
    }
    void localeChangeReloadsTheDecimalMark() {
        QFETCH(Region, region);
        QFETCH(char, mark);
        UseRegion(region);
        AnnounceRegionChange();
        QTRY_COMPARE(DecimalMark(), mark);
    }
    void cleanup() { UseRegion(Region::FullStop); }
    void cleanupTestCase() { ReloadDecimalMark(); }
};

UI_TEST_MAIN(TestApplication)
#include "tst_application.moc"
