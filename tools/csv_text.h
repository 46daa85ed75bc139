#pragma once

#include <string>
#include <string_view>

// Appends a CSV field (RFC 4180): in double quotes, each quote doubled, when
// it holds the delimiter, a quote or a line end; as it is otherwise.
void AppendCsvField(std::string& line, std::string_view text, char delimiter);
