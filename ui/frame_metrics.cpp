/*
 * Pure arithmetic on frames: metrics become margins, and a scaled client area grown by them
 * becomes a window rectangle.
 */
#include "frame_metrics.h"

QMargins ResizableFrame(const FrameMetrics& metrics) {
    const int side = metrics.sizeFrameX + metrics.paddedBorder;
    const int bottom = metrics.sizeFrameY + metrics.paddedBorder;
    return {side, bottom + metrics.caption, side, bottom};
}

QMargins InvisibleBorders(const FrameMetrics& metrics, bool composed) {
    if (!composed) return {};
    const int side = metrics.sizeFrameX + metrics.paddedBorder - metrics.borderX;
    // A size frame of 4, padding of 4 and border of 1 leave 7 invisible pixels.
    const int bottom = metrics.sizeFrameY + metrics.paddedBorder - metrics.borderY;
    return {side, 0, side, bottom};
}

namespace {

// MulDiv(value, dpi, 96) for the positive sizes of a window: rounded half
// up.
int Scaled(int value, int dpi) {
    // Adding half the divisor rounds: 342 at 120 DPI is 427.5 and gives 428.
    return (value * dpi + 48) / 96;
}

}  // namespace

QSize ScaledClient(QSize client, int dpi) {
    return {Scaled(client.width(), dpi), Scaled(client.height(), dpi)};
}

QRect WindowRectangle(QPoint visibleTopLeft, QSize client, QMargins frame, QMargins invisible) {
    const QSize outer = client.grownBy(frame);
    // With 7 invisible pixels at the left, a visible edge at 362 needs the window at 355.
    return {visibleTopLeft - QPoint(invisible.left(), invisible.top()), outer};
}

QRect RectangleAfterDpiChange(QRect suggested, QSize designedClient, int dpi, QMargins frame) {
    // Scaling from the 96 DPI design each time keeps rounding errors from adding up over repeated
    // changes.
    return {suggested.topLeft(), ScaledClient(designedClient, dpi).grownBy(frame)};
}
