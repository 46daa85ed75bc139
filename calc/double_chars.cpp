#include "double_chars.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define HEADLOSS_HAS_FLOAT_TO_CHARS 1
#endif

namespace {

// A decimal value: `digits` (no sign, no point) × 10^(exponent − digits + 1),
// so that `exponent` is the power of ten of the first digit.
struct Decimal {
    std::string digits;
    int exponent;
};

// The value correctly rounded to `count` significant digits.
Decimal Rounded(double magnitude, int count) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*e", count - 1, magnitude);
    const char* e = std::strchr(text, 'e');
    Decimal decimal{std::string(1, text[0]), std::atoi(e + 1)};
    if (count > 1) decimal.digits.append(text + 2, static_cast<std::size_t>(e - (text + 2)));
    return decimal;
}

double Read(const Decimal& decimal) {
    const std::string text =
        decimal.digits + "e" +
        std::to_string(decimal.exponent - static_cast<int>(decimal.digits.size()) + 1);
    return std::strtod(text.c_str(), nullptr);
}

// The next decimal of as many digits up (+1) or down (−1).
Decimal Neighbour(Decimal decimal, int step) {
    std::string& digits = decimal.digits;
    int i = static_cast<int>(digits.size()) - 1;
    if (step > 0) {
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {  // 99…9 + 1 = 100…0, one power of ten higher
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++decimal.exponent;
        }
    } else {
        while (i >= 0 && digits[i] == '0') digits[i--] = '9';
        --digits[i];
        if (digits[0] == '0') {  // 100…0 − 1 = 99…9, one power of ten lower
            digits.erase(digits.begin());
            digits.push_back('9');
            --decimal.exponent;
        }
    }
    return decimal;
}

// The decimal of `count` digits that reads back as the value, the nearer of
// the two that bracket it where both do; none where neither does. The
// rounding interval is narrower below a power of two than above it, so the
// correctly rounded one may miss while its neighbour hits.
bool ShortestOf(double magnitude, int count, Decimal& found) {
    const Decimal nearest = Rounded(magnitude, count);
    const double back = Read(nearest);
    if (back == magnitude) {
        found = nearest;
        return true;
    }
    const Decimal other = Neighbour(nearest, back < magnitude ? 1 : -1);
    if (other.digits.size() != nearest.digits.size() || Read(other) != magnitude) return false;
    found = other;
    return true;
}

// The fewest digits that read back. More digits never hurt, so a binary
// search finds them; a computed value mostly needs 16 or 17, a typed one
// few, so 16 is looked at first.
Decimal Shortest(double magnitude) {
    Decimal best;
    if (!ShortestOf(magnitude, 16, best)) {
        ShortestOf(magnitude, 17, best);
        return best;
    }
    int low = 1, high = 16;
    while (low < high) {
        const int middle = (low + high) / 2;
        Decimal candidate;
        if (ShortestOf(magnitude, middle, candidate)) {
            best = candidate;
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    while (best.digits.size() > 1 && best.digits.back() == '0') best.digits.pop_back();
    return best;
}

}  // namespace

char* PrintfScientific(char* first, double value, int precision) {
    const int written = std::snprintf(first, 32, "%.*e", precision, value);
    return first + written;
}

char* PrintfShortest(char* first, double value) {
    if (std::signbit(value)) *first++ = '-';
    const double magnitude = std::fabs(value);
    if (std::isnan(value)) return std::strcpy(first, "nan") + 3;
    if (std::isinf(value)) return std::strcpy(first, "inf") + 3;
    if (magnitude == 0) {
        *first = '0';
        return first + 1;
    }
    const Decimal shortest = Shortest(magnitude);
    const int count = static_cast<int>(shortest.digits.size());
    const int exponent = shortest.exponent;
    const int exponentDigits = std::abs(exponent) >= 100 ? 3 : 2;
    const int scientificLength = count + (count > 1) + 2 + exponentDigits;
    const int fixedLength = exponent >= count - 1 ? exponent + 1
                            : exponent >= 0       ? count + 1
                                                  : count + 1 - exponent;
    if (fixedLength > scientificLength) {
        // d[.ddd]e±xx
        char* out = first;
        *out++ = shortest.digits[0];
        if (count > 1) {
            *out++ = '.';
            out = std::copy(shortest.digits.begin() + 1, shortest.digits.end(), out);
        }
        return out + std::snprintf(out, 8, "e%c%0*d", exponent < 0 ? '-' : '+', exponentDigits,
                                   std::abs(exponent));
    }
    if (exponent >= count - 1) {
        // An integer: its exact digits, as a fixed text has them.
        return first + std::snprintf(first, 32, "%.0f", magnitude);
    }
    char* out = first;
    if (exponent >= 0) {
        out = std::copy(shortest.digits.begin(), shortest.digits.begin() + exponent + 1, out);
        *out++ = '.';
        return std::copy(shortest.digits.begin() + exponent + 1, shortest.digits.end(), out);
    }
    *out++ = '0';
    *out++ = '.';
    out = std::fill_n(out, -exponent - 1, '0');
    return std::copy(shortest.digits.begin(), shortest.digits.end(), out);
}

#if HEADLOSS_HAS_FLOAT_TO_CHARS

char* WriteShortest(char* first, double value) {
    return std::to_chars(first, first + 32, value).ptr;
}

char* WriteScientific(char* first, double value, int precision) {
    return std::to_chars(first, first + 32, value, std::chars_format::scientific, precision).ptr;
}

#else

char* WriteShortest(char* first, double value) {
    return PrintfShortest(first, value);
}

char* WriteScientific(char* first, double value, int precision) {
    return PrintfScientific(first, value, precision);
}

#endif
