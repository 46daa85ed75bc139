#include "batch.h"

#include <optional>

#include "head_loss.h"
#include "input.h"
#include "row_report.h"
#include "rows.h"
#include "table_row.h"

namespace {

// Runs one row and formats what became of it. Returns false if it failed.
bool RunRow(const Row& row, RowOutcome& outcome, const FormatRow& format, std::string& line) {
    try {
        const auto [flow, diameter, length] = row.Fields();
        const std::string result = CalculateHeadLoss(flow, diameter, length);
        outcome.result = result;
        outcome.error = nullptr;
        format(line, outcome);
        return true;
    } catch (const Exception& error) {
        outcome.error = &error;
        format(line, outcome);
        return false;
    }
}

// With --keep-input the output is a table like the input, unless it is JSON.
std::optional<TableFormat> TableOf(const Options& options) {
    if (!options.keepInput || options.json) return std::nullopt;
    return TableFormat{.csv = options.csv, .delimiter = FieldDelimiter(options)};
}

FormatRow FormatOf(const Options& options, const std::optional<TableFormat>& table) {
    if (options.json) return FormatJsonRow;
    if (!table) return FormatPlainRow;
    return [format = *table](std::string& line, const RowOutcome& outcome) {
        FormatTableRow(line, outcome, format);
    };
}

// The inputs in turn, their rows through the one record.
class Batch {
  public:
    Batch(const Options& options, Output& output)
        : options_(options),
          output_(output),
          read_(options.csv ? ReadCsvRow : ReadTabRow),
          delimiter_(FieldDelimiter(options)),
          table_(TableOf(options)),
          format_(FormatOf(options, table_)),
          outcome_{.number = 0,
                   .result = {},
                   .error = nullptr,
                   .state = options.state ? &CalcState : nullptr,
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
            anyFailed_ |= !RunRow(row_, outcome_, format_, line_);
            output_.Write(line_);
        }
    }

    bool AnyFailed() const { return anyFailed_; }

  private:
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

int RunBatch(const Options& options, Output& output) {
    Batch batch(options, output);
    for (const std::string& name : options.inputs)
        batch.Run(name, &name == &options.inputs.front());
    output.Flush();
    return batch.AnyFailed() ? 1 : 0;
}
