#include "running_mark.h"

#include <windows.h>
// After windows.h, which they need.
#include <sddl.h>
#include <shlwapi.h>

#include <algorithm>

// Windows cannot delete the files of a running program, so the installer
// and the uninstaller look first for a mutex named after the folder they
// change and wait until it is gone. Named in the global namespace, it is
// seen from every session, and by every user. Every copy holds it, whoever
// runs it: its security lets every user and integrity level open it to
// wait on it, and each copy asks for no more; under a creator's default
// security another user's copy, or an unelevated one beside an elevated
// one, could not open it and ran unmarked, and the mark went with the
// first copy. Windows drops it when the last program of the folder ends,
// however it ends. A mark that cannot be made stops nothing: the program
// runs without it.

namespace {

// The text a Win32 function writes into a buffer of the size it is given:
// it returns the length written, or the size it needs when that is more.
template <typename Write>
std::wstring Written(Write write) {
    std::wstring text(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = write(text.data(), static_cast<DWORD>(text.size()));
        if (length == 0) return {};
        if (length < text.size()) {
            text.resize(length);
            return text;
        }
        text.resize(std::max<std::size_t>(length, 2 * text.size()));
    }
}

std::wstring ProgramFolder() {
    const std::wstring path = Written(
        [](wchar_t* buffer, DWORD size) { return GetModuleFileNameW(nullptr, buffer, size); });
    const std::size_t end = path.find_last_of(L'\\');
    return end == std::wstring::npos ? std::wstring() : path.substr(0, end);
}

// The folder's own path, whatever name it was reached by: a SUBST drive, a
// mapped drive, a junction or an 8.3 name resolve to the one final path
// (\\?\C:\... or \\?\UNC\server\share\...), written without its \\?\ prefix
// as a full path is. Empty when the folder cannot be opened.
std::wstring FinalPath(const std::wstring& folder) {
    const HANDLE handle = CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {};
    std::wstring path = Written([&](wchar_t* buffer, DWORD size) {
        return GetFinalPathNameByHandleW(handle, buffer, size, FILE_NAME_NORMALIZED);
    });
    CloseHandle(handle);
    if (path.starts_with(LR"(\\?\UNC\)")) return path.replace(0, 8, LR"(\\)");
    if (path.starts_with(LR"(\\?\)")) return path.erase(0, 4);
    return path;
}

// One spelling per folder: its final path, or for a folder that is not
// there (yet) its full, long name; no trailing backslash, and in capitals,
// as Windows compares file names.
std::wstring FolderKey(const std::wstring& folder) {
    std::wstring key = FinalPath(folder);
    if (key.empty()) {
        key = Written([&](wchar_t* buffer, DWORD size) {
            return GetFullPathNameW(folder.c_str(), size, buffer, nullptr);
        });
        const std::wstring longName = Written([&](wchar_t* buffer, DWORD size) {
            return GetLongPathNameW(key.c_str(), buffer, size);
        });
        if (!longName.empty()) key = longName;
    }
    if (!key.empty() && key.back() == L'\\') key.pop_back();
    CharUpperBuffW(key.data(), static_cast<DWORD>(key.size()));
    return key;
}

}  // namespace

std::wstring RunningMarkName(const std::wstring& folder) {
    std::wstring key = FolderKey(folder);
    BYTE hash[16];
    if (key.empty() ||
        FAILED(HashData(reinterpret_cast<BYTE*>(key.data()),
                        static_cast<DWORD>(key.size() * sizeof(wchar_t)), hash, sizeof hash)))
        return {};
    constexpr wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring name = L"Global\\" HEADLOSS_APP_ID L"-";
    for (const BYTE byte : hash) {
        name += kDigits[byte >> 4];
        name += kDigits[byte & 15];
    }
    return name;
}

// Everyone may wait on the mark (SYNCHRONIZE), from any integrity level
// (a low label, no write up); no one may change it.
constexpr wchar_t kMarkSecurity[] = L"D:(A;;0x00100000;;;WD)S:(ML;;NW;;;LW)";

void MarkRunning() {
    const std::wstring name = RunningMarkName(ProgramFolder());
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (name.empty() || !ConvertStringSecurityDescriptorToSecurityDescriptorW(
                            kMarkSecurity, SDDL_REVISION_1, &descriptor, nullptr))
        return;
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    // Held until the program ends, as a handle that only waits.
    CreateMutexExW(&attributes, name.c_str(), 0, SYNCHRONIZE);
    LocalFree(descriptor);
}
