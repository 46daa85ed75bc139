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
                                       << QRect(362, 183, 348, 369) << QRect(362, 183, 348, 369);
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

    // A move between monitors of two scales, and back, that Windows did not
    // ask the window's size for. Windows suggests the window rectangle
    // scaled by the ratio of the DPIs, frame and all, whose client area
    // misses the design; the window takes the suggested top-left corner and
    // the designed client area in the frame of the new DPI (Windows 10's
    // metrics, as above).
    void dpiChange_data() {
        QTest::addColumn<FrameMetrics>("metrics");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QRect>("suggested");
        QTest::addColumn<QRect>("window");
        // From 150 %, 532 x 569 at 352, 183 (above), to 100 % on the right:
        // 532 x 569 times 96 / 144 is 354.7 x 379.3, a client area of 339 x 340.
        QTest::newRow("150 % to 100 %") << FrameMetrics{4, 4, 4, 1, 1, 23} << 144 << 96
                                        << QRect(2000, 100, 355, 379) << QRect(2000, 100, 356, 381);
        // And back: 356 x 381 times 144 / 96 is 534 x 571.5, a client area of
        // 512 x 516.
        QTest::newRow("100 % to 150 %") << FrameMetrics{5, 5, 6, 1, 1, 34} << 96 << 144
                                        << QRect(700, 150, 534, 572) << QRect(700, 150, 532, 569);
        // From 100 % to 125 %: 356 x 381 times 1.25 is 445 x 476.25, a client
        // area of 427 x 429.
        QTest::newRow("100 % to 125 %") << FrameMetrics{4, 4, 5, 1, 1, 29} << 96 << 120
                                        << QRect(-1200, 40, 445, 476) << QRect(-1200, 40, 443, 475);
    }
    void dpiChange() {
        QFETCH(FrameMetrics, metrics);
        QFETCH(int, from);
        QFETCH(int, dpi);
        QFETCH(QRect, suggested);
        QFETCH(QRect, window);
        const QMargins frame = ResizableFrame(metrics);
        QVERIFY(suggested.marginsRemoved(frame).size() != ScaledClient(kClientArea, dpi));
        const QSize client =
            ClientAfterDpiChange(ScaledClient(kClientArea, from), kClientArea, from, dpi);
        const QRect placed = RectangleAfterDpiChange(suggested, client, frame);
        QCOMPARE(placed, window);
        QCOMPARE(placed.marginsRemoved(frame).size(), ScaledClient(kClientArea, dpi));
    }

    // The size the window gives Windows before a move to a monitor of
    // another scale (WM_GETDPISCALEDSIZE), for the frame of the new DPI
    // (Windows 10's metrics, as above). Qt 6.4.2 answers with its client
    // area times the ratio of the DPIs, each side rounded (qRound), which
    // misses the design's between some scales by a pixel: the window would
    // move with that frame and be put right one frame later. A window the
    // user resized keeps its own size, scaled.
    void dpiScaledSize_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<FrameMetrics>("metrics");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QSize>("qtsClient");
        QTest::addColumn<QSize>("scaledClient");
        const FrameMetrics at96{4, 4, 4, 1, 1, 23};
        const FrameMetrics at120{4, 4, 5, 1, 1, 29};
        const FrameMetrics at144{5, 5, 6, 1, 1, 34};
        const FrameMetrics at192{5, 5, 8, 1, 1, 45};
        // 428 x 1.2 is 513.6.
        QTest::newRow("125 % to 150 %, Qt's 510 x 514")
            << 120 << 144 << at144 << QSize(425, 428) << QSize(510, 514) << QSize(510, 513);
        // 428 x 1.6 is 684.8.
        QTest::newRow("125 % to 200 %, Qt's 680 x 685")
            << 120 << 192 << at192 << QSize(425, 428) << QSize(680, 685) << QSize(680, 684);
        // 599 x 8 / 7 is 684.57.
        QTest::newRow("175 % to 200 %, Qt's 680 x 685")
            << 168 << 192 << at192 << QSize(595, 599) << QSize(680, 685) << QSize(680, 684);
        QTest::newRow("100 % to 150 %")
            << 96 << 144 << at144 << QSize(340, 342) << QSize(510, 513) << QSize(510, 513);
        QTest::newRow("150 % to 100 %")
            << 144 << 96 << at96 << QSize(510, 513) << QSize(340, 342) << QSize(340, 342);
        QTest::newRow("100 % to 125 %")
            << 96 << 120 << at120 << QSize(340, 342) << QSize(425, 428) << QSize(425, 428);
        QTest::newRow("150 % to 125 %")
            << 144 << 120 << at120 << QSize(510, 513) << QSize(425, 428) << QSize(425, 428);
        QTest::newRow("resized at 125 %, to 150 %")
            << 120 << 144 << at144 << QSize(500, 400) << QSize(600, 480) << QSize(600, 480);
        // 601 x 5 / 6 is 500.83.
        QTest::newRow("resized at 150 %, to 125 %")
            << 144 << 120 << at120 << QSize(601, 450) << QSize(501, 375) << QSize(501, 375);
        // A pixel taller than the design is the user's own size: 429 x 1.2
        // is 514.8.
        QTest::newRow("a pixel off the design at 125 %, to 150 %")
            << 120 << 144 << at144 << QSize(425, 429) << QSize(510, 515) << QSize(510, 515);
        QTest::newRow("resized at 175 %, to 100 %")
            << 168 << 96 << at96 << QSize(700, 700) << QSize(400, 400) << QSize(400, 400);
    }
    void dpiScaledSize() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(FrameMetrics, metrics);
        QFETCH(QSize, client);
        QFETCH(QSize, qtsClient);
        QFETCH(QSize, scaledClient);
        // Qt's rule, as the row names it.
        QCOMPARE((QSizeF(client) * (qreal(to) / qreal(from))).toSize(), qtsClient);
        const QMargins frame = ResizableFrame(metrics);
        QCOMPARE(ClientAfterDpiChange(client, kClientArea, from, to).grownBy(frame),
                 scaledClient.grownBy(frame));
    }

    // Where the frame a person sees opens: at the designed place, or moved up
    // and left just enough to stay inside the work area (Windows 10's
    // metrics, as above: the visible frame is 342 x 374 at 100 %, 427 x 467
    // at 125 %, 512 x 559 at 150 %). Windows 11's taskbar is 48 pixels tall
    // at 100 %, Windows 10's 40; a taskbar at the side 62 wide.
    void workArea_data() {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<FrameMetrics>("metrics");
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<QPoint>("visibleTopLeft");
        const FrameMetrics at96{4, 4, 4, 1, 1, 23};
        const FrameMetrics at120{4, 4, 5, 1, 1, 29};
        const FrameMetrics at144{5, 5, 6, 1, 1, 34};
        QTest::newRow("1366 x 768 at 100 %, taskbar below")
            << 96 << at96 << QRect(0, 0, 1366, 720) << QPoint(362, 183);
        QTest::newRow("1366 x 768 at 125 %, taskbar below")
            << 120 << at120 << QRect(0, 0, 1366, 708) << QPoint(362, 183);
        // The frame would end at 742, below the taskbar from 696 on.
        QTest::newRow("1366 x 768 at 150 %, taskbar below")
            << 144 << at144 << QRect(0, 0, 1366, 696) << QPoint(362, 137);
        QTest::newRow("1366 x 768 at 150 %, Windows 10's taskbar below")
            << 144 << at144 << QRect(0, 0, 1366, 708) << QPoint(362, 149);
        QTest::newRow("1366 x 768 at 100 %, taskbar on the left")
            << 96 << at96 << QRect(62, 0, 1304, 768) << QPoint(362, 183);
        QTest::newRow("1366 x 768 at 125 %, taskbar on the right")
            << 120 << at120 << QRect(0, 0, 1288, 768) << QPoint(362, 183);
        QTest::newRow("1366 x 768 at 150 %, taskbar on the right")
            << 144 << at144 << QRect(0, 0, 1273, 768) << QPoint(362, 183);
        QTest::newRow("1920 x 1080 at 150 %, taskbar below")
            << 144 << at144 << QRect(0, 0, 1920, 1008) << QPoint(362, 183);
        // Larger than the work area: its top-left corner stays in it.
        QTest::newRow("800 x 600 at 150 %, taskbar on the left")
            << 144 << at144 << QRect(93, 0, 707, 600) << QPoint(288, 41);
        QTest::newRow("640 x 480 at 150 %, taskbar below")
            << 144 << at144 << QRect(0, 0, 640, 420) << QPoint(128, 0);
    }
    void workArea() {
        QFETCH(int, dpi);
        QFETCH(FrameMetrics, metrics);
        QFETCH(QRect, workArea);
        QFETCH(QPoint, visibleTopLeft);
        const QMargins invisible = InvisibleBorders(metrics, true);
        const QSize visible = WindowRectangle(kFrameTopLeft, ScaledClient(kClientArea, dpi),
                                              ResizableFrame(metrics), invisible)
                                  .marginsRemoved(invisible)
                                  .size();
        const QPoint placed = InsideWorkArea(kFrameTopLeft, visible, workArea);
        QCOMPARE(placed, visibleTopLeft);
        const QRect frame(placed, visible);
        QVERIFY(workArea.contains(frame.topLeft()));
        QVERIFY(workArea.contains(frame.bottomRight()) || visible.height() > workArea.height());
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
        QVERIFY(
            AdjustWindowRectExForDpi(&rect, WS_OVERLAPPEDWINDOW, FALSE, 0, static_cast<UINT>(dpi)));
        QCOMPARE(ResizableFrame(SystemFrameMetrics(dpi)),
                 QMargins(-rect.left, -rect.top, rect.right, rect.bottom));
    }
#endif
};

TEST_APPLESS_CLASS(TestFrameMetrics)
#include "tst_frame_metrics.moc"
