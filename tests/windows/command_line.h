#pragma once

#include <windows.h>

// The command line after this program's own name, as the shell passed it:
// the command that the test's helpers run.
inline const wchar_t* CommandAfterOwnName() {
    const wchar_t* at = GetCommandLineW();
    const bool quoted = *at == L'"';
    for (++at; *at && (quoted ? *at != L'"' : *at != L' ' && *at != L'\t'); ++at) {
    }
    if (quoted && *at) ++at;
    while (*at == L' ' || *at == L'\t') ++at;
    return at;
}
