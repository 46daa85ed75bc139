#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Puts a window's outer frame, border and caption bar included, at the
// designed rectangle of the screen, as the desktop measures it. Where the
// desktop sizes frames by its own metrics (Windows), the window gets the
// designed client area instead, and its outer size follows from the frame:
// with the classic frame, that is the designed outer size.
void PlaceOuterFrame(QWidget* window, QRect frame, QSize client);
