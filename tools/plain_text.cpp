#include "plain_text.h"

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void AppendEscaped(std::string& line, unsigned char byte) {
    switch (byte) {
        case '\\':
            line += "\\\\";
            return;
        case '\t':
            line += "\\t";
            return;
        case '\n':
            line += "\\n";
            return;
        case '\r':
            line += "\\r";
            return;
    }
    line += "\\x";
    line += kHexDigits[byte >> 4];
    line += kHexDigits[byte & 0xF];
}

bool NeedsEscape(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F || byte == '\\';
}

}  // namespace

void AppendPlainText(std::string& line, std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (NeedsEscape(byte)) {
            AppendEscaped(line, byte);
        } else {
            line += c;
        }
    }
}
