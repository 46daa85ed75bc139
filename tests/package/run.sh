#!/usr/bin/env bash
# The Debian package as a user meets it: its desktop entry and AppStream
# metadata pass their validators, it builds with the workflow preset and
# lintian finds no error in it, it installs with apt (recommending Qt's
# Wayland platform), the installed window computes and closes in an X11
# session and, on this machine's architecture, in a Wayland session at two
# scales, the installed batch tool computes a row found on the PATH, and
# purging it leaves nothing of it under /usr.
# Installs and removes the package as root, or through sudo.
#
# Usage: tests/package/run.sh [ARCHITECTURE [RELEASE]]
# This machine's architecture by default; arm64 cross-builds the 64-bit ARM
# package, installs it beside the amd64 libraries through multiarch and runs
# its programs under qemu-user. Two architectures' packages hold the same
# paths, so each run installs and purges its own. RELEASE names the folder of
# a release that scripts/dist.sh made from this tree, whose package is tried
# as it is instead of one the workflow builds.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/install-deps.sh
source tests/common/reference.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

architecture=${1:-$(dpkg --print-architecture)}
preset=package
emulator=()
if [ "$architecture" != "$(dpkg --print-architecture)" ]; then
    preset=package-$architecture
    case $architecture in
        arm64)
            ensure_architecture arm64
            ensure_packages "${ARM64_PACKAGES[@]}"
            emulator=(qemu-aarch64)
            ;;
        *) echo "No package for $architecture" >&2; exit 2 ;;
    esac
fi

fail() {
    echo "FAIL $architecture: $*" >&2
    exit 1
}

if [ -n "${2-}" ]; then
    deb=$(echo "$2"/pipe-head-loss_*_"$architecture".deb)
else
    rm -f "build/$preset"/*.deb
    CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)} \
        cmake --workflow --preset "$preset" >/dev/null
    deb=$(echo "build/$preset"/*_"$architecture".deb)
fi
[ -f "$deb" ] || fail "no package: $deb"
package=$(dpkg-deb --field "$deb" Package)
version=$(dpkg-deb --field "$deb" Version)

desktop-file-validate "build/$preset"/data/*.desktop
appstreamcli validate --no-net "build/$preset"/data/*.metainfo.xml >/dev/null
lintian --fail-on error "$deb" 2> >(grep -v "root privileges" >&2)
echo "ok   $architecture: validators and lintian"

# Removes the package when anything below fails, so no run leaves it behind.
purge() { as_root apt-get purge -y -qq "$package" >/dev/null; }
trap purge EXIT
# With what it recommends, as a desktop's apt installs it; on this
# machine's own architecture, where the window is also tried in a Wayland
# session.
recommends=--install-recommends
[ ${#emulator[@]} -eq 0 ] || recommends=--no-install-recommends
[ "$(dpkg-deb --field "$deb" Recommends)" = qt6-wayland ] ||
    fail "Recommends: $(dpkg-deb --field "$deb" Recommends), not qt6-wayland"
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$recommends" "./$deb" >/dev/null
installed=$(dpkg --listfiles "$package" | grep '^/usr/')

# Without a display: --version needs none, and names the package's version.
# A foreign architecture's programs run through the emulator.
window=$(command -v pipe-head-loss)
answer=$(env -u DISPLAY -u WAYLAND_DISPLAY "${emulator[@]}" "$window" --version | head -n 1)
[ "$answer" = "pipe-head-loss (Pipe head loss) $version" ] || fail "--version: $answer"
dbus-run-session -- /usr/bin/python3 tests/ui/real_window.py --emulator="${emulator[*]}" \
    /usr/bin/pipe-head-loss
if [ ${#emulator[@]} -eq 0 ]; then
    dbus-run-session -- /usr/bin/python3 tests/package/wayland_window.py /usr/bin/pipe-head-loss
fi
[ "$(command -v headloss)" = /usr/bin/headloss ] || fail "headloss on the PATH: $(command -v headloss)"
result=$(printf '%s\n' "$reference_row" | "${emulator[@]}" "$(command -v headloss)")
[ "$result" = "$reference_result" ] || fail "headloss: $result"
echo "ok   $architecture installed: the window and headloss compute"

trap - EXIT
purge
# Of the package's paths only folders that other packages own as well may
# stay, such as the icon theme's.
left=$(while read -r path; do [ ! -e "$path" ] || echo "$path"; done <<<"$installed")
shared=$(xargs --no-run-if-empty dpkg --search <<<"$left" 2>/dev/null | sed 's/^.*: //' || true)
traces=$(comm -23 <(sort <<<"$left") <(sort <<<"$shared") | sed '/^$/d')
[ -z "$traces" ] || fail "left after purging: $traces"
echo "ok   $architecture purged without a trace"
