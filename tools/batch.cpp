#include "batch.h"

#include "head_loss.h"
#include "input.h"
#include "row_report.h"
#include "rows.h"

namespace {

// Runs one row and formats what became of it. Returns false if it failed.
bool RunRow(const Row& row, RowOutcome& outcome, FormatRow format, std::string& line) {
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

}  // namespace

int RunBatch(const Options& options, Output& output) {
    const ReadRow read = options.csv ? ReadCsvRow : ReadTabRow;
    const FormatRow format = options.json ? FormatJsonRow : FormatPlainRow;
    RowOutcome outcome{
        .number = 0, .result = {}, .error = nullptr, .state = options.state ? &CalcState : nullptr};
    Row row;
    std::string line;
    bool anyFailed = false;
    for (const std::string& name : options.inputs) {
        Input input(name, [&output] { output.Flush(); });
        while (read(input, row)) {
            ++outcome.number;
            line.clear();
            anyFailed |= !RunRow(row, outcome, format, line);
            output.Write(line);
        }
    }
    output.Flush();
    return anyFailed ? 1 : 0;
}
