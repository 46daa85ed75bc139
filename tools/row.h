#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

#include "errors.h"

// A row that is not three texts. It fails alone and never reaches the
// calculation, so the record keeps its values.
class EBadRow : public Exception {
  public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EBadRow"; }
};

// One row of input: the texts of the flow, the diameter and the length, in
// one buffer of kMaxBytes allocated once, so a row costs bounded memory
// whatever the input holds. A longer row is only counted, not kept.
class Row {
  public:
    static constexpr std::size_t kFields = 3;
    static constexpr std::size_t kMaxBytes = std::size_t{1} << 20;

    Row() : text_(new char[kMaxBytes]) {}

    void Clear() {
        bytes_ = 0;
        fieldCount_ = 1;
        unclosedQuote_ = false;
    }
    void Add(char c) {
        if (bytes_ < kMaxBytes) text_[bytes_] = c;
        ++bytes_;
    }
    void NextField() {
        if (fieldCount_ < kFields) fieldEnds_[fieldCount_ - 1] = bytes_;
        ++fieldCount_;
    }
    // The input ended inside a quoted CSV field.
    void MarkUnclosedQuote() { unclosedQuote_ = true; }

    // The three texts; throws EBadRow for a row that cannot be computed.
    std::array<std::string_view, kFields> Fields() const;

  private:
    std::unique_ptr<char[]> text_;
    std::size_t bytes_ = 0;
    std::size_t fieldCount_ = 1;
    std::array<std::size_t, kFields - 1> fieldEnds_{};
    bool unclosedQuote_ = false;
};
