#include "focus_return.h"

#include <QApplication>

FocusReturn::FocusReturn()
    : activeWindow_(QApplication::activeWindow()), focusWidget_(QApplication::focusWidget()) {}

FocusReturn::~FocusReturn() {
    if (activeWindow_) activeWindow_->activateWindow();
    // Not a keyboard reason: a field gets its caret and selection back as they
    // were instead of having its text selected again.
    if (focusWidget_) focusWidget_->setFocus(Qt::ActiveWindowFocusReason);
}
