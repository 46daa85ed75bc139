#include "native_frame.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "frame_metrics.h"

#include <windows.h>
// After windows.h, which they need.
#include <dwmapi.h>
#include <shellscalingapi.h>

namespace {

RECT WindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// The DPI of the monitor at a point of the screen, where the window will
// stand, whatever monitor it was made on.
UINT DpiAt(QPoint point) {
    const HMONITOR monitor = MonitorFromPoint({point.x(), point.y()}, MONITOR_DEFAULTTONEAREST);
    UINT dpiX = USER_DEFAULT_SCREEN_DPI;
    UINT dpiY = USER_DEFAULT_SCREEN_DPI;
    if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)))
        return USER_DEFAULT_SCREEN_DPI;
    return dpiX;
}

// Windows 10 and 11 always compose; Wine does not.
bool DwmComposes() {
    BOOL composed = FALSE;
    return SUCCEEDED(DwmIsCompositionEnabled(&composed)) && composed;
}

// The frame Windows draws for the window's own styles at a DPI.
QMargins FrameOf(HWND window, UINT dpi) {
    RECT rect{};
    AdjustWindowRectExForDpi(&rect, GetWindowLongW(window, GWL_STYLE), FALSE,
                             GetWindowLongW(window, GWL_EXSTYLE), dpi);
    return {-rect.left, -rect.top, rect.right, rect.bottom};
}

// The rectangle of a window that has not appeared yet is the normal position
// of its placement: a window shown maximised or minimised returns to it when
// restored. DWM knows the invisible borders only of a window on the screen,
// so they come from the metrics that Windows draws them by.
void PlaceHidden(HWND window, QPoint topLeft, QSize client) {
    const UINT dpi = DpiAt(topLeft);
    const QRect rect = WindowRectangle(topLeft, ScaledClient(client, static_cast<int>(dpi)),
                                       FrameOf(window, dpi),
                                       InvisibleBorders(SystemFrameMetrics(static_cast<int>(dpi)), DwmComposes()));
    SetWindowPos(window, nullptr, rect.x(), rect.y(), rect.width(), rect.height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// The window's client area is the design's at the DPI of the monitor the
// window stands on. Windows scales a window that moves to a monitor of
// another scale by the rectangle it suggests, frame included, which Qt
// applies as it is; the client area inside then misses the design by a few
// pixels, or by the whole scale where Qt resizes it again. Put right at
// once, in place.
void FitClientArea(HWND window, QSize designed) {
    if (IsIconic(window) || IsZoomed(window)) return;
    const auto dpi = static_cast<int>(GetDpiForWindow(window));
    const QSize wanted = ScaledClient(designed, dpi);
    RECT client{};
    GetClientRect(window, &client);
    if (client.right == wanted.width() && client.bottom == wanted.height()) return;
    const RECT now = WindowRect(window);
    const QRect fitted = RectangleAfterDpiChange(
        QRect(now.left, now.top, now.right - now.left, now.bottom - now.top), designed, dpi,
        FrameOf(window, static_cast<UINT>(dpi)));
    qDebug("The client area is %ld x %ld at %d DPI, not %d x %d: resized.", client.right,
           client.bottom, dpi, wanted.width(), wanted.height());
    SetWindowPos(window, nullptr, fitted.x(), fitted.y(), fitted.width(), fitted.height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Once the window stands visible in its normal state, still where it was
// put, DWM's own figures check the metrics: where they put the visible frame
// elsewhere, it says so and the window is aligned, once. After that, and
// after every change of DPI, the client area is checked against the design.
class FrameCheck : public QObject, public QAbstractNativeEventFilter {
  public:
    FrameCheck(QWidget* window, HWND handle, QPoint topLeft, QSize designed)
        : QObject(window),
          window_(window),
          handle_(handle),
          topLeft_(topLeft),
          designed_(designed),
          placed_(WindowRect(handle)) {
        window->installEventFilter(this);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~FrameCheck() override {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::WindowStateChange)
            QMetaObject::invokeMethod(this, &FrameCheck::CheckFirstShow, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

    // Qt handles the message first, with Windows's rectangle; the client
    // area is fitted after.
    bool nativeEventFilter(const QByteArray& /*eventType*/, void* message,
                           qintptr* /*result*/) override {
        const auto* msg = static_cast<const MSG*>(message);
        if (msg->hwnd == handle_ && msg->message == WM_DPICHANGED)
            QMetaObject::invokeMethod(this, [this] { FitClientArea(handle_, designed_); },
                                      Qt::QueuedConnection);
        return false;
    }

  private:
    void CheckFirstShow() {
        if (shown_ || !IsWindowVisible(handle_) || IsIconic(handle_) || IsZoomed(handle_)) return;
        shown_ = true;
        window_->removeEventFilter(this);
        AlignVisibleFrame();
        FitClientArea(handle_, designed_);
    }

    void AlignVisibleFrame() {
        // A window that the user has moved or resized by then keeps its place.
        const RECT now = WindowRect(handle_);
        RECT visible{};
        if (!EqualRect(&placed_, &now) ||
            FAILED(DwmGetWindowAttribute(handle_, DWMWA_EXTENDED_FRAME_BOUNDS, &visible,
                                         sizeof visible)))
            return;
        const int dx = topLeft_.x() - visible.left;
        const int dy = topLeft_.y() - visible.top;
        if (dx == 0 && dy == 0) return;
        qDebug("The visible frame stands at %ld, %ld, not at %d, %d as the frame metrics "
               "said: moved there.",
               visible.left, visible.top, topLeft_.x(), topLeft_.y());
        SetWindowPos(handle_, nullptr, now.left + dx, now.top + dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    QWidget* window_;
    HWND handle_;
    QPoint topLeft_;
    QSize designed_;
    RECT placed_;
    bool shown_ = false;
};

}  // namespace

FrameMetrics SystemFrameMetrics(int dpi) {
    const auto at = static_cast<UINT>(dpi);
    return {GetSystemMetricsForDpi(SM_CXSIZEFRAME, at), GetSystemMetricsForDpi(SM_CYSIZEFRAME, at),
            GetSystemMetricsForDpi(SM_CXPADDEDBORDER, at), GetSystemMetricsForDpi(SM_CXBORDER, at),
            GetSystemMetricsForDpi(SM_CYBORDER, at), GetSystemMetricsForDpi(SM_CYCAPTION, at)};
}

bool PlaceNativeFrame(QWidget* window, QPoint frameTopLeft, QSize clientSize) {
    if (QGuiApplication::platformName() != QStringLiteral("windows")) return false;
    // The native window is made on the primary monitor, where it will stand
    // (else Qt makes it on the monitor under the pointer, at that one's DPI),
    // and placed there, still hidden, before Qt shows it in the state the
    // program was started with. The primary monitor's top-left corner is
    // 0, 0 in Windows's pixels and in Qt's units alike.
    QScreen* primary = QGuiApplication::primaryScreen();
    window->setScreen(primary);
    window->move((QPointF(frameTopLeft) / primary->devicePixelRatio()).toPoint());
    const auto handle = reinterpret_cast<HWND>(window->winId());
    PlaceHidden(handle, frameTopLeft, clientSize);
    // Qt's record of the window, so that showing it does not put back Qt's
    // own idea of its place.
    window->setGeometry(window->windowHandle()->geometry());
    new FrameCheck(window, handle, frameTopLeft, clientSize);
    return true;
}
