#include "native_frame.h"

// The window manager draws the frame, and Qt learns its extent.
bool PlaceNativeFrame(QWidget* /*window*/, QPoint /*frameTopLeft*/, QSize /*clientSize*/) {
    return false;
}
