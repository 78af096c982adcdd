#!/usr/bin/env bash
# Unpacks Debian's qt6-base source of the installed version (the one build-qt-windows.sh builds
# Qt for Windows from) into the cache, once, and prints its folder on the last line of standard
# output. The third-party notices and bills of materials are made from its qt_attribution.json
# files and licence texts. Progress goes to standard error.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/lib.sh"
say() { echo "qt-source: $*" >&2; }

ensure_packages dpkg-dev xz-utils qt6-base-dev
version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
folder=$(tavrilo_cache_dir)/qt6-base-source-${version//[^A-Za-z0-9.]/_}
if [[ -f $folder/.tavrilo-complete && $(<"$folder/.tavrilo-complete") == "$version" ]]; then
  echo "$folder/src"
  exit 0
fi
say "unpacking Debian's qt6-base $version source into $folder"
rm -rf "$folder"
mkdir -p "$folder"
# build-qt-windows.sh has added the deb-src entries this needs.
(cd "$folder" && apt-get source -qq --download-only "qt6-base=$version" >/dev/null 2>&1) ||
  { say "apt-get source qt6-base=$version failed: are deb-src entries configured?"; exit 1; }
dpkg-source -x --no-check "$folder"/qt6-base_*.dsc "$folder/src" >/dev/null
rm -f "$folder"/*.tar.* "$folder"/*.dsc
echo "$version" >"$folder/.tavrilo-complete"
echo "$folder/src"
