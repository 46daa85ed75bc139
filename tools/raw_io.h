#pragma once

#include <cstddef>
#include <string>

// The batch tool reads and writes bytes as they are, through file
// descriptors: read() and close() are on every platform; opening a file,
// readying the standard streams and writing standard output differ.

// Opens a file to read its bytes as they are. Returns -1, with errno set,
// when it cannot.
int OpenForReading(const std::string& path);

// Readies standard input and output for bytes as they are, and lets a reader
// that goes away show up as a failed write, where the run ends quietly,
// instead of as a signal in the middle of it.
void PrepareStandardStreams();

// Writes bytes to standard output as they are. Returns how many it took,
// perhaps fewer than SIZE, or -1 with errno set: EPIPE when the reader has
// gone away (a closed pipe).
long WriteStandardOutput(const char* data, std::size_t size);
