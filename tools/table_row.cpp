#include "table_row.h"

#include <algorithm>

#include "csv_text.h"
#include "double_chars.h"
#include "plain_text.h"

namespace {

// A tab-separated field holds no tab or line end, so it is kept as it is.
void AppendField(std::string& line, std::string_view text, const TableFormat& format) {
    if (format.csv) {
        AppendCsvField(line, text, format.delimiter);
    } else {
        line += text;
    }
}

// At least three, so that the result columns stay under their names after
// a short row.
void AppendInputFields(std::string& line, const Row& row, const TableFormat& format) {
    const std::size_t columns = std::max(row.FieldCount(), Row::kFields);
    for (std::size_t i = 0; i < columns; ++i) {
        if (i < row.FieldCount()) AppendField(line, row.Field(i), format);
        line += format.delimiter;
    }
}

// A message is made from the input, which may hold any byte; in a
// tab-separated line it is escaped as in the plain output.
void AppendMessage(std::string& line, const std::string& message, const TableFormat& format) {
    if (format.csv) {
        AppendCsvField(line, message, format.delimiter);
    } else {
        AppendPlainText(line, message);
    }
}

// The shortest text that reads back as the same double.
void AppendQuantity(std::string& line, double value, const TableFormat& format) {
    char digits[32];
    char* const end = WriteShortest(digits, value);
    std::replace(digits, end, '.', format.decimalMark);
    AppendField(line, std::string_view(digits, static_cast<std::size_t>(end - digits)), format);
}

void EndLine(std::string& line, const TableFormat& format) {
    line += format.csv ? "\r\n" : "\n";
}

}  // namespace

void FormatTableHeader(std::string& line, const Row& header, bool withState,
                       const TableFormat& format) {
    AppendInputFields(line, header, format);
    line += "head_loss";
    line += format.delimiter;
    line += "error";
    if (withState) {
        for (const TCalcStateField& field : kCalcStateFields) {
            line += format.delimiter;
            line += field.name;
        }
    }
    EndLine(line, format);
}

void FormatTableRow(std::string& line, const RowOutcome& outcome, const TableFormat& format) {
    AppendInputFields(line, *outcome.input, format);
    if (!outcome.failure) AppendField(line, outcome.result, format);
    line += format.delimiter;
    if (outcome.failure) AppendMessage(line, outcome.failure->message, format);
    if (outcome.state) {
        for (const TCalcStateField& field : kCalcStateFields) {
            line += format.delimiter;
            AppendQuantity(line, (*outcome.state).*field.member, format);
        }
    }
    EndLine(line, format);
}
