#include "raw_io.h"

#include <fcntl.h>
#include <io.h>
#include <cstdio>

// Windows opens files and the standard streams in text mode, which turns
// CR LF into LF and ends the input at the first Ctrl-Z byte: binary mode
// keeps every byte, and the output is then the same bytes as elsewhere.
int OpenForReading(const std::string& path) {
    return _open(path.c_str(), _O_RDONLY | _O_BINARY);
}

void PrepareStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}
