/*
 * Maps the byte-level calls onto their POSIX counterparts, which have no text mode and set errno
 * themselves.
 */
#include "raw_io.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

int OpenForReading(const std::string& path) {
    return open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

void PrepareStandardStreams() {
    std::signal(SIGPIPE, SIG_IGN);
}

long WriteStandardOutput(const char* data, std::size_t size) {
    return write(STDOUT_FILENO, data, size);
}
