#include <QtTest>

#include "frame_metrics.h"
#include "test_program.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

Q_DECLARE_METATYPE(FrameMetrics)

namespace {

// The window as designed: the top-left corner of the frame a person sees,
// and the client area at 96 DPI.
constexpr QPoint kFrameTopLeft(362, 183);
constexpr QSize kClientArea(340, 342);

}  // namespace

class TestFrameMetrics : public QObject {
    Q_OBJECT

  private slots:
    // Where the window goes before it first appears, from the metrics alone:
    // Windows's rules give the window rectangle and, where DWM composes, the
    // visible frame inside it, which must stand at the designed place. The
    // metrics beyond 96 DPI are those that Windows 10's settings (border 1,
    // padded border 4, caption 22) give at each DPI.
    void placement_data() {
        QTest::addColumn<FrameMetrics>("metrics");
        QTest::addColumn<bool>("composed");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("visible");
        QTest::newRow("classic frame") << FrameMetrics{4, 4, 0, 1, 1, 19} << false << 96
                                       << QRect(362, 183, 348, 369)
                                       << QRect(362, 183, 348, 369);
        QTest::newRow("Windows 10 and 11, 96 DPI")
            << FrameMetrics{4, 4, 4, 1, 1, 23} << true << 96 << QRect(355, 183, 356, 381)
            << QRect(362, 183, 342, 374);
        QTest::newRow("Windows 10 and 11, 120 DPI")
            << FrameMetrics{4, 4, 5, 1, 1, 29} << true << 120 << QRect(354, 183, 443, 475)
            << QRect(362, 183, 427, 467);
        QTest::newRow("Windows 10 and 11, 144 DPI")
            << FrameMetrics{5, 5, 6, 1, 1, 34} << true << 144 << QRect(352, 183, 532, 569)
            << QRect(362, 183, 512, 559);
        QTest::newRow("Windows 10 and 11, 192 DPI")
            << FrameMetrics{5, 5, 8, 1, 1, 45} << true << 192 << QRect(350, 183, 706, 755)
            << QRect(362, 183, 682, 743);
        QTest::newRow("Windows 10's metrics without composition")
            << FrameMetrics{4, 4, 4, 1, 1, 23} << false << 96 << QRect(362, 183, 356, 381)
            << QRect(362, 183, 356, 381);
    }
    void placement() {
        QFETCH(FrameMetrics, metrics);
        QFETCH(bool, composed);
        QFETCH(int, dpi);
        QFETCH(QRect, window);
        QFETCH(QRect, visible);
        const QSize client = ScaledClient(kClientArea, dpi);
        const QMargins frame = ResizableFrame(metrics);
        const QMargins invisible = InvisibleBorders(metrics, composed);
        const QRect placed = WindowRectangle(kFrameTopLeft, client, frame, invisible);
        QCOMPARE(placed, window);
        QCOMPARE(placed.marginsRemoved(invisible), visible);
        // The client area inside the frame is the designed one at that DPI.
        QCOMPARE(placed.marginsRemoved(frame).size(), client);
    }

    // Scaled as Windows's MulDiv rounds: halves up.
    void scaledClient_data() {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QSize>("client");
        QTest::newRow("96") << 96 << QSize(340, 342);
        QTest::newRow("120: 427.5 rounds up") << 120 << QSize(425, 428);
        QTest::newRow("144") << 144 << QSize(510, 513);
        QTest::newRow("168: 598.5 rounds up") << 168 << QSize(595, 599);
        QTest::newRow("192") << 192 << QSize(680, 684);
    }
    void scaledClient() {
        QFETCH(int, dpi);
        QFETCH(QSize, client);
        QCOMPARE(ScaledClient(kClientArea, dpi), client);
    }

#ifdef Q_OS_WIN
    // The frame the metrics make is the one Windows makes for the window's
    // styles at each DPI, so that the invisible borders taken from the same
    // metrics belong to it.
    void frameAsWindowsMakesIt_data() {
        QTest::addColumn<int>("dpi");
        for (const int dpi : {96, 120, 144, 192}) QTest::addRow("%d DPI", dpi) << dpi;
    }
    void frameAsWindowsMakesIt() {
        QFETCH(int, dpi);
        RECT rect{};
        QVERIFY(AdjustWindowRectExForDpi(&rect, WS_OVERLAPPEDWINDOW, FALSE, 0,
                                         static_cast<UINT>(dpi)));
        QCOMPARE(ResizableFrame(SystemFrameMetrics(dpi)),
                 QMargins(-rect.left, -rect.top, rect.right, rect.bottom));
    }
#endif
};

TEST_APPLESS_CLASS(TestFrameMetrics)
#include "tst_frame_metrics.moc"
