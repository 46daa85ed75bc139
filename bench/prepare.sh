# Sourced by the benchmark scripts, from the repository's root: installs what
# they need and builds the targets they name in build-bench (optimised, with
# the benchmarks and the window).
source scripts/install-deps.sh

build_bench_targets() {
    ensure_packages "${BUILD_PACKAGES[@]}" libbenchmark-dev xvfb time python3
    cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHEADLOSS_BUILD_UI=ON >/dev/null
    cmake --build build-bench -j2 --target "$@" >/dev/null
}
