#pragma once

#include <functional>

// Whether the program lets a log-off or shut-down go on. The user is asked,
// through confirmClose, only when the session manager allows interaction;
// otherwise nobody could answer, and the session goes on.
bool SessionMayEnd(bool interactionAllowed, const std::function<bool()>& confirmClose);
