// One calculation of the head loss, timed by the program itself so that the
// same measure runs on every platform, WebAssembly under Node included: a
// few rows over and over for about a second; prints the nanoseconds per
// calculation.
#include <chrono>
#include <cstdio>
#include <string>

#include "head_loss.h"

namespace {

struct Row {
    const char* flow;
    const char* diameter;
    const char* length;
};

constexpr Row kRows[] = {
    {"100", "100", "1000"},
    {"0.5", "100", "1000"},
    {"12.5", "250", "3000"},
    {"3600", "600", "50"},
};

// Runs the rows `rounds` times; returns the seconds taken. The results'
// lengths are summed so that no calculation can be left out.
double Run(Calculator& calculator, long rounds, std::size_t& sink) {
    const auto started = std::chrono::steady_clock::now();
    for (long round = 0; round < rounds; ++round) {
        for (const Row& row : kRows)
            sink += calculator.CalculateHeadLoss(row.flow, row.diameter, row.length).size();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

}  // namespace

int main() {
    Calculator calculator;
    std::size_t sink = 0;
    long rounds = 1000;
    double seconds = Run(calculator, rounds, sink);  // also the warm-up
    while (seconds < 1.0) {
        rounds *= 2;
        seconds = Run(calculator, rounds, sink);
    }
    const double calculations = static_cast<double>(rounds) * std::size(kRows);
    std::printf("%.1f ns per calculation (%.0f calculations, %zu result bytes)\n",
                seconds * 1e9 / calculations, calculations, sink);
    return 0;
}
