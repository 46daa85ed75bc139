#include "batch.h"

#include <optional>

#include "float_mode.h"
#include "head_loss.h"
#include "input.h"
#include "row_report.h"
#include "rows.h"
#include "table_row.h"

namespace {

// With --keep-input the output is a table like the input, unless it is JSON.
std::optional<TableFormat> TableOf(const Options& options, char decimalMark) {
    if (!options.keepInput || options.json) return std::nullopt;
    return TableFormat{
        .csv = options.csv, .delimiter = FieldDelimiter(options), .decimalMark = decimalMark};
}

FormatRow FormatOf(const Options& options, const std::optional<TableFormat>& table) {
    if (options.json) return FormatJsonRow;
    if (!table) return FormatPlainRow;
    return [format = *table](std::string& line, const RowOutcome& outcome) {
        FormatTableRow(line, outcome, format);
    };
}

// The inputs in turn, their rows through the one calculator, in the
// calculation's floating-point mode from the first row to the last.
class Batch {
  public:
    Batch(const Options& options, char decimalMark, Output& output)
        : options_(options),
          output_(output),
          calculator_(decimalMark),
          read_(options.csv ? ReadCsvRow : ReadTabRow),
          delimiter_(FieldDelimiter(options)),
          table_(TableOf(options, decimalMark)),
          format_(FormatOf(options, table_)),
          outcome_{.number = 0,
                   .result = {},
                   .failure = std::nullopt,
                   .state = std::nullopt,
                   .input = options.keepInput ? &row_ : nullptr} {}

    void Run(const std::string& name, bool first) {
        Input input(name, [this] { output_.Flush(); });
        // The table is in the first input's own encoding, byte-order mark included.
        if (input.SkipByteOrderMark() && first && table_) output_.Write(kByteOrderMark);
        bool more = read_(input, row_, delimiter_);
        // A header whose quote never closes took the whole input into
        // itself: it fails as a row, so that the loss is reported.
        if (options_.header && more && !row_.EndsInsideQuotes()) {
            WriteHeaderOnce();
            more = read_(input, row_, delimiter_);
        }
        for (; more; more = read_(input, row_, delimiter_)) {
            ++outcome_.number;
            line_.clear();
            anyFailed_ |= !RunRow();
            format_(line_, outcome_);
            output_.Write(line_);
        }
    }

    bool AnyFailed() const { return anyFailed_; }

  private:
    // Runs the row into the outcome. Returns false if it failed.
    bool RunRow() {
        try {
            const auto [flow, diameter, length] = row_.Fields();
            calculator_.CalculateHeadLoss(mode_, flow, diameter, length, outcome_.result);
            outcome_.failure.reset();
        } catch (const Exception& error) {
            outcome_.failure = RowFailure{error.ClassName(), ShownMessage(error)};
        }
        if (options_.state) outcome_.state = calculator_.CalcState();
        return !outcome_.failure;
    }

    // Every input has its header; the table needs one.
    void WriteHeaderOnce() {
        if (!table_ || headerWritten_) return;
        line_.clear();
        FormatTableHeader(line_, row_, options_.state, *table_);
        output_.Write(line_);
        headerWritten_ = true;
    }

    const Options& options_;
    Output& output_;
    const FloatMode mode_;
    Calculator calculator_;
    const ReadRow read_;
    const char delimiter_;
    const std::optional<TableFormat> table_;
    const FormatRow format_;
    Row row_;
    RowOutcome outcome_;
    std::string line_;
    bool anyFailed_ = false;
    bool headerWritten_ = false;
};

}  // namespace

int RunBatch(const Options& options, char decimalMark, Output& output) {
    Batch batch(options, decimalMark, output);
    for (const std::string& name : options.inputs)
        batch.Run(name, &name == &options.inputs.front());
    output.Flush();
    return batch.AnyFailed() ? 1 : 0;
}
