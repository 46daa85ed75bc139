/*
 * Computes window frames, sizes and positions by plain arithmetic on the values passed in, asking
 * the system for nothing. A client size is scaled to the DPI first and then grown by frame
 * margins, which must belong to that same DPI.
 */
#include "frame_metrics.h"

#include <algorithm>

QMargins ResizableFrame(const FrameMetrics& metrics) {
    const int side = metrics.sizeFrameX + metrics.paddedBorder;
    const int bottom = metrics.sizeFrameY + metrics.paddedBorder;
    return {side, bottom + metrics.caption, side, bottom};
}

QMargins InvisibleBorders(const FrameMetrics& metrics, bool composed) {
    if (!composed) return {};
    const int side = metrics.sizeFrameX + metrics.paddedBorder - metrics.borderX;
    const int bottom = metrics.sizeFrameY + metrics.paddedBorder - metrics.borderY;
    return {side, 0, side, bottom};
}

namespace {

// MulDiv(value, numerator, denominator) for the positive sizes of a window:
// rounded half up.
int ScaledLength(int value, int numerator, int denominator) {
    // Adding half the divisor before the truncating division does the rounding: 342 from 96 to 120
    // DPI is 427.5 and gives 428.
    return (2 * value * numerator + denominator) / (2 * denominator);
}

QSize Scaled(QSize size, int numerator, int denominator) {
    return {ScaledLength(size.width(), numerator, denominator),
            ScaledLength(size.height(), numerator, denominator)};
}

}  // namespace

QSize ScaledClient(QSize client, int dpi) {
    return Scaled(client, dpi, 96);
}

QRect WindowRectangle(QPoint visibleTopLeft, QSize client, QMargins frame, QMargins invisible) {
    const QSize outer = client.grownBy(frame);
    return {visibleTopLeft - QPoint(invisible.left(), invisible.top()), outer};
}

QSize ClientAfterDpiChange(QSize client, QSize designedClient, int from, int to) {
    // Starting from the design keeps rounding from piling up: 342 is 428 at 120 DPI, and scaling
    // that to 144 would give 514, not 513.
    if (client == ScaledClient(designedClient, from)) return ScaledClient(designedClient, to);
    return Scaled(client, to, from);
}

QRect RectangleAfterDpiChange(QRect suggested, QSize client, QMargins frame) {
    return {suggested.topLeft(), client.grownBy(frame)};
}

QPoint InsideWorkArea(QPoint designedTopLeft, QSize visibleSize, QRect workArea) {
    // QRect::right() would be one pixel short of this edge.
    const int right = workArea.x() + workArea.width() - visibleSize.width();
    const int bottom = workArea.y() + workArea.height() - visibleSize.height();
    // The outer max wins when the frame is larger than the work area.
    return {std::max(workArea.x(), std::min(designedTopLeft.x(), right)),
            std::max(workArea.y(), std::min(designedTopLeft.y(), bottom))};
}
