#pragma once

#include <string>
#include <string_view>

// Appends a text to a tab-separated line so that it stays one field of one
// line: a backslash and the control characters are written as C escapes
// (\\, \t, \n, \r, \xHH); every other byte is kept.
void AppendPlainText(std::string& line, std::string_view text);
