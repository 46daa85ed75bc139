// Writes generated calculations as tab-separated rows (flow, diameter,
// length), for running one file through every build of the batch tool.
//
//   make_rows ROWS SEED MARK
#include <cstdio>
#include <cstdlib>

#include "calculation_texts.h"

int main(int argc, char** argv) {
    if (argc != 4 || argv[3][0] == '\0' || argv[3][1] != '\0') {
        std::fputs("usage: make_rows ROWS SEED MARK\n", stderr);
        return 2;
    }
    CalculationTexts texts(std::strtoull(argv[2], nullptr, 10), argv[3][0]);
    for (long row = std::strtol(argv[1], nullptr, 10); row > 0; --row) {
        const auto [flow, diameter, length] = texts.Next();
        std::printf("%s\t%s\t%s\n", flow.c_str(), diameter.c_str(), length.c_str());
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
