#pragma once

// The decimal separator of the user's regional settings, from the platform:
// the user's default locale on Windows, the numeric locale that the
// environment names (LC_ALL, LC_NUMERIC, LANG) elsewhere. '.' when the
// separator is not exactly one byte or the settings cannot be read.
char UserDecimalMark();
