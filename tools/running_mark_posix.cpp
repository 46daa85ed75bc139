#include "running_mark.h"

// Debian's package manager replaces the files of a running program safely:
// the program keeps the ones it has opened.
void MarkRunning() {}
