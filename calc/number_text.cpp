#include "number_text.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "errors.h"

namespace {

[[noreturn]] void Reject(std::string_view text) {
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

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
        while (value < 500 && !AtEnd() && IsDigit(text_[pos_]))
            value = value * 10 + (text_[pos_++] - '0');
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

// Up to 19 significant digits make an exact 64-bit integer, and 10^k is
// exact in the extended format up to k = 27 (5^27 < 2^64): the one correctly
// rounded product or quotient of the two is the nearest extended value. Most
// texts people type take this way, several times faster than a full
// conversion.
constexpr int kShortDigits = 19;
constexpr int kShortScale = 27;

template <class Ext>
std::array<Ext, kShortScale + 1> ShortPowersOfTen() {
    std::array<Ext, kShortScale + 1> powers;
    powers[0] = Ext::FromInteger(1);
    for (int k = 1; k <= kShortScale; ++k) powers[k] = powers[k - 1] * Ext::FromInteger(10);
    return powers;
}

template <class Ext>
std::optional<Ext> ShortValue(const NumberParts& parts) {
    std::uint64_t integer = 0;
    int significant = 0;
    for (const std::string_view digits : {parts.integerDigits, parts.fractionDigits}) {
        for (const char c : digits) {
            if (integer == 0 && c == '0') continue;
            if (++significant > kShortDigits) return std::nullopt;
            integer = integer * 10 + static_cast<std::uint64_t>(c - '0');
        }
    }
    const long scale = parts.exponent - static_cast<long>(parts.fractionDigits.size());
    if (scale < -kShortScale || scale > kShortScale) return std::nullopt;
    static const auto powers = ShortPowersOfTen<Ext>();
    const Ext magnitude = Ext::FromInteger(integer);
    const Ext value = scale >= 0 ? magnitude * powers[scale] : magnitude / powers[-scale];
    return parts.negative ? -value : value;
}

// No number halfway between two extended values, where rounding turns, has
// more than 11,516 significant digits (an odd multiple of 2^-16446 below
// 2^66). Past that many, a text's digits only say whether it lies above the
// cut, so its first kDecisiveDigits and a final 1 for any non-zero rest
// round to the same value. The C libraries' reading may take time quadratic
// in the digits (MinGW-w64's does); cut, a pasted page of them stays fast.
constexpr std::size_t kDecisiveDigits = 12000;

// The digits of integer and fraction as one sequence.
class AllDigits {
  public:
    explicit AllDigits(const NumberParts& parts)
        : integer_(parts.integerDigits), fraction_(parts.fractionDigits) {}
    std::size_t size() const { return integer_.size() + fraction_.size(); }
    char operator[](std::size_t i) const {
        return i < integer_.size() ? integer_[i] : fraction_[i - integer_.size()];
    }

  private:
    std::string_view integer_, fraction_;
};

// Spells a text of more than kDecisiveDigits significant digits as
// "-0.<the first kDecisiveDigits of them>[1]e<exponent>", or nothing for a
// shorter one.
std::optional<std::string> SpellCut(const NumberParts& parts) {
    const AllDigits digits(parts);
    std::size_t first = 0;
    while (first < digits.size() && digits[first] == '0') ++first;
    if (digits.size() - first <= kDecisiveDigits) return std::nullopt;

    std::string spelling = parts.negative ? "-0." : "0.";
    const std::size_t cut = first + kDecisiveDigits;
    for (std::size_t i = first; i < cut; ++i) spelling += digits[i];
    for (std::size_t i = cut; i < digits.size(); ++i) {
        if (digits[i] != '0') {
            spelling += '1';
            break;
        }
    }
    const long long exponent = static_cast<long long>(parts.integerDigits.size()) -
                               static_cast<long long>(first) + parts.exponent;
    return spelling + 'e' + std::to_string(exponent);
}

// The nearest extended value, or nothing beyond the extended range. Long
// texts go to the arithmetic's own conversion; those as people type them are
// spelled on the stack, only very long ones need the heap.
template <class Ext>
std::optional<Ext> ValueOf(const NumberParts& parts) {
    if (const std::optional<Ext> value = ShortValue<Ext>(parts)) return value;
    if (const std::optional<std::string> cut = SpellCut(parts))
        return Ext::FromDecimal(cut->c_str());
    const std::size_t length = parts.integerDigits.size() + parts.fractionDigits.size() + 16;
    std::array<char, 80> onStack;
    std::string onHeap;
    char* spelling = onStack.data();
    if (length > onStack.size()) {
        onHeap.resize(length);
        spelling = onHeap.data();
    }
    Spell(parts, spelling);
    return Ext::FromDecimal(spelling);
}

// A positive finite value rounded to at most 15 significant digits: the
// digits (no trailing zeros) and the position X of the decimal point, so
// that the value is 0.digits × 10^X.
struct ShownDigits {
    std::array<char, 15> digits;
    int count;
    int pointPosition;
};

// The 18 digits of a positive finite value. The values shown are doubles,
// whose digits the double formatter gives several times faster than either
// arithmetic; both round exactly, so they agree digit for digit.
template <class Ext>
DecimalDigits DigitsOf(const Ext& magnitude) {
    static const Ext largestDouble = DBL_MAX;
    if (magnitude <= largestDouble) {
        const double narrow = magnitude.ToDouble();
        if (Ext(narrow) == magnitude) return ExactDigits(narrow);
    }
    return magnitude.Digits();
}

// The 18 exact digits (ties to even) cut to 15, rounding half up on the 16th
// of them.
ShownDigits RoundForDisplay(const DecimalDigits& exact) {
    const char* digits = exact.digits;
    int exponent = exact.exponent;

    ShownDigits shown{};
    std::copy(digits, digits + 15, shown.digits.begin());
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

template <class Ext>
Ext ParseDecimal(std::string_view text, char mark) {
    NumberParts parts;
    if (!ScanNumber(text, mark, parts)) Reject(text);
    const std::optional<Ext> value = ValueOf<Ext>(parts);
    if (!value) Reject(text);
    return *value;
}

template <class Ext>
void FormatGeneral(const std::type_identity_t<Ext>& value, char mark, std::string& text) {
    switch (value.Classify()) {
        case FP_ZERO:
        case FP_SUBNORMAL:
            text = "0";
            return;
        case FP_INFINITE:
            text = value.IsNegative() ? "-INF" : "INF";
            return;
        case FP_NAN:
            text = "NAN";
            return;
    }
    const ShownDigits shown = RoundForDisplay(DigitsOf(value.Magnitude()));
    char written[kLongestText];
    char* out = written;
    if (value.IsNegative()) *out++ = '-';
    const bool scientific = shown.pointPosition > 15 || shown.pointPosition < -3;
    out = scientific ? WriteScientific(out, shown, mark) : WriteFixed(out, shown, mark);
    text.assign(written, out);
}

template <class Ext>
std::string FormatGeneral(const std::type_identity_t<Ext>& value, char mark) {
    std::string text;
    FormatGeneral<Ext>(value, mark, text);
    return text;
}

#if HEADLOSS_HAS_X87_EXTENDED
template X87Extended ParseDecimal<X87Extended>(std::string_view, char);
template std::string FormatGeneral<X87Extended>(const X87Extended&, char);
template void FormatGeneral<X87Extended>(const X87Extended&, char, std::string&);
#endif
#if HEADLOSS_HAS_SOFT_EXTENDED
template SoftExtended ParseDecimal<SoftExtended>(std::string_view, char);
template std::string FormatGeneral<SoftExtended>(const SoftExtended&, char);
template void FormatGeneral<SoftExtended>(const SoftExtended&, char, std::string&);
#endif
