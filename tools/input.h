#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

// A file, or standard input for "-", read through a fixed buffer so that
// any input size costs the same memory; or bytes that the input's owner
// hands over as they come (a library's caller reading a stream).
class Input {
  public:
    // Throws InputError when the file cannot be opened. beforeWait runs
    // before each read that may block, so that output already made can be
    // seen by whoever is waiting for it.
    Input(const std::string& name, std::function<void()> beforeWait);
    // An input of handed-over bytes: reading past the bytes held throws
    // InputPending until End() says that no more come.
    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    static constexpr int kEnd = -1;

    // Skips a UTF-8 byte-order mark at the very start, as spreadsheets write
    // one before their "CSV UTF-8". Returns true if there was one.
    bool SkipByteOrderMark();

    // The next byte, or kEnd. Throws InputError when reading fails.
    int Get() {
        return pos_ < end_ || Refill() ? static_cast<unsigned char>(buffer_[pos_++]) : kEnd;
    }
    int Peek() {
        return pos_ < end_ || Refill() ? static_cast<unsigned char>(buffer_[pos_]) : kEnd;
    }
    // Where the next row starts. An input of handed-over bytes keeps them
    // from there on, so that a row cut off by InputPending is read again
    // whole from there once more bytes have come (Rewind).
    void Mark() { mark_ = pos_; }
    void Rewind() { pos_ = mark_; }
    void Append(std::string_view bytes);
    void End() { ended_ = true; }

    // True for a CR that ends a line: one before LF, or at the end of input.
    bool EndsLine(int c) { return c == '\r' && (Peek() == '\n' || Peek() == kEnd); }
    // The next byte after any empty lines, or kEnd: an empty line is no row.
    int GetAfterEmptyLines() {
        int c = Get();
        while (c == '\n' || EndsLine(c)) c = Get();
        return c;
    }

  private:
    bool Refill();
    bool ReadMore();

    std::string name_;
    std::function<void()> beforeWait_;
    int fd_;
    std::string buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::size_t mark_ = 0;
    bool ended_ = false;
};

// An input of handed-over bytes has none left for now.
struct InputPending {};

// A file that cannot be opened or read; the message names it.
class InputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The UTF-8 byte-order mark.
inline constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
