#include "outer_frame.h"

#include <QEvent>
#include <QWidget>

#include "native_frame.h"

namespace {

// A window manager draws the frame, whose extent is known only once the
// window is on the screen: the client area is fitted then, once. Without a
// frame the window keeps the client size it was given.
class OuterSize : public QObject {
  public:
    OuterSize(QWidget* window, QSize outerSize)
        : QObject(window), window_(window), outerSize_(outerSize) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The frame's extent arrives with one of these, once the window
        // manager has put the window in its frame.
        const QEvent::Type type = event->type();
        if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowActivate) {
            const QSize frame = window_->frameGeometry().size();
            const QSize client = window_->size();
            if (frame != client) {
                window_->removeEventFilter(this);
                window_->resize(outerSize_ - (frame - client));
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget* window_;
    QSize outerSize_;
};

}  // namespace

void PlaceOuterFrame(QWidget* window, QRect frame, QSize client) {
    if (PlaceNativeFrame(window, frame.topLeft(), client)) return;
    window->move(frame.topLeft());
    new OuterSize(window, frame.size());
}
