#include "raw_io.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>

// Windows opens files and the standard streams in text mode, which turns
// CR LF into LF and ends the input at the first Ctrl-Z byte: binary mode
// keeps every byte, and the output is then the same bytes as elsewhere.
int OpenForReading(const std::string& path) {
    const int fd = _open(path.c_str(), _O_RDONLY | _O_BINARY);
    // Windows refuses to open a folder with "Permission denied"; the user is
    // told what it is instead.
    if (fd < 0 && errno == EACCES) {
        struct _stat info;
        const bool folder = _stat(path.c_str(), &info) == 0 && (info.st_mode & _S_IFDIR);
        errno = folder ? EISDIR : EACCES;
    }
    return fd;
}

void PrepareStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

namespace {

// What a failed write's Windows error is as errno. A pipe whose reader has
// closed it fails a write with ERROR_NO_DATA (Wine: ERROR_PIPE_NOT_CONNECTED),
// which is EPIPE, as on Linux.
int ErrnoOfWriteError(DWORD error) {
    switch (error) {
        case ERROR_NO_DATA:
        case ERROR_BROKEN_PIPE:
        case ERROR_PIPE_NOT_CONNECTED:
            return EPIPE;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_INVALID_HANDLE:
        case ERROR_ACCESS_DENIED:
            return EBADF;
        default:
            return EIO;
    }
}

}  // namespace

// Straight to WriteFile, which says how many bytes it took: the C runtime's
// _write takes a short write for a failure (in Wine's msvcrt, when the
// reader leaves in the middle of a write), and then sets errno from whatever
// error came last, so that the run would end with "Invalid argument".
long WriteStandardOutput(const char* data, std::size_t size) {
    const auto out = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout)));
    // WriteFile counts in a DWORD; the caller writes the rest next.
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    DWORD written = 0;
    if (WriteFile(out, data, chunk, &written, nullptr)) return static_cast<long>(written);
    errno = ErrnoOfWriteError(GetLastError());
    return -1;
}
