#!/usr/bin/env bash
# Builds Tavrilo for 64-bit Windows on this Debian machine: a static Qt from Debian's own
# source (cached, see build-qt-windows.sh), GoogleTest for mingw (cached), then tavrilo.exe and
# its tests from the same sources as the Linux program, and last the downloads: the zip, the
# installer, SHA256SUMS and an SPDX bill of materials for each in build-windows/downloads/
# (THIRD-PARTY-NOTICES.txt, in both downloads, is in build-windows/notices/). Prints each step.
#   scripts/build-windows.sh          build folder: build-windows/ (TAVRILO_WINDOWS_BUILD overrides)
# TAVRILO_WINDOWS_TESTS=OFF builds the program and the downloads only, without the tests.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/lib.sh"
build=${TAVRILO_WINDOWS_BUILD:-$root/build-windows}
toolchain=$root/cmake/mingw-w64-x86_64.cmake
say() { echo "build-windows: $*" >&2; }
started=$(date +%s)
use_source_date_epoch

ensure_packages cmake ninja-build g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
  binutils-mingw-w64-x86-64 googletest librsvg2-bin python3 qt6-base-dev-tools qt6-translations-l10n

say "Qt for Windows"
qt=$(bash "$root/scripts/build-qt-windows.sh" | tail -n 1)
[[ -f $qt/lib/cmake/Qt6/Qt6Config.cmake ]] || { say "no Qt in '$qt'"; exit 1; }

# GoogleTest for mingw, built once from Debian's source package into the cache.
say "GoogleTest for Windows"
gtest_version=$(dpkg-query -W -f='${Version}' googletest)
gtest_key=$( { echo "$gtest_version"; x86_64-w64-mingw32-g++-posix --version | head -n 1; cat "$toolchain"; } |
  sha256sum | cut -c1-16)
gtest=$(tavrilo_cache_dir)/googletest-windows-$gtest_key
if [[ ! -f $gtest/.tavrilo-complete ]]; then
  rm -rf "$gtest" "$gtest.build"
  cmake -S /usr/src/googletest -B "$gtest.build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest" >/dev/null
  cmake --build "$gtest.build" >/dev/null
  cmake --install "$gtest.build" >/dev/null
  rm -rf "$gtest.build"
  touch "$gtest/.tavrilo-complete"
fi
prepared=$(date +%s)

tests=${TAVRILO_WINDOWS_TESTS:-ON}
targets=()
[[ $tests == ON ]] || targets=(--target tavrilo)
say "tavrilo.exe$([[ $tests == ON ]] && echo ' and its tests')"
# Qt's own toolchain file adds its prefix to the cross-build's search roots and loads ours.
# Tests and their discovery run under Wine through scripts/wine-start.sh.
cmake -S "$root" -B "$build/tavrilo" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DTAVRILO_WINE="$root/scripts/wine-start.sh" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DGTest_DIR="$gtest/lib/cmake/GTest" -DTAVRILO_BUILD_TESTS="$tests" -DTAVRILO_BUILD_BENCH=OFF \
  -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST >/dev/null
cmake --build "$build/tavrilo" --parallel "$(nproc)" "${targets[@]}"
built=$(date +%s)

version=$(sed -nE 's/^project\(Tavrilo VERSION ([0-9.]+).*/\1/p' "$root/CMakeLists.txt")
say "third-party notices and bills of materials, from the link map and Qt's source"
qt_source=$(bash "$root/scripts/qt-source.sh" | tail -n 1)
mkdir -p "$build/notices" "$build/downloads"
python3 "$root/packaging/third_party.py" windows --qt-source "$qt_source" \
  --link-map "$build/tavrilo/app/tavrilo.map" --qt-version "$(dpkg-query -W -f='${Version}' qt6-base-dev)" \
  --version "$version" --notices "$build/notices/THIRD-PARTY-NOTICES.txt" --sbom-dir "$build/downloads" \
  "Tavrilo-$version-windows-x64.zip" "Tavrilo-$version-setup.exe"

say "downloads"
bash "$root/packaging/windows/make-downloads.sh" "$build/tavrilo/app/tavrilo.exe" \
  "$build/tavrilo/app/tavrilo.ico" "$version" \
  "$build/downloads" "$qt/LICENSES/LGPL-3.0-only.txt" "$build/notices/THIRD-PARTY-NOTICES.txt"
finished=$(date +%s)
say "done: Qt and GoogleTest $((prepared - started)) s, program and tests $((built - prepared)) s," \
  "downloads $((finished - built)) s; downloads in $build/downloads"
