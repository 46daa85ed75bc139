#include "outer_size.h"

#include <QEvent>
#include <QWidget>

OuterSize::OuterSize(QWidget* window, QSize outerSize)
    : QObject(window), window_(window), outerSize_(outerSize) {
    window->installEventFilter(this);
}

bool OuterSize::eventFilter(QObject* watched, QEvent* event) {
    // The frame's extent arrives with one of these, once the window manager
    // has put the window in its frame.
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
