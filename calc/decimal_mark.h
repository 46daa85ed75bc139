#pragma once

// The decimal separator that number texts are read and written with. It comes
// from the user's regional settings: on Windows the user's default locale,
// elsewhere the numeric locale as the environment sets it (LC_ALL, LC_NUMERIC,
// LANG); a separator that is not exactly one byte gives '.'.
char DecimalMark() noexcept;

// Reads the separator from the user's current regional settings. Until
// the first call the separator is '.'.
void ReloadDecimalMark();

// Sets the separator directly, for callers that take it from elsewhere.
void SetDecimalMark(char mark) noexcept;
