#pragma once

#include <string>

#include "double_chars.h"

// The shortest text that reads back as the same double: "-0" for negative
// zero, "inf", "-inf" and "nan" for the values that are not finite.
inline void AppendShortest(std::string& text, double value) {
    char digits[32];
    char* const end = WriteShortest(digits, value);
    text.append(digits, end);
}
