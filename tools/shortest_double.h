#pragma once

#include <charconv>
#include <string>

// The shortest text that reads back as the same double: "-0" for negative
// zero, "inf", "-inf" and "nan" for the values that are not finite.
inline void AppendShortest(std::string& text, double value) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, end);
}
