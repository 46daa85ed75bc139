#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "input.h"
#include "options.h"
#include "output.h"

// Runs every row of the inputs through one calculator, whose texts have the
// given decimal mark, and writes a line for each; a table with a header
// starts with the names of its columns. Returns 0 when every row was
// computed, 1 when any failed. Throws InputError, OutputError or
// OutputClosed, which end the run.
int RunBatch(const Options& options, char decimalMark, Output& output);

class Batch;

// A run over one input whose bytes its owner hands over as they come, with
// what RunBatch makes of a file: a library's caller reading a stream. The
// inputs that options name are not read. Each piece computes the rows it
// completes; a row cut off at its end waits for the next.
class HandedOverBatch {
  public:
    HandedOverBatch(const Options& options, char decimalMark, Output& output);
    ~HandedOverBatch();
    HandedOverBatch(const HandedOverBatch&) = delete;
    HandedOverBatch& operator=(const HandedOverBatch&) = delete;

    void Append(std::string_view bytes);
    // The input has ended: computes its last row and writes out the rest.
    // Returns 0 or 1, as RunBatch does.
    int End();

    std::uint64_t Rows() const;
    std::uint64_t FailedRows() const;

  private:
    void Run();

    Output& output_;
    std::unique_ptr<Batch> batch_;
    Input input_;
};
