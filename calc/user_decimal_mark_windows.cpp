#include "user_decimal_mark.h"

#include <windows.h>

// A buffer of two characters: the request fails for a separator of two or
// more, which gives '.' as an empty setting does.
char UserDecimalMark() {
    char separator[2] = {};
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator) == 0)
        return '.';
    return separator[0] != '\0' ? separator[0] : '.';
}
