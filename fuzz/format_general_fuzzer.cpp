// FormatGeneral on any 80-bit pattern, the encodings the processor rejects
// included, and on any double widened as the calculation widens its result.
// The text is at most 23 characters (22 from a double), is laid out as the
// documented notations allow, leaves the floating-point mode clean, and for
// a finite value reads back through ParseDecimal to within the rounding to
// 15 significant digits. The software arithmetic writes the same text.
//
// Input: one flags byte (bit 0: ',' as decimal mark, bit 1: the value is a
// double), then the value's bytes in memory order (10 or 8; missing bytes
// are zero).

#include <algorithm>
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

long double value;
std::string text;

[[noreturn]] void Fail(const char* what) {
    unsigned char bytes[10];
    std::memcpy(bytes, &value, sizeof bytes);
    std::fprintf(stderr, "%s: value", what);
    for (int i = 9; i >= 0; --i) std::fprintf(stderr, "%s%02x", i == 7 ? ":" : "", bytes[i]);
    std::fprintf(stderr, " (%.21Lg), text '%s'\n", value, text.c_str());
    std::abort();
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The text of a finite non-zero value: its notation, digits and placement of
// the mark, checked against the layout rules without reading the value.
bool IsNumberText(std::string_view body, char mark, bool& scientific) {
    const std::size_t e = body.find('E');
    scientific = e != std::string_view::npos;
    std::string_view digitsPart = scientific ? body.substr(0, e) : body;

    std::size_t significant = 0;
    bool seenNonZero = false, seenMark = false;
    int zerosAfterMark = 0;
    for (std::size_t i = 0; i < digitsPart.size(); ++i) {
        const char c = digitsPart[i];
        if (c == mark && !seenMark && i > 0 && i + 1 < digitsPart.size()) {
            seenMark = true;
            continue;
        }
        if (!IsDigit(c)) return false;
        if (c != '0') seenNonZero = true;
        if (seenNonZero) ++significant;
        if (seenMark && !seenNonZero) ++zerosAfterMark;
    }
    if (!seenNonZero || significant > 15) return false;
    if (seenMark && digitsPart.back() == '0') return false;  // no trailing zero in a fraction

    if (scientific) {
        // One digit, 1 to 9, before the mark; an exponent of one to four
        // digits, with no '+' and no leading zero.
        if (digitsPart[0] == '0' || (digitsPart.size() > 1 && !seenMark)) return false;
        std::string_view exponent = body.substr(e + 1);
        if (!exponent.empty() && exponent[0] == '-') exponent.remove_prefix(1);
        if (exponent.empty() || exponent.size() > 4 || exponent[0] == '0') return false;
        for (char c : exponent)
            if (!IsDigit(c)) return false;
        return true;
    }
    // Fixed: no leading zero except the one before a mark, and at most three
    // zeros between the mark and the first significant digit.
    if (digitsPart[0] == '0' && !(digitsPart.size() > 1 && digitsPart[1] == mark)) return false;
    return digitsPart[0] != '0' || zerosAfterMark <= 3;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InitFloatMode();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t flags = size > 0 ? data[0] : 0;
    const char mark = (flags & 1) ? ',' : '.';
    const bool fromDouble = flags & 2;
    unsigned char bytes[10] = {};
    std::memcpy(bytes, data + (size > 0), std::min<std::size_t>(size - (size > 0), 10));

    if (fromDouble) {
        double d;
        std::memcpy(&d, bytes, sizeof d);
        value = d;
        // Widening a signalling NaN raises the invalid flag here, not in the
        // code under test.
        X87Extended::ClearFaults();
    } else {
        value = 0;
        std::memcpy(&value, bytes, 10);
    }

    ExtendedBits bits;
    std::memcpy(&bits.significand, &value, 8);
    std::memcpy(&bits.signAndExponent, reinterpret_cast<const char*>(&value) + 8, 2);
    text = FormatGeneral<X87Extended>(X87Extended::FromBits(bits), mark);
    if (!FloatModeIsClean()) Fail("floating-point mode left dirty");
    if (FormatGeneral<SoftExtended>(SoftExtended::FromBits(bits), mark) != text)
        Fail("the software arithmetic writes another text");
    X87Extended::ClearFaults();  // MPFR's own double arithmetic may raise the processor's flags
    if (text.size() > (fromDouble ? 22u : 23u)) Fail("too long");

    // The class of the value, read from its encoding: exponent field 0 with
    // a clear integer bit is zero or subnormal (with the bit set, a
    // pseudo-denormal: a normal value); a clear integer bit elsewhere is an
    // unnormal, pseudo-infinity or pseudo-NaN, which the processor rejects.
    const std::uint64_t significand = bits.significand;
    const bool negative = bits.signAndExponent & 0x8000;
    const unsigned exponent = bits.signAndExponent & 0x7FFF;
    const bool integerBit = significand >> 63;

    if (exponent == 0 && !integerBit) {
        if (text != "0") Fail("zero or subnormal not written 0");
        return 0;
    }
    if ((exponent != 0 && !integerBit) || (exponent == 0x7FFF && (significand << 1) != 0)) {
        if (text != "NAN") Fail("not a number not written NAN");
        return 0;
    }
    if (exponent == 0x7FFF) {
        if (text != (negative ? "-INF" : "INF")) Fail("infinity written wrongly");
        return 0;
    }

    if (negative != (!text.empty() && text[0] == '-')) Fail("sign written wrongly");
    bool scientific = false;
    if (!IsNumberText(std::string_view(text).substr(negative), mark, scientific))
        Fail("not a number text");

    long double back = 0;
    try {
        back = ParseDecimal<X87Extended>(text, mark).Value();
    } catch (const EConvertError&) {
        Fail("does not read back");
    }
    if (!FloatModeIsClean()) Fail("reading back left the floating-point mode dirty");

    // Off by at most half a unit in the 15th digit of the value's own decade,
    // half a unit in the 18th (the first rounding) and a little of the
    // readback's own rounding to 64 bits.
    const long double magnitude = std::fabs(value);
    const long double decade = std::floor(std::log10(magnitude));
    const long double allowed = 0.5006e-14L * std::pow(10.0L, decade - std::log10(magnitude));
    if (!(std::fabs((back - value) / value) <= allowed)) Fail("reads back too far off");

    // Fixed notation exactly from 0.0001 up to below 1E15, after the cut.
    const long double shown = std::fabs(back);
    if (scientific != (shown < 1e-4L || shown >= 1e15L)) Fail("wrong notation");
    X87Extended::ClearFaults();
    return 0;
}
