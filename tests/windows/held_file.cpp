// Holds a file open as a program that holds no running mark may (a virus
// scanner, an editor): others may read it, but not delete it. Says "held" on
// its standard output once it holds the file, and holds it until its
// standard input ends.
//
// Usage: held_file.exe FILE

#include <windows.h>

#include <cstdio>
#include <iostream>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: held_file.exe FILE\n");
        return 1;
    }
    const HANDLE file = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "held_file: CreateFileW failed (error %lu)\n", GetLastError());
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    for (std::string line; std::getline(std::cin, line);) {
    }
    CloseHandle(file);
    return 0;
}
