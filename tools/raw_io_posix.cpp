/*
 * Opens inputs close-on-exec and ignores SIGPIPE, so that a closed pipe fails writes with EPIPE.
 */
#include "raw_io.h"

#include <fcntl.h>
#include <cerrno>
#include <csignal>

int OpenForReading(const std::string& path) {
    return open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

void PrepareStandardStreams() {
    std::signal(SIGPIPE, SIG_IGN);
}

bool ReaderWentAway() {
    return errno == EPIPE;
}
