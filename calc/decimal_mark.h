#pragma once

// The decimal separator that number texts are read and written with. It comes
// from the process's numeric locale as the environment sets it (LC_ALL,
// LC_NUMERIC, LANG); a separator that is not exactly one byte gives '.'.
char DecimalMark() noexcept;

// Reads the separator from the environment's current locale settings. Until
// the first call the separator is '.'.
void ReloadDecimalMark();

// Sets the separator directly, for callers that take it from elsewhere.
void SetDecimalMark(char mark) noexcept;
