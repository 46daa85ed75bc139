#pragma once

// In a Wayland session, ends the process with exitCode at once, without the
// application object's teardown; elsewhere it returns. Called once the event
// loop has ended, when nothing of the program's is left to do.
//
// Qt 6.4's Wayland plugin can hang for ever in that teardown: it stops its
// two threads that read from the compositor one after the other, and a read
// that the main thread had just prepared for the first one, which has not
// yet woken up to make it, is never made; the second thread, woken by the
// compositor's answer to the teardown's last request, waits for that read
// for ever, and so does the program. On two loaded cores one close in three
// hung so.
void EndBeforeWaylandTeardown(int exitCode);
