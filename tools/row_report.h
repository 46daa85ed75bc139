#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "errors.h"
#include "head_loss.h"
#include "row.h"

// What became of one row.
struct RowOutcome {
    std::uint64_t number;     // counted from 1 across all inputs
    std::string_view result;  // the text of the head loss, when error is null
    const Exception* error;   // the failure, or null
    const TCalcState* state;  // the record after the row, when it is reported
    const Row* input;         // the row as read, when it is written back
};

// Each appends one line, with its line end, for the row.
using FormatRow = std::function<void(std::string& line, const RowOutcome& outcome)>;

// "RESULT" or "error<TAB>MESSAGE", then with the record "<TAB>VALUE" for each
// of its quantities in the record's order.
void FormatPlainRow(std::string& line, const RowOutcome& outcome);

// One JSON object: "row", with the row as read "input" with its fields,
// then "result" or "error" (the class) and "message", then with the record
// "state" with its quantities by name.
void FormatJsonRow(std::string& line, const RowOutcome& outcome);
