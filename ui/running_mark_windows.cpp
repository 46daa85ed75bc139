#include "running_mark.h"

#include <windows.h>

#include <string>

// Windows cannot delete the files of a running program, so the installer
// and the uninstaller look first for a mutex of this name and wait until it
// is gone. The program holds one in its own session and one in the global
// namespace, which an installer elevated from another session sees as well;
// Windows drops both when the program ends, however it ends. A mark that
// cannot be made stops nothing: the program runs without it.
void MarkRunning(const char* name) {
    const std::wstring id(name, name + std::char_traits<char>::length(name));
    for (const wchar_t* space : {L"Local\\", L"Global\\"})
        CreateMutexW(nullptr, FALSE, (space + id).c_str());
}
