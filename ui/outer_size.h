#pragma once

#include <QObject>
#include <QSize>

class QWidget;

// Gives a window its designed outer size, frame and caption bar included,
// where a window manager draws a frame. The frame is known only once the
// window is on the screen, so the client area is fitted then, once; without
// a frame the window keeps the client size it was given.
class OuterSize : public QObject {
  public:
    OuterSize(QWidget* window, QSize outerSize);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* window_;
    QSize outerSize_;
};
