/*
 * Fills a row byte by byte up to LF or the end of the input, leaving out characters that EndsLine
 * accepts.
 */
#include "rows.h"

bool ReadTabRow(Input& input, Row& row, char delimiter) {
    int c = input.GetAfterEmptyLines();
    if (c == Input::kEnd) return false;
    row.Clear();
    for (; c != Input::kEnd && c != '\n'; c = input.Get()) {
        if (input.EndsLine(c)) continue;
        if (c == delimiter) {
            row.NextField();
        } else {
            row.Add(static_cast<char>(c));
        }
    }
    return true;
}
