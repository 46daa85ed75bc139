#include "batch.h"

#include <memory>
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

}  // namespace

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

    // Computes the input's rows. An input of handed-over bytes that has
    // none left for now stops it before the row that needs more
    // (InputPending); the next call goes on with that row.
    void Run(Input& input, bool first) {
        if (!begun_ && !Begin(input, first)) return;
        for (input.Mark(); read_(input, row_, delimiter_); input.Mark()) ComputeRow();
        begun_ = false;
    }

    std::uint64_t Rows() const { return outcome_.number; }
    std::uint64_t FailedRows() const { return failedRows_; }

  private:
    // The input's first row, after its byte-order mark: a header, or the
    // first row to compute. Writes nothing before it is read whole, so that
    // a pending input begins again from its start. Returns false for an
    // input without rows.
    bool Begin(Input& input, bool first) {
        input.Mark();
        const bool byteOrderMark = input.SkipByteOrderMark();
        if (!read_(input, row_, delimiter_)) return false;
        begun_ = true;
        // The table is in the first input's own encoding, byte-order mark included.
        if (byteOrderMark && first && table_) output_.Write(kByteOrderMark);
        // A header whose quote never closes took the whole input into
        // itself: it fails as a row, so that the loss is reported.
        if (options_.header && !row_.EndsInsideQuotes())
            WriteHeaderOnce();
        else
            ComputeRow();
        return true;
    }

    void ComputeRow() {
        ++outcome_.number;
        line_.clear();
        failedRows_ += !RunRow();
        format_(line_, outcome_);
        output_.Write(line_);
    }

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
    std::uint64_t failedRows_ = 0;
    bool begun_ = false;
    bool headerWritten_ = false;
};

int RunBatch(const Options& options, char decimalMark, Output& output) {
    Batch batch(options, decimalMark, output);
    for (const std::string& name : options.inputs) {
        Input input(name, [&output] { output.Flush(); });
        batch.Run(input, &name == &options.inputs.front());
    }
    output.Flush();
    return batch.FailedRows() ? 1 : 0;
}

HandedOverBatch::HandedOverBatch(const Options& options, char decimalMark, Output& output)
    : output_(output), batch_(std::make_unique<Batch>(options, decimalMark, output)) {}

HandedOverBatch::~HandedOverBatch() = default;

void HandedOverBatch::Append(std::string_view bytes) {
    input_.Append(bytes);
    Run();
}

int HandedOverBatch::End() {
    input_.End();
    Run();
    output_.Flush();
    return batch_->FailedRows() ? 1 : 0;
}

std::uint64_t HandedOverBatch::Rows() const {
    return batch_->Rows();
}

std::uint64_t HandedOverBatch::FailedRows() const {
    return batch_->FailedRows();
}

void HandedOverBatch::Run() {
    try {
        batch_->Run(input_, true);
    } catch (const InputPending&) {
        input_.Rewind();
    }
}
