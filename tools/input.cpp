#include "input.h"

#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "raw_io.h"

namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;
// No descriptor: the bytes are handed over (open() gives -1 only on failure).
constexpr int kHandedOver = -2;

std::string Shown(const std::string& name) {
    return name == "-" ? std::string("standard input") : "'" + name + "'";
}

}  // namespace

Input::Input(const std::string& name, std::function<void()> beforeWait)
    : name_(name),
      beforeWait_(std::move(beforeWait)),
      fd_(name == "-" ? STDIN_FILENO : OpenForReading(name)),
      buffer_(kBufferBytes, '\0') {
    if (fd_ < 0) throw InputError("cannot open " + Shown(name_) + ": " + std::strerror(errno));
}

Input::Input() : fd_(kHandedOver) {}

Input::~Input() {
    if (fd_ != STDIN_FILENO && fd_ != kHandedOver) close(fd_);
}

void Input::Append(std::string_view bytes) {
    buffer_.erase(0, mark_);
    pos_ -= mark_;
    mark_ = 0;
    buffer_ += bytes;
    end_ = buffer_.size();
}

bool Input::SkipByteOrderMark() {
    const std::string_view mark = kByteOrderMark;
    const auto held = [this] { return std::string_view(buffer_).substr(pos_, end_ - pos_); };
    // A pipe may hand over the first bytes one at a time; a terminal's user
    // must not have to type more than a line before it is computed.
    while (held().size() < mark.size() && mark.starts_with(held()) && ReadMore()) {
    }
    const bool found = held().starts_with(mark);
    if (found) pos_ += mark.size();
    return found;
}

bool Input::Refill() {
    if (fd_ == kHandedOver) return ReadMore();
    pos_ = 0;
    end_ = 0;
    return ReadMore();
}

// Appends what the file gives next to the bytes held; there must be room.
bool Input::ReadMore() {
    // A terminal can give more after an end of file; the input ends at the first.
    if (ended_) return false;
    if (fd_ == kHandedOver) throw InputPending{};
    beforeWait_();
    ssize_t got;
    do {
        got = read(fd_, buffer_.data() + end_, buffer_.size() - end_);
    } while (got < 0 && errno == EINTR);
    if (got < 0) throw InputError("cannot read " + Shown(name_) + ": " + std::strerror(errno));
    end_ += static_cast<std::size_t>(got);
    ended_ = got == 0;
    return !ended_;
}
