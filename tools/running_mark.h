#pragma once

#ifdef _WIN32
#include <string>
#endif

// Makes the running program known to its installer and uninstaller, so that
// they leave the folder it runs from alone until it ends. Call once, early.
void MarkRunning();

#ifdef _WIN32
// The name of the mark that the programs running from FOLDER hold. The
// installer computes the same name for the folder it is about to change
// (data/windows/NSIS.template.in): Global\, the application ID, and a hash
// of the folder's final path (by any name it is reached, the same), or the
// full long path of a folder that is not there, without a trailing
// backslash, upper-cased. Empty when the folder has no such path.
std::wstring RunningMarkName(const std::wstring& folder);
#endif
