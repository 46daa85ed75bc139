#!/usr/bin/env bash
# Installs what the program needs on Debian 12 (only what is missing), builds
# it into build/release and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/install-deps.sh
ensure_packages "${BUILD_PACKAGES[@]}"
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target pipe-head-loss
exec build/release/ui/pipe-head-loss
