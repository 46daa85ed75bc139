// Holds the running mark of a folder as another user's program running from
// there holds it: the mark exists, but the current user may not open it.
// Wine has one user, so the test of the installer makes the other one's
// mark through this. Says "held" on its standard output once it holds the
// mark, and holds it until its standard input ends.
//
// Usage: foreign_mark.exe FOLDER

#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "running_mark.h"

namespace {

int Fail(const char* what) {
    std::fprintf(stderr, "foreign_mark: %s failed (error %lu)\n", what, GetLastError());
    return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: foreign_mark.exe FOLDER\n");
        return 1;
    }
    const std::wstring name = RunningMarkName(argv[1]);
    if (name.empty()) return Fail("RunningMarkName");
    HANDLE mark = CreateMutexW(nullptr, FALSE, name.c_str());
    if (!mark) return Fail("CreateMutexW");
    // Made, it keeps this handle's rights; from now on only the system may
    // open it, as another user's default security lets only that user and
    // the system in.
    PSECURITY_DESCRIPTOR descriptor;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;GA;;;SY)", SDDL_REVISION_1,
                                                              &descriptor, nullptr))
        return Fail("ConvertStringSecurityDescriptorToSecurityDescriptorW");
    if (!SetKernelObjectSecurity(mark, DACL_SECURITY_INFORMATION, descriptor))
        return Fail("SetKernelObjectSecurity");
    LocalFree(descriptor);
    std::printf("held\n");
    std::fflush(stdout);
    for (std::string line; std::getline(std::cin, line);) {
    }
    return 0;
}
