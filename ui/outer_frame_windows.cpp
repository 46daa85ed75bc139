#include "outer_frame.h"

#include <QEvent>
#include <QWidget>

#include <windows.h>

namespace {

// Windows draws the frame itself and knows its extent: the window rectangle
// is set as it is, frame included, just before the window first appears,
// in device pixels at the screen's scale.
class FramePlacement : public QObject {
  public:
    FramePlacement(QWidget* window, QRect frame)
        : QObject(window), window_(window), frame_(frame) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            window_->removeEventFilter(this);
            const qreal scale = window_->devicePixelRatioF();
            const QRect device(frame_.topLeft() * scale, frame_.size() * scale);
            SetWindowPos(reinterpret_cast<HWND>(window_->winId()), nullptr, device.x(), device.y(),
                         device.width(), device.height(), SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget* window_;
    QRect frame_;
};

}  // namespace

void PlaceOuterFrame(QWidget* window, QRect frame) {
    // Where Qt places the window until then.
    window->move(frame.topLeft());
    new FramePlacement(window, frame);
}
