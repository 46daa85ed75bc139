/*
 * Collects text in a 64 KiB buffer and passes it to a byte writer in large pieces; what is still
 * buffered at the end goes out only with a last Flush.
 */
#include "output.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "raw_io.h"

namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;

}  // namespace

Output::Output() : Output(WriteStandardOutput) {}

Output::Output(WriteBytes write) : write_(std::move(write)) {
    buffer_.reserve(kBufferBytes);
}

void Output::Write(std::string_view text) {
    // With 65,000 bytes held, a text of 1,000 would pass 65,536, so the held bytes go out first.
    if (buffer_.size() + text.size() > kBufferBytes) Flush();
    buffer_ += text;
    if (buffer_.size() >= kBufferBytes) Flush();
}

void Output::Flush() {
    std::string_view pending = buffer_;
    while (!pending.empty()) {
        const long written = write_(pending.data(), pending.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && errno == EPIPE) throw OutputClosed{};
        if (written < 0)
            throw OutputError(std::string("cannot write the output: ") + std::strerror(errno));
        pending.remove_prefix(static_cast<std::size_t>(written));
    }
    buffer_.clear();
}
