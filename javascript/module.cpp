// The package's one boundary into C++: the calculator of calc/ and the
// batch tool's run over handed-over bytes, behind plain C functions that
// take and give bytes, numbers and addresses (pipe-head-loss.js wraps them).
// Texts cross as UTF-8 with their lengths, so that any text is read whole.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "batch.h"
#include "errors.h"
#include "float_mode.h"
#include "head_loss.h"
#include "options.h"

namespace {

// What a failure was, as the package's error classes tell it.
enum Outcome : int { kComputed, kConvertError, kInvalidOp, kZeroDivide, kOverflow, kOtherError };

int OutcomeOf(const Exception& error) {
    if (dynamic_cast<const EConvertError*>(&error)) return kConvertError;
    if (dynamic_cast<const EInvalidOp*>(&error)) return kInvalidOp;
    if (dynamic_cast<const EZeroDivide*>(&error)) return kZeroDivide;
    if (dynamic_cast<const EOverflow*>(&error)) return kOverflow;
    return kOtherError;
}

// The text of the last call: a result, an error's message, or a file run's
// output. It stays valid until the next call.
std::string answer;

template <class Calculate>
int Compute(std::string& text, Calculate calculate) {
    try {
        calculate(text);
        return kComputed;
    } catch (const Exception& error) {
        text = ShownMessage(error);
        return OutcomeOf(error);
    }
}

// What make() gives, or `refused` when it throws UsageError, whose message
// is then the answer.
template <class Make>
auto Following(Make make, decltype(make()) refused) {
    try {
        return make();
    } catch (const UsageError& error) {
        answer = error.what();
        return refused;
    }
}

// A file run: the batch tool's run over bytes handed over as they come,
// writing what it makes into its own text.
struct FileRun {
    explicit FileRun(const Options& options, char decimalMark)
        : options(options),
          output([this](const char* data, std::size_t size) {
              written.append(data, size);
              return static_cast<long>(size);
          }),
          batch(this->options, decimalMark, output) {}

    const Options options;
    std::string written;
    Output output;
    HandedOverBatch batch;
};

// Flags of a file run, as pipe-head-loss.js sets them.
enum FileFlag : int { kCsv = 1, kJson = 2, kState = 4, kHeader = 8, kKeepInput = 16 };

}  // namespace

extern "C" {

// A calculator whose texts have the decimal mark the text names, as the
// batch tool takes it. Null when it cannot be one; the answer then says why.
EMSCRIPTEN_KEEPALIVE Calculator* NewCalculator(const char* mark, std::size_t markBytes) {
    return Following([&] { return new Calculator(DecimalMarkFrom(std::string(mark, markBytes))); },
                     static_cast<Calculator*>(nullptr));
}

// The same for a calculator's new mark. Returns false when it cannot be one.
EMSCRIPTEN_KEEPALIVE bool SetCalculatorDecimalMark(Calculator* calculator, const char* mark,
                                                   std::size_t markBytes) {
    return Following(
        [&] {
            calculator->SetDecimalMark(DecimalMarkFrom(std::string(mark, markBytes)));
            return true;
        },
        false);
}

EMSCRIPTEN_KEEPALIVE void DeleteCalculator(Calculator* calculator) {
    delete calculator;
}

// The record's ten quantities, in its order, as doubles side by side.
EMSCRIPTEN_KEEPALIVE const TCalcState* CalculatorState(const Calculator* calculator) {
    static_assert(sizeof(TCalcState) == std::size(kCalcStateFields) * sizeof(double));
    return &calculator->CalcState();
}

// The answer of the last call: its address, its length in *bytes.
EMSCRIPTEN_KEEPALIVE const char* Answer(std::size_t* bytes) {
    *bytes = answer.size();
    return answer.data();
}

// One calculation from the three texts, one after another in TEXTS. Returns
// an Outcome; the answer is the result's text or the error's message.
EMSCRIPTEN_KEEPALIVE int CalculateOne(Calculator* calculator, const char* texts,
                                      std::size_t flowBytes, std::size_t diameterBytes,
                                      std::size_t lengthBytes) {
    const std::string_view all(texts, flowBytes + diameterBytes + lengthBytes);
    return Compute(answer, [&](std::string& text) {
        text = calculator->CalculateHeadLoss(all.substr(0, flowBytes),
                                             all.substr(flowBytes, diameterBytes),
                                             all.substr(flowBytes + diameterBytes));
    });
}

// ROWS calculations in one floating-point mode, in order. TEXTS holds each
// row's flow, diameter and length one after another; ENDS[i] is where the
// i-th text ends. For each row: its Outcome, its value (the record's head
// loss, or NaN), and, with STATES, the record after it (ten doubles a row).
// The answer holds each row's text or message, ANSWER_ENDS[i] where the
// i-th ends.
EMSCRIPTEN_KEEPALIVE void CalculateMany(Calculator* calculator, const char* texts,
                                        const std::uint32_t* ends, std::size_t rows,
                                        std::uint8_t* outcomes, double* values,
                                        std::uint32_t* answerEnds, TCalcState* states) {
    answer.clear();
    std::string text;
    const FloatMode mode;
    std::uint32_t start = 0;
    const auto next = [&](std::size_t i) {
        const std::string_view field(texts + start, ends[i] - start);
        start = ends[i];
        return field;
    };
    for (std::size_t row = 0; row < rows; ++row) {
        const std::string_view flow = next(3 * row);
        const std::string_view diameter = next(3 * row + 1);
        const std::string_view length = next(3 * row + 2);
        outcomes[row] = static_cast<std::uint8_t>(Compute(text, [&](std::string& into) {
            calculator->CalculateHeadLoss(mode, flow, diameter, length, into);
        }));
        values[row] =
            outcomes[row] == kComputed ? calculator->CalcState().HeadLoss : __builtin_nan("");
        if (states) states[row] = calculator->CalcState();
        answer += text;
        answerEnds[row] = static_cast<std::uint32_t>(answer.size());
    }
}

// A file run with the FileFlag FLAGS, the decimal mark and the CSV
// delimiter the texts name (none: the comma). Null when the options cannot
// be followed; the answer then says why.
EMSCRIPTEN_KEEPALIVE FileRun* NewFileRun(int flags, const char* mark, std::size_t markBytes,
                                         const char* delimiter, std::size_t delimiterBytes) {
    return Following(
        [&] {
            Options options{.csv = (flags & kCsv) != 0,
                            .json = (flags & kJson) != 0,
                            .state = (flags & kState) != 0,
                            .header = (flags & kHeader) != 0,
                            .keepInput = (flags & kKeepInput) != 0};
            const char decimalMark = DecimalMarkFrom(std::string(mark, markBytes));
            if (delimiterBytes) {
                if (!options.csv) throw UsageError("a delimiter is for CSV input: set csv as well");
                options.delimiter = DelimiterFrom(std::string(delimiter, delimiterBytes));
            }
            if (FieldDelimiter(options) == decimalMark)
                throw UsageError(std::string("the delimiter '") + decimalMark +
                                 "' is the decimal mark too: choose another delimiter or another "
                                 "decimal mark");
            return new FileRun(options, decimalMark);
        },
        static_cast<FileRun*>(nullptr));
}

// The next bytes of the file: computes the rows they complete. Returns the
// output they made (the run's own text, valid until its next call).
EMSCRIPTEN_KEEPALIVE const char* AppendToFileRun(FileRun* run, const char* bytes, std::size_t size,
                                                 std::size_t* outputBytes) {
    run->written.clear();
    run->batch.Append(std::string_view(bytes, size));
    // What a piece made is out before the next is read, whatever comes next.
    run->output.Flush();
    *outputBytes = run->written.size();
    return run->written.data();
}

// The file's end: its last row and the rest of the output, as above.
EMSCRIPTEN_KEEPALIVE const char* EndFileRun(FileRun* run, std::size_t* outputBytes) {
    run->written.clear();
    run->batch.End();
    *outputBytes = run->written.size();
    return run->written.data();
}

EMSCRIPTEN_KEEPALIVE double FileRunRows(const FileRun* run) {
    return static_cast<double>(run->batch.Rows());
}

EMSCRIPTEN_KEEPALIVE double FileRunFailedRows(const FileRun* run) {
    return static_cast<double>(run->batch.FailedRows());
}

EMSCRIPTEN_KEEPALIVE void DeleteFileRun(FileRun* run) {
    delete run;
}

}  // extern "C"
