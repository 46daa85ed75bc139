/*
 * Keeps the separator in one variable; a reload replaces whatever was set directly.
 */
#include "decimal_mark.h"

#include "user_decimal_mark.h"

namespace {

char mark = '.';

}  // namespace

char DecimalMark() noexcept {
    return mark;
}

void ReloadDecimalMark() {
    mark = UserDecimalMark();
}

void SetDecimalMark(char newMark) noexcept {
    mark = newMark;
}
