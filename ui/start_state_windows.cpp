#include "start_state.h"

#include <windows.h>

// The show command of the process's start-up information: what a shortcut's
// "Run" setting or `start /max` passes. Only these two change the first
// appearance; every other command shows the window as designed.
StartState RequestedStartState() {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    if (!(startup.dwFlags & STARTF_USESHOWWINDOW)) return StartState::Normal;
    switch (startup.wShowWindow) {
        case SW_SHOWMAXIMIZED:
            return StartState::Maximized;
        case SW_SHOWMINNOACTIVE:
            return StartState::MinimizedWithoutActivation;
        default:
            return StartState::Normal;
    }
}
