#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define HEADLOSS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEADLOSS_ASAN 1
#endif
#endif

// Bytes the program holds: the allocator's live total (under AddressSanitizer
// its own count, since its quarantine keeps freed blocks resident).
std::size_t LiveHeapBytes();

// Bytes of the program in memory: its resident set (working set on
// Windows). Without meaning under AddressSanitizer, whose quarantine grows it
// by design.
std::size_t ResidentBytes();
