/*
 * Turns the outcome of one row into one line, tab-separated or JSON, appended to the caller's
 * string. Both formatters choose between result and error by whether a failure is set, and both
 * walk kCalcStateFields for the record, so its quantities come in the same order in either format.
 */
#include "row_report.h"

#include "json_text.h"
#include "plain_text.h"
#include "shortest_double.h"

void FormatPlainRow(std::string& line, const RowOutcome& outcome) {
    if (!outcome.failure) {
        line += outcome.result;
    } else {
        line += "error\t";
        AppendPlainText(line, outcome.failure->message);
    }
    // Does not depend on the failure: a failed row that carries a state gets its quantities after
    // the message.
    if (outcome.state) {
        for (const TCalcStateField& field : kCalcStateFields) {
            line += '\t';
            AppendShortest(line, (*outcome.state).*field.member);
        }
    }
    line += '\n';
}

void FormatJsonRow(std::string& line, const RowOutcome& outcome) {
    line += "{\"row\": ";
    line += std::to_string(outcome.number);
    if (outcome.input != nullptr) {
        line += ", \"input\": [";
        // A row longer than Row::kMaxBytes counts 0 fields, so its input is written as an empty
        // array.
        for (std::size_t i = 0; i < outcome.input->FieldCount(); ++i) {
            if (i > 0) line += ", ";
            AppendJsonString(line, outcome.input->Field(i));
        }
        line += ']';
    }
    if (!outcome.failure) {
        line += ", \"result\": ";
        AppendJsonString(line, outcome.result);
    } else {
        line += ", \"error\": ";
        AppendJsonString(line, outcome.failure->className);
        line += ", \"message\": ";
        AppendJsonString(line, outcome.failure->message);
    }
    if (outcome.state) {
        line += ", \"state\": {";
        const char* separator = "";
        for (const TCalcStateField& field : kCalcStateFields) {
            line += separator;
            AppendJsonString(line, field.name);
            line += ": ";
            AppendJsonNumber(line, (*outcome.state).*field.member);
            separator = ", ";
        }
        line += '}';
    }
    line += "}\n";
}
