#pragma once

#include <QRect>

class QWidget;

// Puts a window's outer frame, border and caption bar included, at the
// designed rectangle of the screen, as the desktop measures it.
void PlaceOuterFrame(QWidget* window, QRect frame);
