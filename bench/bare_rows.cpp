// The batch tool's work on a file of rows with nothing of its own: the whole
// file read at once, each row's three texts read by the C library's
// correctly rounded strtold_l, the calculation's steps on the x87 (the two
// table lookups included), and the head loss written with one exact
// to_chars, a line each, to standard output. bench/batch.sh runs it on the
// tool's rows: what the tool costs beyond it is its own.
//
//   bare_rows FILE > /dev/null
#include <locale.h>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "float_mode.h"
#include "tables.h"

namespace {

const locale_t kC = newlocale(LC_ALL_MASK, "C", nullptr);

// Reads the text that starts at `at` and ends before `end`, which it
// overwrites with a NUL; returns the position after `end`.
char* Read(char* at, char end, long double& value) {
    char* stop = at;
    while (*stop != end) ++stop;
    *stop = '\0';
    value = strtold_l(at, nullptr, kC);
    return stop + 1;
}

double HeadLoss(long double flow, long double diameter, long double length) {
    const double q = static_cast<double>(flow / 3600.0L);
    const double d = static_cast<double>(diameter);
    const double l = static_cast<double>(length);
    const double pi = 3.1415926;
    const double area = static_cast<double>(((d / 2000.0L) * pi) * (d / 2000.0L));
    const double velocity = static_cast<double>(q / static_cast<long double>(area));
    const double resistance = LookupSpecificResistance(d);
    const double factor =
        static_cast<double>(static_cast<long double>(LookupCorrection(velocity)) * resistance);
    return static_cast<double>(((static_cast<long double>(factor) * l) * q) * q);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: bare_rows FILE\n", stderr);
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    text += '\n';
    const FloatMode mode;
    std::string out;
    char line[40];
    for (char* at = text.data(); at < text.data() + text.size() - 1;) {
        long double flow, diameter, length;
        at = Read(Read(Read(at, '\t', flow), '\t', diameter), '\n', length);
        char* end = std::to_chars(line, line + sizeof line - 1, HeadLoss(flow, diameter, length),
                                  std::chars_format::scientific, 17)
                        .ptr;
        *end++ = '\n';
        out.append(line, end);
        if (out.size() > 60000) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
