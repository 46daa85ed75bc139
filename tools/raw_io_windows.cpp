#include "raw_io.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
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

// A pipe whose reader has closed it fails a write with ERROR_NO_DATA (Wine:
// ERROR_PIPE_NOT_CONNECTED), which the C runtime gives as EINVAL.
bool ReaderWentAway() {
    if (errno == EPIPE) return true;
    return errno == EINVAL && (_doserrno == ERROR_NO_DATA || _doserrno == ERROR_PIPE_NOT_CONNECTED);
}
