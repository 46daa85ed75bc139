#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// Standard output through a fixed buffer.
class Output {
  public:
    Output();

    void Write(std::string_view text);
    // Throws OutputClosed when the reader has gone, OutputError otherwise.
    void Flush();

  private:
    std::string buffer_;
};

// Nobody reads the output any more (a closed pipe): nothing more to do.
struct OutputClosed {};

class OutputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
