#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "errors.h"

// A row that is not three texts. It fails alone and never reaches the
// calculation, so the record keeps its values.
class EBadRow : public Exception {
  public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EBadRow"; }
};

// One row of input: the texts of the flow, the diameter and the length.
// Only the first three fields and at most kMaxBytes of text are kept, so a
// row costs bounded memory whatever the input holds.
class Row {
  public:
    static constexpr std::size_t kFields = 3;
    static constexpr std::size_t kMaxBytes = std::size_t{1} << 20;

    void Clear();
    void Add(char c);
    void NextField() { ++fieldCount_; }
    // The input ended inside a quoted CSV field.
    void MarkUnclosedQuote() { unclosedQuote_ = true; }

    // The three texts; throws EBadRow for a row that cannot be computed.
    const std::array<std::string, kFields>& Fields() const;

  private:
    std::array<std::string, kFields> fields_;
    std::size_t fieldCount_ = 1;
    std::size_t bytes_ = 0;
    bool unclosedQuote_ = false;
};
