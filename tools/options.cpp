#include "options.h"

#include <cctype>
#include <string_view>

namespace {

constexpr std::string_view kDecimalMark = "--decimal-mark";

// Any printable ASCII character except those a number text is made of, so
// that the mark can never be mistaken for a digit, a sign or an exponent.
char DecimalMarkFrom(const std::string& text) {
    const auto usable = [](unsigned char c) {
        return c > ' ' && c < 0x7F && !std::isalnum(c) && c != '+' && c != '-';
    };
    if (text.size() != 1 || !usable(static_cast<unsigned char>(text[0])))
        throw UsageError(
            "the decimal mark must be one printable character other than a letter, "
            "a digit, '+' or '-', not '" +
            text + "'");
    return text[0];
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& arguments) {
    Options options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
            options.inputs.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--csv") {
            options.csv = true;
        } else if (argument == "--json") {
            options.json = true;
        } else if (argument == "--state") {
            options.state = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == kDecimalMark) {
            if (++i == arguments.size())
                throw UsageError("option '--decimal-mark' needs a character");
            options.decimalMark = DecimalMarkFrom(arguments[i]);
        } else if (argument.starts_with(std::string(kDecimalMark) + "=")) {
            options.decimalMark = DecimalMarkFrom(argument.substr(kDecimalMark.size() + 1));
        } else {
            throw UsageError("unknown option '" + argument + "'");
        }
    }
    if (options.inputs.empty()) options.inputs.push_back("-");
    return options;
}
