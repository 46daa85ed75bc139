#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

// Copies the first line of its input and leaves, closing the pipe that it
// read from, as `head -n 1` does; on every platform the tests run on.
int main() {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    for (int c = std::getchar(); c != EOF; c = std::getchar()) {
        std::putchar(c);
        if (c == '\n') break;
    }
    return 0;
}
