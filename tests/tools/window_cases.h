/*
 * Pairs three typed fields with the text shown for them, plus a flag that tells a message from a
 * result. The rows cover ordinary values, signs and spaces, the limits of a double, and the order
 * in which the fields are read. The table is constant and inline, so every source file that
 * includes it shares one array.
 */
#pragma once

// Rows of three fields and what the window shows for them: the result
// text, or the text of the error box. Every result is the window's own.

struct WindowCase {
    const char* name;
    // The inputs are texts, since surrounding spaces, an empty field or a refused 1,5 could not be
    // expressed as numbers.
    const char* flow;
    const char* diameter;
    const char* length;
    // Compared as text, so each digit counts; the results here have at most 15 significant digits.
    const char* shown;
    bool isError;
};

// A diameter of 1e-170 is 1e-173 in metres, whose square is too small for a double and becomes 0,
// hence the division by zero.
inline const WindowCase kWindowCases[] = {
    {"reference", "100", "100", "1000", "281.867283950617", false},
    {"diameter on a table bound", "36", "100", "1000", "36.5299999999999", false},
    {"low velocity is corrected", "10", "100", "1000", "3.51950331295644", false},
    {"zero flow", "0", "100", "1000", "0", false},
    {"negative flow", "-100", "100", "1000", "1503.37168704355", false},
    {"negative length", "100", "100", "-1000", "-281.867283950617", false},
    {"negative diameter", "100", "-100", "1000", "670216049.382716", false},
    {"spaces around the texts", " 100", "100 ", " 1000 ", "281.867283950617", false},
    {"large result in scientific notation", "36", "100", "1e308", "3.65299999999999E306", false},
    {"small result in scientific notation", "1", "110", "1", "2.87487816185414E-5", false},
    {"head loss underflows to zero", "1", "100", "1e-320", "0", false},
    {"empty flow", "", "x", "1", "'' is not a valid floating point value.", true},
    {"flow is read first", "abc", "x", "1", "'abc' is not a valid floating point value.", true},
    {"text quoted as typed", " 5%", "100", "1", "' 5%' is not a valid floating point value.", true},
    {"comma with a full stop mark", "36", "1,5", "1", "'1,5' is not a valid floating point value.",
     true},
    {"zero diameter", "5", "0", "1", "Floating point division by zero.", true},
    {"negative flow, zero diameter", "-5", "0", "1", "Floating point division by zero.", true},
    {"cross-section too small for a double", "1", "1e-170", "1", "Floating point division by zero.",
     true},
    {"zero over zero", "0", "0", "1", "Invalid floating point operation.", true},
    {"velocity overflows", "3600", "1e-158", "1", "Floating point overflow.", true},
    {"flow overflows before the diameter is read", "1e400", "x", "1", "Floating point overflow.",
     true},
    {"cross-section overflows", "1", "1e200", "1", "Floating point overflow.", true},
    {"head loss overflows", "1e160", "100", "1", "Floating point overflow.", true},
};
