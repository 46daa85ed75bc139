#include "desktop_look.h"

#include <QApplication>
#include <QtGlobal>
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

// Windows scales each window to its monitor's DPI, and the window is placed
// and sized for that scale, its client area the design's times DPI / 96;
// Qt's own scale variables would scale the contents once more, into scroll
// bars or blank space. They are left out.
void UseDesktopScale() {
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                             "QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY",
                             "QT_USE_PHYSICAL_DPI", "QT_FONT_DPI"})
        qunsetenv(name);
}
