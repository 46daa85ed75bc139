#include <QGuiApplication>

#include "application.h"
#include "command_line.h"
#include "desktop_look.h"
#include "form1.h"
#include "running_mark.h"
#include "wayland_end.h"

int main(int argc, char* argv[]) {
    if (const auto exitCode = AnswerCommandLine(argc, argv)) return *exitCode;
    MarkRunning();
    // The desktop entry's name, so that the desktop matches the window with
    // its launcher and icon; the caption stays the window's own.
    QGuiApplication::setDesktopFileName(QStringLiteral(HEADLOSS_APP_ID));
    UseDesktopScale();
    TApplication application(argc, argv);
    application.CreateForm(Form1);
    const int exitCode = application.Run();
    EndBeforeWaylandTeardown(exitCode);
    return exitCode;
}
