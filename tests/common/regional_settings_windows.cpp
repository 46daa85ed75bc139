#include "regional_settings.h"

#include <windows.h>

// The separator of the user's own settings, as Control Panel writes it.
void UseRegion(Region region) {
    const char* separator = region == Region::German          ? ","
                            : region == Region::LongSeparator ? ",,"
                                                              : ".";
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator);
}

// What Control Panel broadcasts to every top-level window once it has
// written the settings, here to this program's thread.
void AnnounceRegionChange() {
    static const wchar_t section[] = L"intl";
    PostThreadMessageW(GetCurrentThreadId(), WM_SETTINGCHANGE, 0,
                       reinterpret_cast<LPARAM>(section));
}
