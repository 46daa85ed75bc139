#pragma once

#include <exception>
#include <string>

// The errors a calculation can end in. Each carries the message the user is
// shown (before the final period is added) and names its own class, so a
// report can say which kind of failure it was.
class Exception : public std::exception {
  public:
    explicit Exception(std::string message) : message_(std::move(message)) {}

    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }
    virtual const char* ClassName() const noexcept { return "Exception"; }

  private:
    std::string message_;
};

// A text that is not a number.
class EConvertError : public Exception {
  public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EConvertError"; }
};

// Faults reported by the processor.
class EExternal : public Exception {
  public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EExternal"; }
};

class EMathError : public EExternal {
  public:
    using EExternal::EExternal;
    const char* ClassName() const noexcept override { return "EMathError"; }
};

class EInvalidOp : public EMathError {
  public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
    const char* ClassName() const noexcept override { return "EInvalidOp"; }
};

class EZeroDivide : public EMathError {
  public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
    const char* ClassName() const noexcept override { return "EZeroDivide"; }
};

class EOverflow : public EMathError {
  public:
    EOverflow() : EMathError("Floating point overflow") {}
    const char* ClassName() const noexcept override { return "EOverflow"; }
};

// The text the user is shown for a message: a period is added unless the
// text is empty or its last character already closes it ('.', '!', ')', '\'',
// ',', '-', a blank, or anything else that sorts at or below '.'). The text is
// UTF-8; a multi-byte last character is judged by its first byte, so a
// Chinese text gets its period too.
std::string WithClosingPeriod(std::string text);

// The text the user is shown for an error.
inline std::string ShownMessage(const Exception& error) {
    return WithClosingPeriod(error.Message());
}
