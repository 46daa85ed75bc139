#include "json_text.h"

#include <cmath>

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

void AppendAsciiEscaped(std::string& line, unsigned char byte) {
    switch (byte) {
        case '"':
            line += "\\\"";
            return;
        case '\\':
            line += "\\\\";
            return;
        case '\b':
            line += "\\b";
            return;
        case '\f':
            line += "\\f";
            return;
        case '\n':
            line += "\\n";
            return;
        case '\r':
            line += "\\r";
            return;
        case '\t':
            line += "\\t";
            return;
    }
    if (byte >= 0x20) {
        line += static_cast<char>(byte);
        return;
    }
    line += "\\u00";
    line += kHexDigits[byte >> 4];
    line += kHexDigits[byte & 0xF];
}

}  // namespace

void AppendJsonString(std::string& line, std::string_view text) {
    line += '"';
    while (!text.empty()) {
        const std::size_t length = Utf8SequenceLength(text);
        if (length == 0) {
            line += "\\ufffd";
            text.remove_prefix(1);
        } else if (length == 1) {
            AppendAsciiEscaped(line, static_cast<unsigned char>(text[0]));
            text.remove_prefix(1);
        } else {
            line += text.substr(0, length);
            text.remove_prefix(length);
        }
    }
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
