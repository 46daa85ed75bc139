#include "native_frame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QWidget>

#include <windows.h>

namespace {

// Windows draws the frame itself and knows its extent: the window rectangle
// is set as it is, frame included, in device pixels at the screen's scale,
// as soon as the window has appeared (until then, Qt applies its own idea of
// the frame to it). A window that starts maximised or minimised keeps that.
class FramePlacement : public QObject {
  public:
    FramePlacement(QWidget* window, QRect frame) : QObject(window), window_(window), frame_(frame) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            window_->removeEventFilter(this);
            QMetaObject::invokeMethod(this, &FramePlacement::Place, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    void Place() {
        if (window_->isMaximized() || window_->isMinimized()) return;
        const qreal scale = window_->devicePixelRatioF();
        const QRect device(frame_.topLeft() * scale, frame_.size() * scale);
        SetWindowPos(reinterpret_cast<HWND>(window_->winId()), nullptr, device.x(), device.y(),
                     device.width(), device.height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }

    QWidget* window_;
    QRect frame_;
};

}  // namespace

bool PlaceNativeFrame(QWidget* window, QRect frame) {
    if (QGuiApplication::platformName() != QStringLiteral("windows")) return false;
    new FramePlacement(window, frame);
    return true;
}
