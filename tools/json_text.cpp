#include "json_text.h"

#include <cmath>
#include <utility>

#include "shortest_double.h"

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// The length of the well-formed UTF-8 sequence (RFC 3629) that the text
// starts with, or 0: no overlong forms, no surrogates, nothing above U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    return length;
}

// JSON's short escapes; other control characters take the \u form.
constexpr std::pair<char, std::string_view> kShortEscapes[] = {
    {'"', "\\\""}, {'\\', "\\\\"}, {'\b', "\\b"}, {'\f', "\\f"},
    {'\n', "\\n"}, {'\r', "\\r"},  {'\t', "\\t"},
};

// A quote, a backslash or a control character.
void AppendAsciiEscaped(std::string& line, unsigned char byte) {
    for (const auto& [c, escape] : kShortEscapes) {
        if (static_cast<unsigned char>(c) == byte) {
            line += escape;
            return;
        }
    }
    line += "\\u00";
    line += kHexDigits[byte >> 4];
    line += kHexDigits[byte & 0xF];
}

}  // namespace

void AppendJsonString(std::string& line, std::string_view text) {
    line += '"';
    std::size_t kept = 0;  // where the bytes not yet appended begin
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\') {
            ++i;
            continue;
        }
        const std::size_t length = byte < 0x80 ? 1 : Utf8SequenceLength(text.substr(i));
        if (length > 1) {
            i += length;
            continue;
        }
        line.append(text, kept, i - kept);
        if (length == 0) {
            line += "\\ufffd";
        } else {
            AppendAsciiEscaped(line, byte);
        }
        kept = ++i;
    }
    line.append(text, kept);
    line += '"';
}

void AppendJsonNumber(std::string& line, double value) {
    if (std::isnan(value)) {
        line += "\"NaN\"";
    } else if (std::isinf(value)) {
        line += value < 0 ? "\"-Infinity\"" : "\"Infinity\"";
    } else {
        AppendShortest(line, value);
    }
}
