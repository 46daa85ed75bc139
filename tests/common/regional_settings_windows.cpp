#include "regional_settings.h"

#include <windows.h>

// The separator of the user's own settings, as Control Panel writes it.
void UseRegion(Region region) {
    const char* separator = region == Region::German          ? ","
                            : region == Region::LongSeparator ? ",,"
                                                              : ".";
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator);
}
