#include "start_state.h"

// X11 and Wayland launchers pass no show command: the window manager decides.
StartState RequestedStartState() {
    return StartState::Normal;
}
