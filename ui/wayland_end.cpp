/*
 * Ends a Wayland process through _Exit, skipping static destructors and atexit handlers.
 */
#include "wayland_end.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

void EndBeforeWaylandTeardown(int exitCode) {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return;
    // _Exit may drop buffered output, so flush every stream first.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
