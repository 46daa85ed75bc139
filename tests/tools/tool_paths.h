#pragma once

// Where the programs and scripts that the tests start are, as the build
// placed them. Compiled into one small file of their own: the paths differ
// from clone to clone, and nothing else need be compiled again for that.
extern const char* const kHeadlossTool;
extern const char* const kFirstLine;
extern const char* const kLeaveMidWrite;
extern const char* const kReadTable;
