#pragma once

#include <QStringList>

class QApplication;

// The font families of the window, best first: the designed "MS Sans Serif",
// then one that has glyphs for the Chinese captions on this desktop.
QStringList DesignFontFamilies();

// Gives the controls the look that this desktop's users expect of the
// program.
void ApplyDesktopStyle(QApplication& application);

// Before the application object: the window's scale is the one the desktop
// gives every window.
void UseDesktopScale();
