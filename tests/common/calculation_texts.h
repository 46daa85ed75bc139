#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>

// Texts for the three fields of a calculation, drawn from a seeded generator:
// mostly numbers as people type them, and the extremes that arithmetic gets
// wrong first: long digit strings, exponents at the limits of the double and
// extended ranges, subnormal and overflowing values, zero diameters (division
// by zero and 0 ÷ 0), texts that are no numbers. Numbers are written with
// the given decimal mark. No text holds a tab, a line end, a double quote or
// the byte 0, so that rows of them can be written as tab-separated lines.
class CalculationTexts {
  public:
    CalculationTexts(std::uint64_t seed, char mark) : random_(seed), mark_(mark) {}

    std::array<std::string, 3> Next() { return {Flow(), Diameter(), Number()}; }

  private:
    std::string Flow() {
        if (Chance(8)) return Pick({"0", "-0", "3600", "6.4717e311", "6.4718e311", "-1e400"});
        return Number();
    }

    // Table bounds, and the sizes that stop a run at its cross-section.
    std::string Diameter() {
        if (Chance(10))
            return Pick({"15.75", "21.25", "50", "80.5", "100", "1500", "1500.000001", "0", "-100",
                         "1e-200", "1.77e-159", "1.513e157", "1.514e157"});
        return Number();
    }

    std::string Number() {
        switch (Below(20)) {
            case 0:
                return LongDigits();
            case 1:
                return Mantissa() + "e" + Exponent();
            case 2:
                return "1.797693134862315" + Digits(1 + Below(8)) + "e308";
            case 3:
                return Mantissa() + "e-" + std::to_string(307 + Below(20));
            case 4:
                return Pick({"", " ", "+", "-", ".", "-.", "e5", "1e5000", "1E4933", "1E-5000",
                             "0x10", "INF", "NAN", "1.5.", "1 e5", "\x7f"});
            case 5:
                return Junk();
            default:
                return Typed();
        }
    }

    std::string Typed() {
        std::string text = Chance(10) ? "-" : "";
        text += Digits(Below(6));
        if (Chance(2)) text += mark_ + Digits(Below(5));
        if (text.empty() || text == "-") text += "1";
        if (Chance(8)) text += "e" + std::string(Chance(2) ? "-" : "") + std::to_string(Below(20));
        return Chance(20) ? " " + text + " " : text;
    }

    std::string LongDigits() {
        std::string digits = Digits(20 + Below(60));
        digits.insert(Below(digits.size() + 1), 1, mark_);
        return digits;
    }

    std::string Mantissa() { return Digits(1 + Below(3)) + mark_ + Digits(Below(20)); }

    // Near the double range (±308), the extended range (±4932, subnormals
    // down to -4951) and the exponent's own limit (500).
    std::string Exponent() {
        static const int kAround[] = {-4951, -4940, -4931, -324, -308, 308, 309, 499, 4931, 4932};
        return std::to_string(kAround[Below(std::size(kAround))] + static_cast<int>(Below(5)) - 2);
    }

    std::string Digits(std::size_t count) {
        std::string digits;
        for (std::size_t i = 0; i < count; ++i) digits += static_cast<char>('0' + Below(10));
        return digits;
    }

    std::string Junk() {
        static const char kChars[] = "0123456789 +-eE.,;'%abcxyz\x01\x1b\x7f\xe4\xb8\xad";
        std::string text;
        for (std::size_t i = Below(8); i > 0; --i) text += kChars[Below(sizeof kChars - 1)];
        return text;
    }

    std::string Pick(std::initializer_list<const char*> texts) {
        return *(texts.begin() + Below(texts.size()));
    }
    bool Chance(std::uint64_t oneIn) { return Below(oneIn) == 0; }
    std::uint64_t Below(std::uint64_t bound) { return random_() % bound; }

    std::mt19937_64 random_;
    char mark_;
};
