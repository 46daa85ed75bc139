#include "row.h"

#include <string>

std::array<std::string_view, Row::kFields> Row::Fields() const {
    if (unclosedQuote_) throw EBadRow("The input ends inside a quoted field");
    if (bytes_ > kMaxBytes)
        throw EBadRow("The row is longer than " + std::to_string(kMaxBytes) + " bytes");
    if (fieldCount_ != kFields)
        throw EBadRow("A row needs 3 fields (flow, diameter, length), this one has " +
                      std::to_string(fieldCount_));
    const std::string_view text(text_.get(), bytes_);
    return {text.substr(0, fieldEnds_[0]),
            text.substr(fieldEnds_[0], fieldEnds_[1] - fieldEnds_[0]), text.substr(fieldEnds_[1])};
}
