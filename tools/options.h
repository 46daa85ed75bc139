#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct Options {
    bool csv = false;
    bool json = false;
    bool state = false;
    bool help = false;
    std::optional<char> decimalMark;
    std::vector<std::string> inputs;  // never empty; "-" is standard input
};

// A command line that cannot be followed; the message says why.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments after the program name. Throws UsageError.
Options ParseOptions(const std::vector<std::string>& arguments);
