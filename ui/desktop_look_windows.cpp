#include "desktop_look.h"

#include <QApplication>
#include <QStyleFactory>

// Windows has "MS Sans Serif"; for the Chinese captions it has Microsoft
// YaHei since Vista and SimSun before it.
QStringList DesignFontFamilies() {
    return {QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft YaHei"),
            QStringLiteral("SimSun")};
}

// The program asks for no visual styles: its controls are drawn in the
// classic Windows look, which Qt builds in.
void ApplyDesktopStyle(QApplication& application) {
    application.setStyle(QStyleFactory::create(QStringLiteral("Windows")));
}
