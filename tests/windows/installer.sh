#!/usr/bin/env bash
# The Windows packages as a user meets them, under Wine in a fresh prefix.
# The package-windows workflow builds the installer and the portable ZIP; the
# ZIP holds exactly the files `cmake --install` puts in the folder, byte for
# byte. The installer, run silently for the current user, again in the mode
# of that earlier installation, then for all users, must put the same files
# in the right folder, the Start-menu shortcut to the window (when the package
# holds the window) and the uninstall entry with its values; the installed
# batch tool computes a row, and the window meets a person
# (tests/windows/installed_window.py). Each silent uninstaller, the per-user one
# started as a user would start it by hand, must then leave no file, no
# shortcut and no entry of its installation, and nothing of the other's.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/install-deps.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}" "${WINDOWS_TEST_PACKAGES[@]}"

fail() {
    echo "FAIL $*" >&2
    exit 1
}

# MinGW's strip writes the time it runs into each program's PE header,
# unless it is given one: the packages' and the install tree's programs are
# then the same bytes.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
output=build/package-windows
rm -f "$output"/*.exe "$output"/*.zip
CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)} \
    cmake --workflow --preset package-windows >/dev/null
installer=$(echo "$output"/*.exe)
zip=$(echo "$output"/*.zip)
{ [ -f "$installer" ] && [ -f "$zip" ]; } || fail "no installer and ZIP in $output: $installer $zip"

# What the package was configured with, and what the desktop entry calls
# the program.
cpack_value() { sed -n "s/^set($1 \"\\(.*\\)\")$/\\1/p" "$output/CPackConfig.cmake"; }
version=$(cpack_value CPACK_PACKAGE_VERSION)
publisher=$(cpack_value CPACK_PACKAGE_VENDOR)
folder_name=$(cpack_value CPACK_PACKAGE_INSTALL_DIRECTORY)
key="Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$(cpack_value CPACK_PACKAGE_INSTALL_REGISTRY_KEY)"
app_name=$(sed -n 's/^Name=//p' data/pipe-head-loss.desktop.in)
window=pipe-head-loss.exe
icon=pipe-head-loss.ico

work=build/windows-package-check
rm -rf "$work"
mkdir -p "$work"
# The folder as `cmake --install` fills it, stripped as CPack strips it.
cmake --install "$output" --prefix "$work/tree" --strip >/dev/null
echo "ok   built $(basename "$installer") ($(stat -c %s "$installer") bytes)" \
    "and $(basename "$zip") ($(stat -c %s "$zip") bytes) of: $(cd "$work/tree" && find . -type f -printf '%P ')"

# The installer: a 64-bit GUI program with ASLR and DEP that asks for the
# highest rights the user has, not for an administrator's, and draws sharp on
# screens of any DPI.
headers=$(x86_64-w64-mingw32-objdump -p "$installer")
grep -q '^Magic.*(PE32+)$' <<<"$headers" || fail "the installer is not a 64-bit program"
grep -q '^Subsystem.*(Windows GUI)$' <<<"$headers" || fail "the installer is not a GUI program"
characteristics=$((0x$(sed -n 's/^DllCharacteristics\s*//p' <<<"$headers")))
# IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE and _NX_COMPAT
[ $((characteristics & 0x140)) = $((0x140)) ] || fail "the installer lacks ASLR or DEP: $characteristics"
manifest=$(grep -ao '<assembly .*</assembly>' "$installer")
grep -q 'requestedExecutionLevel level="highestAvailable"' <<<"$manifest" ||
    fail "the installer's manifest: $manifest"
grep -q '<dpiAware [^>]*>true</dpiAware>' <<<"$manifest" || fail "the installer is not DPI-aware"
echo "ok   the installer: 64-bit GUI, ASLR, DEP, highest available rights, DPI-aware"

unzip -q "$zip" -d "$work/zip"
top=$(basename "$zip" .zip)
[ "$(ls -A "$work/zip")" = "$top" ] || fail "the ZIP's top level: $(ls -A "$work/zip"), not $top"
diff -r "$work/tree" "$work/zip/$top" || fail "the ZIP holds other files than the install tree"
# Debugging information would make up most of the download.
while IFS= read -r -d '' binary; do
    ! x86_64-w64-mingw32-objdump -h "$binary" | grep -q ' \.debug_' || fail "not stripped: $binary"
done < <(find "$work/tree" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0)
echo "ok   the ZIP holds the install tree in $top/, its programs and DLLs stripped"

export WINEPREFIX="$PWD/$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
trap '"$wineserver" -k 2>/dev/null || true' EXIT
"$wine" wineboot --init 2>/dev/null

# Waits until every program in the prefix has ended, the uninstaller too:
# NSIS's uninstaller runs a copy of itself from the temporary folder and
# returns at once.
wait_for_wine() {
    timeout 120 "$wineserver" -w || fail "Wine's programs still running after 120 s"
}

windows_variable() { "$wine" cmd /c echo "%$1%" | tr -d '\r'; }
unix_path() { "$wine" winepath -u "$1" | tr -d '\r'; }

# One value of the uninstall entry under HKCU or HKLM; empty when missing.
entry_value() {
    { "$wine" reg query "$1\\$key" /v "$2" 2>/dev/null || true; } | tr -d '\r' |
        sed -n "s/^    $2    REG_[A-Z_]*    //p"
}

expect_value() {
    local root=$1 name=$2 expected=$3 value
    value=$(entry_value "$root" "$name")
    [ "$value" = "$expected" ] || fail "$root\\$key $name: '$value', not '$expected'"
}

# The Start-menu shortcut in a programs folder, and the Windows path of the
# program it starts.
shortcut_in() { echo "$(unix_path "$1")/$app_name.lnk"; }
shortcut_target() { python3 tests/windows/shortcut_target.py "$(shortcut_in "$1")"; }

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

    local shortcut=""
    if [ -f "$work/tree/$window" ]; then
        [ -f "$link" ] || fail "$mode: no shortcut $link"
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
    if [ -f "$work/tree/$icon" ]; then
        expect_value "$root" DisplayIcon "$folder\\$icon"
    else
        expect_value "$root" DisplayIcon "$folder\\uninstall.exe"
    fi
    expect_value "$root" UninstallString "\"$folder\\uninstall.exe\" /$mode"
    expect_value "$root" QuietUninstallString "\"$folder\\uninstall.exe\" /$mode /S"
    expect_value "$root" NoModify 0x1
    expect_value "$root" NoRepair 0x1
    # In KiB, as the files add up; each file may round on its own.
    size=$(($(entry_value "$root" EstimatedSize)))
    expected_size=$(find "$dir" -type f -printf '%s\n' | awk '{ s += $1 } END { print int(s / 1024) }')
    { [ "$size" -ge "$expected_size" ] && [ $((size - expected_size)) -le "$(find "$dir" -type f | wc -l)" ]; } ||
        fail "$mode: EstimatedSize $size KiB, the files $expected_size KiB"

    result=$(printf '100\t100\t1000\n' | "$wine" "$dir/headloss.exe")
    [ "$result" = 281.867283950617 ] || fail "$mode: installed headloss.exe: $result"
    echo "ok   $mode: the files in $folder,$shortcut the uninstall entry under $root; headloss.exe computes"
}

# No folder, no shortcut, no uninstall entry of one mode.
check_absent() {
    local mode=$1 root=$2 folder=$3 menu=$4 dir
    dir=$(unix_path "$folder")
    [ ! -e "$dir" ] || fail "$mode: $folder is there: $(find "$dir")"
    [ ! -e "$(shortcut_in "$menu")" ] || fail "$mode: a shortcut is there"
    ! "$wine" reg query "$root\\$key" >/dev/null 2>&1 || fail "$mode: $root\\$key is there"
}

check_removed() {
    check_absent "$@"
    echo "ok   $1: uninstalled without a trace"
}

install() {
    "$wine" "$installer" /S "$@" || fail "$installer /S $*"
    wait_for_wine
}

user_mode=(CurrentUser HKCU "$(windows_variable LOCALAPPDATA)\\Programs\\$folder_name"
           "$(windows_variable APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs")
all_mode=(AllUsers HKLM "$(windows_variable ProgramFiles)\\$folder_name"
          "$(windows_variable ProgramData)\\Microsoft\\Windows\\Start Menu\\Programs")

install /CurrentUser
check_installed "${user_mode[@]}"
# The installed window, started by its shortcut's target, met as a person
# meets it; Windows's own view of it comes through the probe.
if [ -f "$work/tree/$window" ]; then
    cmake --preset windows-mingw >/dev/null
    cmake --build build/windows-mingw --target window_probe >/dev/null
    target=$(shortcut_target "${user_mode[3]}")
    /usr/bin/python3 tests/windows/installed_window.py build/windows-mingw/tests/windows/window_probe.exe \
        "$target" "$work/window.png" || fail "the installed window"
fi
# Without a mode, the installer takes the earlier installation's, over it.
install
check_installed "${user_mode[@]}"
check_absent "${all_mode[@]}"
install /AllUsers
check_installed "${all_mode[@]}"
check_installed "${user_mode[@]}"

# The per-user uninstaller started without its mode, as from the folder by
# hand: it must find its own installation although Wine's user may install
# for all users.
"$wine" "${user_mode[2]}\\uninstall.exe" /S
wait_for_wine
check_removed "${user_mode[@]}"
check_installed "${all_mode[@]}"

# The all-users one as Windows starts it: its entry's QuietUninstallString.
command=$(entry_value HKLM QuietUninstallString)
program=${command#\"}
program=${program%%\"*}
read -ra arguments <<<"${command##*\"}"
"$wine" "$program" "${arguments[@]}"
wait_for_wine
check_removed "${all_mode[@]}"
