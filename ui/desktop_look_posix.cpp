#include "desktop_look.h"

// WenQuanYi Micro Hei comes with the package (fonts-wqy-microhei); the
// controls follow the desktop's own Qt style.
QStringList DesignFontFamilies() {
    return {QStringLiteral("MS Sans Serif"), QStringLiteral("WenQuanYi Micro Hei")};
}

void ApplyDesktopStyle(QApplication& /*application*/) {}

// X11 and Wayland leave scaling to the program: Qt's scale variables are the
// user's way to ask for it, and the window follows them.
void UseDesktopScale() {}
