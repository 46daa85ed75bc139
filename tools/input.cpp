#include "input.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;

std::string Shown(const std::string& name) {
    return name == "-" ? std::string("standard input") : "'" + name + "'";
}

}  // namespace

Input::Input(const std::string& name, std::function<void()> beforeWait)
    : name_(name),
      beforeWait_(std::move(beforeWait)),
      fd_(name == "-" ? STDIN_FILENO : open(name.c_str(), O_RDONLY | O_CLOEXEC)),
      buffer_(kBufferBytes, '\0') {
    if (fd_ < 0) throw InputError("cannot open " + Shown(name_) + ": " + std::strerror(errno));
}

Input::~Input() {
    if (fd_ != STDIN_FILENO) close(fd_);
}

bool Input::Refill() {
    // A terminal can give more after an end of file; the input ends at the first.
    if (ended_) return false;
    beforeWait_();
    ssize_t got;
    do {
        got = read(fd_, buffer_.data(), buffer_.size());
    } while (got < 0 && errno == EINTR);
    if (got < 0) throw InputError("cannot read " + Shown(name_) + ": " + std::strerror(errno));
    pos_ = 0;
    end_ = static_cast<std::size_t>(got);
    ended_ = got == 0;
    return !ended_;
}
