#pragma once

#include "options.h"
#include "output.h"

// Runs every row of the inputs through one calculator, whose texts have the
// given decimal mark, and writes a line for each; a table with a header
// starts with the names of its columns. Returns 0 when every row was
// computed, 1 when any failed. Throws InputError, OutputError or
// OutputClosed, which end the run.
int RunBatch(const Options& options, char decimalMark, Output& output);
