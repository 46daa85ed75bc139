#pragma once

class Exception;

// Shows an error to the user: its message with the closing period, in a
// modal box over the main window with the application title as caption, the
// error icon and a single OK button. Returns when the box is dismissed, with
// the active window and the keyboard focus as they were.
void ShowErrorMessage(const Exception& error);
