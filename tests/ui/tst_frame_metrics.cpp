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

    // A move between monitors of two scales, and back. Windows suggests the
    // window rectangle scaled by the ratio of the DPIs, frame and all, whose
    // client area misses the design; the window takes the suggested top-left
    // corner and the designed client area in the frame of the new DPI
    // (Windows 10's metrics, as above).
    void dpiChange_data() {
        QTest::addColumn<FrameMetrics>("metrics");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QRect>("suggested");
        QTest::addColumn<QRect>("window");
        // From 150 %, 532 x 569 at 352, 183 (above), to 100 % on the right:
        // 532 x 569 times 96 / 144 is 354.7 x 379.3, a client area of 339 x 340.
        QTest::newRow("150 % to 100 %") << FrameMetrics{4, 4, 4, 1, 1, 23} << 96
                                        << QRect(2000, 100, 355, 379)
                                        << QRect(2000, 100, 356, 381);
        // And back: 356 x 381 times 144 / 96 is 534 x 571.5, a client area of
        // 512 x 516.
        QTest::newRow("100 % to 150 %") << FrameMetrics{5, 5, 6, 1, 1, 34} << 144
                                        << QRect(700, 150, 534, 572)
                                        << QRect(700, 150, 532, 569);
        // From 100 % to 125 %: 356 x 381 times 1.25 is 445 x 476.25, a client
        // area of 427 x 429.
        QTest::newRow("100 % to 125 %") << FrameMetrics{4, 4, 5, 1, 1, 29} << 120
                                        << QRect(-1200, 40, 445, 476)
                                        << QRect(-1200, 40, 443, 475);
    }
    void dpiChange() {
        QFETCH(FrameMetrics, metrics);
        QFETCH(int, dpi);
        QFETCH(QRect, suggested);
        QFETCH(QRect, window);
        const QMargins frame = ResizableFrame(metrics);
        QVERIFY(suggested.marginsRemoved(frame).size() != ScaledClient(kClientArea, dpi));
        const QRect placed = RectangleAfterDpiChange(suggested, kClientArea, dpi, frame);
        QCOMPARE(placed, window);
        QCOMPARE(placed.marginsRemoved(frame).size(), ScaledClient(kClientArea, dpi));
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
