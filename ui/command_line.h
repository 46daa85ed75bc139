#pragma once

#include <optional>

// The window takes no command line, but as an installed program it answers
// --help and --version (help2man makes its manual page from them). They are
// answered before any window or display exists, so they work anywhere.
// Returns the exit code when one of them was asked, nothing otherwise: the
// window starts, and Qt takes the arguments as before.
std::optional<int> AnswerCommandLine(int argc, const char* const argv[]);
