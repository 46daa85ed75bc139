// What Windows itself says about the program's windows, for the test that
// meets the installed program under Wine as a person would. Each command
// prints one line and exits with 0, or 1 when what it looks for is not there.
//
//   window_probe window TITLE     left top width height normal|maximized|minimized
//                                 active|inactive client-left client-top
//                                 client-width client-height of the visible
//                                 top-level window with that title: its frame as
//                                 a person sees it, its state, whether it has the
//                                 keyboard and its client area, all in screen pixels
//   window_probe restore TITLE    restores that window from maximised or minimised,
//                                 as its taskbar button does, then reports it as
//                                 `window` does
//   window_probe moves TITLE      waits up to 60 s for the window with that title
//                                 to appear, then watches it for 5 s: prints the
//                                 rectangle of each place and size it stood at in
//                                 the normal state from its first visible moment,
//                                 "x y width height" separated by ", "; exits
//                                 with 1 when it did not appear. Prints
//                                 "watching" first, once it looks.
//   window_probe windows          the titles, frames, states and keyboard of all
//                                 visible top-level windows with a title, for a
//                                 failure's message
//   window_probe decimal MARK     sets the user's decimal separator and announces
//                                 the change to every window, as Control Panel does
//   window_probe dpi TITLE DPI    tells that window that its DPI is now DPI, as
//                                 Windows does when it moves to a monitor of that
//                                 scale: WM_GETDPISCALEDSIZE asks for its size at
//                                 DPI, then WM_DPICHANGED gives the window
//                                 rectangle of that size (or, unanswered, the
//                                 present one scaled by the ratio of the DPIs),
//                                 its top-left corner kept. Prints "answered"
//                                 and the width and height of the client area
//                                 the answer leaves inside the window's frame at
//                                 DPI, or "unanswered"; then reports the window
//                                 as `window` does
//   window_probe resize TITLE WIDTH HEIGHT
//                                 gives that window a client area of that size,
//                                 its top-left corner kept, as a person's drag of
//                                 its border ends; then reports it as `window` does
#include <windows.h>
// After windows.h, which it needs.
#include <dwmapi.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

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

HWND FindWindowTitled(const wchar_t* title) {
    Search search{title, nullptr};
    EnumWindows(MatchTitle, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Windows 10 and 11 draw most of the resize borders invisible; DWM knows the
// frame a person sees. Without composition (Wine) it is the window rectangle.
RECT VisibleFrame(HWND window) {
    RECT frame{};
    if (FAILED(DwmGetWindowAttribute(window, DWMWA_EXTENDED_FRAME_BOUNDS, &frame, sizeof frame)))
        GetWindowRect(window, &frame);
    return frame;
}

const char* State(HWND window) {
    return IsZoomed(window) ? "maximized" : IsIconic(window) ? "minimized" : "normal";
}

const char* Keyboard(HWND window) {
    return GetForegroundWindow() == window ? "active" : "inactive";
}

int PrintWindow(HWND window) {
    const RECT frame = VisibleFrame(window);
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    std::printf("%ld %ld %ld %ld %s %s %ld %ld %ld %ld\n", frame.left, frame.top,
                frame.right - frame.left, frame.bottom - frame.top, State(window), Keyboard(window),
                origin.x, origin.y, client.right, client.bottom);
    return 0;
}

BOOL CALLBACK PrintTitled(HWND window, LPARAM parameter) {
    auto* count = reinterpret_cast<int*>(parameter);
    wchar_t title[256] = {};
    if (!IsWindowVisible(window) || !GetWindowTextW(window, title, 256)) return TRUE;
    char utf8[1024] = {};
    WideCharToMultiByte(CP_UTF8, 0, title, -1, utf8, sizeof utf8, nullptr, nullptr);
    const RECT frame = VisibleFrame(window);
    std::printf("%s\"%s\" %ld %ld %ld %ld %s %s", (*count)++ ? ", " : "", utf8, frame.left,
                frame.top, frame.right - frame.left, frame.bottom - frame.top, State(window),
                Keyboard(window));
    return TRUE;
}

int PrintWindows() {
    int count = 0;
    EnumWindows(PrintTitled, reinterpret_cast<LPARAM>(&count));
    std::printf("%s\n", count ? "" : "none");
    return 0;
}

// Polled as fast as Windows answers: a window that moves after it appears
// stands at its first place for a moment, however short.
int PrintMoves(const wchar_t* title) {
    std::printf("watching\n");
    std::fflush(stdout);
    const ULONGLONG start = GetTickCount64();
    HWND window = nullptr;
    while (!(window = FindWindowTitled(title))) {
        if (GetTickCount64() - start > 60000) return 1;
    }
    std::vector<RECT> places;
    const ULONGLONG seen = GetTickCount64();
    while (GetTickCount64() - seen < 5000 && IsWindow(window)) {
        RECT rect{};
        if (!IsIconic(window) && !IsZoomed(window) && GetWindowRect(window, &rect) &&
            (places.empty() || !EqualRect(&places.back(), &rect)))
            places.push_back(rect);
    }
    for (std::size_t index = 0; index < places.size(); ++index) {
        const RECT& place = places[index];
        std::printf("%s%ld %ld %ld %ld", index ? ", " : "", place.left, place.top,
                    place.right - place.left, place.bottom - place.top);
    }
    std::printf("\n");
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

// A message's pointer to a structure in the window's own process: nothing
// carries it across to there, so the structure is written into that process
// and read back after.
class RemoteStruct {
  public:
    RemoteStruct(HWND window, std::size_t size) : size_(size) {
        DWORD id = 0;
        GetWindowThreadProcessId(window, &id);
        process_ =
            OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id);
        if (process_) there_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    }
    ~RemoteStruct() {
        if (there_) VirtualFreeEx(process_, there_, 0, MEM_RELEASE);
        if (process_) CloseHandle(process_);
    }
    RemoteStruct(const RemoteStruct&) = delete;
    RemoteStruct& operator=(const RemoteStruct&) = delete;

    bool Write(const void* data) {
        return there_ && WriteProcessMemory(process_, there_, data, size_, nullptr);
    }
    bool Read(void* data) {
        return there_ && ReadProcessMemory(process_, there_, data, size_, nullptr);
    }
    LPARAM Address() const { return reinterpret_cast<LPARAM>(there_); }

  private:
    std::size_t size_;
    HANDLE process_ = nullptr;
    void* there_ = nullptr;
};

RECT FrameAt(HWND window, int dpi) {
    RECT frame{};
    AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), FALSE,
                             static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)),
                             static_cast<UINT>(dpi));
    return frame;
}

// The size of the window at the new DPI, as the window answers
// WM_GETDPISCALEDSIZE, or false when it leaves that to Windows.
bool AskedSize(HWND window, int dpi, SIZE* size) {
    RemoteStruct remote(window, sizeof *size);
    return remote.Write(size) &&
           SendMessageW(window, WM_GETDPISCALEDSIZE, static_cast<WPARAM>(dpi), remote.Address()) &&
           remote.Read(size);
}

// As Windows moves a window to a monitor of another DPI: first the size,
// then the rectangle (by default the present one scaled by MulDiv).
int ChangeDpi(HWND window, int dpi) {
    RECT rect{};
    GetWindowRect(window, &rect);
    const int from = static_cast<int>(GetDpiForWindow(window));
    SIZE size{MulDiv(rect.right - rect.left, dpi, from), MulDiv(rect.bottom - rect.top, dpi, from)};
    if (AskedSize(window, dpi, &size)) {
        const RECT frame = FrameAt(window, dpi);
        std::printf("answered %ld %ld\n", size.cx - (frame.right - frame.left),
                    size.cy - (frame.bottom - frame.top));
    } else {
        std::printf("unanswered\n");
    }
    const RECT suggested{rect.left, rect.top, rect.left + size.cx, rect.top + size.cy};
    RemoteStruct remote(window, sizeof suggested);
    if (!remote.Write(&suggested)) return 1;
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), remote.Address());
    return PrintWindow(window);
}

int Resize(HWND window, int width, int height) {
    RECT rect{};
    GetWindowRect(window, &rect);
    const RECT frame = FrameAt(window, static_cast<int>(GetDpiForWindow(window)));
    SetWindowPos(window, nullptr, rect.left, rect.top, width + frame.right - frame.left,
                 height + frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
    return PrintWindow(window);
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    // Screen pixels as they are, whatever the DPI: no scaling for an old program.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    if (argc == 2 && std::wstring(argv[1]) == L"windows") return PrintWindows();
    if (argc == 4 && std::wstring(argv[1]) == L"dpi") {
        HWND window = FindWindowTitled(argv[2]);
        return window ? ChangeDpi(window, _wtoi(argv[3])) : 1;
    }
    if (argc == 5 && std::wstring(argv[1]) == L"resize") {
        HWND window = FindWindowTitled(argv[2]);
        return window ? Resize(window, _wtoi(argv[3]), _wtoi(argv[4])) : 1;
    }
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: window_probe window|restore|moves TITLE | windows | "
                     "decimal MARK | dpi TITLE DPI | resize TITLE WIDTH HEIGHT\n");
        return 2;
    }
    const std::wstring command = argv[1];
    if (command == L"window" || command == L"restore") {
        HWND window = FindWindowTitled(argv[2]);
        if (!window) return 1;
        if (command == L"restore") {
            ShowWindow(window, SW_RESTORE);
            SetForegroundWindow(window);
        }
        return PrintWindow(window);
    }
    if (command == L"moves") return PrintMoves(argv[2]);
    if (command == L"decimal") {
        char mark[8] = {};
        WideCharToMultiByte(CP_ACP, 0, argv[2], -1, mark, sizeof mark, nullptr, nullptr);
        return AnnounceDecimalMark(mark);
    }
    std::fprintf(stderr, "window_probe: unknown command\n");
    return 2;
}
