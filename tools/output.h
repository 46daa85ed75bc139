#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

// Takes bytes as they are: returns how many it took, perhaps fewer than
// SIZE, or -1 with errno set, as write() does.
using WriteBytes = std::function<long(const char* data, std::size_t size)>;

// Standard output, or another writer, through a fixed buffer.
class Output {
  public:
    Output();
    explicit Output(WriteBytes write);

    void Write(std::string_view text);
    // Throws OutputClosed when the reader has gone, OutputError otherwise.
    void Flush();

  private:
    WriteBytes write_;
    std::string buffer_;
};

// Nobody reads the output any more (a closed pipe): nothing more to do.
struct OutputClosed {};

class OutputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
