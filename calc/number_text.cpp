#include "number_text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "decimal_mark.h"
#include "errors.h"
#include "float_mode.h"

namespace {

[[noreturn]] void Reject(std::string_view text) {
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// What a number text is made of, once its syntax has been checked.
struct NumberParts {
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    int exponent = 0;
};

// A cursor over the text; only ASCII digits and the space (code 32) are
// special to it, so a tab or a full-width digit is just another character.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ == text_.size(); }
    bool Take(char c) {
        if (AtEnd() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    void SkipSpaces() {
        while (Take(' ')) {
        }
    }
    std::string_view Digits() {
        const std::size_t start = pos_;
        while (!AtEnd() && IsDigit(text_[pos_])) ++pos_;
        return text_.substr(start, pos_ - start);
    }
    // Exponent digits are read only until their value reaches 500; a digit
    // left over then makes the text invalid.
    int ExponentDigits() {
        int value = 0;
        while (value < 500 && !AtEnd() && IsDigit(text_[pos_])) value = value * 10 + (text_[pos_++] - '0');
        return value;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

bool ScanNumber(std::string_view text, char mark, NumberParts& parts) {
    Scanner scan(text);
    scan.SkipSpaces();
    parts.negative = scan.Take('-');
    if (!parts.negative) scan.Take('+');
    parts.integerDigits = scan.Digits();
    const bool hasMark = scan.Take(mark);
    if (hasMark) parts.fractionDigits = scan.Digits();
    if (parts.integerDigits.empty() && !hasMark) return false;
    if (scan.Take('E') || scan.Take('e')) {
        const bool negativeExponent = scan.Take('-');
        if (!negativeExponent) scan.Take('+');
        parts.exponent = scan.ExponentDigits();
        if (negativeExponent) parts.exponent = -parts.exponent;
    }
    scan.SkipSpaces();
    return scan.AtEnd();
}

// The C library's conversions follow the process's locale, which the window
// sets from the environment; ours always go through the "C" locale.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

// Spells the parts as the C library reads them, "-123.456e-7", into out,
// which has room for them and a terminating NUL.
void Spell(const NumberParts& parts, char* out) {
    if (parts.negative) *out++ = '-';
    if (parts.integerDigits.empty()) *out++ = '0';
    out = std::copy(parts.integerDigits.begin(), parts.integerDigits.end(), out);
    *out++ = '.';
    out = std::copy(parts.fractionDigits.begin(), parts.fractionDigits.end(), out);
    *out++ = 'e';
    out = std::to_chars(out, out + 8, parts.exponent).ptr;
    *out = '\0';
}

// The nearest extended value, rounded correctly by the C library. Returns
// false beyond the extended range. Texts as people type them are spelled on
// the stack; only very long ones need the heap.
bool ValueOf(const NumberParts& parts, long double& value) {
    const std::size_t length = parts.integerDigits.size() + parts.fractionDigits.size() + 16;
    std::array<char, 80> onStack;
    std::string onHeap;
    char* spelling = onStack.data();
    if (length > onStack.size()) {
        onHeap.resize(length);
        spelling = onHeap.data();
    }
    Spell(parts, spelling);

    errno = 0;
    value = strtold_l(spelling, nullptr, CLocale());
    if (errno != ERANGE) return true;
    // Only a value out of range can raise a fault flag (overflow), and the
    // caller's next step must find none pending.
    ClearFloatFaults();
    return !std::isinf(value);
}

// The class of an extended value, read from its encoding. Arbitrary bytes can
// form encodings the x87 treats specially: pseudo-denormals (exponent field
// zero, integer bit set) count as subnormals; unnormals, pseudo-infinities
// and pseudo-NaNs (integer bit clear) are invalid operands, so not numbers.
// Reading the bits keeps such values away from floating-point instructions,
// which would raise the invalid flag or misread them.
int EncodingClass(long double value) {
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    std::memcpy(&significand, &value, sizeof significand);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&value) + 8, sizeof signAndExponent);
    const unsigned exponent = signAndExponent & 0x7FFF;
    if (exponent == 0) return significand == 0 ? FP_ZERO : FP_SUBNORMAL;
    if ((significand >> 63) == 0) return FP_NAN;
    if (exponent == 0x7FFF) return (significand << 1) == 0 ? FP_INFINITE : FP_NAN;
    return FP_NORMAL;
}

// A positive finite value rounded to at most 15 significant digits: the
// digits (no trailing zeros) and the position X of the decimal point, so
// that the value is 0.digits × 10^X.
struct ShownDigits {
    std::array<char, 15> digits;
    int count;
    int pointPosition;
};

// The value rounded exactly to 18 significant digits, ties to even, as
// "d.ddddddddddddddddde±x". Both library paths round exactly, so they agree
// digit for digit; the double one is several times faster, and the values
// shown are doubles.
std::to_chars_result ScientificDigits(char (&text)[40], long double magnitude) {
    constexpr auto kFormat = std::chars_format::scientific;
    if (magnitude <= DBL_MAX) {
        const double narrow = static_cast<double>(magnitude);
        if (narrow == magnitude) return std::to_chars(text, std::end(text), narrow, kFormat, 17);
    }
    return std::to_chars(text, std::end(text), magnitude, kFormat, 17);
}

// First an exact rounding to 18 significant digits (ties to even), then a
// cut to 15 that rounds half up on the 16th of those 18 digits.
ShownDigits RoundForDisplay(long double magnitude) {
    char text[40];
    const auto written = ScientificDigits(text, magnitude);
    // text is "d.ddddddddddddddddde±x..."
    std::array<char, 18> digits;
    digits[0] = text[0];
    std::copy(text + 2, text + 19, digits.begin() + 1);
    int exponent = 0;
    std::from_chars(text + 20 + (text[20] == '+'), written.ptr, exponent);

    ShownDigits shown{};
    std::copy(digits.begin(), digits.begin() + 15, shown.digits.begin());
    shown.count = 15;
    if (digits[15] >= '5') {
        int i = 14;
        while (i >= 0 && shown.digits[i] == '9') shown.digits[i--] = '0';
        if (i >= 0) {
            ++shown.digits[i];
        } else {
            shown.digits[0] = '1';
            shown.count = 1;
            ++exponent;
        }
    }
    while (shown.count > 1 && shown.digits[shown.count - 1] == '0') --shown.count;
    shown.pointPosition = exponent + 1;
    return shown;
}

// The longest text: "-", 15 digits, the mark and "E-4951".
constexpr std::size_t kLongestText = 23;

char* WriteScientific(char* out, const ShownDigits& shown, char mark) {
    *out++ = shown.digits[0];
    if (shown.count > 1) {
        *out++ = mark;
        out = std::copy_n(shown.digits.data() + 1, shown.count - 1, out);
    }
    *out++ = 'E';
    return std::to_chars(out, out + 6, shown.pointPosition - 1).ptr;
}

char* WriteFixed(char* out, const ShownDigits& shown, char mark) {
    const char* digits = shown.digits.data();
    const int point = shown.pointPosition;
    if (point <= 0) {
        *out++ = '0';
        *out++ = mark;
        out = std::fill_n(out, -point, '0');
        return std::copy_n(digits, shown.count, out);
    }
    if (shown.count <= point) {
        out = std::copy_n(digits, shown.count, out);
        return std::fill_n(out, point - shown.count, '0');
    }
    out = std::copy_n(digits, point, out);
    *out++ = mark;
    return std::copy_n(digits + point, shown.count - point, out);
}

}  // namespace

long double ParseDecimal(std::string_view text) {
    NumberParts parts;
    long double value = 0;
    if (!ScanNumber(text, DecimalMark(), parts) || !ValueOf(parts, value)) Reject(text);
    return value;
}

std::string FormatGeneral(long double value) {
    switch (EncodingClass(value)) {
        case FP_ZERO:
        case FP_SUBNORMAL:
            return "0";
        case FP_INFINITE:
            return std::signbit(value) ? "-INF" : "INF";
        case FP_NAN:
            return "NAN";
    }
    const ShownDigits shown = RoundForDisplay(std::fabs(value));
    char text[kLongestText];
    char* out = text;
    if (std::signbit(value)) *out++ = '-';
    const bool scientific = shown.pointPosition > 15 || shown.pointPosition < -3;
    out = scientific ? WriteScientific(out, shown, DecimalMark()) : WriteFixed(out, shown, DecimalMark());
    return std::string(text, out);
}
