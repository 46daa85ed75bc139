/*
 * Scans a field before writing it, so that a plain one is copied whole; the delimiter between
 * fields is left to the caller.
 */
#include "csv_text.h"

#include <algorithm>

namespace {

bool NeedsQuotes(std::string_view text, char delimiter) {
    return std::any_of(text.begin(), text.end(), [delimiter](char c) {
        return c == delimiter || c == '"' || c == '\r' || c == '\n';
    });
}

}  // namespace

void AppendCsvField(std::string& line, std::string_view text, char delimiter) {
    if (!NeedsQuotes(text, delimiter)) {
        line += text;
        return;
    }
    line += '"';
    for (const char c : text) {
        // The text a"b comes out as "a""b".
        if (c == '"') line += '"';
        line += c;
    }
    line += '"';
}
