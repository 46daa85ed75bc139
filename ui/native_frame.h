#pragma once

#include <QRect>

class QWidget;

// Where the desktop itself draws the frames and places windows by them
// (Windows), has it put the window's outer frame at frame when the window
// first appears. False elsewhere, and on Qt's other platforms there, such as
// the offscreen one.
bool PlaceNativeFrame(QWidget* window, QRect frame);
