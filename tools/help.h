#pragma once

// What --help prints: the usage, the formats read and written, the exit status.
extern const char kHelpText[];
