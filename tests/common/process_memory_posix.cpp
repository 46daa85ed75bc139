/*
 * Measures the process's own memory on Linux, from the allocator's or sanitizer's count and from
 * the kernel's page count.
 */
#include "process_memory.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

#ifdef HEADLOSS_ASAN
// From the sanitizer runtime; GCC does not ship its header.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

std::size_t LiveHeapBytes() {
#ifdef HEADLOSS_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

std::size_t ResidentBytes() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        // The second number is the resident size in pages; an unreadable file gives 0 bytes.
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}
