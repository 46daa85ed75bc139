/*
 * Copies a text in runs: bytes that need no escape are appended together, and at a backslash or
 * control character the run ends and an escape follows.
 */
#include "plain_text.h"

#include <utility>

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

constexpr std::pair<char, std::string_view> kShortEscapes[] = {
    {'\\', "\\\\"},
    {'\t', "\\t"},
    {'\n', "\\n"},
    {'\r', "\\r"},
};

void AppendEscaped(std::string& line, unsigned char byte) {
    for (const auto& [c, escape] : kShortEscapes) {
        if (static_cast<unsigned char>(c) == byte) {
            line += escape;
            return;
        }
    }
    line += "\\x";
    line += kHexDigits[byte >> 4];
    line += kHexDigits[byte & 0xF];
}

// Bytes from 0x80 up pass, so UTF-8 text stays readable.
bool NeedsEscape(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F || byte == '\\';
}

}  // namespace

void AppendPlainText(std::string& line, std::string_view text) {
    std::size_t kept = 0;  // where the bytes not yet appended begin
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!NeedsEscape(byte)) continue;
        // For a, tab, b this appends "a", then the escape follows and kept becomes 2, from where
        // the last append takes "b".
        line.append(text, kept, i - kept);
        AppendEscaped(line, byte);
        kept = i + 1;
    }
    line.append(text, kept);
}
