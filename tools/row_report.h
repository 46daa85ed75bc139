#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "errors.h"
#include "head_loss.h"
#include "row.h"

// Why a row failed, as it is reported.
struct RowFailure {
    const char* className;  // the error's class, a name of the program's own
    std::string message;    // as the user is shown it
};

// What became of one row, held by value: the report outlives the
// calculation and the error it may have ended in.
struct RowOutcome {
    std::uint64_t number;               // counted from 1 across all inputs
    std::string result;                 // the text of the head loss, without a failure
    std::optional<RowFailure> failure;  // why the row failed, if it did
    std::optional<TCalcState> state;    // the record after the row, when it is reported
    const Row* input;                   // the batch's row as read, when it is written back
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
