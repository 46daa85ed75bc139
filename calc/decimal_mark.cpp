#include "decimal_mark.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <locale.h>

namespace {

char mark = '.';

// The separator of the numeric locale that the environment names, read
// without touching the process's own locale.
char EnvironmentDecimalMark() {
    const locale_t environment = newlocale(LC_NUMERIC_MASK, "", nullptr);
    if (environment == nullptr) return '.';
    const char* radix = nl_langinfo_l(RADIXCHAR, environment);
    const char found = (radix != nullptr && std::strlen(radix) == 1) ? radix[0] : '.';
    freelocale(environment);
    return found;
}

}  // namespace

char DecimalMark() noexcept { return mark; }

void ReloadDecimalMark() { mark = EnvironmentDecimalMark(); }

void SetDecimalMark(char newMark) noexcept { mark = newMark; }
