#include "rows.h"

// A quote opens quoting only at the start of a field; any other stray quote,
// and text after a closing quote, is kept as it stands, so the calculation
// reports the field exactly as it was written.
bool ReadCsvRow(Input& input, Row& row, char delimiter) {
    int c = input.GetAfterEmptyLines();
    if (c == Input::kEnd) return false;
    row.Clear();
    bool atFieldStart = true;
    bool quoted = false;
    for (; c != Input::kEnd; c = input.Get()) {
        if (quoted) {
            if (c != '"') {
                row.Add(static_cast<char>(c));
            } else if (input.Peek() == '"') {
                row.Add(static_cast<char>(input.Get()));
            } else {
                quoted = false;
            }
        } else if (c == delimiter) {
            row.NextField();
            atFieldStart = true;
            continue;
        } else if (c == '\n') {
            break;
        } else if (c == '"' && atFieldStart) {
            quoted = true;
        } else if (!input.EndsLine(c)) {
            row.Add(static_cast<char>(c));
        }
        atFieldStart = false;
    }
    if (quoted) row.MarkUnclosedQuote();
    return true;
}
