/*
 * Turns a command line into one batch run, and the ways it can end into an exit status. Run parses
 * the arguments, settles the decimal mark and passes both to RunBatch, whose 0 or 1 becomes the
 * status; exceptions rise to main, which answers with 2.
 */
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "batch.h"
#include "help.h"
#include "project_version.h"
#include "raw_io.h"
#include "running_mark.h"
#include "user_decimal_mark.h"

namespace {

constexpr int kUsageOrInputFailed = 2;

int Fail(const std::string& message) {
    std::fprintf(stderr, "headloss: %s\n", message.c_str());
    return kUsageOrInputFailed;
}

int Run(const std::vector<std::string>& arguments) {
    const Options options = ParseOptions(arguments);
    if (options.help || options.version) {
        std::fputs(options.help ? kHelpText : VersionText("headloss").c_str(), stdout);
        // Flushed here so that a failed write shows in the status.
        return std::fflush(stdout) == 0 ? 0 : kUsageOrInputFailed;
    }
    const char decimalMark = options.decimalMark ? *options.decimalMark : UserDecimalMark();
    // Has to wait for the mark, which may come from UserDecimalMark instead of the arguments:
    // '--csv --delimiter=;' parses, but is refused here if the mark is ';'.
    CheckDelimiterAgainst(decimalMark, options);
    Output output;
    return RunBatch(options, decimalMark, output);
}

}  // namespace

int main(int argc, char** argv) {
    MarkRunning();
    PrepareStandardStreams();
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        return Fail(std::string(error.what()) + "\nTry 'headloss --help' for more information.");
    } catch (const OutputClosed&) {
        return kUsageOrInputFailed;
    } catch (const std::exception& error) {
        // InputError and OutputError, whose messages name what failed.
        return Fail(error.what());
    }
}
