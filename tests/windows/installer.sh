#!/usr/bin/env bash
# The Windows packages as a user meets them, under Wine in a fresh prefix.
#
# Usage: tests/windows/installer.sh [RELEASE]
# The package-windows workflow builds the installer and the portable ZIP,
# unless RELEASE names the folder of a release that scripts/dist.sh made from
# this tree (and its package-windows folder), whose files are tried; the
# ZIP holds exactly the files `cmake --install` puts in the folder, byte for
# byte. The installer asks for no rights when it starts (its manifest).
# Started as an administrator's programs start before an elevation, silently
# and without a mode, it installs for the current user, first a copy that
# says it is an earlier version and holds one file more, then this version
# over it: one uninstall entry, one shortcut, nothing of the earlier one
# left; the earlier one over this one ends with exit code 5 and changes
# nothing, unless given /ALLOWDOWNGRADE. It must put the same files in the
# right folder, the Start-menu shortcut to the window (when the package holds
# the window) and the
# uninstall entry with its values; the installed batch tool computes a row,
# and the window meets a person (tests/windows/installed_window.py). While
# the window or the batch tool runs from the installed folder, or another
# user's copy does (a mark this user may not open), the silent installer and
# uninstaller end with exit code 1618 and change nothing; a portable copy
# running from another folder stops nothing. A file that cannot be written
# after the earlier installation was removed ends with exit code 6. For all
# users the unelevated installer asks Windows for administrator rights,
# which Wine does not give: it ends with exit code 3 (1618, before asking,
# while a program runs from the user's own installation); elevated, as Wine runs
# every program, it installs and removes the per-user installation, and the
# per-user installer removes the all-users one again, but not without
# administrator rights (exit code 7; with /BesideAllUsers it installs beside
# it), nor while a copy runs from there. Each silent uninstaller, the per-user
# one started as a user would start it by hand, must then leave no file, no
# shortcut and no entry of its installation; the all-users one, unelevated,
# changes nothing. What Wine cannot give comes through the installer's
# account functions as the test sets them (tests/windows/account_seams.nsh):
# LocalSystem installs for all users, and an administrator's elevation over
# a standard user's shoulder installs for all users and removes the user's
# own installation, its uninstaller there or not. The earlier version over
# an all-users installation ends with exit code 5. A program started through
# another name of the installed folder (another drive letter, a link) stops
# the upgrade as well. A file held open makes the all-users uninstaller end
# with exit code 3010, the file removed at Wine's restart, and the per-user
# one without administrator rights with exit code 6, its entry kept. This
# machine's own desktop menus stay as they were.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/install-deps.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}" "${WINDOWS_TEST_PACKAGES[@]}"
source scripts/build-cache.sh
source tests/windows/wine.sh
source tests/common/reference.sh

fail() {
    echo "FAIL $*" >&2
    exit 1
}

# The installer and the ZIP of a release that scripts/dist.sh made from
# this tree, when the first argument names its folder, as they are; else
# those the workflow builds.
output=build/package-windows
if [ -n "${1-}" ]; then
    installer=$(echo "$1"/*-win64.exe)
    zip=$(echo "$1"/*-win64.zip)
else
    rm -f "$output"/*.exe "$output"/*.zip
    CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)} \
        cmake --workflow --preset package-windows >/dev/null
    installer=$(echo "$output"/*.exe)
    zip=$(echo "$output"/*.zip)
fi
{ [ -f "$installer" ] && [ -f "$zip" ]; } || fail "no installer and ZIP: $installer $zip"
# What follows reads the folder that packed them, which a release made
# meanwhile packs again (tests/package/signed_release.sh signs one): under
# the releases' lock, and only while it holds what packed these.
exec 9>build/dist.lock
flock 9
cmp -s "$installer" "$output/$(basename "$installer")" ||
    fail "$output no longer holds what packed $installer: make the release again (scripts/dist.sh)"

# What the package was configured with.
cpack_value() { sed -n "s/^set($1 \"\\(.*\\)\")$/\\1/p" "$output/CPackConfig.cmake"; }
version=$(cpack_value CPACK_PACKAGE_VERSION)
publisher=$(cpack_value CPACK_PACKAGE_VENDOR)
folder_name=$(cpack_value CPACK_PACKAGE_INSTALL_DIRECTORY)
app_id=$(cpack_value CPACK_PACKAGE_INSTALL_REGISTRY_KEY)
key="Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$app_id"
app_name=$(cpack_value CPACK_NSIS_DISPLAY_NAME)
window=pipe-head-loss.exe

work=build/windows-package-check
rm -rf "$work"
mkdir -p "$work"
# The folder as `cmake --install` fills it, stripped as CPack strips it.
cmake --install "$output" --prefix "$work/tree" --strip >/dev/null
# Where Qt for Windows is built, the window belongs in the package: a build
# that lost it must not pass as one that never had it.
if [ -f "$(build_cache_folder)/qt-windows/lib/cmake/Qt6/qt.toolchain.cmake" ] &&
    [ ! -f "$work/tree/$window" ]; then
    fail "Qt for Windows is built, but the package holds no $window"
fi
# Each program links all it runs into itself: no DLL travels with them, and
# the notices of what is built in do.
dlls=$(cd "$work/tree" && find . -iname '*.dll' -printf '%P ')
[ -z "$dlls" ] || fail "the package holds DLLs: $dlls"
for notice in README.txt LICENSE.txt "notices/GCC runtime.txt" "notices/MinGW-w64 runtime.txt"; do
    [ -s "$work/tree/$notice" ] || fail "the package holds no $notice"
done
if [ -f "$work/tree/$window" ]; then
    [ -s "$work/tree/notices/Qt.txt" ] || fail "the package holds the window, but not Qt's licence"
fi
echo "ok   built $(basename "$installer") ($(stat -c %s "$installer") bytes)" \
    "and $(basename "$zip") ($(stat -c %s "$zip") bytes) of: $(cd "$work/tree" && find . -type f -printf '%P ')"

# A program's manifest, as Windows reads it before the program starts.
manifest() { grep -ao '<assembly .*</assembly>' "$1"; }

# The installer: a 64-bit GUI program with ASLR and DEP that starts with the
# rights of whoever starts it, asking for none, and draws sharp on screens
# of any DPI.
headers=$(x86_64-w64-mingw32-objdump -p "$installer")
grep -q '^Magic.*(PE32+)$' <<<"$headers" || fail "the installer is not a 64-bit program"
grep -q '^Subsystem.*(Windows GUI)$' <<<"$headers" || fail "the installer is not a GUI program"
characteristics=$((0x$(sed -n 's/^DllCharacteristics\s*//p' <<<"$headers")))
# IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE and _NX_COMPAT
[ $((characteristics & 0x140)) = $((0x140)) ] || fail "the installer lacks ASLR or DEP: $characteristics"
installer_manifest=$(manifest "$installer")
grep -q 'requestedExecutionLevel level="asInvoker"' <<<"$installer_manifest" ||
    fail "the installer's manifest: $installer_manifest"
grep -q '<dpiAware [^>]*>true</dpiAware>' <<<"$installer_manifest" || fail "the installer is not DPI-aware"
echo "ok   the installer: 64-bit GUI, ASLR, DEP, no elevation asked at its start, DPI-aware"

unzip -q "$zip" -d "$work/zip"
top=$(basename "$zip" .zip)
[ "$(ls -A "$work/zip")" = "$top" ] || fail "the ZIP's top level: $(ls -A "$work/zip"), not $top"
diff -r "$work/tree" "$work/zip/$top" || fail "the ZIP holds other files than the install tree"
# Debugging information would make up most of the download.
while IFS= read -r -d '' binary; do
    ! x86_64-w64-mingw32-objdump -h "$binary" | grep -q ' \.debug_' || fail "not stripped: $binary"
done < <(find "$work/tree" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0)
echo "ok   the ZIP holds the install tree in $top/, its programs and DLLs stripped"

# Installers of the same script as CPack ran it, without compression, which
# takes time: NAME.exe of VERSION, with the sed EDITS and makensis OPTIONS.
nsis_script=$(echo "$output"/_CPack_Packages/*/NSIS/project.nsi)
variant_installer() {
    local name=$1 variant_version=$2 edits=$3
    shift 3
    sed -e "s/^!define VERSION \".*\"\$/!define VERSION \"$variant_version\"/" \
        -e 's/^SetCompressor.*$/SetCompress off/' \
        -e "s|^OutFile .*|OutFile \"$PWD/$work/$name.exe\"|" \
        -e "$edits" "$nsis_script" >"$work/$name.nsi"
    makensis -V1 "$@" "$work/$name.nsi" >/dev/null || fail "makensis $work/$name.nsi"
}
# An earlier version, with a file that this version lacks.
variant_installer earlier-setup 0.9 "s|^  SetOutPath \"\$INSTDIR\"\$|&\n  File \"/oname=earlier.txt\" \"$PWD/LICENSE\"|
    s|^  Call un.WaitTillClosed\$|&\n  Delete \"\$INSTDIR\\\\earlier.txt\"|"
earlier=$work/earlier-setup.exe
[ "$(grep -c 'earlier\.txt' "$work/earlier-setup.nsi")" -ge 2 ] ||
    fail "no earlier version made of $nsis_script"
# This version with the account functions that the test sets: the account
# HEADLOSS_TEST_ACCOUNT names (tests/windows/account_seams.nsh).
variant_installer seams-setup "$version" "" "-DACCOUNT_SEAMS=$PWD/tests/windows/account_seams.nsh"
seams=$work/seams-setup.exe
flock -u 9

# The test's own small Windows programs, built as the packaged ones are.
windows_helper() {
    local name=$1
    shift
    x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -Wall -Wextra -Werror -municode -static \
        -o "$work/$name.exe" "$@"
}
# Runs a program as an administrator's programs run until one is elevated:
# with the limited token linked to the elevated one that Wine gives all.
windows_helper unelevated tests/windows/unelevated.cpp
unelevated=("$WINE" "$work/unelevated.exe")
# Holds the running mark of a folder as another user's copy would: with the
# programs' own name for it.
windows_helper foreign_mark -Itools "-DHEADLOSS_APP_ID=\"$app_id\"" \
    tests/windows/foreign_mark.cpp tools/running_mark_windows.cpp -lshlwapi
# Holds a file open, as a program that holds no mark may.
windows_helper held_file tests/windows/held_file.cpp
# A Windows program's exit code whole, where Linux keeps its low 8 bits.
windows_helper exit_code tests/windows/exit_code.cpp

window_pid=
declare -A held_pid=() held_input=()
cleanup() {
    local pid
    for pid in $window_pid "${held_pid[@]}" "${held_input[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    end_wine
    end_x_server
}
trap cleanup EXIT
# This machine's own desktop menus, where the installers' shortcuts must
# make no entry: Wine's menu builder would (tests/windows/wine.sh).
host_menus() {
    local data=${XDG_DATA_HOME:-$HOME/.local/share}
    find "$data/applications" "$data/desktop-directories" "${XDG_CONFIG_HOME:-$HOME/.config}/menus" \
        -printf '%p %T@\n' 2>/dev/null | sort || true
}
host_menus_before=$(host_menus)
start_x_server "$work" || fail "Xvfb did not start"
use_wine_prefix "$work/wine"

# What `reg query ARGUMENT...` prints, and nothing for a key or value that
# is missing, which reg says so. Any other failure of reg's is told and
# tried once more, and a second fails the test: under load Wine now and then
# fails to start a program, and read as missing such a failure passed a
# check of absence and failed one of presence.
registry() {
    local output status try
    for try in 1 2; do
        status=0
        output=$("$WINE" reg query "$@" 2>&1) || status=$?
        output=${output//$'\r'/}
        if [ $status -eq 0 ]; then
            printf '%s\n' "$output"
            return 0
        fi
        grep -q '^reg: Unable to find the specified registry' <<<"$output" && return 0
        echo "reg query $* failed with exit code $status (try $try of 2): $output" >&2
    done
    fail "reg query $* failed twice"
}

# One value of the uninstall entry under HKCU or HKLM; empty when missing.
entry_value() {
    registry "$1\\$key" /v "$2" | sed -n "s/^    $2    REG_[A-Z_]*    //p"
}

expect_value() {
    local root=$1 name=$2 expected=$3 value
    value=$(entry_value "$root" "$name")
    [ "$value" = "$expected" ] || fail "$root\\$key $name: '$value', not '$expected'"
}

# The Start-menu shortcut in a programs folder, and the Windows path of the
# program it starts.
shortcut_in() {
    local folder
    folder=$(unix_path "$1") || return 1
    echo "$folder/$app_name.lnk"
}
shortcut_target() { python3 tests/windows/shortcut_target.py "$(shortcut_in "$1")"; }

# The entries of Apps & features and the shortcuts of the Start menu that
# name the program, in both the user's and the machine's share.
count_entries() {
    local root count=0
    for root in HKCU HKLM; do
        count=$((count + $(registry "$root\\${key%\\*}" /s |
            grep -c "^    DisplayName    REG_SZ    $app_name\$" || true)))
    done
    echo "$count"
}
count_shortcuts() {
    { find "${unix_places[@]:2}" -name "$app_name*.lnk" 2>/dev/null || true; } | wc -l
}

# Checks one installation: mode, registry root, its Windows folder and the
# Start menu's programs folder it belongs to.
check_installed() {
    local mode=$1 root=$2 folder=$3 menu=$4
    local dir link size expected_size target result
    dir=$(unix_path "$folder")
    link=$(shortcut_in "$menu")
    diff -r --exclude=uninstall.exe "$work/tree" "$dir" ||
        fail "$mode: $folder holds other files than the install tree"
    [ -f "$dir/uninstall.exe" ] || fail "$mode: no uninstaller in $folder"
    manifest "$dir/uninstall.exe" | grep -q 'requestedExecutionLevel level="asInvoker"' ||
        fail "$mode: the uninstaller's manifest: $(manifest "$dir/uninstall.exe")"

    local shortcut=""
    if [ -f "$work/tree/$window" ]; then
        [ -f "$link" ] || fail "$mode: no shortcut $link in $menu: $(find "$(dirname "$link")" 2>&1 | head -n 5)"
        target=$(shortcut_target "$menu")
        [ "$target" = "$folder\\$window" ] || fail "$mode: the shortcut opens $target"
        shortcut=" the Start-menu shortcut to $window,"
    else
        [ ! -e "$link" ] || fail "$mode: a shortcut without the window: $link"
    fi

    expect_value "$root" DisplayName "$app_name"
    expect_value "$root" DisplayVersion "$version"
    expect_value "$root" Publisher "$publisher"
    expect_value "$root" InstallLocation "$folder"
    if [ -f "$work/tree/$window" ]; then
        expect_value "$root" DisplayIcon "$folder\\$window"
    else
        expect_value "$root" DisplayIcon "$folder\\uninstall.exe"
    fi
    expect_value "$root" UninstallString "\"$folder\\uninstall.exe\""
    expect_value "$root" QuietUninstallString "\"$folder\\uninstall.exe\" /S"
    expect_value "$root" NoModify 0x1
    expect_value "$root" NoRepair 0x1
    # In KiB, as the files add up; each file may round on its own.
    size=$(($(entry_value "$root" EstimatedSize)))
    expected_size=$(find "$dir" -type f -printf '%s\n' | awk '{ s += $1 } END { print int(s / 1024) }')
    { [ "$size" -ge "$expected_size" ] && [ $((size - expected_size)) -le "$(find "$dir" -type f | wc -l)" ]; } ||
        fail "$mode: EstimatedSize $size KiB, the files $expected_size KiB"

    result=$(printf '%s\n' "$reference_row" | "$WINE" "$dir/headloss.exe") ||
        fail "$mode: installed headloss.exe ended with exit code $?: $result"
    [ "$result" = "$reference_result" ] || fail "$mode: installed headloss.exe: $result"
    echo "ok   $mode: the files in $folder,$shortcut the uninstall entry under $root; headloss.exe computes"
}

# No folder, no shortcut, no uninstall entry of one mode.
check_absent() {
    local mode=$1 root=$2 folder=$3 menu=$4 dir link
    dir=$(unix_path "$folder")
    link=$(shortcut_in "$menu")
    [ ! -e "$dir" ] || fail "$mode: $folder is there: $(find "$dir")"
    [ ! -e "$link" ] || fail "$mode: a shortcut is there"
    [ -z "$(registry "$root\\$key")" ] || fail "$mode: $root\\$key is there"
}

check_removed() {
    check_absent "$@"
    echo "ok   $1: uninstalled without a trace"
}

# Everything both installations consist of: files with their times, the
# shortcuts, the uninstall entries.
snapshot() {
    find "${unix_places[@]}" -printf '%p %s %T@\n' 2>/dev/null | sort || true
    registry "HKCU\\$key"
    registry "HKLM\\$key"
}

# One entry in Apps & features and, with the window, one shortcut, whatever
# installations came before.
check_single() {
    [ "$(count_entries)" = 1 ] || fail "$(count_entries) uninstall entries named $app_name $1"
    [ "$(count_shortcuts)" = "$([ -f "$work/tree/$window" ] && echo 1 || echo 0)" ] ||
        fail "$(count_shortcuts) shortcuts named $app_name $1"
}

# Runs a Windows program under Wine and expects an exit code, read whole
# through exit_code.exe; a silent installer and an uninstaller run in place
# end when their work is done. Where Wine failed to start exit_code.exe
# itself (an exit code of Wine's, not its own 125, and no output), nothing
# ran: that is said and tried once more.
expect_exit() {
    local expected=$1 output status try
    shift
    [ "$1" = "$WINE" ] || fail "not a Windows program under Wine: $*"
    for try in 1 2; do
        status=0
        output=$("$WINE" "$work/exit_code.exe" "${@:2}") || status=$?
        output=${output//$'\r'/}
        [ $status -ne 0 ] || break
        { [ $status -ne 125 ] && [ -z "$output" ] && [ $try = 1 ]; } ||
            fail "$*: exit_code.exe ended with exit code $status: $output"
        echo "wine exit_code.exe ${*:2} failed with exit code $status (try 1 of 2): Wine did not start it" >&2
    done
    [ "${output##*$'\n'}" = "$expected" ] || fail "$*: exit code ${output##*$'\n'}, not $expected"
}

# Waits until Wine's programs have ended: a silent installer's elevated
# copy, an uninstaller's copy in the temporary folder, Wine's own helpers.
all_ended() {
    wait_for_wine || fail "Wine's programs still running after 120 s"
}

# The same, unless the test holds programs running, which would never end.
wait_for_programs() {
    [ -n "$window_pid" ] || [ ${#held_pid[@]} != 0 ] || all_ended
}

install() {
    expect_exit 0 "$WINE" "$installer" /S "$@"
    wait_for_programs
}

# Runs a command and expects it to change nothing.
expect_unchanged() {
    local before
    before=$(snapshot)
    "$@"
    wait_for_programs
    [ "$(snapshot)" = "$before" ] || fail "$* changed: $(diff <(echo "$before") <(snapshot))"
}

# An uninstaller run where it lies, which it then cannot delete, rather than
# from a copy in the temporary folder, so that its exit code is its own.
# NSIS takes the folder from the rest of its command line, unquoted.
uninstall_in_place() {
    local folder=$1
    shift
    read -ra words <<<"_?=$folder"
    "$@" "$folder\\uninstall.exe" /S "${words[@]}"
}

user_mode=(CurrentUser HKCU "$(windows_variable LOCALAPPDATA)\\Programs\\$folder_name"
           "$(windows_variable APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs")
all_mode=(AllUsers HKLM "$(windows_variable ProgramFiles)\\$folder_name"
          "$(windows_variable ProgramData)\\Microsoft\\Windows\\Start Menu\\Programs")
# Their folders and programs folders, as Linux sees them.
unix_places=("$(unix_path "${user_mode[2]}")" "$(unix_path "${all_mode[2]}")"
             "$(unix_path "${user_mode[3]}")" "$(unix_path "${all_mode[3]}")")

# An administrator's unelevated installers, without a mode: the earlier
# version, then this one over it, both for the current user alone.
expect_exit 0 "${unelevated[@]}" "$earlier" /S
all_ended
[ "$(entry_value HKCU DisplayVersion)" = 0.9 ] || fail "no earlier version installed for the current user"
expect_exit 0 "${unelevated[@]}" "$installer" /S
all_ended
check_installed "${user_mode[@]}"
check_absent "${all_mode[@]}"
check_single "after the upgrade"
echo "ok   unelevated, without a mode: for the current user; over version 0.9, one entry, one shortcut, no file of it left"

# The earlier version over this one: refused, silently too, changing
# nothing; with /ALLOWDOWNGRADE it installs, and this version again over it.
expect_unchanged expect_exit 5 "${unelevated[@]}" "$earlier" /S
echo "ok   version 0.9 over this one: exit code 5, nothing changed"
expect_exit 0 "${unelevated[@]}" "$earlier" /S /ALLOWDOWNGRADE
all_ended
[ "$(entry_value HKCU DisplayVersion)" = 0.9 ] || fail "/ALLOWDOWNGRADE: version 0.9 not installed"
expect_exit 0 "${unelevated[@]}" "$installer" /S
all_ended
check_installed "${user_mode[@]}"
check_single "after the downgrade and the upgrade"
echo "ok   with /ALLOWDOWNGRADE version 0.9 over this one, then this one over it again"

# The installed window, started by its shortcut's target, met as a person
# meets it; Windows's own view of it comes through the probe.
if [ -f "$work/tree/$window" ]; then
    cmake --preset windows-mingw >/dev/null
    cmake --build build/windows-mingw --target window_probe launcher >/dev/null
    target=$(shortcut_target "${user_mode[3]}")
    helpers=build/windows-mingw/tests/windows
    /usr/bin/python3 tests/windows/installed_window.py "$helpers/window_probe.exe" "$helpers/launcher.exe" \
        "$target" "$work/window.png" || fail "the installed window"
    # It ended Wine's server, as its sessions need.
    start_wine_server
fi

# Programs left running while the installers run, each reading its standard
# input from a FIFO that a writer process of its own holds open: killed, it
# closes the input and the program ends. The writer is not this shell, whose
# descriptors every later command inherits: Wine's desktop process, started
# by whichever Windows program first needs it, would keep the input open for
# ever. Started, each is given INPUT and waited for until it has written: by
# then it has made its mark.
start_held() {
    local name=$1 input=$2
    shift 2
    rm -f "$work/$name.in" "$work/$name.out"
    mkfifo "$work/$name.in"
    { printf "$input"; exec sleep infinity; } >"$work/$name.in" &
    held_input[$name]=$!
    "$WINE" "$@" <"$work/$name.in" >"$work/$name.out" &
    held_pid[$name]=$!
    for _ in $(seq 300); do
        [ -s "$work/$name.out" ] && return
        sleep 0.1
    done
    fail "$*: no output within 30 s"
}
stop_held() {
    local pid=${held_pid[$1]}
    kill "${held_input[$1]}"
    wait "${held_input[$1]}" 2>/dev/null || true
    for _ in $(seq 300); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    ! kill -0 "$pid" 2>/dev/null || fail "$1 still running 30 s after its input was closed"
    wait "$pid" || fail "$1 ended with exit code $?"
    unset "held_pid[$1]" "held_input[$1]"
}
# The batch tool, given a row, waits for more.
start_batch() { start_held "$1" "$reference_row\\n" "$2\\headloss.exe"; }

# The window, on an X server of the test's own; killed, it ends as a crash
# would end it, which must leave nothing that stops the installers.
start_window() {
    "$WINE" "$1" &
    window_pid=$!
    wait_for_window "$window" || fail "$1: no window within 120 s"
}
stop_window() {
    kill "$window_pid"
    wait "$window_pid" || true
    window_pid=
}

# While the window runs, neither the installer nor the uninstaller changes
# anything.
if [ -f "$work/tree/$window" ]; then
    start_window "$(shortcut_target "${user_mode[3]}")"
    expect_unchanged expect_exit 1618 "$WINE" "$installer" /S
    expect_unchanged uninstall_in_place "${user_mode[2]}" expect_exit 1618 "$WINE"
    stop_window
    echo "ok   while the window runs, the installer and the uninstaller end with exit code 1618 and change nothing"
fi

# Nor while the batch tool runs from there, as in a script that a silent
# upgrade meets.
start_batch batch "${user_mode[2]}"
expect_unchanged expect_exit 1618 "$WINE" "$installer" /S
stop_held batch
answer=$(tr -d '\r' <"$work/batch.out")
[ "$answer" = "$reference_result" ] || fail "the installed headloss.exe, held: $answer"
echo "ok   while headloss.exe runs from the installed folder, a silent upgrade ends with exit code 1618 and changes nothing"

# Nor while another user's copy runs from there: its mark exists, but this
# user may not open it.
start_held foreign "" "$work/foreign_mark.exe" "${user_mode[2]}"
expect_unchanged expect_exit 1618 "$WINE" "$installer" /S
expect_unchanged uninstall_in_place "${user_mode[2]}" expect_exit 1618 "$WINE"
stop_held foreign
echo "ok   while another user's copy runs from the installed folder, the installer and the uninstaller end with exit code 1618 and change nothing"

# A portable copy running from another folder, the ZIP's, stops nothing.
portable=$work/zip/$top
start_batch portable "$portable"
[ ! -f "$portable/$window" ] || start_window "$portable/$window"
install
check_installed "${user_mode[@]}"
[ -z "$window_pid" ] || stop_window
stop_held portable
echo "ok   while a portable copy runs from another folder, the installer installs"

# A file that cannot be written (a folder where README.txt goes) fails the
# installation after the earlier one was removed: exit code 6, not one that
# says nothing was changed. Run again, the installer finishes the work.
blocked="$(windows_variable TEMP)\\blocked"
mkdir -p "$(unix_path "$blocked")/README.txt/in the way"
expect_exit 6 "$WINE" "$installer" /S /CurrentUser "/D=$blocked"
wait_for_programs
[ -z "$(entry_value HKCU InstallLocation)" ] || fail "exit code 6 without the earlier installation removed"
rm -r "$(unix_path "$blocked")"
install /CurrentUser
check_installed "${user_mode[@]}"
check_single "after a failed installation and another"
echo "ok   a file that cannot be written, after the earlier installation was removed: exit code 6; run again, installed"

# For all users: unelevated, the installer asks Windows for administrator
# rights, which Wine does not give, and stops; elevated it installs, and the
# per-user installation goes. Unelevated, it removes the user's own
# installation itself, once the elevated copy has installed: first it must
# be able to, so not while a program runs from there.
expect_unchanged expect_exit 3 "${unelevated[@]}" "$installer" /S /AllUsers
echo "ok   unelevated, for all users: no administrator rights, exit code 3, nothing changed"
start_batch user "${user_mode[2]}"
expect_unchanged expect_exit 1618 "${unelevated[@]}" "$installer" /S /AllUsers
stop_held user
echo "ok   unelevated, for all users, while a program runs from the user's own installation: exit code 1618 before asking for rights, nothing changed"
install /AllUsers
check_installed "${all_mode[@]}"
check_absent "${user_mode[@]}"
check_single "after the change to all users"
echo "ok   for all users over the current user's installation: that one removed"

# Back for the current user: without administrator rights the all-users
# installation cannot go, so nothing changes (the user is told where it is,
# and how to install beside it); nor while another user's copy runs from
# its folder. With them, it goes.
expect_unchanged expect_exit 7 "${unelevated[@]}" "$installer" /S /CurrentUser
echo "ok   unelevated, for the current user over the all-users installation: exit code 7, nothing changed"
expect_exit 0 "${unelevated[@]}" "$installer" /S /CurrentUser /BesideAllUsers
wait_for_programs
check_installed "${user_mode[@]}"
check_installed "${all_mode[@]}"
[ "$(count_entries)" = 2 ] || fail "/BesideAllUsers: $(count_entries) uninstall entries, not 2"
"$WINE" "${user_mode[2]}\\uninstall.exe" /S || fail "the per-user uninstaller: exit code $?"
all_ended
check_absent "${user_mode[@]}"
check_installed "${all_mode[@]}"
echo "ok   unelevated, /BesideAllUsers: installed for the current user beside the all-users installation, which stays when the per-user one goes"
start_held foreign "" "$work/foreign_mark.exe" "${all_mode[2]}"
expect_unchanged expect_exit 1618 "$WINE" "$installer" /S /CurrentUser
stop_held foreign
echo "ok   while another user's copy runs from the all-users folder, the per-user installer ends with exit code 1618 and changes nothing"

# The all-users uninstaller unelevated: no rights, nothing changed.
expect_unchanged uninstall_in_place "${all_mode[2]}" expect_exit 3 "${unelevated[@]}"
echo "ok   unelevated, the all-users uninstaller: no administrator rights, exit code 3, nothing changed"

install /CurrentUser
check_installed "${user_mode[@]}"
check_absent "${all_mode[@]}"
check_single "after the change to the current user"
echo "ok   for the current user over the all-users installation, elevated: that one removed"

# The per-user uninstaller started without its mode, as from the folder by
# hand: it must find its own installation although Wine's user may install
# for all users.
"$WINE" "${user_mode[2]}\\uninstall.exe" /S || fail "the per-user uninstaller, started by hand: exit code $?"
all_ended
check_removed "${user_mode[@]}"
check_absent "${all_mode[@]}"

# And the all-users one as Windows starts it: its entry's QuietUninstallString.
install /AllUsers
check_installed "${all_mode[@]}"
command=$(entry_value HKLM QuietUninstallString)
program=${command#\"}
program=${program%%\"*}
read -ra arguments <<<"${command##*\"}"
expect_exit 0 "$WINE" "$program" "${arguments[@]}"
all_ended
check_removed "${all_mode[@]}"

# What Wine cannot give, through the installer's account functions as the
# test sets them: LocalSystem, as deployment tools run an installer, installs
# for all users when no mode is given, and no user's profile holds it.
HEADLOSS_TEST_ACCOUNT=LocalSystem expect_exit 0 "$WINE" "$seams" /S
all_ended
check_installed "${all_mode[@]}"
check_absent "${user_mode[@]}"
echo "ok   as LocalSystem, silently and without a mode: for all users"

# The earlier version over this one installed for all users: refused,
# whoever runs it and however, changing nothing.
expect_unchanged expect_exit 5 "${unelevated[@]}" "$earlier" /S
expect_unchanged expect_exit 5 "$WINE" "$earlier" /S /AllUsers
expect_unchanged expect_exit 5 "${unelevated[@]}" "$earlier" /S /AllUsers
echo "ok   version 0.9 over this one installed for all users: exit code 5, nothing changed"

# The folder's other names: a drive letter of its own for the drive (as
# SUBST makes one) and a link to the folder (as a junction is; in Wine's
# drive a symbolic link). A program started by either name marks the one
# folder, and the upgrade stops with nothing changed.
other_drive=$(readlink -f "$WINEPREFIX/dosdevices/c:")
ln -sfn "$other_drive" "$WINEPREFIX/dosdevices/s:"
link="$(windows_variable PUBLIC)\\Pipe Head Loss link"
ln -sfn "$(unix_path "${all_mode[2]}")" "$(unix_path "$link")"
for name in "S:${all_mode[2]#?:}" "$link"; do
    start_batch other-name "$name"
    expect_unchanged expect_exit 1618 "$WINE" "$installer" /S
    stop_held other-name
    echo "ok   while headloss.exe runs from $name, the all-users folder by another name, a silent upgrade ends with exit code 1618 and changes nothing"
done
rm "$WINEPREFIX/dosdevices/s:" "$(unix_path "$link")"

# A standard user chooses all users, and an administrator types a password
# for it over the user's shoulder: the administrator's elevated copy installs
# for all users, then the user's copy removes the user's own installation,
# also when its uninstaller is gone, so that one entry and one shortcut
# remain.
for uninstaller in kept gone; do
    install /CurrentUser
    check_installed "${user_mode[@]}"
    check_absent "${all_mode[@]}"
    [ $uninstaller = kept ] || rm "$(unix_path "${user_mode[2]}")/uninstall.exe"
    HEADLOSS_TEST_ACCOUNT=standard expect_exit 0 "$WINE" "$seams" /S /AllUsers
    all_ended
    check_installed "${all_mode[@]}"
    check_absent "${user_mode[@]}"
    check_single "after a standard user's installation for all users"
    echo "ok   a standard user for all users, an administrator elevating it: installed for all users, the user's own installation removed, its uninstaller $uninstaller"
done

# A file held open by a program that holds no mark: the all-users
# uninstaller, elevated, removes the rest, leaves the file to Windows's
# next start and ends with exit code 3010; Wine's restart removes it.
install /AllUsers
check_installed "${all_mode[@]}"
held="${all_mode[2]}\\README.txt"
start_held held "" "$work/held_file.exe" "$held"
uninstall_in_place "${all_mode[2]}" expect_exit 3010 "$WINE"
stop_held held
left=$(cd "$(unix_path "${all_mode[2]}")" && find . -type f -printf '%P ')
[ "$left" = "README.txt uninstall.exe " ] || [ "$left" = "uninstall.exe README.txt " ] ||
    fail "3010: left in ${all_mode[2]}: $left"
[ "$(count_entries)" = 0 ] && [ "$(count_shortcuts)" = 0 ] || fail "3010: an entry or a shortcut left"
pending=$(registry "HKLM\\System\\CurrentControlSet\\Control\\Session Manager" \
    /v PendingFileRenameOperations)
grep -qiF "$held" <<<"$pending" || fail "3010: $held not to be removed at the restart: $pending"
"$WINE" wineboot --restart >/dev/null 2>&1 || fail "wineboot --restart: exit code $?"
all_ended
[ ! -e "$(unix_path "$held")" ] || fail "3010: $held still there after the restart"
rm -r "$(unix_path "${all_mode[2]}")"
echo "ok   a file held open: the uninstaller removes the rest, exit code 3010, and Windows's restart removes the file"

# The per-user uninstaller without administrator rights, which Windows needs
# to remove a file at its start: it keeps the entry and the shortcut and
# ends with exit code 6; run again once the file is free, it finishes.
install /CurrentUser
held="${user_mode[2]}\\README.txt"
start_held held "" "$work/held_file.exe" "$held"
uninstall_in_place "${user_mode[2]}" expect_exit 6 "${unelevated[@]}"
stop_held held
[ -e "$(unix_path "$held")" ] || fail "exit code 6, but $held removed"
check_single "after an uninstallation that could not remove a file"
uninstall_in_place "${user_mode[2]}" expect_exit 0 "${unelevated[@]}"
rm -r "$(unix_path "${user_mode[2]}")"
check_removed "${user_mode[@]}"
echo "ok   a file held open, the per-user uninstaller unelevated: exit code 6, its entry kept; run again, uninstalled"

[ "$(host_menus)" = "$host_menus_before" ] ||
    fail "the installers changed this machine's desktop menus: $(diff <(echo "$host_menus_before") <(host_menus))"
echo "ok   this machine's desktop menus as they were"
