#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct Options {
    bool csv = false;
    bool json = false;
    bool state = false;
    bool header = false;     // the first row of each input names the columns
    bool keepInput = false;  // each output row carries the row's own fields
    bool help = false;
    bool version = false;
    std::optional<char> decimalMark;
    std::optional<char> delimiter;    // of CSV fields, when not the comma
    std::vector<std::string> inputs;  // never empty; "-" is standard input
};

// A command line that cannot be followed; the message says why.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The decimal mark and the CSV delimiter a text names, as the options take
// them. Throw UsageError for a text that cannot be one.
char DecimalMarkFrom(const std::string& text);
char DelimiterFrom(const std::string& text);

// Reads the arguments after the program name. Throws UsageError.
Options ParseOptions(const std::vector<std::string>& arguments);

// The separator of the input's fields: a tab, or the CSV delimiter.
char FieldDelimiter(const Options& options);

// Throws UsageError when the delimiter given is the decimal mark in force,
// which would make "1,5" two fields.
void CheckDelimiterAgainst(char decimalMark, const Options& options);
