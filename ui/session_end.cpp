/*
 * Without interaction the short circuit returns true and never calls confirmClose.
 */
#include "session_end.h"

bool SessionMayEnd(bool interactionAllowed, const std::function<bool()>& confirmClose) {
    return !interactionAllowed || confirmClose();
}
