#pragma once

class Exception;
class QString;
class QWidget;

// Shows an error to the user: its message with the closing period, in a
// modal box over owner with the given caption, the error icon and a single
// OK button. Returns when the box is dismissed, with the active window and
// the keyboard focus as they were.
void ShowErrorMessage(const Exception& error, const QString& caption, QWidget* owner);
