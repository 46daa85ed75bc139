#pragma once

#include <string>
#include <string_view>

// Appends a JSON string. Quotes, backslashes and control characters are
// escaped; a byte that is not part of well-formed UTF-8 becomes U+FFFD, so
// the line is valid JSON whatever bytes the input held.
void AppendJsonString(std::string& line, std::string_view text);

// Appends a double as the shortest JSON number that reads back as it.
// JSON has no infinities or NaN: those are written as the strings
// "Infinity", "-Infinity" and "NaN".
void AppendJsonNumber(std::string& line, double value);
