// Starts a program as the Windows shell starts it from a shortcut, with the
// show command of the shortcut's "Run" setting in its start-up information,
// for the test that meets the installed program under Wine as a person would
// (tests/windows/installed_window.py).
//
//   launcher normal|maximized|minimized PROGRAM
//
// First shows its own window, "Launcher", a text field standing for the
// window the user was working in, and waits until it has the keyboard; then
// starts PROGRAM with SW_SHOWNORMAL, SW_SHOWMAXIMIZED or SW_SHOWMINNOACTIVE
// and keeps its own window answering until PROGRAM ends. Exits with
// PROGRAM's exit code, or prints why it could not and exits with 125.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kFailed = 125;

int Fail(const char* what) {
    std::fprintf(stderr, "launcher: %s (error %lu)\n", what, GetLastError());
    return kFailed;
}

// The window with a text field that has the keyboard whenever the window has.
LRESULT CALLBACK LauncherWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                            8, 8, 260, 24, window, nullptr, GetModuleHandleW(nullptr), nullptr);
            return 0;
        case WM_SETFOCUS:
            SetFocus(GetWindow(window, GW_CHILD));
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Answers what has come for this thread's window. Ctrl+A selects the whole
// field, as in the text fields of Windows 10, which Wine's lack.
void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_KEYDOWN && message.wParam == 'A' && GetKeyState(VK_CONTROL) < 0) {
            SendMessageW(message.hwnd, EM_SETSEL, 0, -1);
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: launcher normal|maximized|minimized PROGRAM\n");
        return kFailed;
    }
    const std::wstring how = argv[1];
    WORD show;
    if (how == L"normal")
        show = SW_SHOWNORMAL;
    else if (how == L"maximized")
        show = SW_SHOWMAXIMIZED;
    else if (how == L"minimized")
        show = SW_SHOWMINNOACTIVE;
    else
        return Fail("unknown show command");

    // Away from where the program's window stands, so that neither hides the
    // other.
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = LauncherWindow;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"Launcher";
    RegisterClassW(&windowClass);
    HWND own = CreateWindowExW(0, L"Launcher", L"Launcher", WS_OVERLAPPEDWINDOW, 8, 8, 300, 120,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!own) return Fail("cannot create its window");
    ShowWindow(own, SW_SHOWNORMAL);
    SetForegroundWindow(own);
    const ULONGLONG deadline = GetTickCount64() + 20000;
    while (GetForegroundWindow() != own) {
        if (GetTickCount64() > deadline) return Fail("its window never got the keyboard");
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        Pump();
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = show;
    PROCESS_INFORMATION process{};
    std::wstring commandLine = L"\"" + std::wstring(argv[2]) + L"\"";
    if (!CreateProcessW(argv[2], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return Fail("cannot start the program");
    CloseHandle(process.hThread);
    while (MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, INFINITE, QS_ALLINPUT) !=
           WAIT_OBJECT_0)
        Pump();
    DWORD exitCode = kFailed;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hProcess);
    DestroyWindow(own);
    return static_cast<int>(exitCode);
}
