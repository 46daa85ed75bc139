/*
 * Cuts the buffer into fields at the recorded ends, and refuses a row without exactly three.
 */
#include "row.h"

#include <string>

std::array<std::string_view, Row::kFields> Row::Fields() const {
    if (unclosedQuote_) throw EBadRow("The input ends inside a quoted field");
    // Tested before the count, which is 0 for such a row.
    if (bytes_ > kMaxBytes)
        throw EBadRow("The row is longer than " + std::to_string(kMaxBytes) + " bytes");
    if (FieldCount() != kFields)
        throw EBadRow("A row needs 3 fields (flow, diameter, length), this one has " +
                      std::to_string(FieldCount()));
    return {Field(0), Field(1), Field(2)};
}

std::string_view Row::Field(std::size_t i) const {
    // With ends 1 and 4, field 1 is bytes 2 and 3: the separator at 1 is skipped.
    const std::size_t begin = i == 0 ? 0 : fieldEnds_[i - 1] + 1;
    const std::size_t end = i < fieldEnds_.size() ? fieldEnds_[i] : bytes_;
    return {text_.get() + begin, end - begin};
}
