// What one calculation costs next to the C library conversions it is built
// on: three strtold_l for the inputs and one 17-digit to_chars for the
// result, a double. The same texts and values go through both, so the ratio of
// CalculateHeadLoss to Primitives is our overhead. Then the same calculation
// and conversions in each arithmetic: the x87's and MPFR's.
#include <benchmark/benchmark.h>

#include <locale.h>
#include <array>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "float_mode.h"
#include "head_loss.h"
#include "number_text.h"

namespace {

// Rows as people type them: flow m³/h, inner diameter mm, length m.
constexpr std::array<std::array<std::string_view, 3>, 8> kRows = {{
    {"100", "100", "1000"},
    {"36", "150", "2500"},
    {"12.5", "80", "350.5"},
    {"250", "300", "1200"},
    {"0.75", "25", "60"},
    {"1800", "600", "5000"},
    {"4.2", "50", "125.75"},
    {"90", "200", "800"},
}};

// Flattens the rows in order, so row r has its flow, diameter and length at 3r, 3r + 1 and 3r + 2;
// PrimitivesBench relies on this layout.
std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& row : kRows) texts.insert(texts.end(), row.begin(), row.end());
    return texts;
}

// The head losses of the rows, as FormatGeneral receives them.
std::vector<double> HeadLosses() {
    Calculator calculator;
    std::vector<double> values;
    for (const auto& row : kRows) {
        calculator.CalculateHeadLoss(row[0], row[1], row[2]);
        values.push_back(calculator.CalcState().HeadLoss);
    }
    return values;
}

// A fixed "C" locale makes '.' the separator whatever the environment says. It is made once,
// before main, so no benchmark times its creation.
const locale_t kCLocale = newlocale(LC_ALL_MASK, "C", nullptr);

long double Strtold(const std::string& text) {
    return strtold_l(text.c_str(), nullptr, kCLocale);
}

// Precision 17 counts the digits after the point, so 18 significant digits are written. The
// longest finite text, such as "-d.", 17 digits and "e-308", takes 25 characters and fits the
// buffer. No terminating NUL is written.
std::to_chars_result ToChars17(char (&buffer)[48], double value) {
    return std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 17);
}

// As the batch tool calculates: many rows in one floating-point mode.
void CalculateHeadLossBench(benchmark::State& state) {
    const FloatMode mode;
    Calculator calculator;
    std::string text;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& row = kRows[i++ % kRows.size()];
        calculator.CalculateHeadLoss(mode, row[0], row[1], row[2], text);
        benchmark::DoNotOptimize(text);
    }
}

// As the window and a library's caller calculate: each calculation saves
// the caller's floating-point environment, loads its own and restores it.
void CalculateInOwnModeBench(benchmark::State& state) {
    Calculator calculator;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& row = kRows[i++ % kRows.size()];
        benchmark::DoNotOptimize(calculator.CalculateHeadLoss(row[0], row[1], row[2]));
    }
}

// One iteration does the conversions of one row, so its time compares directly with one iteration
// of CalculateHeadLossBench. Texts and values are prepared before the loop and are not timed.
void PrimitivesBench(benchmark::State& state) {
    const std::vector<std::string> texts = Texts();
    const std::vector<double> values = HeadLosses();
    char buffer[48];
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t row = i++ % kRows.size();
        // For row 2 the indices are 6, 7 and 8: "12.5", "80" and "350.5".
        benchmark::DoNotOptimize(Strtold(texts[3 * row]));
        benchmark::DoNotOptimize(Strtold(texts[3 * row + 1]));
        benchmark::DoNotOptimize(Strtold(texts[3 * row + 2]));
        benchmark::DoNotOptimize(ToChars17(buffer, values[row]));
        // The result holds only pointers and an error code, so this makes the characters written
        // to the buffer count as used too.
        benchmark::ClobberMemory();
    }
}

void ParseDecimalBench(benchmark::State& state) {
    const std::vector<std::string> texts = Texts();
    InitFloatMode();
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(ParseDecimal(texts[i++ % texts.size()], '.'));
}

void StrtoldBench(benchmark::State& state) {
    const std::vector<std::string> texts = Texts();
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Strtold(texts[i++ % texts.size()]));
}

void FormatGeneralBench(benchmark::State& state) {
    const std::vector<double> values = HeadLosses();
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(FormatGeneral(values[i++ % values.size()], '.'));
}

template <class Ext>
void CalculateInBench(benchmark::State& state) {
    const FloatMode mode;
    BasicCalculator<Ext> calculator;
    std::string text;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& row = kRows[i++ % kRows.size()];
        calculator.CalculateHeadLoss(mode, row[0], row[1], row[2], text);
        benchmark::DoNotOptimize(text);
    }
}

template <class Ext>
void ParseInBench(benchmark::State& state) {
    const std::vector<std::string> texts = Texts();
    InitFloatMode();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseDecimal<Ext>(texts[i++ % texts.size()], '.'));
}

template <class Ext>
void FormatInBench(benchmark::State& state) {
    const std::vector<double> values = HeadLosses();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatGeneral<Ext>(values[i++ % values.size()], '.'));
}

void ToCharsBench(benchmark::State& state) {
    const std::vector<double> values = HeadLosses();
    char buffer[48];
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ToChars17(buffer, values[i++ % values.size()]));
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(CalculateHeadLossBench)->Name("CalculateHeadLoss");
BENCHMARK(CalculateInOwnModeBench)->Name("CalculateHeadLoss/own mode");
BENCHMARK(PrimitivesBench)->Name("Primitives");
BENCHMARK(ParseDecimalBench)->Name("ParseDecimal");
BENCHMARK(StrtoldBench)->Name("strtold_l");
BENCHMARK(FormatGeneralBench)->Name("FormatGeneral");
BENCHMARK(ToCharsBench)->Name("to_chars");

#if HEADLOSS_HAS_X87_EXTENDED && HEADLOSS_HAS_SOFT_EXTENDED
BENCHMARK(CalculateInBench<X87Extended>)->Name("CalculateHeadLoss/x87");
BENCHMARK(CalculateInBench<SoftExtended>)->Name("CalculateHeadLoss/soft");
BENCHMARK(ParseInBench<X87Extended>)->Name("ParseDecimal/x87");
BENCHMARK(ParseInBench<SoftExtended>)->Name("ParseDecimal/soft");
BENCHMARK(FormatInBench<X87Extended>)->Name("FormatGeneral/x87");
BENCHMARK(FormatInBench<SoftExtended>)->Name("FormatGeneral/soft");
#endif

BENCHMARK_MAIN();
