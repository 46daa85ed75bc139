#include "regional_settings.h"

#include <QAbstractEventDispatcher>

#include <windows.h>

// The separator of the user's own settings, as Control Panel writes it.
bool UseRegion(Region region) {
    const char* separator = region == Region::German          ? ","
                            : region == Region::LongSeparator ? ",,"
                                                              : ".";
    return SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator) != 0;
}

// What Control Panel broadcasts to every top-level window once it has
// written the settings, handed to the program's native event filters as Qt's
// Windows platform hands them a window's message.
void AnnounceRegionChange() {
    static const wchar_t section[] = L"intl";
    MSG message{};
    message.message = WM_SETTINGCHANGE;
    message.lParam = reinterpret_cast<LPARAM>(section);
    qintptr result = 0;
    QAbstractEventDispatcher::instance()->filterNativeEvent("windows_generic_MSG", &message,
                                                            &result);
}
