#!/usr/bin/env bash
# How this project runs Windows programs on Linux, in one place: Debian's
# 64-bit Wine, without its debugging chatter, without the offers to
# install .NET and Internet Explorer's engine that a new prefix would make,
# and without its menu builder, which would put an entry into this
# machine's own desktop menus for each shortcut a Windows program makes
# (and takes 10 s of a new prefix's start).
# The prefix is the caller's (WINEPREFIX); the programs load no DLL but
# Windows's own.
#
# Run, it runs a Windows program, or with `wineserver` first Wine's server:
#     tests/windows/wine.sh PROGRAM [ARGUMENT...]
#     tests/windows/wine.sh wineserver -k
# which is how CMake's toolchain (cmake/x86_64-w64-mingw32.cmake) runs the
# build's programs and CTest its tests.
#
# Sourced by a script, it sets WINE and WINESERVER to the two programs,
# exports the environment, and gives
#     use_wine_prefix FOLDER   a prefix of the script's own, made when
#                              missing (WINEPREFIX from then on), and its
#                              server started (start_wine_server)
#     start_wine_server        the prefix's server, which with Wine's own
#                              services stays until end_wine or 30 s after
#                              the last program: each program then starts
#                              at once, where a server that ends on its own
#                              2 s after the last program would be started
#                              again with the services for the next (again
#                              after a `wineserver -k`); and a script
#                              killed before its end_wine leaves nothing
#                              running for long
#     wait_for_wine [SECONDS]  waits until every program of the prefix but
#                              Wine's own services has ended (120 s at
#                              most), and fails after that
#     end_wine                 ends them all, the server too
#     windows_variable NAME    the value of %NAME% in the prefix
#     unix_path PATH           where the Windows path PATH lies on Linux
#     start_x_server FOLDER    an X server of the script's own (Xvfb) for
#                              the windows, DISPLAY exported, its number
#                              kept in FOLDER; fails when it does not start
#     wait_for_window PROGRAM [SECONDS]
#                              waits until PROGRAM (pipe-head-loss.exe)
#                              shows a window (120 s at most), and fails
#                              after that
#     end_x_server             ends the X server
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    if [ "${1-}" = wineserver ]; then
        shift
        exec "$WINESERVER" "$@"
    fi
    exec "$WINE" "$@"
fi

use_wine_prefix() {
    WINEPREFIX=$(realpath -m "$1")
    export WINEPREFIX
    mkdir -p "$WINEPREFIX"
    start_wine_server
    "$WINE" wineboot --init 2>/dev/null
}

start_wine_server() {
    "$WINESERVER" -p30 || { echo "Wine's server did not start for $WINEPREFIX" >&2; return 1; }
}

# Wine's own services, which its server starts and keeps while it runs: by
# their command lines, which begin with the Windows path.
wine_services='^C:\\windows\\system32\\(services|winedevice|plugplay|svchost|rpcss)\.exe|^C:\\windows\\system32\\explorer\.exe /desktop'

# The command lines of the prefix's programs, Wine's services and server
# left out: the processes of Wine's loader (a preloader too, where Wine has
# one) whose environment names the prefix. A program's child is there
# before the program ends: forked, it is the program's copy.
wine_programs() {
    local process
    find /proc -mindepth 2 -maxdepth 2 -name exe -lname "$WINE*" -printf '%h\n' 2>/dev/null |
        while read -r process; do
            grep -qzxF "WINEPREFIX=$WINEPREFIX" "$process/environ" 2>/dev/null || continue
            tr '\0' ' ' <"$process/cmdline" 2>/dev/null && echo
        done | grep -Ev "$wine_services" | grep . || true
}

wait_for_wine() {
    local deadline=$((SECONDS + ${1:-120}))
    while [ -n "$(wine_programs)" ]; do
        [ $SECONDS -lt $deadline ] || { echo "still running: $(wine_programs)" >&2; return 1; }
        sleep 0.1
    done
}

end_wine() {
    "$WINESERVER" -k 2>/dev/null || true
}

# The output of one of Wine's own programs that only read (cmd's echo,
# winepath), without carriage returns. Under load Wine now and then fails
# to start a program (exit code 1, no output): that is said and tried once
# more, and a second failure fails.
wine_output() {
    local output status try
    for try in 1 2; do
        status=0
        output=$("$WINE" "$@") || status=$?
        if [ $status -eq 0 ]; then
            printf '%s\n' "${output//$'\r'/}"
            return 0
        fi
        echo "wine $* failed with exit code $status (try $try of 2): ${output//$'\r'/}" >&2
    done
    return 1
}

windows_variable() { wine_output cmd /c echo "%$1%"; }
unix_path() { wine_output winepath -u "$1"; }

# Wine's desktop draws on the X server it first finds, for every program
# after: start it before Wine's first program, use_wine_prefix's too.
start_x_server() {
    local display=$1/display
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display" 2>/dev/null &
    X_SERVER=$!
    for _ in $(seq 100); do
        grep -q '^[0-9][0-9]*$' "$display" 2>/dev/null && break
        sleep 0.1
    done
    grep -q '^[0-9][0-9]*$' "$display" 2>/dev/null || return 1
    DISPLAY=:$(cat "$display")
    export DISPLAY
}

wait_for_window() {
    # A first start in a new prefix, on a busy machine, may take a minute.
    timeout "${2:-120}" xdotool search --sync --classname "^$1\$" >/dev/null
}

end_x_server() {
    [ -z "${X_SERVER-}" ] || kill "$X_SERVER" 2>/dev/null || true
    X_SERVER=
}
