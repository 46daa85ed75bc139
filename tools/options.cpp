/*
 * Turns the arguments into Options in one pass and throws UsageError for what does not fit.
 * ParseOptions takes each argument as an input, an option with a value (ValueOf, then a check of
 * its character) or a flag (SetFlag), then applies the rules that need the whole list. A clash of
 * delimiter and decimal mark is left to CheckDelimiterAgainst, which needs the mark finally
 * chosen.
 */
#include "options.h"

#include <cctype>
#include <string_view>

namespace {

// Characters a number text is made of, which no separator may be.
bool InNumbers(unsigned char c) {
    // Letters count because a number can hold them, as 1e5 does. The parameter is unsigned because
    // isalnum is undefined for a negative char.
    return std::isalnum(c) || c == '+' || c == '-';
}

bool Printable(unsigned char c) {
    return c > ' ' && c < 0x7F;
}

// The value of the option called name, as "NAME VALUE" or "NAME=VALUE"; none
// if the argument at i is another one. Moves i past the value.
std::optional<std::string> ValueOf(std::string_view name, const std::vector<std::string>& arguments,
                                   std::size_t& i) {
    const std::string& argument = arguments[i];
    if (argument == name) {
        // The caller's loop then steps past the value. It is taken whatever it looks like:
        // '--delimiter --csv' yields '--csv', which DelimiterFrom refuses.
        if (++i == arguments.size())
            throw UsageError("option '" + std::string(name) + "' needs a character");
        return arguments[i];
    }
    // The '=' must follow the name at once, so '--delimiterX' is no match; '--delimiter=' gives an
    // empty text, refused later for its length.
    if (argument.starts_with(name) && argument.size() > name.size() && argument[name.size()] == '=')
        return argument.substr(name.size() + 1);
    return std::nullopt;
}

void SetFlag(const std::string& argument, Options& options) {
    if (argument == "--csv") {
        options.csv = true;
    } else if (argument == "--json") {
        options.json = true;
    } else if (argument == "--state") {
        options.state = true;
    } else if (argument == "--header") {
        options.header = true;
    } else if (argument == "--keep-input") {
        options.keepInput = true;
    } else if (argument == "--help" || argument == "-h") {
        options.help = true;
    } else if (argument == "--version") {
        options.version = true;
    } else {
        throw UsageError("unknown option '" + argument + "'");
    }
}

}  // namespace

char DecimalMarkFrom(const std::string& text) {
    if (text.size() != 1 || !Printable(text[0]) || InNumbers(text[0]))
        throw UsageError(
            "the decimal mark must be one printable character other than a letter, "
            "a digit, '+' or '-', not '" +
            text + "'");
    return text[0];
}

// The quote is CSV's own, so it cannot separate fields.
char DelimiterFrom(const std::string& text) {
    const auto usable = [](unsigned char c) {
        // Tab is named apart because Printable refuses it.
        return c == '\t' || (Printable(c) && !InNumbers(c) && c != '"');
    };
    if (text.size() != 1 || !usable(text[0]))
        throw UsageError(
            "the delimiter must be a tab or one printable character other than a letter, "
            "a digit, '+', '-' or '\"', not '" +
            text + "'");
    return text[0];
}

Options ParseOptions(const std::vector<std::string>& arguments) {
    Options options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone '-' is an input, so it is caught before the option tests; after '--', even
        // '--csv' is an input.
        if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
            options.inputs.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (const auto mark = ValueOf("--decimal-mark", arguments, i)) {
            options.decimalMark = DecimalMarkFrom(*mark);
        } else if (const auto delimiter = ValueOf("--delimiter", arguments, i)) {
            options.delimiter = DelimiterFrom(*delimiter);
        } else {
            SetFlag(argument, options);
        }
    }
    // Checked after the loop, so that '--csv' may also follow '--delimiter'.
    if (options.delimiter && !options.csv)
        throw UsageError("option '--delimiter' is for CSV input: add '--csv'");
    if (options.inputs.empty()) options.inputs.push_back("-");
    return options;
}

char FieldDelimiter(const Options& options) {
    return options.csv ? options.delimiter.value_or(',') : '\t';
}

void CheckDelimiterAgainst(char decimalMark, const Options& options) {
    // An unset delimiter equals no character, so the default comma passes even when the decimal
    // mark is a comma.
    if (options.delimiter == decimalMark)
        throw UsageError(std::string("the delimiter '") + decimalMark +
                         "' is the decimal mark too; choose another delimiter, or another "
                         "decimal mark with '--decimal-mark'");
}
