#pragma once

#include <string>

// What --help prints: the usage, the formats read and written, the exit status.
extern const char kHelpText[];

// What --version prints: the name, the version, the copyright and the licence.
std::string VersionText();
