#!/usr/bin/env bash
# The .deb's control data and files: check-deb-contents.sh DEB_DIR VERSION
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/deb-lib.sh"
deb=$(find_deb "$1")
version=$2
fail() { echo "$*" >&2; exit 1; }

[[ $(dpkg-deb -f "$deb" Package) == tavrilo ]] || fail "package name is not tavrilo"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 qt6-qpa-plugins libxcursor1 "fonts-wqy-microhei | fonts-noto-cjk"; do
  [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
# The emoji and rare-Han fonts are wanted, not needed: recommended, so that installing
# without recommendations still works.
recommends=$(dpkg-deb -f "$deb" Recommends)
for wanted in fonts-noto-color-emoji fonts-babelstone-han; do
  [[ $recommends == *"$wanted"* ]] || fail "Recommends lacks $wanted: $recommends"
  [[ $depends != *"$wanted"* ]] || fail "$wanted is a dependency, not a recommendation: $depends"
done

expected=(
  ./usr/bin/tavrilo
  ./usr/share/applications/io.github.tavrilo.Tavrilo.desktop
  ./usr/share/metainfo/io.github.tavrilo.Tavrilo.metainfo.xml
  ./usr/share/icons/hicolor/48x48/apps/tavrilo.png
  ./usr/share/icons/hicolor/64x64/apps/tavrilo.png
  ./usr/share/icons/hicolor/128x128/apps/tavrilo.png
  ./usr/share/icons/hicolor/256x256/apps/tavrilo.png
  ./usr/share/icons/hicolor/scalable/apps/tavrilo.svg
  ./usr/share/doc/tavrilo/copyright
  ./usr/share/doc/tavrilo/changelog.gz
  ./usr/share/man/man1/tavrilo.1.gz
)
listing=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
diff -u <(printf '%s\n' "${expected[@]}" | sort) <(printf '%s\n' "$listing") ||
  fail "the package holds other files than expected (- expected, + found)"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp"
[[ -x $tmp/usr/bin/tavrilo ]] || fail "usr/bin/tavrilo is not executable"
# Each PNG must be the size its folder names: a desktop picks the icon by folder.
for size in 48 64 128 256; do
  info=$(file -b "$tmp/usr/share/icons/hicolor/${size}x${size}/apps/tavrilo.png")
  [[ $info == "PNG image data, $size x $size,"* ]] || fail "${size}x${size} icon is: $info"
done
# The menu entry starts the installed binary by name and shows the installed icon.
grep -qx 'Exec=tavrilo' "$tmp/usr/share/applications/io.github.tavrilo.Tavrilo.desktop" || fail "Exec is not tavrilo"
grep -qx 'Icon=tavrilo' "$tmp/usr/share/applications/io.github.tavrilo.Tavrilo.desktop" || fail "Icon is not tavrilo"

# The copyright file is Debian's machine-readable format: the whole program is GPL-3+, and the
# LGPL-3 of the Qt libraries it links is named; both texts it points to must exist here.
copyright=$tmp/usr/share/doc/tavrilo/copyright
[[ $(head -n 1 "$copyright") == 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ]] ||
  fail "copyright does not start with the machine-readable Format line"
awk -v RS= '/(^|\n)Files: \*\n/ && /\nLicense: GPL-3\+(\n|$)/ { files = 1 }
            /^License: GPL-3\+\n / { text = 1 }
            END { exit !(files && text) }' "$copyright" ||
  fail "copyright lacks a 'Files: *' paragraph under GPL-3+ or the GPL-3+ licence paragraph"
grep -q 'LGPL-3' "$copyright" || fail "copyright does not name Qt's LGPL-3"
for text in $(grep -o '/usr/share/common-licenses/[A-Za-z0-9.+-]*' "$copyright" | sort -u); do
  [[ -f $text ]] || fail "copyright points to $text, which does not exist"
done
