/*
 * Steps back over UTF-8 continuation bytes to the last character's first byte, then adds a period
 * if that byte sorts above '.'.
 */
#include "errors.h"

namespace {

bool IsContinuationByte(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

std::string WithClosingPeriod(std::string text) {
    std::size_t last = text.size();
    while (last > 0 && IsContinuationByte(text[last - 1])) --last;
    if (last == 0) {
        if (text.empty()) return text;
        last = 1;  // nothing but continuation bytes: judge the first byte
    }
    if (static_cast<unsigned char>(text[last - 1]) > '.') text += '.';
    return text;
}
