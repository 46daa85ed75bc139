#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

// Where the desktop itself draws the frames, by its own metrics, and places
// windows by them (Windows): gives the window the client area clientSize (at
// 96 DPI, scaled with the screen) inside the frame of its own styles, with
// the top-left corner of the frame as a person sees it at frameTopLeft,
// before the window first appears. False elsewhere, and on Qt's other
// platforms there, such as the offscreen one.
bool PlaceNativeFrame(QWidget* window, QPoint frameTopLeft, QSize clientSize);
