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

// The work area of the monitor at a point: the monitor without the taskbar
// and the bars docked beside it.
QRect WorkAreaAt(QPoint point) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    const HMONITOR monitor = MonitorFromPoint({point.x(), point.y()}, MONITOR_DEFAULTTONEAREST);
    if (!GetMonitorInfoW(monitor, &info)) return {};
    const RECT& work = info.rcWork;
    return {work.left, work.top, work.right - work.left, work.bottom - work.top};
}

// The rectangle of a window that has not appeared yet is the normal position
// of its placement: a window shown maximised or minimised returns to it when
// restored. DWM knows the invisible borders only of a window on the screen,
// so they come from the metrics that Windows draws them by. Returns where
// the frame a person sees stands: the designed place, inside the work area.
QPoint PlaceHidden(HWND window, QPoint topLeft, QSize client) {
    const UINT dpi = DpiAt(topLeft);
    const QSize scaled = ScaledClient(client, static_cast<int>(dpi));
    const QMargins frame = FrameOf(window, dpi);
    const QMargins invisible =
        InvisibleBorders(SystemFrameMetrics(static_cast<int>(dpi)), DwmComposes());
    const QRect designed = WindowRectangle(topLeft, scaled, frame, invisible);
    const QRect work = WorkAreaAt(topLeft);
    const QPoint visibleTopLeft =
        work.isEmpty() ? topLeft
                       : InsideWorkArea(topLeft, designed.marginsRemoved(invisible).size(), work);
    const QRect rect = WindowRectangle(visibleTopLeft, scaled, frame, invisible);
    SetWindowPos(window, nullptr, rect.x(), rect.y(), rect.width(), rect.height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    return visibleTopLeft;
}

QSize ClientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

// A window snapped to a part of the screen (Win+arrows, Snap layouts) takes
// the size Snap gives it on each monitor. Windows 11's user32 says which
// are; on older versions none is taken for snapped.
bool IsSnapped(HWND window) {
    using IsWindowArrangedFunction = BOOL(WINAPI*)(HWND);
    static const auto isArranged =
        reinterpret_cast<IsWindowArrangedFunction>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"user32.dll"), "IsWindowArranged")));
    return isArranged && isArranged(window);
}

// Where Windows itself sizes the window on a change of DPI: maximised,
// minimised or snapped.
bool SizedByWindows(HWND window) {
    return IsIconic(window) || IsZoomed(window) || IsSnapped(window);
}

// The window's client area is the one wanted, inside the frame of the
// window's DPI, its top-left corner kept: put right at once, in place.
void FitClientArea(HWND window, QSize wanted) {
    if (SizedByWindows(window)) return;
    const QSize client = ClientSize(window);
    if (client == wanted) return;
    const RECT now = WindowRect(window);
    const QRect fitted = RectangleAfterDpiChange(
        QRect(now.left, now.top, now.right - now.left, now.bottom - now.top), wanted,
        FrameOf(window, GetDpiForWindow(window)));
    qDebug("The client area is %d x %d at %u DPI, not %d x %d: resized.", client.width(),
           client.height(), GetDpiForWindow(window), wanted.width(), wanted.height());
    SetWindowPos(window, nullptr, fitted.x(), fitted.y(), fitted.width(), fitted.height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Once the window stands visible in its normal state, still where it was
// put, DWM's own figures check the metrics: where they put the visible frame
// elsewhere, it says so and the window is aligned, once.
//
// When the window moves to a monitor of another scale, Windows first asks
// for its size at the new DPI (WM_GETDPISCALEDSIZE), then moves it to a
// rectangle of that size (WM_DPICHANGED), which Qt applies. Qt's own answer
// scales its size by the ratio of the DPIs and rounds, which misses the
// design by a pixel between some scales: the window answers itself, with
// the exact client area, so that it is right from the first frame. After
// the move, and after one that Windows did not ask about, the client area
// is checked and put right in place.
class FrameCheck : public QObject, public QAbstractNativeEventFilter {
  public:
    FrameCheck(QWidget* window, HWND handle, QPoint topLeft, QSize designed)
        : QObject(window),
          window_(window),
          handle_(handle),
          topLeft_(topLeft),
          designed_(designed),
          placed_(WindowRect(handle)),
          dpi_(static_cast<int>(GetDpiForWindow(handle))) {
        window->installEventFilter(this);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~FrameCheck() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::WindowStateChange)
            QMetaObject::invokeMethod(this, &FrameCheck::CheckFirstShow, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

    // Seen before Qt handles the message, while the window still has the
    // client area of the DPI it leaves.
    bool nativeEventFilter(const QByteArray& /*eventType*/, void* message,
                           qintptr* result) override {
        const auto* msg = static_cast<const MSG*>(message);
        if (msg->hwnd != handle_) return false;
        if (msg->message == WM_GETDPISCALEDSIZE) {
            AnswerScaledSize(static_cast<int>(msg->wParam), reinterpret_cast<SIZE*>(msg->lParam),
                             result);
            return true;
        }
        if (msg->message == WM_DPICHANGED) {
            const QSize before = ClientSize(handle_);
            QMetaObject::invokeMethod(
                this, [this, before] { FitAfterDpiChange(before); }, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    // The window's size at the new DPI, frame included; where Windows sizes
    // the window itself, its own linear scaling (FALSE).
    void AnswerScaledSize(int dpi, SIZE* size, qintptr* result) {
        *result = FALSE;
        if (SizedByWindows(handle_)) return;
        const QSize outer = ClientAfterDpiChange(ClientSize(handle_), designed_, dpi_, dpi)
                                .grownBy(FrameOf(handle_, static_cast<UINT>(dpi)));
        size->cx = outer.width();
        size->cy = outer.height();
        *result = TRUE;
    }

    // By the DPI the window really has now, which a message that Windows
    // did not send may not name.
    void FitAfterDpiChange(QSize before) {
        const auto dpi = static_cast<int>(GetDpiForWindow(handle_));
        FitClientArea(handle_, ClientAfterDpiChange(before, designed_, dpi_, dpi));
        dpi_ = dpi;
    }

    void CheckFirstShow() {
        if (shown_ || !IsWindowVisible(handle_) || IsIconic(handle_) || IsZoomed(handle_)) return;
        shown_ = true;
        window_->removeEventFilter(this);
        AlignVisibleFrame();
        dpi_ = static_cast<int>(GetDpiForWindow(handle_));
        FitClientArea(handle_, ScaledClient(designed_, dpi_));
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
        qDebug(
            "The visible frame stands at %ld, %ld, not at %d, %d as the frame metrics "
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
    // The DPI the client area was last fitted at.
    int dpi_;
    bool shown_ = false;
};

}  // namespace

FrameMetrics SystemFrameMetrics(int dpi) {
    const auto at = static_cast<UINT>(dpi);
    return {
        GetSystemMetricsForDpi(SM_CXSIZEFRAME, at),    GetSystemMetricsForDpi(SM_CYSIZEFRAME, at),
        GetSystemMetricsForDpi(SM_CXPADDEDBORDER, at), GetSystemMetricsForDpi(SM_CXBORDER, at),
        GetSystemMetricsForDpi(SM_CYBORDER, at),       GetSystemMetricsForDpi(SM_CYCAPTION, at)};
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
    const QPoint placed = PlaceHidden(handle, frameTopLeft, clientSize);
    // Qt's record of the window, so that showing it does not put back Qt's
    // own idea of its place.
    window->setGeometry(window->windowHandle()->geometry());
    new FrameCheck(window, handle, placed, clientSize);
    return true;
}
