#include "native_frame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QWidget>
#include <QWindow>

#include <windows.h>
// After windows.h, which it needs.
#include <dwmapi.h>

namespace {

RECT WindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// The frame as a person sees it. Windows 10 and 11 draw most of the resize
// borders invisible, and DWM knows their extent; without composition (Wine),
// or where DWM gives no answer inside the window, the window rectangle is
// all frame.
RECT VisibleFrame(HWND window) {
    const RECT rect = WindowRect(window);
    RECT frame{};
    RECT inside{};
    if (FAILED(DwmGetWindowAttribute(window, DWMWA_EXTENDED_FRAME_BOUNDS, &frame, sizeof frame)) ||
        IsRectEmpty(&frame) || !IntersectRect(&inside, &frame, &rect) ||
        !EqualRect(&inside, &frame))
        return rect;
    return frame;
}

// Moves the window so that its visible frame's top-left stands at topLeft,
// by what DWM knows of the invisible borders now; the size stays.
void AlignVisibleFrame(HWND window, QPoint topLeft) {
    const RECT visible = VisibleFrame(window);
    const RECT rect = WindowRect(window);
    const int dx = topLeft.x() - visible.left;
    const int dy = topLeft.y() - visible.top;
    if (dx == 0 && dy == 0) return;
    SetWindowPos(window, nullptr, rect.left + dx, rect.top + dy, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The rectangle of a window that has not appeared yet is the normal position
// of its placement: a window shown maximised or minimised returns to it when
// restored. The outer size is the client area's at the window's DPI inside
// the frame that Windows draws for the window's own styles.
void PlaceHidden(HWND window, QPoint topLeft, QSize client) {
    const UINT dpi = GetDpiForWindow(window);
    RECT rect{0, 0, MulDiv(client.width(), dpi, USER_DEFAULT_SCREEN_DPI),
              MulDiv(client.height(), dpi, USER_DEFAULT_SCREEN_DPI)};
    AdjustWindowRectExForDpi(&rect, GetWindowLongW(window, GWL_STYLE), FALSE,
                             GetWindowLongW(window, GWL_EXSTYLE), dpi);
    SetWindowPos(window, nullptr, topLeft.x(), topLeft.y(), rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    AlignVisibleFrame(window, topLeft);
}

// DWM may learn the extent of the invisible borders only once the window is
// on the screen: the first time the window stands visible in its normal
// state, still where it was put, its visible frame is aligned once more.
class FrameCheck : public QObject {
  public:
    FrameCheck(QWidget* window, HWND handle, QPoint topLeft)
        : QObject(window),
          window_(window),
          handle_(handle),
          topLeft_(topLeft),
          placed_(WindowRect(handle)) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::WindowStateChange)
            QMetaObject::invokeMethod(this, &FrameCheck::Check, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

  private:
    void Check() {
        if (!IsWindowVisible(handle_) || IsIconic(handle_) || IsZoomed(handle_)) return;
        // A window that the user has moved or resized by then keeps its place.
        const RECT now = WindowRect(handle_);
        if (EqualRect(&placed_, &now)) AlignVisibleFrame(handle_, topLeft_);
        window_->removeEventFilter(this);
        deleteLater();
    }

    QWidget* window_;
    HWND handle_;
    QPoint topLeft_;
    RECT placed_;
};

}  // namespace

bool PlaceNativeFrame(QWidget* window, QPoint frameTopLeft, QSize clientSize) {
    if (QGuiApplication::platformName() != QStringLiteral("windows")) return false;
    // The native window, created now and still hidden, is placed before Qt
    // shows it in the state the program was started with.
    const auto handle = reinterpret_cast<HWND>(window->winId());
    PlaceHidden(handle, frameTopLeft, clientSize);
    // Qt's record of the window, so that showing it does not put back Qt's
    // own idea of its place.
    window->setGeometry(window->windowHandle()->geometry());
    new FrameCheck(window, handle, frameTopLeft);
    return true;
}
