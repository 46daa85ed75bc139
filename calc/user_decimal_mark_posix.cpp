/*
 * Builds a temporary locale from the environment's settings and reads its radix character.
 */
#include "user_decimal_mark.h"

#include <langinfo.h>
#include <locale.h>
#include <clocale>
#include <cstring>

// Read without touching the process's own locale.
char UserDecimalMark() {
    const locale_t environment = newlocale(LC_NUMERIC_MASK, "", nullptr);
    if (environment == nullptr) return '.';
    const char* radix = nl_langinfo_l(RADIXCHAR, environment);
    const char found = (radix != nullptr && std::strlen(radix) == 1) ? radix[0] : '.';
    // The radix string may live in the locale, so its byte is copied out first.
    freelocale(environment);
    return found;
}
