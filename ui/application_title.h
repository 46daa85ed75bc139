#pragma once

#include <QString>

// The application title that the taskbar and the error boxes show, derived
// from the program file's path: the name after the last "/" or "\", cut at
// its first dot, every character after the first in lower case. So
// "/usr/bin/PIPE.EXE" gives "Pipe" and "pipe.calc.exe" gives "pipe".
QString ApplicationTitle(const QString& programPath);
