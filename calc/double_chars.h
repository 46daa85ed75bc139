#pragma once

// Doubles to text exactly as std::to_chars writes them, on every C++
// library: emscripten's libc++ has std::to_chars for integers only. Where
// the library lacks it, the C library's printf, which rounds exactly, and
// strtod, which reads exactly, give the same bytes.

// std::to_chars(first, last, value): the shortest text that reads back as
// the same double, in fixed or scientific notation, whichever is shorter
// (fixed on a tie); "inf", "nan", with a '-' for a negative sign.
// Writes at most 32 characters; returns the end.
char* WriteShortest(char* first, double value);

// std::to_chars(first, last, value, std::chars_format::scientific,
// precision) for a finite value: "d.ddde±xx". Writes at most 32 characters
// for a precision up to 17; returns the end.
char* WriteScientific(char* first, double value, int precision);

// The same through printf and strtod on any library, for the tests that
// compare them with std::to_chars where it is there.
char* PrintfShortest(char* first, double value);
char* PrintfScientific(char* first, double value, int precision);
