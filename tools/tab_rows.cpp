#include "rows.h"

bool ReadTabRow(Input& input, Row& row) {
    int c = input.Get();
    if (c == Input::kEnd) return false;
    row.Clear();
    for (; c != Input::kEnd && c != '\n'; c = input.Get()) {
        if (input.EndsLine(c)) continue;
        if (c == '\t') {
            row.NextField();
        } else {
            row.Add(static_cast<char>(c));
        }
    }
    return true;
}
