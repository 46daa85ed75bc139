// Runs a command and prints its exit code whole, for the test of the
// installer: Wine ends with a Windows program's exit code as Linux keeps a
// process's, in its low 8 bits, where 1618 reads as 82 and 3010 as 194.
// Prints the exit code as the last line of its standard output and exits
// with 0, or prints why it could not run the command and exits with 125.
//
// Usage: exit_code.exe PROGRAM [ARGUMENT...]

#include <windows.h>

#include <cstdio>
#include <string>

#include "command_line.h"

int wmain(int argc, wchar_t**) {
    if (argc < 2) {
        std::fprintf(stderr, "Usage: exit_code.exe PROGRAM [ARGUMENT...]\n");
        return 125;
    }
    std::wstring command = CommandAfterOwnName();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "exit_code: CreateProcessW failed (error %lu)\n", GetLastError());
        return 125;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode;
    if (!GetExitCodeProcess(process.hProcess, &exitCode)) {
        std::fprintf(stderr, "exit_code: GetExitCodeProcess failed (error %lu)\n", GetLastError());
        return 125;
    }
    std::printf("\n%lu\n", exitCode);
    return 0;
}
