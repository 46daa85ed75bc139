#pragma once

// How the main window first appears: as whoever started the program asked,
// such as a Windows shortcut set to run maximised or minimised.
enum class StartState { Normal, Maximized, MinimizedWithoutActivation };

StartState RequestedStartState();
