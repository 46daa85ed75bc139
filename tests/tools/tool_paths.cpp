/*
 * Turns the build's path macros into constants for the tests.
 */
#include "tool_paths.h"

const char* const kHeadlossTool = HEADLOSS_TOOL;
const char* const kFirstLine = FIRST_LINE;
const char* const kLeaveMidWrite = LEAVE_MID_WRITE;
const char* const kReadTable = READ_TABLE;
