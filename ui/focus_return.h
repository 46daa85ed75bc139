#pragma once

#include <QPointer>
#include <QWidget>

// Remembers the active window and the keyboard focus while a modal box is
// open, and gives both back when it closes, so the user carries on typing
// where they were.
class FocusReturn {
  public:
    FocusReturn();
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

  private:
    QPointer<QWidget> activeWindow_;
    QPointer<QWidget> focusWidget_;
};
