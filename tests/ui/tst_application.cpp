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
        QCOMPARE(Application->Title(), TEST_PROGRAM);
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
    // ends, with exit code 0, without asking again what CommitData asked
    // already. A program that does not end is ended with 1 after a while.
    void sessionEndAsksNoSecondTime() {
        ShowFreshForm();
        int exitCode = -1;
        const SeenBox seen = AnswerBox(Press(Qt::Key_Escape), [&] {
            QTimer::singleShot(0, Application, [] {
                QEvent quit(QEvent::Quit);
                QCoreApplication::sendEvent(Application, &quit);
            });
            QTimer notEnded;
            notEnded.setSingleShot(true);
            QObject::connect(&notEnded, &QTimer::timeout, Application,
                             [] { Application->exit(1); });
            notEnded.start(10000);
            exitCode = Application->exec();
        });
        QVERIFY(!seen.opened);
        QCOMPARE(exitCode, 0);
        DiscardForm();
    }

    void localeChangeReloadsTheDecimalMark_data() {
        QTest::addColumn<Region>("region");
        QTest::addColumn<char>("mark");
        QTest::newRow("comma") << Region::German << ',';
        QTest::newRow("point") << Region::FullStop << '.';
    }
    // From a mark that no setting gives, so that each row's mark is the one
    // read again.
    void localeChangeReloadsTheDecimalMark() {
        QFETCH(Region, region);
        QFETCH(char, mark);
        Calculator& calculator = Application->Calculation();
        calculator.SetDecimalMark('?');
        QVERIFY(UseRegion(region));
        AnnounceRegionChange();
        QTRY_COMPARE(calculator.DecimalMark(), mark);
    }
    void cleanup() { QVERIFY(UseRegion(Region::FullStop)); }
};

UI_TEST_MAIN(TestApplication)
#include "tst_application.moc"
