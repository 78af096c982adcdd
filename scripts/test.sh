#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the engine, window, shell,
# end-to-end and packaging tests; the static checks (scripts/lint.sh) on the same build; a few
# seconds of each fuzz target; the Windows program, its downloads and every Windows test under
# Wine (scripts/windows-check.sh; its first run builds Qt for Windows into the cache); two builds
# of the last commit that must give the same downloads (scripts/check-reproducible.sh); then the
# engine and codec tests again under AddressSanitizer and UBSan.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)
"$root/scripts/install-deps.sh"
source "$root/scripts/lib.sh"
use_compiler_cache

# Tests and benchmarks are switched on explicitly: scripts/run.sh may have left them off in build/.
cmake -S "$root" -B "$root/build" -DTAVRILO_BUILD_TESTS=ON -DTAVRILO_BUILD_BENCH=ON \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
cmake --build "$root/build" -j"$jobs"
ctest --test-dir "$root/build" --output-on-failure --no-tests=error -j"$jobs"

# Any finding of clang-tidy or cppcheck fails the run.
bash "$root/scripts/lint.sh"
# A smoke run of every fuzz target: the harness builds, and the corpus kept so far still
# passes. The long runs are scripts/fuzz.sh's own business.
bash "$root/scripts/fuzz.sh" 3

bash "$root/scripts/windows-check.sh"

# Two more builds of the commit, in other folders, must give the same downloads byte for byte.
bash "$root/scripts/check-reproducible.sh"

cmake -S "$root" -B "$root/build-asan" -DTAVRILO_ENGINE_ONLY=ON -DTAVRILO_BUILD_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" >/dev/null
cmake --build "$root/build-asan" -j"$jobs"
ctest --test-dir "$root/build-asan" --output-on-failure --no-tests=error -j"$jobs"
