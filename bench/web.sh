#!/usr/bin/env bash
# The page in WebAssembly against the desktop build: one calculation under
# Node against the x87 build's (goal: at most 10 times), the page's whole
# first transfer compressed as a web server sends it (goal: at most 300 KB),
# the WebAssembly module's size, in headless Chromium the time from
# navigation to the first result against a static page of the same size,
# a million and ten million rows through the file view in Chromium, Firefox
# and WebKit with each browser's peak memory and where it kept the results,
# and Lighthouse's performance score, mobile settings three times (medians)
# and desktop once, its reports kept under build/web/audits
# (bench/web_page.py, whose --parts, --engines and --rows run parts alone;
# Lighthouse comes from the page_audits test's npm ci).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/prepare.sh
build_bench_targets calculation_loop
ensure_packages "${WEB_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}"
scripts/build-wasm-libs.sh >/dev/null
cmake --preset web >/dev/null
cmake --build --preset web -j2 --target site headloss calculation_loop npm-package >/dev/null
node=$(sed -n 's/^CMAKE_CROSSCOMPILING_EMULATOR:[A-Z]*=//p' build/web/CMakeCache.txt)

# The median of five runs, in nanoseconds per calculation.
median_ns() {
    for _ in 1 2 3 4 5; do "$@" | cut -d' ' -f1; done | sort -g | sed -n 3p
}
x87=$(median_ns build-bench/bench/calculation_loop)
wasm=$(median_ns "$node" build/web/bench/calculation_loop.js)
echo "one calculation, WebAssembly under Node / x87: $(awk "BEGIN { printf \"%.2f\", $wasm / $x87 }")" \
    "($wasm ns / $x87 ns, medians of five)"

site=build/web/site
echo "the WebAssembly module: $(stat -c %s "$site"/v/*/headloss-page.wasm) bytes"
# The bytes of every file of the page, each as the command gives it.
total() {
    find "$site" -type f -printf '%P\n' | while read -r file; do "$@" <"$site/$file" | wc -c; done |
        awk '{ sum += $1 } END { print sum }'
}
echo "the page's files: $(total cat) bytes, $(total brotli -c -q 11) with brotli," \
    "$(total gzip -9nc) with gzip"

# The package: one call and many rows under Node, and its tarball.
"$node" bench/package.js build/web/javascript/package build/web/tools/headloss.js
echo "the package's tarball: $(stat -c %s build/web/javascript/pipe-head-loss-*.tgz) bytes"

/usr/bin/python3 bench/web_page.py "$site" "$node" build/web/tools/headloss.js
