#pragma once

#include <string>

#include "row.h"
#include "row_report.h"

// The lines of --keep-input: a table in the input's own format, each line
// the row's fields as read, then the head loss, the message and, with the
// record, its quantities.
struct TableFormat {
    bool csv;          // quoted where needed, lines end in CR LF; else tab-separated
    char delimiter;    // between fields
    char decimalMark;  // of the record's quantities
};

// The names of the columns: the header's own, then head_loss, error and,
// with the record, the names of its quantities.
void FormatTableHeader(std::string& line, const Row& header, bool withState,
                       const TableFormat& format);

// The number texts are those of the window, in the run's decimal mark, so
// that a spreadsheet reads them as numbers.
void FormatTableRow(std::string& line, const RowOutcome& outcome, const TableFormat& format);
