#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

// The metrics Windows draws a resizable window's frame by, at one DPI, in
// pixels, as GetSystemMetricsForDpi gives them.
struct FrameMetrics {
    int sizeFrameX = 0;    // SM_CXSIZEFRAME: the resize border beside the client area
    int sizeFrameY = 0;    // SM_CYSIZEFRAME: ... above and below it
    int paddedBorder = 0;  // SM_CXPADDEDBORDER: added to the resize border on both axes
    int borderX = 0;       // SM_CXBORDER: the line of the frame a person sees
    int borderY = 0;       // SM_CYBORDER
    int caption = 0;       // SM_CYCAPTION: the caption bar
};

// The frame around the client area of a resizable window with a caption, as
// AdjustWindowRectEx makes it from the metrics.
QMargins ResizableFrame(const FrameMetrics& metrics);

// The part of that frame that nobody sees. Where DWM composes the desktop
// (Windows 10 and 11), the resize borders beside and below the client area
// are drawn invisible but for their outermost line, so that they can be
// grabbed without taking room on the screen; the top one lies inside the
// caption bar. Without composition every pixel of the frame is drawn.
QMargins InvisibleBorders(const FrameMetrics& metrics, bool composed);

// The client area designed at 96 DPI, at another DPI, rounded as Windows
// scales (MulDiv).
QSize ScaledClient(QSize client, int dpi);

// The window rectangle that puts the frame a person sees at visibleTopLeft
// around a client area of the given size.
QRect WindowRectangle(QPoint visibleTopLeft, QSize client, QMargins frame, QMargins invisible);

// The client area of a window whose DPI changes (moved to a monitor of
// another scale) from one DPI to another: the design's at the new DPI for a
// window at the design's size, else the user's own size, scaled by the ratio
// of the DPIs as Windows scales (MulDiv).
QSize ClientAfterDpiChange(QSize client, QSize designedClient, int from, int to);

// Where a window whose DPI has changed stands when Windows's suggestion
// misses the client area it should have: at the top-left corner of the
// rectangle Windows suggested, which keeps it under the pointer that drags
// it, with that client area inside the frame of the new DPI.
QRect RectangleAfterDpiChange(QRect suggested, QSize client, QMargins frame);

// The top-left corner of the frame a person sees, of the given size: at the
// designed place, unless the frame would reach past the work area (the
// monitor without the taskbar); then moved up and left just enough, but
// never past the work area's top or left edge, where the caption would be
// out of reach.
QPoint InsideWorkArea(QPoint designedTopLeft, QSize visibleSize, QRect workArea);

#ifdef Q_OS_WIN
// The metrics of this Windows at a DPI.
FrameMetrics SystemFrameMetrics(int dpi);
#endif
