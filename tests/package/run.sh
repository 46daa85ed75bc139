#!/usr/bin/env bash
# The Debian package as a user meets it: its desktop entry and AppStream
# metadata pass their validators, it builds with the workflow preset and
# lintian finds no error in it, it installs with apt, the installed window
# computes and closes, the installed batch tool computes a row found on the
# PATH, and purging it leaves nothing of it under /usr.
# Installs and removes the package as root, or through sudo.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/install-deps.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

fail() {
    echo "FAIL $*" >&2
    exit 1
}

rm -f build/package/*.deb
CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)} \
    cmake --workflow --preset package >/dev/null
deb=$(echo build/package/*.deb)
package=$(dpkg-deb --field "$deb" Package)
version=$(dpkg-deb --field "$deb" Version)

desktop-file-validate build/package/data/*.desktop
appstreamcli validate --no-net build/package/data/*.metainfo.xml >/dev/null
lintian --fail-on error "$deb" 2> >(grep -v "root privileges" >&2)
echo "ok   validators and lintian"

# Removes the package when anything below fails, so no run leaves it behind.
purge() { as_root apt-get purge -y -qq "$package" >/dev/null; }
trap purge EXIT
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$deb" >/dev/null
installed=$(dpkg --listfiles "$package" | grep '^/usr/')

# Without a display: --version needs none, and names the package's version.
answer=$(env -u DISPLAY -u WAYLAND_DISPLAY pipe-head-loss --version | head -n 1)
[ "$answer" = "pipe-head-loss (Pipe head loss) $version" ] || fail "--version: $answer"
dbus-run-session -- /usr/bin/python3 tests/ui/real_window.py /usr/bin/pipe-head-loss
[ "$(command -v headloss)" = /usr/bin/headloss ] || fail "headloss on the PATH: $(command -v headloss)"
result=$(printf '100\t100\t1000\n' | headloss)
[ "$result" = 281.867283950617 ] || fail "headloss: $result"
echo "ok   installed: the window and headloss compute"

trap - EXIT
purge
# Of the package's paths only folders that other packages own as well may
# stay, such as the icon theme's.
left=$(while read -r path; do [ ! -e "$path" ] || echo "$path"; done <<<"$installed")
shared=$(xargs --no-run-if-empty dpkg --search <<<"$left" 2>/dev/null | sed 's/^.*: //' || true)
traces=$(comm -23 <(sort <<<"$left") <(sort <<<"$shared") | sed '/^$/d')
[ -z "$traces" ] || fail "left after purging: $traces"
echo "ok   purged without a trace"
