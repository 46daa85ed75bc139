// What Windows itself says about the program's windows, for the test that
// meets the installed program under Wine as a person would. Each command
// prints one line and exits with 0, or 1 when what it looks for is not there.
//
//   window_probe window TITLE     left top width height normal|maximized|minimized
//                                 active|inactive of the visible top-level window
//                                 with that title
//   window_probe decimal MARK     sets the user's decimal separator and announces
//                                 the change to every window, as Control Panel does
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

struct Search {
    const wchar_t* title;
    HWND found;
};

BOOL CALLBACK MatchTitle(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<Search*>(parameter);
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    if (IsWindowVisible(window) && std::wcscmp(title, search->title) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

int PrintWindow(const wchar_t* title) {
    Search search{title, nullptr};
    EnumWindows(MatchTitle, reinterpret_cast<LPARAM>(&search));
    if (!search.found) return 1;
    RECT frame{};
    GetWindowRect(search.found, &frame);
    const char* state = IsZoomed(search.found)   ? "maximized"
                        : IsIconic(search.found) ? "minimized"
                                                 : "normal";
    const char* keyboard = GetForegroundWindow() == search.found ? "active" : "inactive";
    std::printf("%ld %ld %ld %ld %s %s\n", frame.left, frame.top, frame.right - frame.left,
                frame.bottom - frame.top, state, keyboard);
    return 0;
}

int AnnounceDecimalMark(const char* mark) {
    if (!SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, mark)) return 1;
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"),
                        SMTO_ABORTIFHUNG, 5000, &answer);
    std::printf("%s\n", mark);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_probe window TITLE | decimal MARK\n");
        return 2;
    }
    const std::wstring command = argv[1];
    if (command == L"window") return PrintWindow(argv[2]);
    if (command == L"decimal") {
        char mark[8] = {};
        WideCharToMultiByte(CP_ACP, 0, argv[2], -1, mark, sizeof mark, nullptr, nullptr);
        return AnnounceDecimalMark(mark);
    }
    std::fprintf(stderr, "window_probe: unknown command\n");
    return 2;
}
