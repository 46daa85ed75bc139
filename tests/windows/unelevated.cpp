// Runs a command as Windows runs the programs of an administrator who has
// not confirmed an elevation: with the limited token that is linked to the
// elevated one. Wine gives every program the elevated token, so the test of
// the installer tries through this what a Windows 10 or 11 administrator
// meets. Ends with the command's exit code, or 125 with a message when the
// command could not be started that way.
//
// Usage: unelevated.exe PROGRAM [ARGUMENT...]

#include <windows.h>

#include <cstdio>
#include <string>

#include "command_line.h"

namespace {

int Fail(const char* what) {
    std::fprintf(stderr, "unelevated: %s failed (error %lu)\n", what, GetLastError());
    return 125;
}

}  // namespace

int wmain(int argc, wchar_t**) {
    if (argc < 2) {
        std::fprintf(stderr, "Usage: unelevated.exe PROGRAM [ARGUMENT...]\n");
        return 125;
    }
    HANDLE token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return Fail("OpenProcessToken");
    TOKEN_LINKED_TOKEN linked;
    DWORD size;
    if (!GetTokenInformation(token, TokenLinkedToken, &linked, sizeof linked, &size))
        return Fail("GetTokenInformation(TokenLinkedToken)");
    TOKEN_ELEVATION elevation;
    if (!GetTokenInformation(linked.LinkedToken, TokenElevation, &elevation, sizeof elevation,
                             &size))
        return Fail("GetTokenInformation(TokenElevation)");
    if (elevation.TokenIsElevated) {
        std::fprintf(stderr, "unelevated: this program runs unelevated already\n");
        return 125;
    }
    HANDLE primary;
    if (!DuplicateTokenEx(linked.LinkedToken, TOKEN_ALL_ACCESS, nullptr, SecurityImpersonation,
                          TokenPrimary, &primary))
        return Fail("DuplicateTokenEx");

    std::wstring command = CommandAfterOwnName();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    if (!CreateProcessAsUserW(primary, nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, &startup, &process))
        return Fail("CreateProcessAsUserW");
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode;
    if (!GetExitCodeProcess(process.hProcess, &exitCode)) return Fail("GetExitCodeProcess");
    return static_cast<int>(exitCode);
}
