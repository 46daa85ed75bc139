#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "errors.h"

// A row that is not three texts. It fails alone and never reaches the
// calculation, so the record keeps its values.
class EBadRow : public Exception {
  public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EBadRow"; }
};

// One row of input: its fields as read, in one buffer of kMaxBytes allocated
// once, so a row costs bounded memory whatever the input holds. A longer row
// is only counted, not kept.
class Row {
  public:
    static constexpr std::size_t kFields = 3;
    static constexpr std::size_t kMaxBytes = std::size_t{1} << 20;

    Row() : text_(new char[kMaxBytes]) {}

    void Clear() {
        bytes_ = 0;
        fieldEnds_.clear();
        unclosedQuote_ = false;
    }
    void Add(char c) {
        if (bytes_ < kMaxBytes) text_[bytes_] = c;
        ++bytes_;
    }
    // A separator takes a byte of the row too, so that the number of fields
    // kept is bounded by the row's length.
    void NextField() {
        if (bytes_ < kMaxBytes) fieldEnds_.push_back(bytes_);
        ++bytes_;
    }
    // The input ended inside a quoted CSV field.
    void MarkUnclosedQuote() { unclosedQuote_ = true; }
    bool EndsInsideQuotes() const { return unclosedQuote_; }

    // The texts of the flow, the diameter and the length; throws EBadRow for
    // a row that cannot be computed.
    std::array<std::string_view, kFields> Fields() const;

    // The fields as read, to write them back: none for a row too long to keep.
    std::size_t FieldCount() const { return bytes_ > kMaxBytes ? 0 : fieldEnds_.size() + 1; }
    std::string_view Field(std::size_t i) const;

  private:
    std::unique_ptr<char[]> text_;
    std::size_t bytes_ = 0;
    std::vector<std::size_t> fieldEnds_;  // of each field but the last
    bool unclosedQuote_ = false;
};
