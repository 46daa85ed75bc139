/*
 * Formats one RowOutcome as a plain or a JSON line. Null pointers steer both: error chooses
 * between result and message, and state adds the record's quantities, read through the member
 * pointers in kCalcStateFields, so both formats list them in the same order. The row as read
 * appears only in JSON.
 */
#include "row_report.h"

#include "json_text.h"
#include "plain_text.h"
#include "shortest_double.h"

void FormatPlainRow(std::string& line, const RowOutcome& outcome) {
    if (outcome.error == nullptr) {
        line += outcome.result;
    } else {
        line += "error\t";
        // Escaped, because a tab or line end in the message would split the line into more fields
        // or rows.
        AppendPlainText(line, ShownMessage(*outcome.error));
    }
    if (outcome.state != nullptr) {
        for (const TCalcStateField& field : kCalcStateFields) {
            line += '\t';
            AppendShortest(line, outcome.state->*field.member);
        }
    }
    line += '\n';
}

void FormatJsonRow(std::string& line, const RowOutcome& outcome) {
    line += "{\"row\": ";
    line += std::to_string(outcome.number);
    if (outcome.input != nullptr) {
        line += ", \"input\": [";
        // FieldCount is 0 for a row too long to keep, which gives an empty list.
        for (std::size_t i = 0; i < outcome.input->FieldCount(); ++i) {
            if (i > 0) line += ", ";
            AppendJsonString(line, outcome.input->Field(i));
        }
        line += ']';
    }
    if (outcome.error == nullptr) {
        line += ", \"result\": ";
        AppendJsonString(line, outcome.result);
    } else {
        line += ", \"error\": ";
        AppendJsonString(line, outcome.error->ClassName());
        line += ", \"message\": ";
        AppendJsonString(line, ShownMessage(*outcome.error));
    }
    if (outcome.state != nullptr) {
        line += ", \"state\": {";
        const char* separator = "";
        for (const TCalcStateField& field : kCalcStateFields) {
            line += separator;
            AppendJsonString(line, field.name);
            line += ": ";
            AppendJsonNumber(line, outcome.state->*field.member);
            separator = ", ";
        }
        line += '}';
    }
    line += "}\n";
}
