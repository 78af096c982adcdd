#!/usr/bin/env bash
# Measures what running Tavrilo costs on Windows, under Wine: start-up to a shown window, CPU
# time and peak working set of tavrilo.exe against a bare Qt window, a window with one Chinese
# label and that window with Qt's Chinese translation, all cross-built the same way (static Qt,
# mingw-w64, Release), then run on Xvfb + openbox; and the stripped sizes.
# usage: scripts/measure-cost-windows.sh [rounds]      (default 10; medians)
# tavrilo.exe comes from scripts/build-windows.sh (its folder: TAVRILO_WINDOWS_BUILD, default
# build-windows/); the yardsticks are built beside it, in its measure/ folder.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=scripts/lib.sh
source "$root/scripts/lib.sh"
# shellcheck source=scripts/wine-lib.sh
source "$root/scripts/wine-lib.sh"
build=${TAVRILO_WINDOWS_BUILD:-$root/build-windows}
rounds=${1:-10}
say() { echo "measure-cost-windows: $*" >&2; }

ensure_packages wine wine64 xvfb xauth openbox xdotool x11-utils fonts-wqy-microhei qt6-translations-l10n \
  binutils-mingw-w64-x86-64

say "tavrilo.exe (scripts/build-windows.sh)"
TAVRILO_WINDOWS_BUILD=$build bash "$root/scripts/build-windows.sh" >/dev/null
qt=$(bash "$root/scripts/build-qt-windows.sh" | tail -n 1)

say "the yardstick windows, built as tavrilo.exe is"
cmake -S "$root/tools/measure" -B "$build/measure" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >/dev/null
cmake --build "$build/measure" --parallel "$(nproc)" >/dev/null

say "a Wine prefix"
prefix=$(wine_prefix_template)

say "measuring, $rounds rounds"
exec python3 "$root/tools/measure/measure_cost_windows.py" "$build/tavrilo/app/tavrilo.exe" \
  "$build/measure/minimal_window.exe" "$prefix" "$rounds"
