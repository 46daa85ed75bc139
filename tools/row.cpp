#include "row.h"

void Row::Clear() {
    for (std::string& field : fields_) field.clear();
    fieldCount_ = 1;
    bytes_ = 0;
    unclosedQuote_ = false;
}

void Row::Add(char c) {
    if (++bytes_ > kMaxBytes || fieldCount_ > kFields) return;
    fields_[fieldCount_ - 1] += c;
}

const std::array<std::string, Row::kFields>& Row::Fields() const {
    if (unclosedQuote_) throw EBadRow("The input ends inside a quoted field");
    if (bytes_ > kMaxBytes)
        throw EBadRow("The row is longer than " + std::to_string(kMaxBytes) + " bytes");
    if (fieldCount_ != kFields)
        throw EBadRow("A row needs 3 fields (flow, diameter, length), this one has " +
                      std::to_string(fieldCount_));
    return fields_;
}
