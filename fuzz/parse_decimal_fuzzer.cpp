// ParseDecimal on any bytes, with any byte as the decimal mark. A text is
// either read to the extended value nearest to its digits, bit for bit, or
// rejected with EConvertError quoting it whole; nothing else may happen, and
// the floating-point mode is left clean either way.
//
// Input: the first byte is the decimal mark, the rest is the text.

#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "errors.h"
#include "float_mode.h"
#include "number_text.h"

namespace {

[[noreturn]] void Fail(const char* what, char mark, std::string_view text) {
    std::fprintf(stderr, "%s (mark '%c'): '%.*s'\n", what, mark, static_cast<int>(text.size()),
                 text.data());
    std::abort();
}

// What the documented syntax makes of a text, worked out here on its own so
// that the parser is checked against the rules rather than against itself.
struct Reading {
    bool valid = false;
    bool negative = false;
    std::string digits;  // integer and fraction digits together
    long integerDigits = 0;
    long exponent = 0;  // as written after the E
};

Reading Read(std::string_view text, char mark) {
    Reading r;
    std::size_t i = 0;
    const auto at = [&](char c) { return i < text.size() && text[i] == c; };
    const auto atDigit = [&] { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };

    while (at(' ')) ++i;
    if (at('-')) {
        r.negative = true;
        ++i;
    } else if (at('+')) {
        ++i;
    }
    while (atDigit()) r.digits += text[i++];
    r.integerDigits = static_cast<long>(r.digits.size());
    const bool hasMark = at(mark);
    if (hasMark) {
        ++i;
        while (atDigit()) r.digits += text[i++];
    }
    if (r.digits.empty() && !hasMark) return r;
    if (at('E') || at('e')) {
        ++i;
        const bool negative = at('-');
        if (negative || at('+')) ++i;
        long value = 0;
        while (value < 500 && atDigit()) value = value * 10 + (text[i++] - '0');
        r.exponent = negative ? -value : value;
    }
    while (at(' ')) ++i;
    r.valid = i == text.size();
    return r;
}

// The nearest extended value to the digits, as glibc's correctly rounded
// strtold_l reads them from one plain spelling, "-0.<digits>e<exponent>":
// an oracle that shares nothing with the parser's own paths.
long double Nearest(const Reading& r, std::size_t first, long leading) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    const std::string spelling =
        (r.negative ? "-0." : "0.") + r.digits.substr(first) + "e" + std::to_string(leading + 1);
    return strtold_l(spelling.c_str(), nullptr, c);
}

void CheckValue(const Reading& r, long double value, char mark, std::string_view text) {
    if (!std::isfinite(value)) Fail("not a finite value", mark, text);
    if (std::signbit(value) != r.negative) Fail("wrong sign", mark, text);

    const std::size_t first = r.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        if (value != 0) Fail("zero digits, non-zero value", mark, text);
        return;
    }
    // The value is d.ddd × 10^leading.
    const long leading = r.integerDigits - static_cast<long>(first) - 1 + r.exponent;
    if (leading >= 4933) Fail("accepted beyond the extended range", mark, text);
    const long double expected = Nearest(r, first, leading);
    if (std::memcmp(&value, &expected, 10) != 0) Fail("not the nearest extended value", mark, text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InitFloatMode();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char mark = size > 0 ? static_cast<char>(data[0]) : '.';
    const std::string_view text =
        size > 0 ? std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1) : "";
    const Reading reading = Read(text, mark);

    try {
        const X87Extended value = ParseDecimal<X87Extended>(text, mark);
        if (!reading.valid) Fail("accepted against the syntax", mark, text);
        CheckValue(reading, value.Value(), mark, text);
        if (ParseDecimal<SoftExtended>(text, mark).Bits() != value.Bits())
            Fail("the software arithmetic reads another value", mark, text);
    } catch (const EConvertError& error) {
        if (error.Message() != "'" + std::string(text) + "' is not a valid floating point value")
            Fail("message does not quote the whole text", mark, text);
        if (reading.valid) {
            const std::size_t first = reading.digits.find_first_not_of('0');
            const long leading =
                first == std::string::npos
                    ? -1
                    : reading.integerDigits - static_cast<long>(first) - 1 + reading.exponent;
            if (leading <= 4931) Fail("rejected a number inside the extended range", mark, text);
        }
        try {
            ParseDecimal<SoftExtended>(text, mark);
            Fail("the software arithmetic accepts it", mark, text);
        } catch (const EConvertError&) {
        }
    }
    if (!FloatModeIsClean()) Fail("floating-point mode left dirty", mark, text);
    if (SoftExtended::FaultPending()) Fail("software fault left pending", mark, text);
    return 0;
}
