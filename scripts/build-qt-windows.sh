#!/usr/bin/env bash
# Builds a static Qt 6 for 64-bit Windows from Debian's own qt6-base source with Debian's
# mingw-w64, into the cache (scripts/lib.sh: tavrilo_cache_dir). Only what Tavrilo needs:
# Core, Gui, Widgets and Test, the windows and offscreen platform plugins and the Windows
# style. The build is keyed by a digest of what goes into it (source version, configure
# options, compile flags, the names it records, compiler, toolchain file, Wintab headers); the
# cache folder is used only when its stamp, written last, holds that key. Anything else found
# there is removed and built anew.
# What Qt records in the program does not depend on the folders it was built and installed in,
# so two caches built in different places give the same tavrilo.exe.
# Prints the Qt prefix on its last line of standard output. Progress goes to standard error.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/lib.sh"
say() { echo "qt-windows: $*" >&2; }

ensure_packages dpkg-dev xz-utils perl cmake ninja-build qt6-base-dev-tools qt6-base-dev \
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libwine-dev

toolchain=$root/cmake/mingw-w64-x86_64.cmake
wintab_shim=$root/packaging/windows/wintab
host_cmake_dir=/usr/lib/x86_64-linux-gnu/cmake
source_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
compiler_version=$(x86_64-w64-mingw32-g++-posix --version | head -n 1)

# Everything that is not needed is off; the bundled image, font and compression libraries
# are linked in, so the program needs nothing but Windows.
configure_options=(
  -release -static -opensource -confirm-license
  -xplatform win32-g++ -qt-host-path /usr
  -nomake examples -nomake tests
  -no-icu -no-dbus -no-opengl -no-zstd
  -no-feature-network -no-feature-sql -no-feature-xml -no-feature-printsupport
  -no-feature-concurrent -no-feature-vulkan -no-feature-androiddeployqt
  -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre
  -feature-freetype -feature-direct2d -feature-accessibility -feature-tabletevent
)

# A static QtCore keeps its configured prefix (qt_prfxpath), and a few of Qt's messages keep
# their source file's path. Both are fixed names here; the real folders differ from cache to
# cache. The prefix names no folder Windows has; the program never looks there for plugins.
recorded_prefix=/tavrilo-qt/$source_version
recorded_sources=/tavrilo-qt/src
# Qt's own code is hardened as Tavrilo's is; the program links mingw-w64's libssp statically.
compile_flags="-fstack-protector-strong -D_FORTIFY_SOURCE=2"
# CMake's own archive writer stamps the gzipped MIME database that QtCore holds with the time
# of the build; Qt's other way of packing it (a Perl script) writes no time.
cmake_options=(-DQT_AVOID_CMAKE_ARCHIVING_API=ON)

key=$( {
  echo "$source_version"
  echo "$compiler_version"
  printf '%s\n' "${configure_options[@]}" "${cmake_options[@]}" "$recorded_prefix" "$recorded_sources" \
    "$compile_flags"
  cat "$toolchain" "$wintab_shim"/*.h /usr/include/wine/wine/windows/{wintab,pktdef}.h
} | sha256sum | cut -c1-16)
cache=$(tavrilo_cache_dir)
prefix=$cache/qt-windows-${source_version//[^A-Za-z0-9.]/_}
stamp=$prefix/.tavrilo-complete

if [[ -f $stamp && $(<"$stamp") == "$key" ]]; then
  say "using the cached Qt in $prefix"
  echo "$prefix"
  exit 0
fi

work=$cache/qt-windows-work
log=$work/build.log
step=""
on_exit() {
  local status=$?
  if ((status != 0)); then
    # Whatever was installed is not trusted: only the stamp makes a cache folder usable.
    rm -rf "$prefix"
    say "FAILED at step '$step' (exit $status); the log is $log"
  fi
  [[ -n ${ticker:-} ]] && kill "$ticker" 2>/dev/null
  return $status
}
trap on_exit EXIT
rm -rf "$prefix" "$work"
mkdir -p "$work"
: >"$log"
started=$(date +%s)

step="get the qt6-base $source_version source"
say "$step"
# apt-get source needs deb-src entries; they copy the machine's own Debian sources.
if ! apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -q '^Sources$'; then
  [[ $(id -u) -eq 0 ]] || { say "add deb-src entries for Debian's sources (as root)"; exit 1; }
  for list in /etc/apt/sources.list.d/*.sources; do
    [[ -f $list ]] && grep -q 'debian' "$list" || continue
    sed 's/^Types: deb$/Types: deb-src/' "$list" >"/etc/apt/sources.list.d/tavrilo-src-$(basename "$list")"
  done
  if [[ -f /etc/apt/sources.list ]]; then
    sed -n 's/^deb \(.*debian.*\)/deb-src \1/p' /etc/apt/sources.list >/etc/apt/sources.list.d/tavrilo-src.list
  fi
  apt-get update -qq
fi
(cd "$work" && apt-get source -qq "qt6-base=$source_version") >>"$log" 2>&1
src=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
[[ -d $src ]] || { say "no source folder in $work"; exit 1; }

step="add Wine's Wintab headers for the windows platform plugin"
say "$step"
mkdir -p "$src/src/3rdparty/wintab/wine"
cp "$wintab_shim"/wintab.h "$wintab_shim"/pktdef.h "$src/src/3rdparty/wintab/"
cp /usr/include/wine/wine/windows/wintab.h /usr/include/wine/wine/windows/pktdef.h \
  "$src/src/3rdparty/wintab/wine/"

step="configure"
say "$step (about half a minute)"
mkdir -p "$work/build"
flags="$compile_flags -ffile-prefix-map=$work=$recorded_sources"
(cd "$work/build" && "$src/configure" -prefix "$recorded_prefix" "${configure_options[@]}" -- \
  -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" "${cmake_options[@]}") \
  >>"$log" 2>&1

step="build"
say "$step (about 20 minutes on 2 cores; progress every minute)"
(
  while sleep 60; do
    line=$(grep -ao '^\[[0-9]*/[0-9]*\]' "$log" | tail -n 1)
    say "build ${line:-starting} after $(( ($(date +%s) - started) / 60 )) min"
  done
) &
ticker=$!
cmake --build "$work/build" --parallel "$(nproc)" >>"$log" 2>&1

step="install"
say "$step"
cmake --install "$work/build" --prefix "$prefix" >>"$log" 2>&1
mkdir -p "$prefix/LICENSES"
cp "$src"/LICENSES/LGPL-3.0-only.txt "$src"/LICENSES/GPL-3.0-only.txt "$prefix/LICENSES/"
echo "qt6-base $source_version, static, mingw-w64: $compiler_version" >"$prefix/.tavrilo-built-from"
echo "$key" >"$stamp"
rm -rf "$work"
say "done in $(( ($(date +%s) - started) / 60 )) min $(( ($(date +%s) - started) % 60 )) s: $prefix"
echo "$prefix"
