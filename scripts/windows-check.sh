#!/usr/bin/env bash
# Builds Tavrilo for 64-bit Windows (scripts/build-windows.sh: Qt from Debian's source,
# cached; the program, its tests and the downloads) and tests it under Wine:
#   - tavrilo.exe is a GUI program that needs only Windows' own DLLs and takes its
#     randomness from BCryptGenRandom, with its icon, version information and manifest;
#   - it has ASLR, DEP and the stack protector, and no link time in its header;
#   - every test of the Windows build's ctest (the engine's and the codec's GoogleTest
#     programs, the window's and the shell's Qt Test suites);
#   - separate processes draw different numbers;
#   - the third-party notices and SPDX documents cover every component linked in;
#   - the zip and the installer (silent install, uninstall, upgrade);
#   - the installed program on a Xvfb desktop with openbox, the window's fixed frame, what
#     screen readers are told through UI Automation (to a logging stand-in for
#     uiautomationcore.dll), and the window at high DPI;
#   - the installer and the uninstaller, interactively, while the installed program runs;
#   - signing with a throwaway certificate and OpenPGP key: the signatures verify, and fail
#     on a flipped byte; the signed installer installs and the program starts;
#   - the tests leave the home folder as they found it (Wine's menu builder is off in every prefix).
# The first run builds Qt (about 20 minutes on 2 cores); later runs reuse it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/lib.sh"
source "$root/scripts/wine-lib.sh"
build=${TAVRILO_WINDOWS_BUILD:-$root/build-windows}
export TAVRILO_WINDOWS_BUILD=$build
say() { echo "windows-check: $*"; }
started=$(date +%s)

ensure_packages wine wine64 xvfb xauth openbox xdotool xclip x11-utils python3 binutils-mingw-w64-x86-64

# home_listing: every path in the home folder with its time of change, except the cache folder,
# whose prefixes and builds are meant to change.
home_listing() {
  find "$HOME" -path "$(tavrilo_cache_dir)" -prune -o -printf '%p %T@\n' 2>/dev/null | sort
}
home_before=$(mktemp)
home_listing >"$home_before"

bash "$root/scripts/build-windows.sh"
built=$(date +%s)
bin=$build/tavrilo
exe=$bin/app/tavrilo.exe
version=$(sed -nE 's/^project\(Tavrilo VERSION ([0-9.]+).*/\1/p' "$root/CMakeLists.txt")
downloads=$build/downloads

prefix=$(wine_prefix_template)
wine_use_prefix "$build/wine"
rm -rf "$WINEPREFIX"
cp -a "$prefix" "$WINEPREFIX"
trap 'wineserver -k 2>/dev/null || true' EXIT

# Whether it is a GUI program that needs only Windows' own DLLs is checked with the downloads.
say "tavrilo.exe: BCryptGenRandom, icon, version information and manifest"
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
awk '/DLL Name:/ { dll = tolower($3) } dll == "bcrypt.dll" && /BCryptGenRandom/ { found = 1 } END { exit !found }' \
  <<<"$headers" || { say "tavrilo.exe does not take its randomness from BCryptGenRandom"; exit 1; }
python3 "$root/packaging/windows/tests/check_resources.py" "$exe" "$version"

say "tavrilo.exe: ASLR, DEP, the stack protector, no link time, no path of this machine"
python3 "$root/packaging/windows/tests/check_hardening.py" "$exe" "$bin/compile_commands.json" \
  "$root" "$build" "$(tavrilo_cache_dir)"

say "the engine's, the codec's, the window's and the shell's tests (ctest under Wine)"
# Wine hands no QT_* variable of the Unix environment to Windows programs, so the tests'
# platform and the offscreen platform's font folder are set in the prefix's environment.
wine reg add 'HKCU\Environment' /v QT_QPA_PLATFORM /t REG_SZ /d offscreen /f >/dev/null 2>&1
wine reg add 'HKCU\Environment' /v QT_QPA_FONTDIR /t REG_SZ \
  /d "$(winepath -w /usr/share/fonts/truetype/wqy)" /f >/dev/null 2>&1
wineserver -w
# One server, started before the tests and kept until they are done, serves them all: tests
# started side by side would otherwise race to start their own, and a server that shuts down
# in a quiet moment would refuse a test that is just starting. The tests go through
# scripts/wine-start.sh, which starts once more a program that Wine failed to start.
wineserver -p
ctest --test-dir "$bin" --output-on-failure --no-tests=error -j"$(nproc)"

say "separate processes draw different numbers"
python3 "$root/tests/engine/distinct_draws.py" "$bin/tests/engine/random_draw_probe.exe" "$root/scripts/wine-start.sh"
wineserver -k
wineserver -w

say "downloads: third-party notices and SPDX bills of materials for every component linked in"
python3 "$root/packaging/windows/tests/check_notices.py" "$(bash "$root/scripts/qt-source.sh" | tail -n 1)" \
  "$bin/app/tavrilo.map" "$downloads" "$version"

say "downloads: zip and installer"
bash "$root/packaging/windows/tests/installer-test.sh" "$downloads" "$version" "$exe"

say "signed downloads, with a throwaway certificate authority and OpenPGP key"
bash "$root/packaging/windows/tests/signing-test.sh" "$exe" "$version" \
  "$(bash "$root/scripts/build-qt-windows.sh" 2>/dev/null | tail -n 1)/LICENSES/LGPL-3.0-only.txt" \
  "$build/notices/THIRD-PARTY-NOTICES.txt"

say "the installed program on a desktop, its frame, UI Automation, high DPI, and the installer beside a running Tavrilo"
(cd "$root/tests/windows" &&
  TAVRILO_SETUP=$downloads/Tavrilo-$version-setup.exe TAVRILO_EXE=$exe TAVRILO_WINE_PREFIX=$prefix \
  TAVRILO_ARTIFACTS=$build/e2e-artifacts TAVRILO_UIA_STANDIN=$bin/tests/windows/uiautomationcore.dll \
  TAVRILO_WINDOW_PROBE=$bin/tests/windows/window_probe.exe \
  PYTHONDONTWRITEBYTECODE=1 python3 -m unittest -v test_windows_program test_windows_installer)

say "the home folder is as the tests found it"
if ! home_changes=$(diff "$home_before" <(home_listing)); then
  say "the tests changed the home folder ($HOME):"
  sed -n 's/^[<>] /  /p' <<<"$home_changes" >&2
  exit 1
fi
rm -f "$home_before"

finished=$(date +%s)
say "passed; build $((built - started)) s, tests $((finished - built)) s"
