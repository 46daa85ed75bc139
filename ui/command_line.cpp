/*
 * Looks for a help or version option and prints its text to standard output; the exit code travels
 * back in an optional, which stays empty when the window should start.
 */
#include "command_line.h"

#include <cstdio>
#include <string_view>

#include "project_version.h"

namespace {

constexpr char kHelpText[] = R"(Usage: pipe-head-loss [OPTION]
Open a window that computes the frictional head loss of water in a cast-iron
pipe.

Type the flow in m3/h, the pipe's inner diameter in mm and its length in m,
then press the confirm button to read the head loss in m. Numbers are written
with the decimal mark of the user's regional settings (on Linux, the locale
that LC_ALL, LC_NUMERIC or LANG names). The window's labels are in Simplified
Chinese. For many pipes at once, the batch tool headloss reads them from
files.

Options:
  -h, --help     print this help and exit
      --version  print version information and exit

Qt's own options, such as -platform and -display, are accepted as well.
)";

int Print(const char* text) {
    std::fputs(text, stdout);
    // Output may still sit in the buffer after fputs, so the flush is what turns a failed write
    // into exit code 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

std::optional<int> AnswerCommandLine(int argc, const char* const argv[]) {
    // Starts after the program name; the first match wins, so "--version --help" prints the
    // version.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") return Print(kHelpText);
        if (argument == "--version") return Print(VersionText("pipe-head-loss").c_str());
    }
    return std::nullopt;
}
